#pragma once
// Typing filters of the preparation pages: on every change of the field's text the
// characters the filter drops are removed at once, the caret kept where it was.
#include <functional>

class QChar;
class QLineEdit;

void FilterField(QLineEdit* edit, std::function<bool(QChar)> drop);

// The filters the pages use.
bool IsQuoteChar(QChar c);     // '"' and '\'' (names and addresses)
bool IsNotDigitChar(QChar c);  // anything but 0-9 (numbers)
bool IsListSeparator(QChar c); // ':' (U+003A), which would split a stored colon list
