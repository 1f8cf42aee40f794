#include "core/StartupChecks.h"

#include <QFileInfo>
#include <unistd.h>

#include "core/DbError.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/profile/Profile.h"

namespace {

QString DatabaseMessage(const QString& file, const QString& reason, const QString& raw = QString()) {
    QString why = reason;
    QString detail = raw;
    while (detail.endsWith(u'\n') || detail.endsWith(u'\r') || detail.endsWith(u'.'))
        detail.chop(1);
    if (!detail.isEmpty())
        why += RawSuffix(detail);
    return DbText("MsgStartDb", "The system database \"%1\" cannot be used: %2.").arg(file, why) +
           QStringLiteral("\n") + DbText("MsgStartEnd", "The program ends.");
}

QString DatabaseMessage(const QString& file, const db::Error& error) {
    return DatabaseMessage(file, DbReasonText(error.kind), error.text);
}

} // namespace

QString SystemDatabaseProblem(const QString& file, int lockWaitMs) {
    const QFileInfo info(file);
    if (!info.exists())
        return DatabaseMessage(file, DbReasonText(db::ErrorKind::Missing));
    if (!info.isFile())
        return DatabaseMessage(file, DbReasonText(db::ErrorKind::NotAFile));
    if (info.size() == 0)
        return DatabaseMessage(file, DbText("ReasonEmpty", "the file is empty"));
    // SQLite keeps its journal beside the file: a folder that takes no new file makes
    // every later write fail.
    const QString folder = info.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return DatabaseMessage(file,
                               DbText("ReasonFolder", "its folder \"%1\" cannot be written").arg(folder));

    db::Error error;
    const auto db = db::SqliteDatabase::Open(file, &error, lockWaitMs);
    if (!db)
        return DatabaseMessage(file, error);
    // The tables that start-up and the login read.
    const char* queries[] = {"select * from Manage", "select * from sysbasicset"};
    for (const char* sql : queries) {
        db::Recordset rows;
        if (!db->Query(QString::fromLatin1(sql), {}, &rows, &error))
            return DatabaseMessage(file, error);
    }
    // A write, tried and rolled back: another program holding the file for writing
    // shows through SQLite's own lock, a file or folder that cannot be written through
    // the journal. Rewriting the header's user version with its own value changes
    // nothing even if it were kept.
    db::Recordset version;
    if (!db->Query(QStringLiteral("PRAGMA user_version"), {}, &version, &error))
        return DatabaseMessage(file, error);
    const QString value = QString::number(version.Field(QStringLiteral("user_version")).toLongLong());
    if (!db->Execute(QStringLiteral("BEGIN IMMEDIATE"), {}, &error))
        return DatabaseMessage(file, error);
    const bool wrote = db->Execute(QStringLiteral("PRAGMA user_version = ") + value, {}, &error);
    db->Rollback();
    if (!wrote)
        return DatabaseMessage(file, error);
    return {};
}

QString LanguageFileProblem(const QString& file) {
    const QString tail = QStringLiteral("\nThe program goes on without interface texts.");
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The language file \"%1\" is missing.").arg(file) + tail;
    for (const QString& section : profile::Sections(file))
        if (!profile::Keys(file, section).isEmpty()) {
            if (profile::Decodes(file))
                return {};
            // Texts it gives are used; those that held the stray bytes may show wrongly.
            return DbText("MsgLanguageBytes",
                          "The language file \"%1\" holds bytes that are no text of its encoding "
                          "(it is read as %2); the texts that hold them may show wrongly.")
                .arg(file, profile::EncodingName(file));
        }
    return QStringLiteral("The language file \"%1\" cannot be read or holds no texts (it may be damaged, or "
                          "written in an encoding the program does not read: UTF-8, UTF-16 with a byte-order "
                          "mark and GB18030 are read).")
               .arg(file) +
           tail;
}
