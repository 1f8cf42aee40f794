// The windows of the seats in a view: created from the table, found by their ids,
// positions read back in content coordinates, the background picture of the views.
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/LabelStatic.h"
#include "controls/SeatButton.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/SeatTable.h"
#include "platform/profile/Profile.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

using testsupport::ProgramDir;
using testsupport::WriteFile;

namespace {

// Gives an empty name when the widget has no accessible interface, so a test comparing names fails
// instead of crashing.
QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The content is larger than the view and a child of it, so a test can scroll by moving it. It is
// built with the view's address and must be declared after it. The global seat table is reset
// around each test, as the windows are made from it.
class SeatWindows : public ::testing::Test {
protected:
    void SetUp() override {
        InitSeatTable();
        view.resize(810, 550);
        content.setGeometry(0, 0, 1800, 1500);
    }
    void TearDown() override { InitSeatTable(); }
    // Counts the widgets that really exist, independent of g_seatCount, which can differ from it.
    int SeatButtons() const { return int(content.findChildren<CSeatButton*>().size()); }
    int SeatLabels() const { return int(content.findChildren<CLabelStatic*>().size()); }

    ProgramDir pd;
    QWidget view;
    QWidget content{&view};
};

TEST_F(SeatWindows, ANewSeatGetsItsButtonAndLabel) {
    // A 0 as last argument adds a seat to the table and returns its number. A seat number there
    // makes the windows of that seat again from its item, as done further down.
    ASSERT_EQ(CreateSeatWindow(&content, 572, 0, 614, 42, 0), 1);
    EXPECT_EQ(g_seatCount, 1);
    CSeatButton* button = SeatButton(&content, 1);
    CLabelStatic* label = SeatLabel(&content, 1);
    ASSERT_TRUE(button && label);
    // The names hold the ids in decimal: IDC_36865 for the button and IDC_37121 for the label,
    // 0x100 apart. The lookups by seat number depend on this numbering.
    EXPECT_EQ(button->objectName(), QStringLiteral("IDC_%1").arg(0x9001));
    EXPECT_EQ(label->objectName(), QStringLiteral("IDC_%1").arg(0x9101));
    EXPECT_EQ(button->geometry(), QRect(572, 0, 42, 42));
    EXPECT_EQ(label->geometry(), QRect(572, 42, 42, 15));
    EXPECT_EQ(button->text(), "1");
    EXPECT_EQ(label->text(), "1");
    EXPECT_EQ(button->Picture(), SEAT_PIC_MIC_CLOSED);
    EXPECT_EQ(button->font().pixelSize(), 14);
    EXPECT_EQ(AccessibleName(button), "1");

    // The text goes to the label and also becomes the button's accessible name.
    SetSeatText(&content, 1, QStringLiteral("张伟"));
    EXPECT_EQ(label->text(), QStringLiteral("张伟"));
    EXPECT_EQ(AccessibleName(button), QStringLiteral("张伟"));

    // An existing seat's windows are made again from its item, replacing the old ones.
    SeatAt(1).caption = QStringLiteral("7");
    EXPECT_EQ(CreateSeatWindow(&content, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(SeatButtons(), 1);
    EXPECT_EQ(SeatButton(&content, 1)->text(), "7");
    // 256 is beyond the 255 seats of the table and is refused with 0. Seat numbers start at 1, so
    // there is no button for 0.
    EXPECT_EQ(CreateSeatWindow(&content, 0, 0, 0, 0, 256), 0);
    EXPECT_EQ(SeatButton(&content, 0), nullptr);
}

TEST_F(SeatWindows, LoadingReplacesTheWindowsOfTheView) {
    WriteFile(pd.File("/System/three.ini"),
              "[appInfo]\ncount=3\n[Control1]\ncaption=1\nleft=0\ntop=0\nright=42\nbottom=42\n"
              "[Control2]\ncaption=2\nleft=52\ntop=0\nright=94\nbottom=42\n"
              "[Control3]\ncaption=3\nleft=104\ntop=0\nright=146\nbottom=42\n");
    WriteFile(pd.File("/System/one.ini"),
              "[appInfo]\ncount=1\n[Control1]\ncaption=5\nleft=9\ntop=9\nright=51\n"
              "bottom=51\n");
    EXPECT_EQ(LoadSeatIni(&content, pd.File("/System/three.ini")), 3);
    EXPECT_EQ(SeatButtons(), 3);
    EXPECT_EQ(SeatLabels(), 3);
    EXPECT_EQ(SeatButton(&content, 3)->geometry(), QRect(104, 0, 42, 42));
    EXPECT_EQ(SeatLabel(&content, 3)->geometry(), QRect(104, 42, 42, 15));
    EXPECT_EQ(LoadSeatIni(&content, pd.File("/System/one.ini")), 1);
    // The old widgets must be gone as soon as the load returns. With deleteLater they would still
    // be found here, because no events are handled in between.
    EXPECT_EQ(SeatButtons(), 1);
    EXPECT_EQ(SeatLabels(), 1);
    EXPECT_EQ(SeatButton(&content, 1)->text(), "5");

    ClearSeats(&content);
    EXPECT_EQ(SeatButtons(), 0);
    EXPECT_EQ(SeatLabels(), 0);
    EXPECT_EQ(g_seatCount, 1); // the clear command keeps the count
    // The item is back to its defaults although the count still includes it.
    EXPECT_EQ(SeatAt(1), SeatItem{});
}

TEST_F(SeatWindows, SavingReadsPositionsBackInContentCoordinates) {
    // The three seats start at x 0, 52 and 104.
    for (int n = 0; n < 3; ++n)
        CreateSeatWindow(&content, n * 52, 0, n * 52 + 42, 42, 0);
    // The content is scrolled; seat 2 has been moved by the editor.
    content.move(-100, -50);
    // Only the widgets move; the item of seat 2 still says 52. Saving has to ask the button for
    // its place.
    SeatButton(&content, 2)->move(300, 200);
    SeatLabel(&content, 2)->move(300, 242);
    // Seat 3 has no windows in this view: its item is written as it stands.
    DestroySeatWindows(&content, 3);
    // A value that no widget ever had shows that the item itself was written. The right edge stays
    // at 104 + 42 = 146.
    SeatAt(3).left = 7;
    const QString path = pd.File("/System/seat.ini");
    QString error;
    ASSERT_TRUE(SaveSeatIni(&content, path, &error)) << error.toStdString();
    // Positions are relative to the content, so the scroll offset does not enter the file: 300 is
    // saved although the button is at 200 in the view.
    EXPECT_EQ(profile::GetString(path, "Control2", "left"), "300");
    EXPECT_EQ(profile::GetString(path, "Control2", "top"), "200");
    EXPECT_EQ(profile::GetString(path, "Control2", "right"), "342");
    EXPECT_EQ(profile::GetString(path, "Control2", "bottom"), "242");
    // The label rectangle of its creation.
    EXPECT_EQ(profile::GetString(path, "Control2", "left1"), "52");
    EXPECT_EQ(profile::GetString(path, "Control2", "top1"), "42");
    EXPECT_EQ(profile::GetString(path, "Control1", "left"), "0");
    EXPECT_EQ(profile::GetString(path, "Control3", "left"), "7");
    EXPECT_EQ(profile::GetString(path, "Control3", "right"), "146");
    // In the view's coordinates the offset does count: 300 - 100 = 200 and 200 - 50 = 150.
    EXPECT_EQ(GetRectInParent(SeatButton(&content, 2), &view), QRect(200, 150, 42, 42));
}

TEST_F(SeatWindows, BackgroundIsAPlainBmpUnderPhoto) {
    const QString photo = pd.File("/System/photo");
    QDir().mkpath(photo);
    QImage room(40, 30, QImage::Format_RGB32);
    room.fill(QColor(10, 120, 200));
    ASSERT_TRUE(room.save(photo + "/room.bmp", "BMP"));
    ASSERT_TRUE(room.save(photo + "/png.bmp", "PNG")); // a PNG under a BMP name
    // A valid BMP, so that its refusal below can only come from where it lies.
    ASSERT_TRUE(room.save(pd.File("/System/outside.bmp"), "BMP"));
    // A BMP header claiming a picture far larger than the cap.
    QByteArray huge;
    {
        QBuffer buf(&huge);
        buf.open(QIODevice::WriteOnly);
        room.save(&buf, "BMP");
    }
    const qint32 side = 100000;
    // In a BMP file the width is at byte 18 and the height at byte 22, four bytes each, low byte
    // first. The bytes of side are copied as they lie in memory, which fits a little-endian
    // machine. The pixel data remains that of the 40 by 30 picture.
    huge.replace(18, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    huge.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    WriteFile(photo + "/huge.bmp", huge);

    const QImage read = ReadSeatBackground("room.bmp");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(40, 30));
    EXPECT_EQ(read.pixelColor(5, 5), QColor(10, 120, 200));
    // Each name must give a null image: an empty name, PNG data under a BMP name, a path that
    // leaves the photo folder, a missing file, a size above the cap and an absolute path.
    for (const char* bad : {"", "png.bmp", "../outside.bmp", "missing.bmp", "huge.bmp", "/etc/passwd"})
        EXPECT_TRUE(ReadSeatBackground(QString::fromUtf8(bad)).isNull()) << bad;
}

TEST_F(SeatWindows, ANameWiderThanItsLabelShrinksThenEndsInAnEllipsis) {
    ASSERT_EQ(CreateSeatWindow(&content, 0, 0, 42, 42, 0), 1);
    CLabelStatic* label = SeatLabel(&content, 1);
    ASSERT_TRUE(label);
    const QFont font = label->font();
    const int width = label->contentsRect().width();
    ASSERT_EQ(width, 42);
    struct Case {
        QString text;
        bool shrinks, elided;
    };
    const Case cases[] = {
        {QStringLiteral("12"), false, false},
        {QStringLiteral("张伟"), false, false},
        {QStringLiteral("欧阳明月"), true, false},
        {QStringLiteral("诸葛司马欧阳慕容"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const CLabelStatic::Fitted fitted = CLabelStatic::FitText(c.text, font, width);
        EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(fitted.text), width);
        EXPECT_EQ(fitted.font.pixelSize() < font.pixelSize(), c.shrinks);
        EXPECT_GE(fitted.font.pixelSize(), CLabelStatic::kMinPixelSize);
        if (c.elided) {
            EXPECT_EQ(fitted.font.pixelSize(), CLabelStatic::kMinPixelSize);
            EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.text.startsWith(fitted.text.chopped(1)));
        } else {
            EXPECT_EQ(fitted.text, c.text);
        }
        // Drawn: the first and the last columns of the label stay empty, nothing is cut off
        // at either edge.
        SetSeatText(&content, 1, c.text);
        QImage image(label->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label->render(&image);
        int first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 160) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_LT(first, image.width()) << "drawn at all";
        EXPECT_GT(first, 0);
        EXPECT_LT(last, image.width() - 1);
    }
}

TEST_F(SeatWindows, TheScrolledContentCoversEverySeatAndItsLabel) {
    QScrollBar h(Qt::Horizontal, &view), v(Qt::Vertical, &view);
    QWidget viewport(&view);
    QWidget seats(&viewport);
    const SeatScrollArea area{h, v, viewport, seats};
    area.SetUp(&view, [&] { area.PlaceContent(); });
    area.LayOut(&view);
    // With no seats: the bars' usual range over the viewport.
    EXPECT_EQ(v.maximum(), kSeatScrollMax);
    EXPECT_EQ(h.maximum(), kSeatScrollMax);
    EXPECT_GE(seats.width(), viewport.width() + kSeatScrollMax * kSeatScrollUnit);
    EXPECT_GE(seats.height(), viewport.height() + kSeatScrollMax * kSeatScrollUnit);
    // A seat within that reach changes nothing.
    ASSERT_EQ(CreateSeatWindow(&seats, 0, 900, 42, 942, 0), 1);
    area.PlaceContent();
    EXPECT_EQ(v.maximum(), kSeatScrollMax);
    EXPECT_TRUE(seats.rect().contains(SeatLabel(&seats, 1)->geometry()));
    // Seats out to the far corner of the seat area: the content reaches it and so do
    // the bars; at their ends the corner seat and its label are in view.
    const int right = SEAT_AREA_WIDTH, bottom = SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT;
    ASSERT_EQ(CreateSeatWindow(&seats, right - 42, 3000, right, 3042, 0), 2);
    ASSERT_EQ(CreateSeatWindow(&seats, right - 42, bottom - 42, right, bottom, 0), 3);
    area.PlaceContent();
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(seats.rect().contains(SeatLabel(&seats, n)->geometry())) << n;
    v.setValue(v.maximum());
    h.setValue(h.maximum());
    for (QWidget* w :
         {static_cast<QWidget*>(SeatButton(&seats, 3)), static_cast<QWidget*>(SeatLabel(&seats, 3))}) {
        const QRect shown(w->mapTo(&viewport, QPoint(0, 0)), w->size());
        EXPECT_TRUE(viewport.rect().contains(shown)) << shown.x() << "," << shown.y();
    }
    // Seat 2, half way down, by its position on the bar.
    v.setValue((3000 - 10) / kSeatScrollUnit);
    const QRect shown(SeatButton(&seats, 2)->mapTo(&viewport, QPoint(0, 0)), QSize(42, 42));
    EXPECT_TRUE(viewport.rect().contains(shown));
}

} // namespace
