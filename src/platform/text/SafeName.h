#pragma once
// Every path built from a stored or typed name (meeting, banner, motion text,
// picture) goes through here: only a plain name inside its folder is accepted.
#include <QString>

namespace text {

// True for a name that can stand as one file name in a folder: not empty, not "." or
// "..", no '/', '\\', NUL or control character, at most 255 bytes in UTF-8.
bool IsPlainName(const QString& name);

// folder + "/" + name when the name is plain, otherwise an empty string.
QString PathInFolder(const QString& folder, const QString& name);

} // namespace text
