#pragma once
// Which encoding a text without a byte-order mark is in. It is UTF-8 when it reads as
// UTF-8 but for a few stray bytes (a damaged tail, a byte of another code page): far
// fewer than its well-formed characters of more than one byte. Text of the GB code pages
// read as UTF-8 gives bad sequences for most of its characters, so it is not UTF-8.
#include <QByteArrayView>

namespace text {

bool IsMostlyUtf8(QByteArrayView bytes);

} // namespace text
