/*
 * Tests the start-up files and words the result as a message, with an empty text meaning no
 * problem. The database check goes from cheap to costly: file properties first, then a lock probe
 * with a time limit, then a real open and two queries; the first failure decides the message. The
 * language check only needs one section that has a key.
 */
#include "core/StartupChecks.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/db/SqliteDatabase.h"
#include "platform/profile/Profile.h"

namespace {

QString DatabaseMessage(const QString& file, const QString& reason) {
    return QStringLiteral("The system database \"%1\" cannot be used: %2.\nThe program ends.")
        .arg(file, reason);
}

// DatabaseMessage puts its own full stop after the reason, so "disk I/O error.\n" is cut to "disk
// I/O error" first.
QString Trimmed(QString text) {
    while (text.endsWith(u'\n') || text.endsWith(u'\r') || text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// Waits while another operation holds the file's lock; the reason when it cannot be
// opened for reading and writing or stays locked.
QString LockProblem(const QString& file, int lockWaitMs) {
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once because the calls that build the text may change it.
        const int error = errno;
        QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (error == EACCES || error == EROFS || error == EPERM)
            reason += QStringLiteral(" (the program must be able to read and write it)");
        return reason;
    }
    const QDeadlineTimer deadline(lockWaitMs);
    bool locked = true;
    for (;;) {
        // A shared lock is refused only while someone else holds an exclusive one. It is released
        // at once, as this is a probe and must not keep others out.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            flock(fd, LOCK_UN);
            locked = false;
            break;
        }
        // The deadline is tested after the attempt, so a wait of 0 still tries once; the default
        // of 2000 ms allows about 100 tries, 20 ms apart.
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    ::close(fd);
    return locked ? QStringLiteral("another program holds it locked") : QString();
}

} // namespace

QString SystemDatabaseProblem(const QString& file, int lockWaitMs) {
    const QFileInfo info(file);
    if (!info.exists())
        return DatabaseMessage(file, QStringLiteral("the file is missing"));
    if (!info.isFile())
        return DatabaseMessage(file, QStringLiteral("it is not a file"));
    // SQLite accepts a file of zero length as a new, empty database, so this case needs its own
    // test to get a clear reason.
    if (info.size() == 0)
        return DatabaseMessage(file, QStringLiteral("the file is empty"));
    if (const QString reason = LockProblem(file, lockWaitMs); !reason.isEmpty())
        return DatabaseMessage(file, reason);

    QString error;
    const auto db = db::SqliteDatabase::Open(file, &error);
    if (!db)
        return DatabaseMessage(file, Trimmed(error));
    // The tables that start-up and the login read.
    const char* queries[] = {"select * from Manage", "select * from sysbasicset"};
    // SQLite can open a file without reading its content, so damage or a missing table may show
    // only when a query runs.
    for (const char* sql : queries) {
        db::Recordset rows;
        if (!db->Query(QString::fromLatin1(sql), {}, &rows, &error))
            return DatabaseMessage(file, Trimmed(error));
    }
    return {};
}

QString LanguageFileProblem(const QString& file) {
    const QString tail = QStringLiteral("\nThe program goes on without interface texts.");
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The language file \"%1\" is missing.").arg(file) + tail;
    // The first section with a key settles it; a file that has only empty sections ends in the
    // message below.
    for (const QString& section : profile::Sections(file))
        if (!profile::Keys(file, section).isEmpty())
            return {};
    return QStringLiteral("The language file \"%1\" cannot be read or holds no texts (it may be damaged, or "
                          "written in an encoding the program does not read).")
               .arg(file) +
           tail;
}
