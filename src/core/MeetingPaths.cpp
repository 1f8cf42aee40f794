#include "core/MeetingPaths.h"

#include "platform/text/SafeName.h"

namespace {

bool Store(bool ok, const QString& path, QString* relPath) {
    if (relPath)
        *relPath = ok ? path : QString();
    return ok;
}

} // namespace

bool MeetingDbPath(const QString& meetingName, QString* relPath) {
    // The name itself must be plain ("." would make the harmless-looking "..mdb"),
    // and so must the whole file name, which carries the length limit.
    const QString fileName = meetingName + QStringLiteral(".mdb");
    const bool ok = text::IsPlainName(meetingName) && text::IsPlainName(fileName);
    return Store(ok, MeetingDataFolder() + QLatin1Char('/') + fileName, relPath);
}

bool MeetingFolderPath(const QString& meetingInsertDate, QString* relPath) {
    // The banner folder lives beside the meeting folders and is no meeting's folder.
    const bool ok = text::IsPlainName(meetingInsertDate) && meetingInsertDate != QLatin1String("Meebanner");
    return Store(ok, QStringLiteral("/MeeFile/") + meetingInsertDate, relPath);
}

bool MeetingBannerPath(const QString& bannerFileName, QString* relPath) {
    const bool ok = text::IsPlainName(bannerFileName);
    return Store(ok, QStringLiteral("/MeeFile/Meebanner/") + bannerFileName, relPath);
}

bool MotionTextPath(const QString& meetingInsertDate, const QString& rtfFileName, QString* relPath) {
    const bool ok = MeetingFolderPath(meetingInsertDate, nullptr) && text::IsPlainName(rtfFileName);
    return Store(ok, QStringLiteral("/MeeFile/") + meetingInsertDate + QLatin1Char('/') + rtfFileName,
                 relPath);
}
