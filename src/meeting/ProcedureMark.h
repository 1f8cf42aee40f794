#pragma once
// The mark of a running sign-in or vote: a small file beside the meeting's database
// ("/Data/" + meeting name + ".mdb-running"), written when the procedure starts and
// removed at its end once the stored result is whole again (a sign-in at every end,
// also one whose all-or-nothing store failed; a vote once its final result is
// stored). A mark found at the next start of the program means that the program ended
// while that procedure ran, and the operator is told once what that left: after a
// sign-in, the sign-in result stored before it is kept and the sign-in can be run
// again; after a vote, the stored result of that motion is partial.
//
// The file holds lines "key=value" (UTF-8, values percent-encoded): kind ("signin" or
// "vote"), meeting, motion (a vote only), started (the local time it began).
#include <QList>
#include <QString>

class QWidget;

namespace procmark {

enum class Kind { SignIn, Vote };

struct Mark {
    QString file; // full path of the mark
    Kind kind = Kind::Vote;
    QString meeting;
    QString motion;
    QString started;
};

// Writes the mark of the meeting's procedure (replacing an older one); false when the
// meeting's name is refused or the file cannot be written (the procedure goes on).
bool Begin(const QString& meeting, Kind kind, const QString& motion = QString());
// Removes the meeting's mark.
void End(const QString& meeting);
// Every mark in the folder of the meeting databases, by file name.
QList<Mark> FindAll();
// The operator's message of a mark, in the interface language.
QString Notice(const Mark& mark);
// At start-up: one message for every mark found (caption from the language file),
// then the marks are removed; returns how many were found.
int ReportInterrupted(QWidget* parent, const QString& caption);

} // namespace procmark
