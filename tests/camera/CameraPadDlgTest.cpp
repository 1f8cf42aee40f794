// The camera pad against a simulated central unit: the press and release words of its
// hold buttons, speed buttons without action, docking at the top right of the primary
// screen, the preview with the test pattern and without a device, and the close box
// telling the discussion page (a stand-in that does what the page does with it).
#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

#include "camera/CameraSupport.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "platform/capture/CaptureWindow.h"
#include "settings/CameraPadDlg.h"

using cameratest::Click;
using cameratest::Press;
using cameratest::Release;
using testsupport::WaitUntil;
using D = CCameraPadDlg;

namespace {

QString Text(const char* key) {
    return ReadUiText("FrmVidAdj", key);
}

// The discussion page as far as the pad sees it: it owns the pad, and the pad's close
// notice (WM_DISCUSS_NOTIFY 2, 2) makes it hide the pad and reset its camera button.
class DiscussionPageStandIn : public QWidget {
public:
    bool event(QEvent* e) override {
        if (const CPageMessage* m = CPageMessage::From(e); m && m->message == WM_DISCUSS_NOTIFY) {
            notices << qMakePair(m->wParam, m->lParam);
            if (m->wParam == 2 && m->lParam == 2 && pad) {
                pad->hide();
                buttonOpen = true;
            }
            return true;
        }
        return QWidget::event(e);
    }
    QList<QPair<intptr_t, intptr_t>> notices;
    QWidget* pad = nullptr;
    bool buttonOpen = false;
};

class CameraPad : public cameratest::CameraTest {
protected:
    void Open() {
        sim = &Connected(10);
        theApp.m_hDiscussionPage = &discussion;
        pad = new D(&discussion);
        discussion.pad = pad;
    }
    void ShowPad() {
        pad->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pad));
    }
    void TearDown() override {
        delete pad;
        theApp.m_hDiscussionPage = nullptr;
        cameratest::CameraTest::TearDown();
    }
    capture::CaptureWindow* Capture() const {
        return qobject_cast<capture::CaptureWindow*>(pad->m_hCapture.data());
    }

    unitsim::CentralUnitSim* sim = nullptr;
    DiscussionPageStandIn discussion;
    D* pad = nullptr;
};

TEST_F(CameraPad, IsCreatedHiddenTopmostWithTheTextsOfItsSection) {
    Open();
    EXPECT_FALSE(pad->isVisible());
    EXPECT_TRUE(pad->isWindow());
    EXPECT_TRUE(pad->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pad->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(pad->parentWidget(), &discussion);
    EXPECT_EQ(pad->windowTitle(), Text("DlgVidAdjText"));
    EXPECT_EQ(pad->m_nScreenX, QGuiApplication::primaryScreen()->geometry().width());
    const struct {
        int id;
        const char* key;
    } captions[] = {
        {D::IDC_VIDUP_BNT, "IDC_VIDUP_BNT"},
        {D::IDC_VIDLEFT_BNT, "IDC_VIDLEFT_BNT"},
        {D::IDC_VIDRIGHT_BNT, "IDC_VIDRIGHT_BNT"},
        {D::IDC_VIDDOWN_BNT, "IDC_VIDDOWN_BNT"},
        {D::IDC_VIDNEAR_BNT, "IDC_VIDNEAR_BNT"},
        {D::IDC_FARNESS_BNT, "IDC_FARNESS_BNT"},
        {D::IDC_APERTUREADD_BNT, "IDC_APERTUREADD_BNT"},
        {D::IDC_APERTUREDEC_BNT, "IDC_APERTUREDEC_BNT"},
        {D::IDC_PACEADD_BNT, "IDC_PACEADD_BNT"},
        {D::IDC_PACEDEC_BNT, "IDC_PACEDEC_BNT"},
    };
    for (const auto& c : captions) {
        QPushButton* b = pad->HoldButton(c.id) ? pad->HoldButton(c.id) : pad->SpeedButton(c.id);
        ASSERT_NE(b, nullptr) << c.key;
        EXPECT_FALSE(Text(c.key).isEmpty()) << c.key;
        EXPECT_EQ(b->text(), Text(c.key)) << c.key;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), Text(c.key)) << c.key;
    }
}

