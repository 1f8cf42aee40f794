// libFuzzer target: the RTF reader on arbitrary bytes, then the writer on what it read
// and the reader again on the writer's output, which must give the same text.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSYSTEM_BUILD_FUZZ=ON \
//       -DSYSTEM_BUILD_TESTS=OFF -DSYSTEM_BUILD_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_rtf_reader
//   mkdir -p /tmp/rtf-corpus && cp fuzz/corpus/rtf/* /tmp/rtf-corpus/
//   build-fuzz/fuzz/fuzz_rtf_reader -max_len=65536 -dict=fuzz/rtf.dict /tmp/rtf-corpus
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    QString error;
    if (!rtf::ReadBytes(input, &doc, &error))
        return 0;
    (void)doc.toPlainText();
    const QByteArray written = rtf::WriteBytes(doc);
    QTextDocument again;
    if (!rtf::ReadBytes(written, &again, &error))
        abort(); // the writer's output must always read
    // What was read survives writing, as text.
    QString a = doc.toPlainText(), b = again.toPlainText();
    if (a != b)
        abort();
    return 0;
}
