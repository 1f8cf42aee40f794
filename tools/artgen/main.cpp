// artgen OUTPUT_DIR: draws every registered picture into the program directory.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "Art.h"

namespace art {
// The vector is built on the first call, so a registration that runs during static initialisation,
// before main, already finds it ready.
std::vector<Picture>& Registry() {
    static std::vector<Picture> r;
    return r;
}
} // namespace art

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the tool draw without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    int failed = 0;
    for (const art::Picture& p : art::Registry()) {
        const QString path = out + QLatin1Char('/') + p.relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QImage img = p.draw();
        const char* format = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
        // A failed picture is counted and the loop goes on, so one run reports each failure and
        // then exits with 1.
        if (img.isNull() || !img.save(path, format)) {
            std::fprintf(stderr, "artgen: could not write %s\n", qPrintable(path));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
