// The ui layer under the controls: system colours, rectangles, text placement, the
// 15-bit generator, window timers, pictures by id and the save chooser's question.
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

#include "controls/ResPicture.h"
#include "core/ConfApp.h"
#include "platform/ui/CrtRand.h"
#include "platform/ui/GdiRect.h"
#include "platform/ui/LogFont.h"
#include "platform/ui/Resource.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/TextOut.h"
#include "platform/ui/WindowTimers.h"
#include "support/TestSupport.h"

// The expected values can be checked by hand. From seed 1 the state becomes 1 * 214013 + 2531011 =
// 2745024, and 2745024 >> 16 is 41.
TEST(CrtRand, FollowsTheCLibrarySequenceFromSeedOne) {
    ui::SRand(1);
    // state = state * 214013 + 2531011, output (state >> 16) & 0x7FFF.
    EXPECT_EQ(ui::Rand(), 41);
    // The second step shows why the mask matters: the 32-bit state wraps to 3357800067, whose
    // upper half is 51235, and clearing its top bit leaves 18467.
    EXPECT_EQ(ui::Rand(), 18467);
    EXPECT_EQ(ui::Rand(), 6334);
    EXPECT_EQ(ui::Rand(), 26500);
    // Seeding again restarts the same sequence, so the output depends on the seed and the number
    // of draws since.
    ui::SRand(1);
    EXPECT_EQ(ui::Rand(), 41);
}

TEST(CrtRand, StaysWithinFifteenBits) {
    ui::SRand(12345);
    for (int i = 0; i < 100000; ++i) {
        const int r = ui::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    // The generator's state is shared by the whole process and outlives the test, so it is put
    // back to seed 1.
    ui::SRand(1);
}

// The expected colours are fixed numbers, so a desktop theme or application palette must not
// influence the table.
TEST(SysColor, ClassicTableNotThePalette) {
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_BTNFACE), ui::RGB(212, 208, 200));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_BTNSHADOW), ui::RGB(128, 128, 128));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT), ui::RGB(255, 255, 255));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_HIGHLIGHT), ui::RGB(10, 36, 106));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT), ui::RGB(255, 255, 255));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_WINDOW), ui::RGB(255, 255, 255));
    EXPECT_EQ(ui::GetSysColor(ui::COLOR_WINDOWTEXT), 0u);
    // An index outside the table gives 0, which is also the value of the window text colour. A
    // caller can't tell an unknown index from black.
    EXPECT_EQ(ui::GetSysColor(-1), 0u);
    EXPECT_EQ(ui::GetSysColor(99), 0u);
}

