#pragma once
// What a cell's number format makes of its number: both readers (.xlsx and .xls) give
// a date or time cell the same text, so that one sheet gives one text whichever format
// it was saved in; and which texts the writer stores as numbers.
//
//     DateKindOf(14, QString(), false);                   // Date (a built-in format)
//     DateKindOf(165, QStringLiteral("yyyy\\-mm\\-dd"), true);  // Date
//     SerialText(46143.5625, DateKind::DateTime, false); // "2026-05-01 13:30:00"
//     IsPlainNumberText(QStringLiteral("12"));            // true; "07", "1.50" false
#include <QString>

namespace workbook {

// Duration: a time that counts elapsed hours ("[h]:mm:ss"), so its hours go beyond 24.
enum class DateKind { None, Date, Time, DateTime, Duration };

// The kind of a number format by its id and, when the workbook declares it, its code.
// The built-in id 0 is General, 14 to 17 are dates, 18 to 21, 45 and 47 times, 46 a
// duration, 22 a date with a time, whatever a workbook declares for them. A declared
// code is a date with a time when it holds the letters y, m, d and h; a date when it
// holds y and m or m and d; a time when it holds h and m or m and s (letters in any
// case, outside quotes, escapes and brackets such as "[Red]" or "[$-F800]"), a
// duration when such a time counts elapsed hours,
// minutes or seconds ("[h]", "[mm]", "[ss]"). Both readers decide through this. Undeclared ids of the Chinese
// built-in formats are dates (27 to 31, 36, 50 to 54, 57, 58) or times (32 to 35, 55, 56).
DateKind DateKindOf(int numFmtId, const QString& formatCode, bool declared);

// The text of a cell's number under a date or time format, the same from both readers:
// "YYYY-MM-DD", "HH:MM:SS" (seconds rounded, so a time may read "24:00:00"),
// "YYYY-MM-DD HH:MM:SS" and, for a duration, the whole number as hours, minutes and
// seconds ("30:05:00", "-01:30:00"). Day 60 of the 1900 system is 1900-02-29, as
// spreadsheets count it; days before day 1 (which only programs counting from
// 1899-12-30 write) count from 1899-12-30, so -36522 is 1800-01-01. Numbers no calendar
// holds (beyond 9999-12-31, before the year 1), and DateKind::None, give the General
// text.
QString SerialText(double serial, DateKind kind, bool date1904);

// True for a text that a spreadsheet holds as a number without changing how it reads:
// a plain decimal ("12", "-7", "12.5", "0.3") that is exactly the General text of its
// value and at most 11 characters long, the most the General format shows unchanged.
// Leading zeros ("07"), trailing zeros ("1.50"), "+1", "1e5", blanks, and long digit
// strings such as identity numbers stay texts.
bool IsPlainNumberText(const QString& text);

} // namespace workbook
