#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/workbook/Xls.h"
#include "platform/workbook/Xlsx.h"
#include "platform/workbook/ZipPackage.h"

namespace workbook {

namespace {

const QString kBadFile = QStringLiteral("The file is no readable workbook.");

QString Key(const QString& name) {
    return name.toLower();
}

} // namespace

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

Workbook::Format Workbook::Sniff(const QByteArray& head) {
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return Format::Xlsx;
    if (head.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        return Format::Xls;
    return Format::None;
}

bool Workbook::Open(const QString& path) {
    m_format = Format::None;
    m_zip.reset();
    m_layout.reset();
    m_sheets.clear();
    m_sheetParts.clear();
    m_error.clear();
    m_path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The file cannot be opened: ") + f.errorString();
        return false;
    }
    if (f.size() > kMaxFileBytes) {
        m_error = QStringLiteral("The file is too large for a workbook.");
        return false;
    }
    const QByteArray head = f.peek(8);
    switch (Sniff(head)) {
    case Format::Xlsx: {
        // As many bytes as the file holds (a read of the cap would take the cap's memory).
        const QByteArray bytes = f.read(qMin(f.size(), kMaxFileBytes) + 1);
        if (bytes.size() > kMaxFileBytes) {
            m_error = QStringLiteral("The file is too large for a workbook.");
            return false;
        }
        return OpenXlsx(bytes);
    }
    case Format::Xls:
        m_format = Format::Xls;
        return true; // read from the path, sheet by sheet
    case Format::None:
        break;
    }
    m_error = kBadFile;
    return false;
}

bool Workbook::OpenXlsx(const QByteArray& bytes) {
    m_format = Format::None;
    m_sheets.clear();
    m_sheetParts.clear();
    m_error.clear();
    m_zip = std::make_unique<ZipPackage>();
    m_layout = std::make_unique<XlsxLayout>();
    if (!m_zip->Open(bytes)) {
        m_error = kBadFile;
        m_zip.reset();
        return false;
    }
    if (!ReadXlsxLayout(*m_zip, m_layout.get(), &m_error)) {
        m_zip.reset();
        return false;
    }
    for (const auto& [name, part] : m_layout->sheets)
        m_sheetParts.emplace(Key(name), part); // the first of equal names
    // Set last, so after a failure the format is None and both Worksheet and SaveToBytes refuse to
    // work.
    m_format = Format::Xlsx;
    return true;
}

bool Workbook::HasSheet(const QString& name) const {
    return m_sheetParts.count(Key(name)) > 0;
}

// The workbook owns the sheet; repeated calls give the same pointer, edits included, until the
// next open. A sheet that fails to read is not stored, so a later call tries again.
Sheet* Workbook::Worksheet(const QString& name) {
    const QString key = Key(name);
    if (auto it = m_sheets.find(key); it != m_sheets.end())
        return it->second.get();
    auto sheet = std::make_unique<Sheet>();
    if (m_format == Format::Xlsx) {
        const auto part = m_sheetParts.find(key);
        if (part == m_sheetParts.end()) {
            m_error = QStringLiteral("The workbook has no sheet \"") + name + QStringLiteral("\".");
            return nullptr;
        }
        if (!ReadXlsxSheet(*m_zip, *m_layout, part->second, sheet.get(), &m_error))
            return nullptr;
    } else if (m_format == Format::Xls) {
        if (ReadXlsSheet(m_path, name, sheet.get(), &m_error) != XlsResult::Ok)
            return nullptr;
    } else {
        m_error = kBadFile;
        return nullptr;
    }
    return m_sheets.emplace(key, std::move(sheet)).first->second.get();
}

bool Workbook::SaveToBytes(QByteArray* archive) {
    archive->clear();
    if (m_format != Format::Xlsx) {
        m_error = QStringLiteral("Only a workbook opened from an .xlsx template can be saved.");
        return false;
    }
    std::map<QString, const Sheet*> sheets;
    // at() finds each key, because an .xlsx sheet enters m_sheets only after its part was found.
    // Sheets never requested are not in this map.
    for (const auto& [key, sheet] : m_sheets)
        sheets.emplace(m_sheetParts.at(key), sheet.get());
    return WriteXlsx(*m_zip, *m_layout, sheets, archive, &m_error);
}

bool Workbook::SaveAs(const QString& path) {
    QByteArray archive;
    if (!SaveToBytes(&archive))
        return false;
    QSaveFile out(path);
    // The order matters: commit, which replaces the target, runs only after a complete write.
    // Until then an existing file stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size() || !out.commit()) {
        m_error = QStringLiteral("The file cannot be written: ") + out.errorString();
        out.cancelWriting();
        return false;
    }
    return true;
}

} // namespace workbook
