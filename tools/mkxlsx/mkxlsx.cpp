// mkxlsx OUT.xlsx FOLDER: packs every file below FOLDER, named by its path relative to
// it, into the zip package OUT.xlsx ("[Content_Types].xml" first, the others in path
// order). The delivered export template System/test.xlsx is made this way from text.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

#include "platform/workbook/ZipPackage.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkxlsx OUT.xlsx FOLDER\n");
        return 2;
    }
    const QDir root(args[2]);
    QStringList names;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << root.relativeFilePath(it.next());
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const bool ta = a == u"[Content_Types].xml", tb = b == u"[Content_Types].xml";
        return ta != tb ? ta : a < b;
    });
    std::vector<std::pair<QString, QByteArray>> parts;
    for (const QString& n : names) {
        QFile f(root.filePath(n));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "mkxlsx: cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        parts.emplace_back(n, f.readAll());
    }
    QByteArray archive;
    if (!workbook::ZipPackage::Write(parts, &archive)) {
        std::fprintf(stderr, "mkxlsx: packing failed\n");
        return 1;
    }
    QDir().mkpath(QFileInfo(args[1]).absolutePath());
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size() || !out.commit()) {
        std::fprintf(stderr, "mkxlsx: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
