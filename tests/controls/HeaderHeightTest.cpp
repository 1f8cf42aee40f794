#include <QFontMetrics>
#include <gtest/gtest.h>

#include "controls/ListCtrlCl.h"
#include "platform/ui/LogFont.h"

namespace {

// The headings of the line check and the sign-in lists are CJK text at 16 pixels: the
// header must be tall enough for them, also with the height scale at 1.
TEST(HeaderHeight, FitsTheHeadingFont) {
    for (int fontHeight : {15, 16, 24}) {
        CListCtrlCl list;
        list.SetHeaderFontHW(fontHeight, 0);
        list.InsertColumn(0, QStringLiteral("单元号"), LVCFMT_CENTER, 80);
        const QFontMetrics heading(ui::MakeLogFont(QStringLiteral("Arial"), fontHeight, 0));
        EXPECT_GE(list.GetHeaderCtrl()->height(), heading.height() + 6) << fontHeight;
        list.SetHeaderHeight(1.5f);
        EXPECT_GE(list.GetHeaderCtrl()->height(), int((heading.height() + 6) * 1.5f)) << fontHeight;
    }
}

} // namespace
