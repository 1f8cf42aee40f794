// Writes a picture of every draw mode for three kinds of result, and of the name grid,
// into the build tree (review/) for a person to look at. The test checks only that each
// picture was written and is not a plain background.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "support/QtPrinters.h"

#include "screen/ChartPixels.h"
#include "screen/NameGridStatic.h"
#include "screen/ResultChart.h"

namespace {

// COLORREF holds blue in its high colour byte, so 0xFF0000 is pure blue, not the red of an RGB hex
// value. The chart test paints the background with it and counts its pixels.
constexpr ui::COLORREF kBlue = 0xFF0000;
constexpr ui::COLORREF kWhite = 0xFFFFFF;

// One row carries the input for every mode, and a picture uses only the part its mode needs: data
// with labels, lines, or list. In the strings each field is closed by a colon, so an empty field
// shows as two colons in a row.
struct Result {
    const char* name;
    int kind;
    QString data;
    QString labels;
    QString lines[3]; // what CHART_LINES shows for it
    QString list;     // what CHART_LIST shows for it
};

// mkpath also succeeds when the folder exists, so this can run for each picture. If the folder
// cannot be made, the test learns of it when Save fails.
QString ReviewDir() {
    const QString dir = QStringLiteral(SCREEN_REVIEW_DIR);
    QDir().mkpath(dir);
    return dir;
}

// QImage picks the file format from the suffix, so the added .png decides it.
bool Save(const QImage& image, const QString& name) {
    const QString path = ReviewDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path);
}

TEST(ReviewPictures, EveryModeOfThreeResults) {
    const Result results[] = {
        {"yesno",
         1,
         QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:通过:"),
         QStringLiteral("应到:实到:赞成:反对:弃权:未按:"),
         {QStringLiteral("请按键表决"), "", QStringLiteral("赞成 反对 弃权")},
         QStringLiteral("按键一:按键二:按键三:::赞成:反对:弃权:")},
        {"election",
         4,
         QStringLiteral("21:14:8:3:0:"),
         QStringLiteral("张三:李四:王五:赵六:钱七:"),
         {QStringLiteral("正在计票"), "", QStringLiteral("请稍候")},
         QStringLiteral("按键一:按键二:按键三:按键四:按键五:张三:李四:王五:赵六:钱七:")},
        {"signin",
         7,
         QStringLiteral("15:12:3:::"),
         QStringLiteral("应到:已到:未到:已过半数:"),
         {QStringLiteral("签到开始"), "", QStringLiteral("请按签到键")},
         QStringLiteral("应到:已到:未到:::15:12:3:")},
    };
    const struct {
        int mode;
        const char* name;
    } modes[] = {{CHART_BAR, "bar"},     {CHART_PIE, "pie"},   {CHART_TABLE, "table"},
                 {CHART_LINES, "lines"}, {CHART_LIST, "list"}, {CHART_NONE, "none"}};
    // Two sizes, three results and six modes give 36 pictures.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const Result& r : results) {
            for (const auto& m : modes) {
                // A new chart for each picture keeps settings of one mode from leaking into the
                // next.
                CResultChart chart;
                chart.resize(size);
                // Both colours are the same, so an untouched background is one exact colour that
                // can be counted.
                chart.SetBackColors(kBlue, kBlue);
                chart.SetTitle("", kWhite);
                chart.SetCaption(m.mode == CHART_TABLE ? QStringLiteral("投票结果") : QString(), kWhite);
                chart.m_nPercentLayout = 1;
                chart.SetDrawMode(m.mode, r.kind);
                // Lines and list have their own setters. All other modes get the vote data,
                // CHART_NONE too, which shows that it paints nothing even when it has data.
                if (m.mode == CHART_LINES)
                    chart.SetTextLines(r.lines[0], r.lines[1], r.lines[2], kWhite);
                else if (m.mode == CHART_LIST)
                    chart.SetTextList(r.list, "", kWhite);
                else
                    chart.SetVoteData(r.data, r.labels, kWhite);
                const QImage image = chart.RenderImage();
                // The first picture is named chart_1024x768_yesno_bar.
                const QString name = QStringLiteral("chart_%1x%2_%3_%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(QLatin1String(r.name), QLatin1String(m.name));
                EXPECT_TRUE(Save(image, name)) << name.toStdString();
                // At 1024 by 768 a plain background counts 786432 blue pixels. CHART_NONE must
                // reach exactly that, while one pixel of another colour is enough for the other
                // modes.
                const int blue = chartpixels::Count(image, image.rect(), kBlue);
                if (m.mode == CHART_NONE)
                    EXPECT_EQ(blue, size.width() * size.height()) << name.toStdString();
                else
                    EXPECT_LT(blue, size.width() * size.height()) << name.toStdString();
            }
        }
    }
}

TEST(ReviewPictures, NameGridPage) {
    CNameGridStatic grid;
    grid.resize(1024, 768);
    grid.SetColors(kBlue, kWhite);
    grid.SetFont(450, QStringLiteral("粗体"));
    grid.SetGrid(9, 3);
    grid.SetTitle(QStringLiteral("签到人员名单"));
    const QString surnames = QStringLiteral("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张");
    std::vector<QString> names;
    // Even positions get one character after the surname and odd ones two, so the grid mixes names
    // of two and three characters.
    for (int i = 0; i < 24; ++i)
        names.push_back(surnames.mid(i, 1) + (i % 2 ? QStringLiteral("明华") : QStringLiteral("立")));
    grid.SetTexts(names.data(), 20);
    EXPECT_TRUE(Save(grid.RenderImage(), QStringLiteral("grid_1024x768_present")));
}

} // namespace
