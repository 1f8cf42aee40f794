// Every text of the audience screen's chart and name grid, of the result dialog's chart
// and of the voting page's chart is drawn inside its cell: for each language file, each
// screen size and 0, 1 and 250 voters (with candidate and delegate names of 13
// characters), every chart kind in every view of the result dialog, every prompt and
// the name grid are painted with the boxes of the drawn texts recorded. A box that
// leaves its cell or the window, or meets another text's box, fails; so does ink of
// the text colour anywhere outside the recorded boxes (the boxes are the drawing's, not
// an estimate), and a text that was not drawn at all. The texts of one group (a chart's
// labels, a column of its table) must share one size, the largest at which all of them
// fit; a pie label must cover no slice, and its line must end at the text's edge.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>
#include <algorithm>
#include <vector>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "meeting/SignInRules.h"
#include "screen/NameGridStatic.h"
#include "screen/ResultChart.h"
#include "screen/ResultDlg.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

constexpr ui::COLORREF kInk = 0xFFFFFF;   // every text here is white
constexpr ui::COLORREF kBlack = 0x000000; // the prompts' screen background
const QSize kVotePageChart(315, 300);

struct Language {
    const char* name;
    const char* file;
};
const Language kLanguages[] = {{"zh_CN", "/System/Menu/menu.ini"},
                               {"en", "/System/Menu/menu_e.ini"},
                               {"zh_TW", "/System/Menu/menu_p.ini"}};
// The sizes of the settings' list, and the smallest a stored setting places (800 x 600).
const QSize kSizes[] = {{1920, 1080}, {1366, 768}, {1280, 720}, {1024, 768}, {800, 600}};
const int kVoters[] = {0, 1, 250};

// Names of 13 characters, as wide as names come (one em each).
QString Name13(int i) {
    const QString pool = QStringLiteral("欧阳慕容司马诸葛东方长孙宇文皇甫令狐上官端木轩辕");
    QString name;
    for (int k = 0; k < 13; ++k)
        name += pool[(i * 7 + k) % pool.size()];
    return name;
}

QString Candidates(int n) {
    QString list;
    for (int i = 0; i < n; ++i)
        list += Name13(i) + QLatin1Char(':');
    return list;
}

QString Fixed2(int hundredths) {
    return QString::number(hundredths / 100) + QLatin1Char('.') +
           QString::number(hundredths % 100).rightJustified(2, '0');
}

QString Percent(int part, int whole) {
    return Fixed2(whole > 0 ? int((qint64(part) * 10000 + whole / 2) / whole) : 0) + QLatin1Char('%');
}

// The result string of a vote type for the number of voters (Part of the vote counting).
QString ResultOf(int type, int voters, const QString& unitFlag) {
    const QString c = QStringLiteral(":");
    switch (type) {
    case 0:
    case 6: {
        const int f = voters * 72 / 100, a = voters * 16 / 100, b = voters * 8 / 100, n = voters - f - a - b;
        const QString verdict = ReadUiText("FrmScrText", f * 2 > voters ? "PassVoteOk" : "PassVoteNo");
        return unitFlag + c + QString::number(voters) + c + QString::number(voters) + c + QString::number(f) +
               c + QString::number(a) + c + QString::number(b) + c + QString::number(n) + c +
               Percent(f, voters) + c + Percent(a, voters) + c + Percent(b, voters) + c +
               (type == 0 ? verdict : QString()) + c;
    }
    case 1:
    case 2: {
        const int k1 = voters * 48 / 100, k2 = voters * 32 / 100;
        return QString::number(k1) + c + QString::number(k2) + c + QString::number(voters - k1 - k2) + c;
    }
    case 3:
    case 4: {
        const int k[4] = {voters * 40 / 100, voters * 24 / 100, voters * 16 / 100, voters * 12 / 100};
        const int k5 = voters - k[0] - k[1] - k[2] - k[3];
        return QString::number(k[0]) + c + QString::number(k[1]) + c + QString::number(k[2]) + c +
               QString::number(k[3]) + c + QString::number(k5) + c;
    }
    case 5:
        return (voters == 0   ? QStringLiteral("0.00")
                : voters == 1 ? QStringLiteral("5.00")
                              : QStringLiteral("3.75")) +
               c;
    default:
        return QString();
    }
}

