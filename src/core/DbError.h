#pragma once
// The one place where a database error becomes the operator's message: the file, what
// was being done, the reason in the interface language (SQLite's own text follows in
// parentheses) under the program's caption. CDbConnection reports every error here.
//
// While a DbErrorCollector is alive, errors are handed to it instead of a message box:
// a running sign-in or vote collects the errors of its stores and shows them in one
// notice that does not stop the procedure. A DbOneMessage shows the first error of an
// operator's action as usual and drops the rest: one action, at most one message.
#include <QString>
#include <QStringList>

#include "platform/db/SqliteDatabase.h"

class QWidget;

enum class DbAction { Open, Read, Write };

// The reason of an error kind in the interface language (English when the language
// file gives no text).
QString DbReasonText(db::ErrorKind kind);
// The whole message for an error on the file (a full path) during the action.
QString DbErrorMessage(const QString& file, DbAction action, const db::Error& error);
// Shows the message (or hands it to the innermost collector).
void ReportDbError(const QString& file, DbAction action, const db::Error& error);
// The same for a database message of the caller's own (a file that is no meeting's
// database): shown under the caption (the program's when empty), or collected.
void ReportDbMessage(const QString& text, QWidget* parent = nullptr, const QString& caption = QString());

// SQLite's own text as it follows the reason: in parentheses.
QString RawSuffix(const QString& raw);

// A text of section DbError, or the English text when the language file gives none.
QString DbText(const char* key, const char* english);

class DbErrorCollector {
public:
    DbErrorCollector();
    ~DbErrorCollector();
    DbErrorCollector(const DbErrorCollector&) = delete;
    DbErrorCollector& operator=(const DbErrorCollector&) = delete;

    bool Any() const { return !m_messages.isEmpty(); }
    const QStringList& Messages() const { return m_messages; }
    QString First() const { return m_messages.value(0); }

protected:
    explicit DbErrorCollector(bool showFirst);

private:
    friend void ReportDbMessage(const QString&, QWidget*, const QString&);
    DbErrorCollector* m_outer;
    QStringList m_messages;
    bool m_bShowFirst = false;
};

// One operator action: held by the handler of a button for all its steps. The first
// database error is shown in the usual message box, every later one is dropped; the
// handler asks Failed() to skip the steps that follow a failure.
//
//     DbOneMessage once;
//     set.LoadAll();
//     if (once.Failed())
//         return;          // the one message has been shown
class DbOneMessage : public DbErrorCollector {
public:
    DbOneMessage() : DbErrorCollector(true) {}
    bool Failed() const { return Any(); }
};
