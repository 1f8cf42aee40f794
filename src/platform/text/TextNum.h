#pragma once
// Numbers read from text the way the original program read them (_wtoi): leading
// blanks, an optional sign, then as many digits as follow. "12abc" is 12, "" is 0.
#include <QString>

namespace text {

int WToI(const QString& s);
// Locale-free decimal text: FormatFixed(62.5, 2) is "62.50", never "62,50".
QString FormatFixed(double value, int decimals);

} // namespace text
