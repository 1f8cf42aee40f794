// The result sheet drawn at 254 dpi (ten pixels to the millimetre): where each decisive
// text lands, what is cut, and that the printer gets exactly the preview's sheets.
#include <gtest/gtest.h>

#include <QDate>

#include "print/PrintFixture.h"
#include "support/TestSupport.h"

using namespace printtest;

namespace {

// Where one text must land, in pixels at 254 dpi: its ink's left (or right, or centre)
// edge and its vertical centre (or bottom).
enum class Anchor { Left, Centre, Right };
struct Place {
    const char* what;
    int kind;
    int tag;    // 1-based label that carries the text, 0: a cell or the title
    int column; // list column that carries it (with tag 0), -1: the title
    Anchor anchor;
    int x;       // left edge, centre or right edge
    int yCentre; // vertical centre of the text's cell (0: see yBottom)
    int yBottom; // the bottom the foot lines stand on
};

// Rectangles of the sheet in millimetres, times ten.
const Place kPlaces[] = {
    {"heading", 1, 0, -1, Anchor::Centre, 1050, 250, 0},
    {"label of the voting time", 1, 5, 0, Anchor::Left, 500, 435, 0},
    {"voting time", 1, 0, 9, Anchor::Centre, 1300, 435, 0},
    {"label of the motion name", 1, 6, 0, Anchor::Left, 200, 575, 0},
    {"label of the expected count", 1, 8, 0, Anchor::Left, 500, 1415, 0},
    {"expected count", 1, 0, 2, Anchor::Left, 1400, 1415, 0},
    {"label of the present count", 1, 9, 0, Anchor::Left, 500, 1485, 0},
    {"present count", 1, 0, 3, Anchor::Left, 1400, 1485, 0},
    {"label for", 1, 10, 0, Anchor::Left, 500, 1695, 0},
    {"count for", 1, 0, 4, Anchor::Left, 1020, 1695, 0},
    {"label against", 1, 11, 0, Anchor::Left, 500, 1835, 0},
    {"count against", 1, 0, 5, Anchor::Left, 1020, 1835, 0},
    {"label abstain", 1, 12, 0, Anchor::Left, 500, 1975, 0},
    {"count abstain", 1, 0, 6, Anchor::Left, 1020, 1975, 0},
    {"label not voted", 1, 13, 0, Anchor::Left, 500, 2115, 0},
    {"count not voted", 1, 0, 7, Anchor::Left, 1020, 2115, 0},
    {"first closing line", 1, 3, 0, Anchor::Left, 500, 2620, 0},
    {"second closing line", 1, 4, 0, Anchor::Left, 500, 2720, 0},
    {"election time", 2, 0, 12, Anchor::Centre, 1300, 435, 0},
    {"first candidate", 2, 0, 2, Anchor::Left, 500, 1695, 0},
    {"votes of the first candidate", 2, 0, 3, Anchor::Left, 1020, 1695, 0},
    {"third candidate", 2, 0, 6, Anchor::Left, 500, 1975, 0},
    {"fifth candidate", 2, 0, 10, Anchor::Left, 500, 2255, 0},
    {"votes of the fifth candidate", 2, 0, 11, Anchor::Left, 1020, 2255, 0},
};

constexpr int kTolerance = 12; // 1.2 mm: the ink of capitals against the cell's centre

VotePrintRecord OneTextRecord(const Place& place, CListCtrlCl* list) {
    QStringList labels;
    for (int i = 1; i <= 17; ++i)
        labels << (i == place.tag ? QStringLiteral("XHXH") : QString());
    return MakeVotePrintRecord(place.kind, list, place.column == -1 ? QStringLiteral("XHXH") : QString(),
                               labels, nullptr);
}

} // namespace

