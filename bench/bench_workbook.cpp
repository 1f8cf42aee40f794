// The delegate export: 250 delegates x 10 columns written to .xlsx, the program's way
// (the template copied, every cell an inline string, the file replaced through a
// temporary file), beside libxlsxwriter and openpyxl writing the same sheet. openpyxl
// runs once under Debian's Python, timing its own loop; its figure is reported as a
// benchmark of its own, and the ratios are printed at the end.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <xlsxwriter.h>

#include "platform/workbook/Workbook.h"

namespace {

const char* const kTitles[10] = {"单元号", "姓名",     "性别",   "民族",       "工作单位",
                                 "职位",   "联系方式", "代表团", "主席团代表", "座位号"};

QString CellText(int row, int col) {
    switch (col) {
    case 0:
        return QString::number(row);
    case 1:
        return QStringLiteral("代表") + QString::number(row);
    case 2:
        return row % 2 ? QStringLiteral("男") : QStringLiteral("女");
    case 6:
        return QStringLiteral("1380013") + QString::number(1000 + row);
    default:
        return QStringLiteral("第") + QString::number(row % 17) + QStringLiteral("代表团 <单位> & 部门");
    }
}

// The folder all three write into: a temporary folder, or below BENCH_WORKBOOK_DIR
// (a tmpfs such as /dev/shm there leaves out the disk's flush, which the program's
// replace-through-a-temporary-file pays and the two peers do not).
QTemporaryDir& Dir() {
    static QTemporaryDir dir = qEnvironmentVariableIsEmpty("BENCH_WORKBOOK_DIR")
                                   ? QTemporaryDir()
                                   : QTemporaryDir(qEnvironmentVariable("BENCH_WORKBOOK_DIR") +
                                                   QStringLiteral("/bench-workbook-XXXXXX"));
    return dir;
}

void BM_ExportXlsx(benchmark::State& state) {
    const QString templ = QStringLiteral(SYSTEM_DIST_DIR "/System/test.xlsx");
    const QString out = Dir().filePath(QStringLiteral("ours.xlsx"));
    for (auto _ : state) {
        workbook::Workbook book;
        if (!book.Open(templ)) {
            state.SkipWithError("no template");
            return;
        }
        workbook::Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));
        for (int c = 0; c < 10; ++c)
            s->SetCell(1, c + 1, QString::fromUtf8(kTitles[c]));
        for (int r = 1; r <= 250; ++r)
            for (int c = 0; c < 10; ++c)
                s->SetCell(r + 1, c + 1, CellText(r, c));
        if (!book.SaveAs(out)) {
            state.SkipWithError("write failed");
            return;
        }
    }
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

void BM_Libxlsxwriter(benchmark::State& state) {
    const QByteArray out = Dir().filePath(QStringLiteral("lxw.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook* wb = workbook_new(out.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        lxw_format* left = workbook_add_format(wb);
        format_set_align(left, LXW_ALIGN_LEFT);
        for (int c = 0; c < 10; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), kTitles[c], left);
        for (int r = 1; r <= 250; ++r)
            for (int c = 0; c < 10; ++c)
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), CellText(r, c).toUtf8().constData(),
                                       left);
        if (workbook_close(wb) != LXW_NO_ERROR) {
            state.SkipWithError("libxlsxwriter failed");
            return;
        }
    }
}
BENCHMARK(BM_Libxlsxwriter)->Unit(benchmark::kMillisecond);

// Seconds per write of the same sheet by openpyxl (-1 when it cannot run).
double OpenpyxlSeconds() {
    const QString script = QStringLiteral(R"(
import sys, time, openpyxl
from openpyxl.styles import Alignment
titles = sys.argv[2].split("|")
def text(r, c):
    if c == 0: return str(r)
    if c == 1: return "代表%d" % r
    if c == 2: return "男" if r % 2 else "女"
    if c == 6: return "1380013%d" % (1000 + r)
    return "第%d代表团 <单位> & 部门" % (r % 17)
rows = [[text(r, c) for c in range(10)] for r in range(1, 251)]
left = Alignment(horizontal="left")
n = 20
t0 = time.perf_counter()
for i in range(n):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Sheet1"
    ws.append(titles)
    for row in rows:
        ws.append(row)
    for row in ws.iter_rows():
        for c in row:
            c.alignment = left
    wb.save(sys.argv[1])
print((time.perf_counter() - t0) / n)
)");
    QStringList titles;
    for (const char* t : kTitles)
        titles << QString::fromUtf8(t);
    QProcess p;
    p.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), script, Dir().filePath(QStringLiteral("openpyxl.xlsx")), titles.join(u'|')});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double s = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? s : -1;
}

// Keeps the mean time per iteration of each benchmark, to print the ratios.
class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                m_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const double py = OpenpyxlSeconds();
    if (py > 0)
        benchmark::RegisterBenchmark("BM_Openpyxl",
                                     [py](benchmark::State& state) {
                                         for (auto _ : state)
                                             state.SetIterationTime(py);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr, "openpyxl could not run under /usr/bin/python3: its figure is left out\n");
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& ms = reporter.m_ms;
    const auto at = [&](const char* n) { return ms.count(n) ? ms.at(n) : -1.0; };
    const double ours = at("BM_ExportXlsx"), lxw = at("BM_Libxlsxwriter"),
                 opx = at("BM_Openpyxl/iterations:1/manual_time");
    if (ours > 0 && lxw > 0)
        std::printf("export / libxlsxwriter: %.2f (target at most 1.5)\n", ours / lxw);
    if (ours > 0 && opx > 0)
        std::printf("openpyxl / export: %.1f (target at least 10)\n", opx / ours);
    benchmark::Shutdown();
    return 0;
}
