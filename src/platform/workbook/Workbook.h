#pragma once
// The spreadsheet engine under the Excel wrappers: one workbook, opened from a file,
// whose sheets are read as texts and which is written back as .xlsx.
//
//     workbook::Workbook book;
//     if (!book.Open(path)) ... book.Error()
//     workbook::Sheet* s = book.Worksheet(QStringLiteral("Sheet1"));  // nullptr: none
//     s->SetCell(1, 1, QStringLiteral("0012"));
//     book.SaveAs(out);      // .xlsx; the file is replaced whole or not at all
//
// - The format follows the file's first bytes, never its name: a zip package is .xlsx,
//   a compound file (D0 CF 11 E0) .xls (read from its own records). Anything else, an
//   encrypted workbook and a file larger than kMaxFileBytes cannot be opened.
// - A sheet is read on its first Worksheet call, with caps on the size of each part,
//   the rows, the columns, the cells and their texts; a workbook beyond them counts as
//   unreadable.
// - SaveAs needs a workbook opened from .xlsx (the template): every part of its package
//   is kept as it was (formatting, column widths, other sheets) except the sheets taken
//   through Worksheet, whose cells are written in one left-aligned cell format, and the
//   styles, which gain that format. A text that is a plain number (IsPlainNumberText in
//   NumberFormat.h: "12", "12.5", never "07") is written as a number, every other text
//   as an inline string. Characters that XML does not allow are dropped; a text is cut
//   at kMaxCellChars.
// - A cell reads as the same text from either format: numbers under a date or time
//   format as "2026-05-01", "13:30:00", "2026-05-01 13:30:00", a duration as "30:05:00",
//   booleans as "TRUE"/"FALSE", a formula as its stored result. An .xls cell whose value
//   cannot be read makes the sheet unreadable, and Error() names the cell.
// - What SaveAs writes reads back with exactly the cells of the sheets taken (less the
//   characters that XML cannot hold).
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

#include "platform/workbook/Sheet.h"

namespace workbook {

class ZipPackage;
struct XlsxLayout;

class Workbook {
public:
    enum class Format { None, Xlsx, Xls };
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool Open(const QString& path);
    // An .xlsx package held in memory (the fuzz target reads through this).
    bool OpenXlsx(const QByteArray& bytes);
    Format GetFormat() const { return m_format; }

    // The sheet of that name (ASCII case ignored), nullptr when the workbook has none or
    // it cannot be read (Error() says which).
    Sheet* Worksheet(const QString& name);
    bool HasSheet(const QString& name) const;
    bool SaveAs(const QString& path);
    // The same package as bytes, written nowhere.
    bool SaveToBytes(QByteArray* archive);

    QString Error() const { return m_error; }

    // The format a file's first bytes show.
    static Format Sniff(const QByteArray& head);

private:
    Format m_format = Format::None;
    QString m_path;
    std::unique_ptr<ZipPackage> m_zip;
    std::unique_ptr<XlsxLayout> m_layout;
    std::map<QString, std::unique_ptr<Sheet>> m_sheets; // by lower-case name
    std::map<QString, QString> m_sheetParts;            // lower-case name -> part (xlsx)
    QString m_error;
};

} // namespace workbook
