// RTF load time: a typical banner file (three empty lines and a title) and a large
// document of mixed formats with lists and pictures; and writing the large one.
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <benchmark/benchmark.h>

#include "platform/rtf/Rtf.h"

namespace {

// Times the loading of a small and a large RTF text, and the writing of the large one. The inputs
// are built as documents in memory and turned into bytes by the same library that is measured, so
// no sample files are needed. That preparation happens before the timed loops.
QByteArray BannerRtf() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("宋体")});
    f.setFontPointSize(45);
    f.setFontWeight(QFont::Bold);
    f.setForeground(Qt::white);
    c.insertText(QStringLiteral("\n\n\n第一届代表大会第三次会议"), f);
    return rtf::WriteBytes(doc);
}

QByteArray LargeRtf(int paragraphs) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 200));
    // The picture is registered once and later inserted by this name, so all its uses share one
    // resource.
    const QString pictureName = rtf::AddPicture(&doc, picture);
    const QStringList faces{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("Arial")};
    QTextList* list = nullptr;
    for (int i = 0; i < paragraphs; ++i) {
        QTextBlockFormat b;
        b.setAlignment(i % 3 == 0 ? Qt::AlignLeft : i % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        // A new document already holds one empty block. The first paragraph takes it over;
        // inserting there too would leave a blank one in front.
        if (i > 0)
            c.insertBlock(b);
        else
            c.setBlockFormat(b);
        for (int r = 0; r < 4; ++r) {
            QTextCharFormat f;
            // Faces rotate with paragraph and run: paragraph 1 uses faces 1, 2, 0 and 1, at 12,
            // 16, 20 and 24 points.
            f.setFontFamilies({faces[(i + r) % 3]});
            f.setFontPointSize(12 + r * 4);
            f.setFontWeight(r == 1 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r == 2);
            f.setFontUnderline(r == 3);
            if (r == 2)
                f.setForeground(QColor(200, 0, 0));
            c.insertText(QStringLiteral("第%1段 paragraph text with some words 会议议程 ").arg(i), f);
        }
        // Paragraphs 5, 15, 25 and so on join one list, 200 items for 2000 paragraphs. The fresh
        // block format of the next paragraph carries no list, so the items stay apart.
        if (i % 10 == 5) {
            if (!list) {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                list = c.createList(lf);
            } else {
                list->add(c.block());
            }
        }
        // Paragraphs 50, 150 and so on get the picture, 20 in 2000.
        if (i % 100 == 50) {
            QTextImageFormat img;
            img.setName(pictureName);
            c.insertImage(img);
        }
    }
    return rtf::WriteBytes(doc);
}

void BM_LoadBanner(benchmark::State& state) {
    const QByteArray data = BannerRtf();
    for (auto _ : state) {
        // A fresh document for each pass keeps loads from piling up; creating and destroying it is
        // part of the time.
        QTextDocument doc;
        rtf::ReadBytes(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_LoadBanner)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeDocument(benchmark::State& state) {
    const QByteArray data = LargeRtf(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::ReadBytes(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_LoadLargeDocument)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_WriteLargeDocument(benchmark::State& state) {
    QTextDocument doc;
    // The document comes from parsed RTF, so what is written is what the reader produced.
    rtf::ReadBytes(LargeRtf(int(state.range(0))), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::WriteBytes(doc).size());
}
BENCHMARK(BM_WriteLargeDocument)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to precede the application object, which reads the variable as it starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