// The texts a chart has to draw in its current mode (the empty ones are not drawn).
int TextsToDraw(const ResultChartModel& m, QSize size) {
    QList<ChartText> texts{m.TitleText(size), m.CaptionText(size)};
    switch (m.DrawMode()) {
    case CHART_BAR:
        for (const ChartBar& b : m.BarLayout(size).bars)
            texts << b.value << b.label;
        break;
    case CHART_PIE:
        for (const ChartPieSlice& s : m.PieLayout(size).slices)
            texts << s.label;
        break;
    case CHART_TABLE:
        texts << m.TableTexts(size);
        break;
    case CHART_LINES:
        texts << m.LineTexts(size);
        break;
    case CHART_LIST:
        texts << m.ListTexts(size);
        break;
    default:
        break;
    }
    int n = 0;
    for (const ChartText& t : texts)
        n += t.text.isEmpty() ? 0 : 1;
    return n;
}

// The checks of one picture and the boxes recorded while it was painted.
void ExpectTextsInside(const QImage& image, const TextRecord& record, int expectedTexts,
                       const std::string& where) {
    SCOPED_TRACE(where);
    const QRect window = image.rect();
    EXPECT_EQ(record.size(), expectedTexts) << "a text was not drawn";
    for (int i = 0; i < record.size(); ++i) {
        const DrawnText& t = record[i];
        const std::string text = t.text.toStdString() + " shown as " + t.shown.toStdString();
        EXPECT_FALSE(t.shown.isEmpty()) << text;
        EXPECT_TRUE(t.cell.contains(t.box)) << text << " leaves its cell";
        EXPECT_TRUE(window.contains(t.box)) << text << " leaves the window";
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(t.box.intersects(record[j].box))
                << text << " meets " << record[j].shown.toStdString();
    }
    // Ink of the text colour only inside the boxes (two pixels for glyphs that reach over
    // their advance).
    QList<QRect> allowed;
    for (const DrawnText& t : record)
        allowed << t.box.adjusted(-2, -2, 2, 2);
    const QRgb ink = ui::ToQColor(kInk).rgb();
    int stray = 0;
    QPoint first;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != ink)
                continue;
            bool inside = false;
            for (const QRect& r : allowed)
                if (r.contains(x, y)) {
                    inside = true;
                    break;
                }
            if (!inside && stray++ == 0)
                first = QPoint(x, y);
        }
    }
    EXPECT_EQ(stray, 0) << "text ink outside every text box, first at " << first.x() << ", " << first.y();
}