TEST_F(CameraPad, HoldButtonsSendTheirMoveWhilePressedAndTheStopWordOnRelease) {
    Open();
    ShowPad();
    const struct {
        int id;
        int word;
    } cases[] = {
        {D::IDC_VIDUP_BNT, LINK_CMD_CAM_UP},
        {D::IDC_VIDLEFT_BNT, LINK_CMD_CAM_LEFT},
        {D::IDC_VIDRIGHT_BNT, LINK_CMD_CAM_RIGHT},
        {D::IDC_VIDDOWN_BNT, LINK_CMD_CAM_DOWN},
        {D::IDC_VIDNEAR_BNT, LINK_CMD_CAM_ZOOM_IN},
        {D::IDC_FARNESS_BNT, LINK_CMD_CAM_ZOOM_OUT},
        {D::IDC_APERTUREADD_BNT, LINK_CMD_CAM_IRIS_OPEN},
        {D::IDC_APERTUREDEC_BNT, LINK_CMD_CAM_IRIS_CLOSE},
    };
    QList<int> words;
    for (const auto& c : cases) {
        CHoldButton* b = pad->HoldButton(c.id);
        ASSERT_NE(b, nullptr) << c.id;
        EXPECT_EQ(Wire(*sim, [&] { Press(b); }), QList<int>{c.word}) << c.id;
        EXPECT_EQ(Wire(*sim, [&] { Release(b); }), QList<int>{LINK_CMD_CAM_STOP}) << c.id;
        words << c.word << LINK_CMD_CAM_STOP;
    }
    EXPECT_EQ(sim->CameraWords(), words);
    // Pressed and released within one tick, by mouse, by key, by assistive technology:
    // the move word still goes, the stop word on the tick after it.
    for (const auto& [how, press] : cameratest::ShortPresses()) {
        EXPECT_EQ(Wire(*sim, [&] { press(&pad->m_btnRight); }), QList<int>{LINK_CMD_CAM_RIGHT}) << how;
        // The stop word waited for that tick and follows at once.
        EXPECT_TRUE(testsupport::WaitUntil([] { return theApp.m_bNewCommand == 1; }, 2000)) << how;
        EXPECT_EQ(Tick(*sim), QList<int>{LINK_CMD_CAM_STOP}) << how;
        EXPECT_EQ(Tick(*sim), QList<int>{}) << how;
    }
    // Space held down moves the camera until it is let go; its repeats send nothing.
    CHoldButton* up = &pad->m_btnUp;
    EXPECT_EQ(up->focusPolicy(), Qt::StrongFocus);
    up->setFocus();
    EXPECT_EQ(Wire(*sim, [&] { QTest::keyPress(up, Qt::Key_Space); }), QList<int>{LINK_CMD_CAM_UP});
    EXPECT_EQ(Wire(*sim,
                   [&] {
                       QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                                        true);
                       QApplication::sendEvent(up, &repeat);
                   }),
              QList<int>{});
    EXPECT_TRUE(up->IsHeld());
    EXPECT_EQ(Wire(*sim, [&] { QTest::keyRelease(up, Qt::Key_Space); }), QList<int>{LINK_CMD_CAM_STOP});
    // A second press right after a short one: its move word is not stopped by the first.
    EXPECT_EQ(Wire(*sim,
                   [&] {
                       up->click();
                       Press(&pad->m_btnDown);
                   }),
              QList<int>{LINK_CMD_CAM_DOWN});
    EXPECT_EQ(Tick(*sim), QList<int>{});
    EXPECT_EQ(Wire(*sim, [&] { Release(&pad->m_btnDown); }), QList<int>{LINK_CMD_CAM_STOP});
    // The speed buttons have captions only.
    for (int id : {D::IDC_PACEADD_BNT, D::IDC_PACEDEC_BNT}) {
        EXPECT_EQ(Wire(*sim, [&] { Click(pad->SpeedButton(id)); }), QList<int>{}) << id;
        EXPECT_EQ(theApp.m_bNewCommand, 0);
    }
}

TEST_F(CameraPad, AHeldButtonSendsTheStopWordWhenThePadHidesOrLosesTheFocus) {
    Open();
    ShowPad();
    QWidget other;
    other.resize(80, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const struct {
        const char* what;
        std::function<void()> end;
    } enders[] = {
        {"the page's camera button hides the pad", [&] { pad->hide(); }},
        {"another window activated",
         [&] {
             other.activateWindow();
             ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }));
         }},
        {"the close box", [&] { pad->close(); }},
        {"disabled", [&] { pad->m_btnUp.setEnabled(false); }},
    };
    for (const auto& e : enders) {
        pad->m_btnUp.setEnabled(true);
        ShowPad();
        ASSERT_TRUE(cameratest::Activate(pad, &other)) << e.what;
        EXPECT_EQ(Wire(*sim, [&] { Press(&pad->m_btnUp); }), QList<int>{LINK_CMD_CAM_UP}) << e.what;
        EXPECT_EQ(Wire(*sim, e.end), QList<int>{LINK_CMD_CAM_STOP}) << e.what;
        EXPECT_EQ(Wire(*sim, [&] { Release(&pad->m_btnUp); }), QList<int>{}) << e.what;
    }
}

