#pragma once
// The character maps of a PDF that Qt wrote. Qt's writer maps each glyph of an embedded
// font back to the lowest code point the font gives that glyph; the CJK fonts give the
// glyph of an ideograph also to its radical (一 U+4E00 and ⼀ U+2F00, 页 U+9875 and
// ⻚ U+2EDA), so the file's text would read as radicals. RepairRadicalMaps maps such
// glyphs back to the ideograph of the same font, in place (same length, nothing else
// in the file moves).
#include <QByteArray>

namespace print {

// Repairs the ToUnicode maps of pdf (a file as QPdfWriter writes it, its maps not
// compressed); returns the number of entries changed.
int RepairRadicalMaps(QByteArray& pdf);

} // namespace print