// Writes a picture into the build tree (review/) for a person to look at.
void SaveForReview(const QImage& image, const QString& name) {
    const QString dir = QStringLiteral(SCREENFIT_REVIEW_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

// The texts of one group (a chart's bar labels, its bar values, its pie labels, a column
// of its table or list) share one size, the largest at which every one of them fits: at
// one pixel more at least one of them would be wider or taller than its room, unless the
// group stands at the size it was given.
void ExpectOneSizePerGroup(const QImage& image, const TextRecord& record, int pieLabelHeight,
                           const std::string& where) {
    QMap<int, QList<DrawnText>> groups;
    for (const DrawnText& t : record)
        if (t.group != kGroupAlone)
            groups[t.group].append(t);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QList<DrawnText>& texts = it.value();
        const std::string group =
            where + " group " + std::to_string(it.key()) + " (" + texts.first().text.toStdString() + ", ...)";
        const int px = texts.first().pixelSize;
        bool oneLarger = false;
        for (const DrawnText& t : texts) {
            EXPECT_EQ(t.pixelSize, px) << group << ": " << t.text.toStdString() << " in another size";
            if (px >= t.nominalPixels)
                continue;
            QFont larger = t.font;
            larger.setPixelSize(px + 1);
            const QFontMetrics fm(larger, &image);
            const int roomHeight =
                it.key() == kGroupPieLabels ? std::min(t.cell.height(), pieLabelHeight) : t.cell.height();
            if (fm.horizontalAdvance(t.text) > t.cell.width() || fm.height() > roomHeight)
                oneLarger = true;
        }
        if (px < texts.first().nominalPixels)
            EXPECT_TRUE(oneLarger) << group << ": every text would fit at " << px + 1 << " pixels";
    }
}

// The colours of the slices, and the greys of an empty pie (which white text smoothed on
// a black plot also makes).
bool IsPieColour(QRgb c, bool blackPlot) {
    for (int i = 0; i < ResultChartModel::kSeriesColours; ++i)
        if (c == ui::ToQColor(ResultChartModel::BrightColour(i)).rgb() ||
            c == ui::ToQColor(ResultChartModel::DarkColour(i)).rgb())
            return true;
    return !blackPlot && (c == qRgb(0x80, 0x80, 0x80) || c == qRgb(0xC0, 0xC0, 0xC0));
}

// No pie label covers a slice (no pixel of the pie's colours inside a label's box), no
// label line runs through a text, and each line ends at its text's edge towards the pie
// (a black pixel just outside the box; not told apart on a black plot).
void ExpectPieLabelsBesideThePie(const QImage& image, const TextRecord& record, const ChartPieLayout& pie,
                                 bool blackPlot, const std::string& where) {
    const QRgb black = qRgb(0, 0, 0);
    for (const DrawnText& t : record) {
        if (t.group != kGroupPieLabels)
            continue;
        const std::string label = where + " pie label " + t.text.toStdString();
        int pieInk = 0, lineInk = 0;
        const QRect box = t.box.intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb c = image.pixel(x, y) | 0xFF000000u;
                pieInk += IsPieColour(c, blackPlot) ? 1 : 0;
                lineInk += c == black ? 1 : 0;
            }
        EXPECT_EQ(pieInk, 0) << label << " covers the pie";
        if (blackPlot)
            continue;
        EXPECT_EQ(lineInk, 0) << label << ": its line runs through it";
        const auto slice = std::find_if(pie.slices.cbegin(), pie.slices.cend(),
                                        [&](const ChartPieSlice& s) { return s.label.text == t.text; });
        ASSERT_NE(slice, pie.slices.cend()) << label;
        const int x = slice->labelLeft ? t.box.right() + 1 : t.box.left() - 1;
        int end = 0;
        for (int y = t.box.top(); y <= t.box.bottom(); ++y)
            end += image.rect().contains(x, y) && (image.pixel(x, y) | 0xFF000000u) == black ? 1 : 0;
        EXPECT_GT(end, 0) << label << ": its line does not reach its "
                          << (slice->labelLeft ? "right" : "left") << " edge";
    }
}

void CheckChart(const CResultChart& chart, const std::string& where, const QString& reviewName = QString()) {
    TextRecord record;
    const_cast<CResultChart&>(chart).SetTextRecord(&record);
    const QImage image = chart.RenderImage();
    const_cast<CResultChart&>(chart).SetTextRecord(nullptr);
    SCOPED_TRACE(where);
    ExpectTextsInside(image, record, TextsToDraw(chart.Model(), chart.size()), where);
    const ChartPieLayout pie = chart.Model().PieLayout(chart.size());
    ExpectOneSizePerGroup(image, record, pie.labelHeight, where);
    if (chart.Model().DrawMode() == CHART_PIE)
        ExpectPieLabelsBesideThePie(image, record, pie, chart.Model().PlotColour() == kBlack, where);
    if (!reviewName.isEmpty())
        SaveForReview(image, reviewName);
}

