#include <QFontMetrics>
#include <QImage>
#include <QPainter>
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

// Rows of the image (within x0..x1) that hold dark ink: first and last, or -1.
std::pair<int, int> InkRows(const QImage& img, int x0, int x1) {
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// The line check's headings, drawn in the header: all of their ink shows, none of it
// cut at the bottom (the CJK glyphs come from a font with a taller line than Arial's).
TEST(HeaderHeight, CjkHeadingsShowWholeAndCentred) {
    CListCtrlCl list;
    list.resize(400, 200);
    list.SetHeaderFontHW(16, 0);
    list.SetHeaderBKColor(219, 219, 219, 2);
    list.InsertColumn(0, QStringLiteral("单元号"), LVCFMT_CENTER, 120);
    list.InsertColumn(1, QStringLiteral("状态"), LVCFMT_CENTER, 120);
    list.show();
    const QImage header = list.GetHeaderCtrl()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage free(200, 100, QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter p(&free);
        p.setFont(ui::MakeLogFont(QStringLiteral("Arial"), 16, 0));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 20, 200, 60), Qt::AlignCenter, QStringLiteral("单元号"));
    }
    const auto [freeTop, freeBottom] = InkRows(free, 0, 200);
    const auto [top, bottom] = InkRows(header, 2, 118);
    ASSERT_GE(freeTop, 0);
    ASSERT_GE(top, 0);
    EXPECT_EQ(bottom - top, freeBottom - freeTop) << "the heading's ink is cut";
    EXPECT_LT(bottom, header.height() - 2);
    EXPECT_GT(top, 1);
}

} // namespace
