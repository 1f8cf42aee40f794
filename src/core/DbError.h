#pragma once
// The one place where a database error becomes the operator's message: the file, what
// was being done, the reason in the interface language (SQLite's own text follows in
// parentheses) under the program's caption. CDbConnection reports every error here.
//
// While a DbErrorCollector is alive, errors are handed to it instead of a message box:
// a running sign-in or vote collects the errors of its stores and shows them in one
// notice that does not stop the procedure.
#include <QString>
#include <QStringList>

#include "platform/db/SqliteDatabase.h"

enum class DbAction { Open, Read, Write };

// The reason of an error kind in the interface language (English when the language
// file gives no text).
QString DbReasonText(db::ErrorKind kind);
// The whole message for an error on the file (a full path) during the action.
QString DbErrorMessage(const QString& file, DbAction action, const db::Error& error);
// Shows the message (or hands it to the innermost collector).
void ReportDbError(const QString& file, DbAction action, const db::Error& error);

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

private:
    friend void ReportDbError(const QString&, DbAction, const db::Error&);
    DbErrorCollector* m_outer;
    QStringList m_messages;
};
