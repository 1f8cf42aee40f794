#pragma once
// The program's pictures are drawn here, at build time. Each file registers its
// pictures with ART_PICTURE; artgen writes them all below the program directory.
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace art {

struct Picture {
    QString relativePath; // below the program directory, "System/photo/MainBmp.bmp"
    std::function<QImage()> draw;
};

std::vector<Picture>& Registry();

struct Registrar {
    Registrar(const char* path, std::function<QImage()> draw) {
        Registry().push_back({QString::fromUtf8(path), std::move(draw)});
    }
};

} // namespace art

#define ART_CONCAT2(a, b) a##b
#define ART_CONCAT(a, b) ART_CONCAT2(a, b)
// ART_PICTURE("System/photo/Name.bmp") { QImage img(...); ...; return img; }
#define ART_PICTURE(path)                                                                                    \
    static QImage ART_CONCAT(artDraw_, __LINE__)();                                                          \
    static art::Registrar ART_CONCAT(artReg_, __LINE__)(path, &ART_CONCAT(artDraw_, __LINE__));              \
    static QImage ART_CONCAT(artDraw_, __LINE__)()
