#pragma once
// The zip package of an .xlsx workbook, read from bytes in memory with size caps (a
// part larger than its cap counts as unreadable, so a small file cannot unpack into
// gigabytes), and written back into bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace workbook {

class ZipPackage {
public:
    // The most entries a package may hold, and the most bytes one part may unpack into.
    static constexpr int kMaxEntries = 10000;
    static constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;
    // Written parts are deflated fast: sheets of repeated markup pack well at any level.
    static constexpr int kDeflateLevel = 1;

    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Opens the package held in the bytes (kept by the package); false for anything that
    // is no readable zip archive.
    bool Open(const QByteArray& bytes);
    // Entry names in the order of the archive.
    const QStringList& Names() const { return m_names; }
    // The unpacked part of that name (a leading '/' and the case of the name are
    // ignored, as parts are named); false when it is missing, larger than the cap or
    // damaged.
    bool Read(const QString& name, QByteArray* data) const;
    // The entry name as the archive spells it, "" when there is none.
    QString Find(const QString& name) const;

    // A new archive of the named parts, in that order, deflated; false when libzip fails.
    static bool Write(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* archive);

private:
    QByteArray m_bytes;
    void* m_zip = nullptr; // zip_t
    QStringList m_names;
};

} // namespace workbook
