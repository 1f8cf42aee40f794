/*
 * Joins a folder and a name only when the name is a single path component.
 */
#include "platform/text/SafeName.h"

namespace text {

bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    // The limit counts encoded bytes: 86 three-byte Chinese characters make 258 and fail.
    return name.toUtf8().size() <= 255;
}

QString PathInFolder(const QString& folder, const QString& name) {
    if (!IsPlainName(name))
        return {};
    return folder + QLatin1Char('/') + name;
}

} // namespace text
