#pragma once
// Creation of a meeting's own database "/Data/" + name + ".mdb" with its three empty
// tables Overture, Employees and SignIn. The meeting page runs it once when a new
// meeting has been saved; its messages use the page's texts of section FrmMeeset.
#include <QString>
#include <functional>

class QWidget;

enum class MeetingDbResult {
    Created,      // a new, empty database is in place
    KeptExisting, // a file of that name was there, holds the meeting tables, and the
                  // operator chose to keep it
    Refused,      // the name cannot be a file name in Data/; nothing was touched
    Failed,       // creation failed (the operator was told); an old file is unchanged
};

// True when the meeting has a database afterwards (a new one or the one kept).
inline bool MeetingHasDatabase(MeetingDbResult r) {
    return r == MeetingDbResult::Created || r == MeetingDbResult::KeptExisting;
}

// Makes the meeting's database. A file of that name already there is replaced only
// when the operator answers Yes to Export1; on No it is kept only when it holds the
// meeting tables with their columns (IsMeetingDatabase), else refused with a message
// (Failed). The new database is built completely
// under a temporary name in Data/ and moved into place only when every table is
// made, so a failure leaves nothing behind and keeps an old file as it was.
// Messages (caption MsgClew): MeetingNameRefusal for a refused name, Export2 when the
// old file cannot go, Export3 when the file cannot be made, Export4 when it cannot be
// opened; a failed table statement shows the database's own error text.
MeetingDbResult CreateMeetingDatabase(const QString& meetingName, QWidget* parent = nullptr);

// Whether the file is a meeting's database: it opens and has the tables Overture,
// Employees and SignIn with every column the program uses. When not, the operator is
// told in one message which file and what it lacks (or why it cannot be read), under
// the caption (MsgClew of section FrmMeeset when none is given).
bool IsMeetingDatabase(const QString& path, QWidget* parent = nullptr, const QString& caption = QString());

// The message that refuses a name MeetingDbPath does not take: MsgNameLong with the
// limit and the name's own length when only its length is at fault, MsgBadName
// otherwise (section FrmMeeset).
QString MeetingNameRefusal(const QString& meetingName);

// The steps of the creation, for tests that make one of them fail.
enum class MeetingDbStep { CreateFile, OpenFile, CreateTable, Commit, MoveIntoPlace };
// Asked before each step (table 0 Overture, 1 Employees, 2 SignIn for CreateTable,
// else 0); returning true makes that step fail. An empty function removes the hook.
using MeetingDbFaultHook = std::function<bool(MeetingDbStep step, int table)>;
void SetMeetingDbFaultHook(MeetingDbFaultHook hook);
