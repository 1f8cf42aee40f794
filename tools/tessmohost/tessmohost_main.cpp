// tessmohost: shows the video library's playback window for a camera or the test
// pattern.
//
//   tessmohost [--synthetic] [--codec mjpg|none] [--size WxH] [--quality 1-100]
//              [--library path/libTessmo.so]
//
// --synthetic uses the test-pattern driver as driver 0; --codec none passes frames
// uncompressed. The library is looked for beside this program, then in the build tree.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>

#include "platform/capture/Capture.h"
#include "platform/capture/CaptureDrivers.h"
#include "platform/codec/Codecs.h"
#include "platform/text/TextNum.h"
#include "tessmo/Tessmo.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the video playback window of libTessmo.so."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("synthetic"), QStringLiteral("Use the test pattern as capture driver 0.")});
    parser.addOption({QStringLiteral("codec"), QStringLiteral("mjpg (default) or none."),
                      QStringLiteral("name"), QStringLiteral("mjpg")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Picture size, default 320x240."),
                      QStringLiteral("WxH"), QStringLiteral("320x240")});
    parser.addOption({QStringLiteral("quality"), QStringLiteral("JPEG quality 1 to 100 (default 85)."),
                      QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("library"), QStringLiteral("Path of libTessmo.so."), QStringLiteral("path")});
    parser.process(app);

    // The choice of driver travels in the environment, so it is set before the capture window is
    // created.
    if (parser.isSet(QStringLiteral("synthetic")))
        qputenv(capture::kDriverVariable, "synthetic");

    // The separator is a small x. "640X480" stays one piece, both sizes become 0 and the test
    // below rejects it.
    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    const int width = size.size() == 2 ? text::WToI(size[0]) : 0;
    const int height = size.size() == 2 ? text::WToI(size[1]) : 0;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        std::fprintf(stderr, "tessmohost: --size must be WxH, for example 640x480\n");
        return 2;
    }
    const QString codecName = parser.value(QStringLiteral("codec")).toLower();
    if (codecName != QLatin1String("mjpg") && codecName != QLatin1String("none")) {
        std::fprintf(stderr, "tessmohost: --codec must be mjpg or none\n");
        return 2;
    }

    QString library = parser.value(QStringLiteral("library"));
    // The fallback applies only when no path was given; a path from the command line is used as it
    // is, and a wrong one fails in dlopen.
    if (library.isEmpty()) {
        library = QCoreApplication::applicationDirPath() + QStringLiteral("/libTessmo.so");
        if (!QFileInfo::exists(library))
            library = QStringLiteral(TESSMO_LIBRARY_BUILT);
    }
    // RTLD_NOW resolves all symbols here, so an incomplete library fails with a message now
    // instead of in the middle of playback.
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "tessmohost: cannot load %s: %s\n", qPrintable(library), dlerror());
        return 1;
    }
    auto display = reinterpret_cast<DisplayFunction>(dlsym(handle, kDisplaySymbol));
    if (!display) {
        std::fprintf(stderr, "tessmohost: %s has no Display\n", qPrintable(library));
        dlclose(handle);
        return 1;
    }

    QWidget* window =
        capture::CreateCaptureWindow(QStringLiteral("Capture Window"), nullptr, 0, 300, width, height);

    // The braces set the rest of the structure to zero; only the header describes the picture.
    codec::BitmapInfo format{};
    format.bmiHeader = codec::Rgb24Header(width, height);

    // Both ways mark the structure as valid, but a compressor is opened only for mjpg. With none,
    // the handler alone says that frames pass uncompressed.
    codec::CompressorVars vars;
    vars.type = codec::kTypeVideo;
    vars.flags = codec::kCompVarsValid;
    if (codecName == QLatin1String("mjpg")) {
        vars.handler = codec::kFourCCMjpg;
        vars.compressor = codec::OpenCodec(vars.type, vars.handler, codec::Mode::Compress);
    } else {
        vars.handler = codec::kHandlerUncompressed;
    }
    // The option is scaled by 100, so 85 becomes 8500. Without the option the structure's own
    // default stays.
    if (parser.isSet(QStringLiteral("quality")))
        vars.quality = text::WToI(parser.value(QStringLiteral("quality"))) * 100;

    // The window, format and vars must stay alive during the call, so they are released only
    // afterwards. The library is unloaded last, so that its code is still present while the window
    // is destroyed.
    display(window, format, vars);

    codec::CompressorFree(&vars);
    delete window;
    dlclose(handle);
    return 0;
}