TEST(VoteSheet, EachDecisiveTextStandsWhereTheSheetPutsIt) {
    testsupport::ProgramDir dir;
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.what);
        QStringList cells(place.kind == 2 ? 13 : 10);
        if (place.tag == 0 && place.column >= 0)
            cells[place.column] = QStringLiteral("8888");
        auto list = MakeList(place.kind, {cells});
        VotePrintRecord rec = OneTextRecord(place, list.get());
        // The foot lines always carry the date and the page number, below 280 mm: the box
        // is taken above them.
        const QRect box = InkBox(RenderPreviewPage(rec, 1).copy(0, 0, 2100, 2800));
        ASSERT_FALSE(box.isNull());
        switch (place.anchor) {
        case Anchor::Left:
            EXPECT_GE(box.left(), place.x);
            EXPECT_LE(box.left(), place.x + kTolerance);
            break;
        case Anchor::Centre:
            EXPECT_NEAR((box.left() + box.right()) / 2, place.x, kTolerance);
            break;
        case Anchor::Right:
            EXPECT_NEAR(box.right(), place.x, kTolerance);
            break;
        }
        EXPECT_NEAR((box.top() + box.bottom()) / 2, place.yCentre, kTolerance);
    }
}

TEST(VoteSheet, FootLinesOfEachLanguageFileSeparateLabelAndValue) {
    testsupport::ProgramDir dir;
    auto list = MakeList(1, {QStringList(10)});
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const struct {
        const char* file;
        QString dateLine, pageLine;
    } cases[] = {
        {"/System/Menu/menu_e.ini", "Printed on: " + date, QStringLiteral("Page: 4")},
        {"/System/Menu/menu.ini", QStringLiteral("打印日期：") + date, QStringLiteral("页码：4")},
        {"/System/Menu/menu_p.ini", QStringLiteral("列印日期：") + date, QStringLiteral("頁碼：4")},
    };
    for (const auto& c : cases) {
        dir.UseLanguage(QString::fromLatin1(c.file));
        const VotePrintRecord rec = MakeVotePrintRecord(1, list.get(), QString(), LanguageLabels(), nullptr);
        EXPECT_EQ(VotePrintDateLine(rec), c.dateLine) << c.file;
        EXPECT_EQ(VotePrintPageLine(rec, 4), c.pageLine) << c.file;
    }
}

TEST(VoteSheet, FootLinesStandOnTheBottomWithDateAndPage) {
    testsupport::ProgramDir dir;
    auto list = MakeList(1, {QStringList(10), QStringList(10), QStringList(10)});
    QStringList labels(17);
    labels[0] = QStringLiteral("D:");
    labels[1] = QStringLiteral("P");
    const VotePrintRecord rec = MakeVotePrintRecord(1, list.get(), QString(), labels, nullptr);
    EXPECT_EQ(VotePrintDateLine(rec), "D:" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(VotePrintPageLine(rec, 3), QStringLiteral("P3"));

    const QImage sheet = RenderPreviewPage(rec, 3);
    const QRect box = InkBox(sheet);
    ASSERT_FALSE(box.isNull());
    // Both lines end on the bottom of 20, 0 - 190, 287 mm; the date from its left, the
    // page from its right.
    EXPECT_NEAR(box.bottom(), 2870, 20);
    EXPECT_GT(box.top(), 2780);
    EXPECT_GE(box.left(), 200);
    EXPECT_LE(box.left(), 200 + kTolerance);
    EXPECT_NEAR(box.right(), 1900, kTolerance);
}

TEST(VoteSheet, MotionNameWrapsInsideItsRectangleAndDropsLinesThatDoNotFit) {
    testsupport::ProgramDir dir;
    const QString word = QStringLiteral("HXHX ");
    QStringList cells(10);
    cells[1] = word.repeated(40); // far more than the 150 x 42 mm rectangle holds
    auto list = MakeList(1, {cells});
    const VotePrintRecord rec = MakeVotePrintRecord(1, list.get(), QString(), QStringList(), nullptr);
    const QImage sheet = RenderPreviewPage(rec, 1).copy(0, 0, 2100, 2800);
    const QRect box = InkBox(sheet);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.left(), 400);
    EXPECT_LE(box.right(), 1900);
    EXPECT_GE(box.top(), 610);
    EXPECT_LE(box.bottom(), 1030); // only whole lines inside 61 - 103 mm
    EXPECT_GT(box.bottom(), 900);  // several lines are drawn
}