QString Where(const char* what, int a = -1, int b = -1) {
    QString w = QString::fromUtf8(what);
    if (a >= 0)
        w += QLatin1Char(' ') + QString::number(a);
    if (b >= 0)
        w += QLatin1Char(' ') + QString::number(b);
    return w;
}

struct Case {
    int language;
    QSize size;
};

class ScreenTextFit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        program.UseLanguage(QString::fromUtf8(kLanguages[GetParam().language].file));
        screen = CScreenDlg::CreateScreenWindow();
    }
    std::string Prefix(int voters) const {
        const Case& c = GetParam();
        return std::string(kLanguages[c.language].name) + " " + std::to_string(c.size.width()) + "x" +
               std::to_string(c.size.height()) + " voters " + std::to_string(voters) + ": ";
    }

    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    CScreenDlg* screen = nullptr;
};

// Every vote type in every view of the result dialog: its own chart and the screen's.
TEST_P(ScreenTextFit, ResultDialogViewsOfEveryKind) {
    const QSize size = GetParam().size;
    for (int voters : kVoters) {
        for (int type = 0; type < 7; ++type) {
            const bool yesNo = type == 0 || type == 6;
            for (int layout : yesNo ? std::vector<int>{1, 2} : std::vector<int>{2}) {
                for (const QString flag : yesNo ? QStringList{"1", "2"} : QStringList{"2"}) {
                    CResultDlg dlg;
                    dlg.m_strMotionName = Name13(9);
                    dlg.m_nVoteType = type;
                    dlg.m_strCandidates = Candidates(type == 1 || type == 2 ? 3 : 5);
                    dlg.m_strResult = ResultOf(type, voters, flag);
                    dlg.m_nPercentLayout = layout;
                    dlg.m_strScreenWidth = QString::number(size.width());
                    dlg.m_strScreenHeight = QString::number(size.height());
                    dlg.show();
                    for (int mode : {CHART_TABLE, CHART_BAR, CHART_PIE}) {
                        dlg.ShowResultView(mode);
                        const std::string where = Prefix(voters) + "type " + std::to_string(type) +
                                                  " layout " + std::to_string(layout) + " flag " +
                                                  flag.toStdString() + " mode " + std::to_string(mode);
                        ASSERT_EQ(screen->m_wndChart.size(), size);
                        // Tables, bars and pies of a motion, a satisfaction poll and a
                        // five-candidate election at 1920 x 1080 with 250 voters.
                        // (With one voter, who did not vote: a pie of one slice.)
                        const bool review = (voters == 250 || (voters == 1 && type == 0)) && flag == "2" &&
                                            (type == 0 || type == 3 || type == 6) && (layout == 1 || !yesNo);
                        const QString reviewName =
                            review ? QStringLiteral("screen_%1_%2_voters%3_type%4_%5")
                                         .arg(QLatin1String(kLanguages[GetParam().language].name))
                                         .arg(size.width())
                                         .arg(voters)
                                         .arg(type)
                                         .arg(QLatin1String(mode == CHART_TABLE ? "table"
                                                            : mode == CHART_BAR ? "bars"
                                                                                : "pie"))
                                   : QString();
                        CheckChart(screen->m_wndChart, where + " (screen)", reviewName);
                        CheckChart(dlg.m_chart, where + " (dialog)",
                                   review && size == QSize(1024, 768) ? reviewName + QStringLiteral("_dialog")
                                                                      : QString());
                        // The voting page's own chart shows the same result in its smaller box.
                        CResultChart page;
                        page.resize(kVotePageChart);
                        page.SetBackColors(kBlack, kBlack);
                        page.SetCaption(screen->m_wndChart.Model().Caption(), kInk);
                        page.m_nPercentLayout = layout;
                        page.SetDrawMode(screen->m_wndChart.Model().DrawMode(), dlg.Kind());
                        page.SetVoteData(dlg.m_strResult, dlg.Labels(), kInk);
                        CheckChart(page, where + " (voting page)",
                                   review && size == QSize(1024, 768)
                                       ? reviewName + QStringLiteral("_votingpage")
                                       : QString());
                    }
                    dlg.hide();
                }
            }
        }
    }
}

