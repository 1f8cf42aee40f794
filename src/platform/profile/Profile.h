#pragma once
// Profile strings: INI-style text files read and written the way the original
// platform did it. Sections and keys match ignoring surrounding blanks and letter
// case; anything missing gives the default; reads are cut after maxChars characters.
// Files are UTF-8; UTF-16 (little- or big-endian) with a byte-order mark is read as well,
// and a file without a mark is read as UTF-8 or GB18030, whichever reads it with fewer
// bad sequences (UTF-8 when as many). Bytes that are no text of the encoding read as
// U+FFFD (Decodes tells).
#include <QString>
#include <QStringList>

namespace profile {

QString GetString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultText = QString(), int maxChars = 255);
int GetInt(const QString& file, const QString& section, const QString& key, int defaultValue);

// Writes key=value into the section (creating file, section and key as needed); the
// file is replaced atomically. Returns false when it could not be written, and
// refuses (false, file untouched) an empty section or key, a line break in any of the
// three, a '=' in the key or a ']' in the section, which would not read back as written.
bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value);
// Removes a whole section; true when the file was written (or had no such section).
bool DeleteSection(const QString& file, const QString& section);

// Forgets what was read of the file, so that the next read reads it again: for a writer
// that replaces a whole file itself (the seat file) rather than key by key.
void Forget(const QString& file);

// False when some bytes of the file are no text of the encoding it is read in, so that
// the texts that hold them read with U+FFFD in place of those bytes; true for a missing file.
bool Decodes(const QString& file);
// The encoding the file is read in: "UTF-8", "GB18030", "UTF-16LE" or "UTF-16BE" ("UTF-8"
// for a missing file).
QString EncodingName(const QString& file);

QStringList Sections(const QString& file);
QStringList Keys(const QString& file, const QString& section);

} // namespace profile
