// The document reader with a 5 MB document on the page and the secondary screen:
// reading the file (UTF-8 and GB18030), showing it on both, a sentence step near the
// start and far into the text, the step back, a text colour over the whole text, the
// first jump to the last screen (which lays the whole document out); and one send of
// the insert display.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "core/ConfApp.h"
#include "meeting/DocReaderDlg.h"
#include "meeting/InsertShowDlg.h"
#include "screen/ScreenDlg.h"

namespace {

const QString kLine =
    QStringLiteral("这是一个很长的文件，用来朗读。It has English, too; and questions? 行尾\n");

struct Program {
    QTemporaryDir dir;
    QString utf8Path, gbPath;
    QString text;
    Program() {
        const QString root = dir.path();
        QDir().mkpath(root + QStringLiteral("/System/Menu"));
        QFile::copy(QStringLiteral(SYSTEM_DIST_DIR "/System/Menu/menu.ini"), root + "/System/Menu/menu.ini");
        theApp.m_strAppDir = root;
        theApp.m_strIniFile = QStringLiteral("/System/Menu/menu.ini");
        const int lineBytes = int(kLine.toUtf8().size());
        for (int i = 0; i <= 5 * 1024 * 1024 / lineBytes; ++i)
            text += kLine;
        utf8Path = root + QStringLiteral("/doc-utf8.txt");
        gbPath = root + QStringLiteral("/doc-gb.txt");
        QFile u(utf8Path), g(gbPath);
        QStringEncoder gb("GB18030");
        if (u.open(QIODevice::WriteOnly))
            u.write(text.toUtf8());
        if (g.open(QIODevice::WriteOnly))
            g.write(QByteArray(gb.encode(text)));
    }
};

Program& Data() {
    static Program p;
    return p;
}

// The page as the frame makes it, the screen placed on its right.
struct Reader {
    QWidget frame;
    CDocReaderDlg page;
    Reader() {
        CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
        screen->show();
        frame.resize(1024, 741);
        frame.show();
        page.m_nScreenWidth = 1024;
        page.m_nScreenHeight = 768;
        page.m_clrScreenBack = 0;
        page.Create(&frame);
        page.setGeometry(196, 22, 818, 682);
        page.show();
        QApplication::processEvents();
    }
    void Open() {
        page.ShowDocument(Data().text);
        QApplication::processEvents();
    }
};

void BM_ReadUtf8(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CDocReaderDlg::ReadDocumentText(Data().utf8Path));
    state.SetBytesProcessed(state.iterations() * QFile(Data().utf8Path).size());
}

void BM_ReadGb18030(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CDocReaderDlg::ReadDocumentText(Data().gbPath));
    state.SetBytesProcessed(state.iterations() * QFile(Data().gbPath).size());
}

void BM_ShowOnPageAndScreen(benchmark::State& state) {
    Reader r;
    for (auto _ : state)
        r.Open();
}

// One step, the sentence before it coloured back: at the start, half-way, near the end
// (the text up to there laid out already by a first step).
void BM_NextSentence(benchmark::State& state) {
    Reader r;
    r.Open();
    const int from =
        int(r.page.TextLength() * (state.range(0) / 100.0)) / int(kLine.size()) * int(kLine.size());
    r.page.m_nSentenceEnd = from;
    r.page.OnNextSentence();
    for (auto _ : state) {
        r.page.OnNextSentence();
        if (r.page.m_nSentenceEnd >= r.page.TextLength() - 1)
            r.page.m_nSentenceEnd = from;
    }
}

// The first step far into a freshly shown document: the fields lay their text out up
// to the sentence (once per document).
void BM_FirstStepFarIn(benchmark::State& state) {
    Reader r;
    for (auto _ : state) {
        state.PauseTiming();
        r.Open();
        r.page.m_nSentenceEnd = r.page.TextLength() * 99 / 100 / int(kLine.size()) * int(kLine.size());
        state.ResumeTiming();
        r.page.OnNextSentence();
    }
}

void BM_PreviousSentence(benchmark::State& state) {
    Reader r;
    r.Open();
    const int to = r.page.TextLength() / 2 / int(kLine.size()) * int(kLine.size());
    r.page.m_nSentenceStart = r.page.m_nSentenceEnd = to;
    r.page.OnTopSentence();
    for (auto _ : state) {
        r.page.OnTopSentence();
        if (r.page.m_nSentenceStart < int(kLine.size()) * 10)
            r.page.m_nSentenceStart = r.page.m_nSentenceEnd = to;
    }
}

// A new text colour over the whole text of both fields.
void BM_TextColourWhole(benchmark::State& state) {
    Reader r;
    r.Open();
    bool blue = false;
    for (auto _ : state) {
        r.page.m_comboTextColor.SelectColor(blue ? 0xFF0000 : 0x000000);
        r.page.OnTextColor();
        blue = !blue;
    }
}

// The last screen of a freshly shown document: the whole document is laid out.
void BM_FirstTailScreen(benchmark::State& state) {
    Reader r;
    for (auto _ : state) {
        state.PauseTiming();
        r.Open();
        state.ResumeTiming();
        r.page.OnTailScreen();
    }
}

void BM_InsertSend(benchmark::State& state) {
    CScreenDlg::CreateScreenWindow()->show();
    CInsertShowDlg dlg;
    dlg.m_richText.setPlainText(QStringLiteral("请代表们入座，会议马上开始。\n").repeated(20));
    for (auto _ : state)
        dlg.OnSendToScreen();
}

} // namespace

BENCHMARK(BM_ReadUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGb18030)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowOnPageAndScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextSentence)->Arg(0)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStepFarIn)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreviousSentence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextColourWhole)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_FirstTailScreen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InsertSend)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
