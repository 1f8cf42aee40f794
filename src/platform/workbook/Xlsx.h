#pragma once
// The parts of an .xlsx package that reading and writing a sheet need (internal to the
// workbook layer; Workbook is the interface).
#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "platform/workbook/Sheet.h"
#include "platform/workbook/ZipPackage.h"

namespace workbook {

// Caps on what one read may hold: cells with a text, characters of all texts together,
// entries of the shared-string table.
constexpr long long kMaxCells = 2000000;
constexpr long long kMaxTextChars = 64LL * 1024 * 1024;

struct XlsxLayout {
    QString workbookPart;                            // "xl/workbook.xml"
    std::vector<std::pair<QString, QString>> sheets; // (sheet name, part), in workbook order
    QString sharedStringsPart;                       // "" when the package has none
    QString stylesPart;                              // "" when the package has none
    bool date1904 = false;                           // the workbook counts days from 1904
};

// The workbook part, its sheets and its shared strings and styles, found through the
// package's relationships. False for a package that is no workbook.
bool ReadXlsxLayout(const ZipPackage& zip, XlsxLayout* layout, QString* error);
// The cells of the sheet part as texts (shared strings without their phonetic runs,
// inline strings, cached formula values, numbers as General text or, under a date or
// time format of the styles, as the .xls reader gives dates and times (NumberFormat.h),
// booleans as "TRUE"/"FALSE"). Cells and rows without a reference follow the one
// before them; a cell without a format has the first one of the styles' first list of
// cell formats; the cells of every sheetData of the part are taken.
bool ReadXlsxSheet(const ZipPackage& zip, const XlsxLayout& layout, const QString& sheetPart, Sheet* sheet,
                   QString* error);
// The package again, every part copied as it was but the sheet parts given, whose
// cells are written from the sheets, once, in place of the part's first sheetData (any
// later one is left out), plain numbers as numbers (IsPlainNumberText), every other
// text as an inline string, all through one left-aligned cell format in the General
// number format added to the styles' first list of cell formats.
bool WriteXlsx(const ZipPackage& zip, const XlsxLayout& layout, const std::map<QString, const Sheet*>& sheets,
               QByteArray* archive, QString* error);

// Text of an OOXML string with its "_xHHHH_" escapes decoded; and the reverse for
// writing (a literal "_xHHHH_" is kept by escaping its underscore).
QString DecodeXString(const QString& s);
QString EncodeXString(const QString& s);
// Resolves a relationship target against the folder of the part that names it.
QString ResolveTarget(const QString& sourcePart, const QString& target);

} // namespace workbook