// A chart set up as the pages set the screen's (and the voting page's own) chart.
struct Prompt {
    QString name;
    QString title;
    QString caption;
    int mode;
    int kind;
    QStringList lines; // CHART_LINES: three lines; CHART_LIST: the list and the footer
    QString data, labels;
};

void ShowPrompt(CResultChart& chart, QSize size, const Prompt& p) {
    chart.resize(size);
    chart.SetBackColors(kBlack, kBlack);
    chart.SetTitle(p.title, kInk);
    chart.SetCaption(p.caption, kInk);
    chart.m_nPercentLayout = 1;
    chart.SetDrawMode(p.mode, p.kind);
    if (p.mode == CHART_LINES)
        chart.SetTextLines(p.lines.value(0), p.lines.value(1), p.lines.value(2), kInk);
    else if (p.mode == CHART_LIST)
        chart.SetTextList(p.lines.value(0), p.lines.value(1), kInk);
    else
        chart.SetVoteData(p.data, p.labels, kInk);
}

QList<Prompt> Prompts(int voters) {
    auto scr = [](const char* key) { return ReadUiText("FrmScrText", key); };
    auto items = [](const QStringList& list) {
        QString s;
        for (const QString& item : list)
            s += item + QLatin1Char(':');
        return s;
    };
    const QString e1 = scr("StaticEle1"), e2 = scr("StaticEle2"), e3 = scr("StaticEle3"),
                  e4 = scr("StaticEle4"), e5 = scr("StaticEle5");
    const QString press = ReadUiText("Screen", "PressKeyToVote");
    const QString n = QString::number(voters);
    const QString quorum = signin::QuorumText(QStringLiteral("1"), QStringLiteral("50"), n, voters,
                                              ReadUiText("FrmManChe", "MsgScrView5"),
                                              ReadUiText("FrmManChe", "MsgScrView6"), QString());
    const QString countLabels = signin::CountLabels(ReadUiText("FrmManChe", "IDC_STATIC_YDAO"),
                                                    ReadUiText("FrmManChe", "IDC_STATIC_YJDAO"),
                                                    ReadUiText("FrmManChe", "IDC_STATIC_WDAO"), quorum);
    return {
        {"sign-in begins", {}, {}, CHART_LINES, 0, {scr("ScrText1"), {}, scr("ScrText2")}, {}, {}},
        {"sign-in ended", {}, {}, CHART_LINES, 0, {scr("ScrText3"), {}, scr("ScrText4")}, {}, {}},
        {"late sign-in", {}, {}, CHART_LINES, 0, {scr("ScrText5"), {}, scr("ScrText2")}, {}, {}},
        {"sign-in counts",
         signin::CountdownText(299),
         {},
         CHART_TABLE,
         7,
         {},
         signin::CountValues(n, n, QStringLiteral("0")),
         countLabels},
        {"motion keys", {}, press, CHART_LINES, 1, {scr("StaticVote1"), {}, scr("StaticVote2")}, {}, {}},
        {"three candidates' keys",
         {},
         press,
         CHART_LIST,
         2,
         {items({e1, e2, e3, {}, {}, Name13(0), Name13(1), Name13(2)}), {}},
         {},
         {}},
        {"five candidates' keys",
         {},
         press,
         CHART_LIST,
         4,
         {items({e1, e2, e3, e4, e5, Name13(0), Name13(1), Name13(2), Name13(3), Name13(4)}), {}},
         {},
         {}},
        {"scoring keys",
         {},
         press,
         CHART_LINES,
         6,
         {scr("StaticScoring1"), {}, scr("StaticScoring2")},
         {},
         {}},
        {"satisfaction keys",
         {},
         press,
         CHART_LIST,
         1,
         {items({e1,
                 e2,
                 e3,
                 {},
                 {},
                 ReadUiText("Screen", "Satisfied"),
                 ReadUiText("Screen", "FairlySatisfied"),
                 ReadUiText("Screen", "Dissatisfied")}),
          {}},
         {},
         {}},
        {"list with a footer",
         {},
         {},
         CHART_LIST,
         4,
         {items({e1, e2, e3, e4, e5, Name13(0), Name13(1), Name13(2), Name13(3), Name13(4)}),
          scr("StaticVote4")},
         {},
         {}},
        {"counting", {}, {}, CHART_LINES, 1, {scr("StaticVote3"), {}, scr("StaticVote4")}, {}, {}},
        {"two lines under a title and a caption",
         signin::CountdownText(59),
         press,
         CHART_LINES,
         1,
         {scr("StaticVote1"), scr("StaticVote2"), scr("StaticVote4")},
         {},
         {}},
        {"speaker", {}, {}, CHART_LINES, 0, {Name13(5) + ReadUiText("Screen", "Speaking"), {}, {}}, {}, {}},
    };
}