TEST_F(CameraPad, DockingPutsThePadAtTheTopRightOfThePrimaryScreenKeepingItsSize) {
    Open();
    ShowPad();
    pad->move(40, 200);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int i = 0; i < 2; ++i) { // docking twice changes nothing more
        ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
        EXPECT_TRUE(WaitUntil([&] { return pad->frameGeometry().top() == screen.top(); }));
        EXPECT_EQ(pad->frameGeometry().right(), screen.right());
        EXPECT_EQ(pad->size(), QSize(D::kWidth, D::kHeight));
    }
    // Other actions do nothing.
    const QRect docked = pad->geometry();
    for (intptr_t action : {intptr_t(2), intptr_t(-1), intptr_t(132)}) {
        ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, action));
        EXPECT_EQ(pad->geometry(), docked) << action;
    }
    // A hidden pad docks too, and shows there when the page shows it.
    pad->hide();
    pad->move(10, 10);
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    ShowPad();
    EXPECT_TRUE(WaitUntil([&] { return pad->frameGeometry().topRight() == screen.topRight(); }));
}

TEST_F(CameraPad, DockingPreviewsTheTestPatternAndTheStopCommandEndsIt) {
    UseTestPattern();
    Open();
    ShowPad();
    capture::CaptureWindow* w = Capture();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Connected()); // showing alone starts nothing
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    EXPECT_TRUE(w->Connected());
    EXPECT_TRUE(w->Previewing());
    EXPECT_EQ(w->PreviewRateMs(), 66);
    EXPECT_EQ(w->parentWidget(), pad);
    EXPECT_EQ(w->geometry(), QRect(0, 0, 320, 240));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->VideoFormat().bmiHeader.biWidth, 320);
    EXPECT_EQ(w->VideoFormat().bmiHeader.biHeight, 240);
    EXPECT_EQ(w->VideoFormat().bmiHeader.biBitCount, 24);
    const int start = w->FramesDelivered();
    EXPECT_TRUE(WaitUntil([&] { return w->FramesDelivered() >= start + 2; }));

    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_STOP_PREVIEW));
    EXPECT_FALSE(w->Previewing());
    EXPECT_FALSE(w->Connected());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(pad->isVisible()); // the page hides the pad itself

    // Docked again, then hidden by the page's camera button: the camera is let go.
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    EXPECT_TRUE(w->Previewing());
    pad->hide();
    EXPECT_FALSE(w->Connected());
}

TEST_F(CameraPad, WithoutACaptureDeviceDockingStartsNoPreviewAndSaysNothing) {
    Open();
    ShowPad();
    EXPECT_FALSE(pad->StartPreview());
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    capture::CaptureWindow* w = Capture();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Connected());
    EXPECT_FALSE(w->isVisible());
    // The stop command with nothing running changes nothing.
    const QRect where = pad->geometry();
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_STOP_PREVIEW));
    EXPECT_EQ(pad->geometry(), where);
    EXPECT_TRUE(pad->isVisible());
    // Nor with no capture window at all.
    delete pad->m_hCapture.data();
    EXPECT_FALSE(pad->StartPreview());
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_STOP_PREVIEW));
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    EXPECT_TRUE(pad->isVisible());
}

TEST_F(CameraPad, TheCloseBoxStopsThePreviewAndTellsTheDiscussionPage) {
    UseTestPattern();
    Open();
    ShowPad();
    discussion.buttonOpen = false; // the page's button says "close" while the pad is shown
    ASSERT_TRUE(SendPageMessage(pad, WM_CAMERA_PAD_CMD, 0, D::PAD_DOCK));
    ASSERT_TRUE(Capture()->Previewing());
    EXPECT_TRUE(pad->close());
    EXPECT_EQ(discussion.notices, (QList<QPair<intptr_t, intptr_t>>{qMakePair(intptr_t(2), intptr_t(2))}));
    EXPECT_TRUE(discussion.buttonOpen);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(Capture()->Connected());
    // The pad lives on with the page and can be shown again.
    ShowPad();
    EXPECT_TRUE(pad->isVisible());

    // Without a discussion page the close box still closes the pad.
    theApp.m_hDiscussionPage = nullptr;
    EXPECT_TRUE(pad->close());
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(discussion.notices.size(), 1);
}

TEST_F(CameraPad, EnterAndEscapeDoNotCloseThePad) {
    Open();
    ShowPad();
    QTest::keyClick(pad, Qt::Key_Escape);
    QTest::keyClick(pad, Qt::Key_Return);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_TRUE(discussion.notices.isEmpty());
    EXPECT_EQ(Tick(*sim), QList<int>{});
}

} // namespace