TEST(GdiRect, RightAndBottomAreExclusive) {
    // The four arguments are edges, not a size: the width is 30 - 10 = 20 and the height 25 - 20 =
    // 5.
    const QRect q = ui::ToQRect(10, 20, 30, 25);
    EXPECT_EQ(q, QRect(10, 20, 20, 5));
    // QRect::right() is left + width - 1, so it gives 29 where the RECT holds 30. The way back has
    // to add the width to the left edge instead of using right().
    EXPECT_EQ(q.right(), 29);
    EXPECT_EQ(ui::ToRECT(q), (ui::RECT{10, 20, 30, 25}));
    ui::RECT out;
    // Touching rectangles share no pixel.
    EXPECT_FALSE(ui::IntersectRect(&out, {0, 0, 10, 10}, {10, 0, 20, 10}));
    // The output is written even when nothing overlaps, so a caller finds an empty rectangle there
    // and not stale values.
    EXPECT_TRUE(out.IsEmpty());
    // The overlap runs from the larger left and top, 9, to the smaller right and bottom, 10, which
    // is a single pixel.
    EXPECT_TRUE(ui::IntersectRect(&out, {0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_EQ(out, (ui::RECT{9, 9, 10, 10}));
    // The output pointer may be null when only the answer matters, and a rectangle without area
    // meets nothing.
    EXPECT_FALSE(ui::IntersectRect(nullptr, {0, 0, 0, 0}, {0, 0, 10, 10}));
}

// Draws capitals and looks for the first dark row, because a baseline taken for the top of the
// cell would put the glyphs about one ascent too high.
TEST(TextOut, TopOfTheCellAtTheGivenPoint) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = ui::MakeLogFont(QStringLiteral("Arial"), -20);
    p.setFont(f);
    p.setPen(Qt::black);
    ui::TextOutTopLeft(p, 5, 10, QStringLiteral("HHH"));
    // The painter has to finish before the image's pixels are read.
    p.end();
    int top = -1;
    for (int y = 0; y < img.height() && top < 0; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                // The break leaves only the inner loop; the outer one stops because top is no
                // longer negative.
                top = y;
                break;
            }
    const QFontMetrics fm(f);
    // The capital's top lies below the cell top by the internal leading, never above it.
    EXPECT_GE(top, 10);
    // The baseline is at 10 + ascent and a capital reaches capHeight above it. The 2 extra pixels
    // allow for rounding and smoothed edges.
    EXPECT_LE(top, 10 + fm.ascent() - fm.capHeight() + 2);
}

// The sign of the height selects its meaning: 16 is ascent plus descent together, while -16 is the
// em size and goes straight into the pixel size. The first is checked within 1 because font
// metrics are rounded to whole pixels.
TEST(LogFont, PositiveHeightIsTheCellHeight) {
    const QFont cell = ui::MakeLogFont(QStringLiteral("Arial"), 16);
    const QFontMetrics fm(cell);
    EXPECT_NEAR(fm.ascent() + fm.descent(), 16, 1);
    const QFont em = ui::MakeLogFont(QStringLiteral("Arial"), -16);
    EXPECT_EQ(em.pixelSize(), 16);
}

// Timers repeat until killed, so a one-shot step is built by killing the timer in its own handler.
// Both killing and starting timers from inside the handler must therefore work.
TEST(WindowTimers, PeriodicUntilKilledAndChainsOneShots) {
    QObject owner;
    std::vector<int> fired;
    ui::WindowTimers timers(&owner);
    timers.SetHandler([&](int id) {
        fired.push_back(id);
        if (id == 1) { // a one-shot step: kill, then start the next
            timers.KillTimer(1);
            timers.SetTimer(2, 20);
        } else if (id == 2) {
            timers.KillTimer(2);
        }
    });
    timers.SetTimer(1, 10);
    EXPECT_TRUE(timers.IsActive(1));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fired.size() >= 2; }, 3000));
    // A timer that was still alive, with a period of 10 or 20, would add more entries during this
    // wait and break the exact comparison below.
    testsupport::Spin(100);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_FALSE(timers.IsActive(1));
    EXPECT_FALSE(timers.IsActive(2));
    // Killing an id that isn't running returns false and is otherwise harmless.
    EXPECT_FALSE(timers.KillTimer(2));
}

TEST(WindowTimers, SetTimerAgainRestartsWithTheNewPeriod) {
    QObject owner;
    int count = 0;
    ui::WindowTimers timers(&owner, [&](int) { ++count; });
    timers.SetTimer(7, 5000);
    timers.SetTimer(7, 10); // replaces, does not add
    EXPECT_EQ(timers.Interval(7), 10);
    // Three ticks inside a limit of 3000 are possible only with the new period; the first one,
    // 5000, would not have fired even once.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return count >= 3; }, 3000));
    timers.KillAll();
    // The count is taken after KillAll, so a tick delivered later would show as a difference.
    const int after = count;
    testsupport::Spin(60);
    EXPECT_EQ(count, after);
    // Below the minimum counts as the minimum (no busy loop).
    timers.SetTimer(8, 0);
    EXPECT_EQ(timers.Interval(8), 10);
}

// The first call runs a nested event loop for ten timer periods. Ticks that fall due meanwhile
// must not enter the handler again, or depth would reach 2. Reaching three calls also shows that
// the timer carries on after the nested loop ends.
TEST(WindowTimers, AHandlerInANestedLoopIsNotReentered) {
    QObject owner;
    int depth = 0, maxDepth = 0, calls = 0;
    ui::WindowTimers timers(&owner);
    timers.SetHandler([&](int) {
        ++calls;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (calls == 1)
            testsupport::Spin(100); // as a message box would
        --depth;
        if (calls >= 3)
            timers.KillTimer(1);
    });
    timers.SetTimer(1, 10);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return calls >= 3; }, 3000));
    EXPECT_EQ(maxDepth, 1);
}

