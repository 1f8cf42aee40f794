#pragma once
// The files and folders of a meeting, as paths relative to the program directory
// (theApp.AppPath turns them into full paths). Every caller that needs one of them
// builds it here: a name that is not a plain file name is refused (the function
// returns false and leaves *relPath empty), so a stored or typed name can never
// reach a file outside its folder.
#include <QString>

// "/Data/" + meeting name + ".mdb", the meeting's database. Refused: an empty name,
// "." and "..", names holding '/', '\\', NUL or other control characters, and names
// whose file name (with ".mdb") would exceed 255 bytes.
bool MeetingDbPath(const QString& meetingName, QString* relPath);

// The longest meeting name, in bytes of UTF-8: its database file name (the name and
// ".mdb") holds at most 255 bytes. A Chinese character takes three bytes, so a name of
// them holds at most 83, below the 250 characters the name field takes.
constexpr int kMeetingNameMaxBytes = 255 - 4;

// "/MeeFile/" + insertdate, the folder of the meeting's motion texts (never the
// banner folder "Meebanner" beside it).
bool MeetingFolderPath(const QString& meetingInsertDate, QString* relPath);

// "/MeeFile/Meebanner/" + file name, the meeting's banner text (the file name is
// the meeting's insertdate + ".rtf", as stored in bannerPath).
bool MeetingBannerPath(const QString& bannerFileName, QString* relPath);

// "/MeeFile/" + meeting insertdate + "/" + file name, the text of one motion (the
// file name as stored in rtf of Overture).
bool MotionTextPath(const QString& meetingInsertDate, const QString& rtfFileName, QString* relPath);

// The folder of the meeting databases, "/Data".
inline QString MeetingDataFolder() {
    return QStringLiteral("/Data");
}