TEST(VoteSheet, CellsAndTextsAreCutToTheirLengths) {
    testsupport::ProgramDir dir;
    QStringList cells(13);
    cells[2] = QStringLiteral("一二三四五六七八九十甲乙丙丁"); // 14 characters: 9 printed
    auto list = MakeList(2, {cells});
    const QString longName = QString(60, QLatin1Char('m'));
    const VotePrintRecord rec =
        MakeVotePrintRecord(2, list.get(), longName, QStringList{QString(45, QLatin1Char('t'))}, nullptr);
    EXPECT_EQ(rec.strTitle, QString(49, QLatin1Char('m')));
    EXPECT_EQ(rec.szTag[0], QString(39, QLatin1Char('t')));
    EXPECT_EQ(rec.nPageCount, 1);

    // The candidate's name: 9 characters on the sheet, the tenth on cut.
    QStringList whole = cells;
    whole[2] = cells[2].left(9);
    auto cut = MakeList(2, {whole});
    const VotePrintRecord plain = MakeVotePrintRecord(2, list.get(), QString(), QStringList(), nullptr);
    const VotePrintRecord expected = MakeVotePrintRecord(2, cut.get(), QString(), QStringList(), nullptr);
    EXPECT_EQ(DifferentPixels(RenderPreviewPage(plain, 1), RenderPreviewPage(expected, 1)), 0);
    whole[2] = cells[2].left(8);
    auto shorter = MakeList(2, {whole});
    const VotePrintRecord eight = MakeVotePrintRecord(2, shorter.get(), QString(), QStringList(), nullptr);
    EXPECT_GT(DifferentPixels(RenderPreviewPage(plain, 1), RenderPreviewPage(eight, 1)), 0);
}

TEST(VoteSheet, AnEmptyOrMissingListGivesNoRecordAndKindZeroNoPages) {
    testsupport::ProgramDir dir;
    auto empty = MakeList(1, {});
    EXPECT_EQ(MakeVotePrintRecord(1, empty.get(), QStringLiteral("m"), QStringList(), nullptr).nPageCount, 0);
    EXPECT_EQ(MakeVotePrintRecord(2, nullptr, QStringLiteral("m"), QStringList(), nullptr).nPageCount, 0);
    auto rows = MakeList(1, {QStringList(10)});
    const VotePrintRecord none =
        MakeVotePrintRecord(0, rows.get(), QStringLiteral("m"), QStringList(), nullptr);
    EXPECT_EQ(none.nPageCount, 0);
    EXPECT_EQ(none.nListKind, 0);
    EXPECT_TRUE(none.pList.isNull());
}

// The printer's sheets are the preview's sheets without the border, for both kinds, with
// the page number of each page, whatever page the preview showed.
TEST(VoteSheet, PrinterGetsThePreviewSheetsPageForPage) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        std::vector<QStringList> rows;
        for (int n = 1; n <= 3; ++n) {
            if (kind == 1)
                rows.push_back(VoteRow(n, "议题 " + QString::number(n), 50, 48, 30 + n, 10, 5, 3,
                                       QStringLiteral("2026/12/22/-10:00:00")));
            else
                rows.push_back({QString::number(n), "选举 " + QString::number(n), QStringLiteral("张三"),
                                QString::number(n), QStringLiteral("李四"), QStringLiteral("7"),
                                QStringLiteral("王五"), QStringLiteral("9"), QString(), QString(), QString(),
                                QString(), QStringLiteral("2026/12/22/-11:00:00")});
        }
        auto list = MakeList(kind, rows);
        VotePrintRecord rec =
            MakeVotePrintRecord(kind, list.get(), QStringLiteral("第一次会议"), LanguageLabels(), nullptr);
        rec.nLastPage = rec.nPageCount;
        rec.nCurrentPage = 2;
        rec.nPrintFlag = 1;

        // The glyphs' first drawing in a process may differ by a shade from later ones.
        RenderPreviewPage(rec, 1);
        auto log = std::make_shared<PrinterLog>();
        RecordingPrinter printer(log);
        std::unique_ptr<print::DeviceContext> dc = print::CreateDefaultPrinterContext();
        ASSERT_TRUE(dc);
        DrawVoteResultPages(*dc, rec);
        dc.reset();
        EXPECT_EQ(log->documentName, QStringLiteral("第一次会议"));
        EXPECT_TRUE(log->ended);
        ASSERT_EQ(log->pages.size(), 3u);
        for (int p = 1; p <= 3; ++p) {
            const QImage shown = RenderPreviewPage(rec, p);
            EXPECT_EQ(DifferentPixels(log->pages[p - 1], shown), 0) << "page " << p;
        }
        EXPECT_GT(DifferentPixels(log->pages[0], log->pages[1]), 0);
    }
}