TEST(Resource, PicturesByIdFromTheProgramDirectory) {
    testsupport::ProgramDir dir;
    EXPECT_EQ(ui::ResourceRelativePath(212), QStringLiteral("System/res/212.png"));
    const QImage icon = LoadResImage(212);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_TRUE(LoadResImage(99999).isNull());
    EXPECT_TRUE(LoadResImage(0).isNull());
    // Picture 212 was just loaded from the program directory, yet another directory still gives a
    // null image, so a picture found in one directory doesn't answer for another.
    EXPECT_TRUE(ui::LoadResourceImage(QStringLiteral("/nonexistent"), 212).isNull());
}

// A picture by id is decoded once per process: later loads share the first image's
// pixels, in every dialog and button that shows it.
TEST(Resource, EachPictureIsDecodedOnceAndShared) {
    testsupport::ProgramDir dir;
    const QImage first = LoadResImage(184);
    ASSERT_FALSE(first.isNull());
    const QImage second = LoadResImage(184);
    // Equal cache keys mean both QImage objects refer to the same contents. The pointer check uses
    // constBits() because bits() could detach the image and make a copy.
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(second.constBits(), first.constBits());
    // Replaced on disk: still the decoded one, until the cache is cleared.
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::red);
    // The 8 by 8 picture overwrites the file for id 184, so the size tells afterwards whether the
    // old pixels or the new file were used.
    ASSERT_TRUE(other.save(ui::ResourcePath(dir.Path(), 184)));
    EXPECT_EQ(LoadResImage(184).cacheKey(), first.cacheKey());
    ui::ClearResourceImageCache();
    EXPECT_EQ(LoadResImage(184).size(), QSize(8, 8));
}

TEST(SaveFileChooser, AnExistingFileIsAskedAboutInTheInterfaceLanguage) {
    testsupport::ProgramDir dir;
    const QString old = testsupport::WriteFile(dir.File(QStringLiteral("/old.xlsx")), "old");
    const QString fresh = dir.File(QStringLiteral("/new.xlsx"));
    const struct {
        const char* file;
        QString question, caption;
    } cases[] = {
        {"/System/Menu/menu_e.ini", QStringLiteral("old.xlsx already exists. Do you want to replace it?"),
         QStringLiteral("Conference Management System")},
        {"/System/Menu/menu.ini", QStringLiteral("old.xlsx 已存在。要替换它吗？"),
         QStringLiteral("电脑会议管理系统")},
        {"/System/Menu/menu_p.ini", QStringLiteral("old.xlsx 已存在。要取代它嗎？"),
         QStringLiteral("電腦會議管理系統")},
    };
    for (const auto& c : cases) {
        dir.UseLanguage(QString::fromLatin1(c.file));
        testsupport::MessageBoxRecorder boxes;
        testsupport::FileDialogRecorder files;
        // No: back to the chooser, which gives another name.
        files.AnswerNext(old);
        files.AnswerNext(fresh);
        boxes.AnswerNext(ui::IDNO);
        EXPECT_EQ(ui::GetSaveFileName(nullptr, QString(), QString(), QStringLiteral("*.xlsx")), fresh)
            << c.file;
        ASSERT_EQ(boxes.Count(), 1) << c.file;
        EXPECT_EQ(boxes.Boxes()[0].text, c.question);
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
        EXPECT_EQ(boxes.Boxes()[0].flags & 0x0F, unsigned(ui::MB_YESNO));
        EXPECT_EQ(files.Requests().size(), 2);
        // Yes: the existing file is the answer; a cancelled chooser asks nothing.
        files.AnswerNext(old);
        boxes.AnswerNext(ui::IDYES);
        EXPECT_EQ(ui::GetSaveFileName(nullptr, QString(), QString(), QStringLiteral("*.xlsx")), old);
        EXPECT_EQ(ui::GetSaveFileName(nullptr, QString(), QString(), QStringLiteral("*.xlsx")), QString());
        EXPECT_EQ(boxes.Count(), 2);
        EXPECT_EQ(ui::ApplicationTitle(), c.caption);
    }
}
