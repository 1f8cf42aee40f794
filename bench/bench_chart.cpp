// Drawing the result chart at 1920 x 1080 in each draw mode (the voting page redraws it
// every 500 ms on two screens), and a page of the name grid (redrawn every 10 ms).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <vector>

#include "screen/NameGridStatic.h"
#include "screen/ResultChart.h"

namespace {

// Times the repeated painting of a result chart or a name grid into an off-screen image. Each
// chart benchmark hands a mode, a kind and its data to DrawChart, which sets the widget up once
// and then times only the painting; the name grid follows the same pattern with its own widget.
// The painter is opened and ended inside the timed loop, so its set-up counts too.
const QSize kScreen(1920, 1080);

void DrawChart(benchmark::State& state, int mode, int kind, const QString& data, const QString& labels) {
    CResultChart chart;
    chart.resize(kScreen);
    chart.SetBackColors(0xFF0000, 0xFF0000);
    chart.SetCaption(mode == CHART_TABLE ? QStringLiteral("投票结果") : QString(), 0xFFFFFF);
    chart.m_nPercentLayout = 1;
    chart.SetDrawMode(mode, kind);
    // The two text modes have setters of their own and ignore data and labels, so their callers
    // pass empty strings. Every other mode, CHART_NONE included, goes through SetVoteData.
    if (mode == CHART_LINES)
        chart.SetTextLines(QStringLiteral("请按键表决"), QString(), QStringLiteral("赞成 反对 弃权"),
                           0xFFFFFF);
    else if (mode == CHART_LIST)
        chart.SetTextList(QStringLiteral("按键一:按键二:按键三:按键四:按键五:张三:李四:王五:赵六:钱七:"),
                          QString(), 0xFFFFFF);
    else
        chart.SetVoteData(data, labels, 0xFFFFFF);
    // One image serves all passes and is not cleared between them, which keeps its allocation out
    // of the timing.
    QImage image(kScreen, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        chart.PaintChart(p, kScreen);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Eleven fields against six labels. 30, 10, 5 and 3 add up to 48, and 60.00% is 30 of 50.
const QString kYesNo = QStringLiteral("2:50:48:30:10:5:3:60.00%:20.00%:10.00%:通过:");
const QString kYesNoLabels = QStringLiteral("应到:实到:赞成:反对:弃权:未按:");
// Five counts for five names; the last is zero, so the pie also has to cope with an empty share.
const QString kElection = QStringLiteral("21:14:8:3:0:");
const QString kElectionLabels = QStringLiteral("张三:李四:王五:赵六:钱七:");

void BM_ChartNone(benchmark::State& s) {
    DrawChart(s, CHART_NONE, 1, kYesNo, kYesNoLabels);
}
void BM_ChartBar(benchmark::State& s) {
    DrawChart(s, CHART_BAR, 1, kYesNo, kYesNoLabels);
}
void BM_ChartPie(benchmark::State& s) {
    DrawChart(s, CHART_PIE, 1, kYesNo, kYesNoLabels);
}
void BM_ChartTable(benchmark::State& s) {
    DrawChart(s, CHART_TABLE, 1, kYesNo, kYesNoLabels);
}
void BM_ChartLines(benchmark::State& s) {
    DrawChart(s, CHART_LINES, 0, QString(), QString());
}
void BM_ChartList(benchmark::State& s) {
    DrawChart(s, CHART_LIST, 0, QString(), QString());
}
void BM_ChartElectionPie(benchmark::State& s) {
    DrawChart(s, CHART_PIE, 4, kElection, kElectionLabels);
}

void BM_NameGridPage(benchmark::State& state) {
    CNameGridStatic grid;
    grid.resize(kScreen);
    grid.SetColors(0xFF0000, 0xFFFFFF);
    grid.SetFont(450, QStringLiteral("粗体"));
    grid.SetGrid(9, 3);
    grid.SetTitle(QStringLiteral("签到人员名单"));
    std::vector<QString> names;
    for (int i = 0; i < 24; ++i)
        names.push_back(QStringLiteral("代表") + QString::number(i + 1));
    // The count must match the loop above. The vector lives until the function returns, so the
    // pointer stays valid through every paint.
    grid.SetTexts(names.data(), 24);
    QImage image(kScreen, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        grid.PaintGrid(p, kScreen);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(BM_ChartNone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartElectionPie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameGridPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must run before the application object, which picks its platform when constructed; a value
    // already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