TEST_P(ScreenTextFit, EveryPromptOnTheScreenAndTheVotingPage) {
    const QSize size = GetParam().size;
    for (int voters : kVoters) {
        for (const Prompt& p : Prompts(voters)) {
            for (const QSize chartSize : {size, kVotePageChart}) {
                CResultChart chart;
                ShowPrompt(chart, chartSize, p);
                const bool review = chartSize == QSize(1920, 1080) && voters == 250;
                CheckChart(chart,
                           Prefix(voters) + p.name.toStdString() + " at " + std::to_string(chartSize.width()),
                           review ? QStringLiteral("prompt_%1_%2")
                                        .arg(QLatin1String(kLanguages[GetParam().language].name),
                                             QString(p.name)
                                                 .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                 .remove(QLatin1Char('\'')))
                                  : QString());
            }
        }
    }
}

TEST_P(ScreenTextFit, NameGridPages) {
    const QSize size = GetParam().size;
    for (int voters : kVoters) {
        QStringList names;
        for (int i = 0; i < voters; ++i)
            names << Name13(i);
        for (const char* title : {"PresentList", "AbsentList"}) {
            CNameGridStatic grid;
            grid.resize(size);
            grid.SetColors(kBlack, kInk);
            grid.SetFont(size.width() == 800 ? 320 : 450, QStringLiteral("粗体"));
            grid.SetGrid(9, 3);
            grid.SetTitle(ReadUiText("Screen", title));
            std::vector<signin::NamePage> pages{signin::FirstPage(int(names.size()))};
            if (signin::PageCount(int(names.size())) > 1)
                pages.push_back(
                    signin::NextPage(signin::PageCount(int(names.size())) - 2, int(names.size())));
            for (const signin::NamePage& page : pages) {
                const QStringList texts = signin::PageTexts(names, page.first, page.count);
                grid.SetTexts(texts.constData(), int(texts.size()));
                TextRecord record;
                grid.SetTextRecord(&record);
                const QImage image = grid.RenderImage();
                grid.SetTextRecord(nullptr);
                int expected = grid.Model().Title().isEmpty() ? 0 : 1;
                for (const QString& t : texts)
                    expected += t.isEmpty() ? 0 : 1;
                ExpectTextsInside(image, record, expected,
                                  Prefix(voters) + title + " page " + std::to_string(page.page));
                if (size == QSize(1024, 768) && voters == 250 && page.page == 0)
                    SaveForReview(image, QStringLiteral("grid_%1_%2")
                                             .arg(QLatin1String(kLanguages[GetParam().language].name),
                                                  QLatin1String(title)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, ScreenTextFit, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (int l = 0; l < 3; ++l)
                                 for (const QSize s : kSizes)
                                     cases.push_back({l, s});
                             return cases;
                         }()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(kLanguages[info.param.language].name) + "_" +
                                    std::to_string(info.param.size.width()) + "x" +
                                    std::to_string(info.param.size.height());
                         });

} // namespace
