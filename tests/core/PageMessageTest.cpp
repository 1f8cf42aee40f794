// The typed window messages between pages: delivered at once to a page that exists,
// nothing to one that is gone.
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/PageMessage.h"

namespace {

// Records the page messages it receives in order of arrival, so a test can look at them after
// sending.
class Receiver : public QWidget {
public:
    struct Got {
        int message;
        intptr_t wParam, lParam;
    };
    std::vector<Got> got;

protected:
    // Returning true marks the message as handled. Other events must still reach QWidget, or the
    // widget would lose its normal behaviour.
    bool event(QEvent* e) override {
        if (const CPageMessage* m = CPageMessage::From(e)) {
            got.push_back({m->message, m->wParam, m->lParam});
            return true;
        }
        return QWidget::event(e);
    }
};

TEST(PageMessage, ArrivesBeforeTheSendReturnsAndNotAfterThePageIsGone) {
    EXPECT_EQ(WM_SEAT_LAYOUT_CMD, 0x478);
    EXPECT_EQ(WM_DISCUSS_NOTIFY, 0x483);
    EXPECT_EQ(WM_CAMERA_PAD_CMD, 0x484);
    auto* page = new Receiver;
    // QPointer becomes null when the widget is deleted, so the later send returns false instead of
    // using a dangling pointer.
    QPointer<QWidget> handle(page);
    EXPECT_TRUE(SendPageMessage(handle, WM_DISCUSS_NOTIFY, 2, 2));
    EXPECT_TRUE(SendPageMessage(handle, WM_DISCUSS_NOTIFY, 0, 17));
    // No event loop has run since the sends, so both messages were delivered inside the calls.
    ASSERT_EQ(page->got.size(), 2u);
    EXPECT_EQ(page->got[0].message, WM_DISCUSS_NOTIFY);
    EXPECT_EQ(page->got[0].lParam, 2);
    EXPECT_EQ(page->got[1].wParam, 0);
    EXPECT_EQ(page->got[1].lParam, 17);
    delete page;
    EXPECT_FALSE(SendPageMessage(handle, WM_DISCUSS_NOTIFY, 2, 2));
    // A plain user event isn't mistaken for a page message: From gives null.
    QEvent other(QEvent::User);
    EXPECT_EQ(CPageMessage::From(&other), nullptr);
}

} // namespace
