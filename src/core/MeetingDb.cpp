#include "core/MeetingDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/ui/MessageBox.h"

namespace {

// The table statements, one piece per column in the order of the columns. The
// counter id is SQLite's INTEGER PRIMARY KEY AUTOINCREMENT (from 1, step 1, never
// reused), the picture column a BLOB; every other column keeps its declared type.
const char* const kOverturePieces[] = {
    "create table Overture(id INTEGER PRIMARY KEY AUTOINCREMENT  not null",
    ",OveName varchar(250)",
    ",OveType varchar(30)",
    ",VoteBase varchar(30)",
    ",VoteAbet varchar(10)",
    ",VoteAbetValue int",
    ",VoteTimelRes tinyint",
    ",VoteTimelValue varchar(10)",
    ",Unit       tinyint",
    ",ViewPer    tinyint",
    ",ViewPass   tinyint",
    ",VoteDll    tinyint",
    ",ytText     varchar(30)",
    ",VoteState  varchar(6)",
    ",result     varchar(100)",
    ",factresult1     varchar(250)",
    ",factresult2     varchar(250)",
    ",factresult3     varchar(250)",
    ",PollTimel  varchar(50)",
    ",rtf        varchar(50)",
    ",mark       varchar(50)",
    ",candidate  varchar(100)",
    ",insertdate varchar(50))",
};

const char* const kEmployeesPieces[] = {
    "create table Employees(id INTEGER PRIMARY KEY AUTOINCREMENT  not null",
    ",CellNo varchar(5)",
    ",EmpName varchar(50)",
    ",Photo BLOB",
    ",EmpSex varchar(10)",
    ",Nationality varchar(40)",
    ",Unit    varchar(40)",
    ",Title varchar(20)",
    ",Office_phone    varchar(30)",
    ",delegacy   varchar(30)",
    ",presidium  varchar(30)",
    ",SeatNo  varchar(30)",
    ",sign    varchar(30)",
    ",Grouping  varchar(30))",
};

const char* const kSignInPieces[] = {
    "create table SignIn (id INTEGER PRIMARY KEY AUTOINCREMENT  not null",
    ",CellNo varchar(10)",
    ",sign   varchar(30))",
};

static_assert(std::size(kOverturePieces) == 23);
static_assert(std::size(kEmployeesPieces) == 14);
static_assert(std::size(kSignInPieces) == 3);

template <size_t N> QString Join(const char* const (&pieces)[N]) {
    QString sql;
    for (const char* p : pieces)
        sql += QString::fromLatin1(p);
    return sql;
}

MeetingDbFaultHook& FaultHook() {
    static MeetingDbFaultHook hook;
    return hook;
}

bool Fault(MeetingDbStep step, int table = 0) {
    return FaultHook() && FaultHook()(step, table);
}

QString SimulatedFault() {
    return QStringLiteral("Simulated failure.");
}

// A held lock on the old file while it is being replaced.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Whether the old file may be replaced: it is no folder, the Data folder takes
// changes, and no connection has the file open (every connection holds its lock).
bool OldFileCanGo(const QString& path, const QString& folder, FdCloser* lock) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return false;
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return false;
    if (info.isSymLink())
        return true; // the link itself is replaced, not what it points to
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return true; // unreadable to us, but the folder lets us replace it
    lock->fd = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return true;
}

QString NewTemporaryPath(const QString& folder) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = folder + QStringLiteral("/.new-meeting-") +
                             QString::number(QRandomGenerator::global()->generate64(), 16) +
                             QStringLiteral(".tmp");
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
            return path;
    }
    return {};
}

void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The table and column names of a table statement's pieces.
template <size_t N> QStringList ColumnsOf(const char* const (&pieces)[N], QString* table) {
    QStringList columns;
    for (size_t i = 0; i < N; ++i) {
        QString piece = QString::fromLatin1(pieces[i]);
        if (i == 0) {
            const int open = piece.indexOf(u'(');
            *table = piece.left(open).mid(QStringLiteral("create table ").size()).trimmed();
            piece = piece.mid(open + 1);
        } else {
            piece = piece.mid(1); // the comma
        }
        columns << piece.trimmed().section(u' ', 0, 0);
    }
    return columns;
}

// The first table or column of the meeting schema that the database lacks ("SignIn",
// "Employees.sign"), or empty when it has them all.
QString MissingMeetingPart(db::SqliteDatabase& conn, db::Error* error) {
    struct Table {
        QString name;
        QStringList columns;
    };
    Table tables[3];
    tables[0].columns = ColumnsOf(kOverturePieces, &tables[0].name);
    tables[1].columns = ColumnsOf(kEmployeesPieces, &tables[1].name);
    tables[2].columns = ColumnsOf(kSignInPieces, &tables[2].name);
    for (const Table& t : tables) {
        db::Recordset info;
        if (!conn.Query(QStringLiteral("select name from pragma_table_info(?)"), {t.name}, &info, error))
            return t.name;
        if (info.IsEOF())
            return t.name;
        QStringList have;
        for (; !info.IsEOF(); info.MoveNext())
            have << info.Text(QStringLiteral("name")).toLower();
        for (const QString& c : t.columns)
            if (!have.contains(c.toLower()))
                return t.name + QStringLiteral(".") + c;
    }
    return {};
}

} // namespace

bool IsMeetingDatabase(const QString& path, QWidget* parent, const QString& caption) {
    db::Error error;
    const auto conn = db::SqliteDatabase::Open(path, &error);
    if (!conn) {
        ReportDbError(path, DbAction::Open, error);
        return false;
    }
    const QString missing = MissingMeetingPart(*conn, &error);
    if (missing.isEmpty())
        return true;
    QString text = DbText("MsgNotMeetingDb",
                          "The file \"%1\" is not a meeting's database (it has no %2); it is not used.")
                       .arg(path, missing);
    if (error.kind != db::ErrorKind::None)
        text += QStringLiteral("\n") + DbErrorMessage(path, DbAction::Read, error);
    ReportDbMessage(text, parent, caption.isEmpty() ? ReadUiText("FrmMeeset", "MsgClew") : caption);
    return false;
}

QString MeetingNameRefusal(const QString& meetingName) {
    const int bytes = int(meetingName.toUtf8().size());
    // Only the length is at fault when no character is one a file name cannot hold.
    const bool onlyLength =
        bytes > kMeetingNameMaxBytes && std::none_of(meetingName.begin(), meetingName.end(), [](QChar c) {
            return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F;
        });
    if (!onlyLength)
        return ReadUiText("FrmMeeset", "MsgBadName");
    return ReadUiText("FrmMeeset", "MsgNameLong")
        .arg(QString::number(kMeetingNameMaxBytes), QString::number(kMeetingNameMaxBytes / 3),
             QString::number(bytes));
}

void SetMeetingDbFaultHook(MeetingDbFaultHook hook) {
    FaultHook() = std::move(hook);
}

MeetingDbResult CreateMeetingDatabase(const QString& meetingName, QWidget* parent) {
    const QString caption = ReadUiText("FrmMeeset", "MsgClew");
    const auto inform = [&](const QString& text) {
        ui::MessageBox(parent, text, caption, ui::MB_OK | ui::MB_ICONINFORMATION);
    };

    QString relPath;
    if (!MeetingDbPath(meetingName, &relPath)) {
        inform(MeetingNameRefusal(meetingName));
        return MeetingDbResult::Refused;
    }
    const QString target = theApp.AppPath(relPath);
    const QString folder = theApp.AppPath(MeetingDataFolder());

    // An old file of that name: replaced only on Yes, and only once the new one is
    // complete; until then it stays as it is.
    FdCloser oldLock;
    const QFileInfo old(target);
    if (old.exists() || old.isSymLink()) {
        if (ui::MessageBox(parent, ReadUiText("FrmMeeset", "Export1"), caption,
                           ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDYES) {
            // Kept only when it is a meeting's database: any other file would fail at
            // every later read of the meeting's pages.
            if (!IsMeetingDatabase(target, parent))
                return MeetingDbResult::Failed;
            return MeetingDbResult::KeptExisting;
        }
        if (!OldFileCanGo(target, folder, &oldLock)) {
            inform(ReadUiText("FrmMeeset", "Export2"));
            return MeetingDbResult::Failed;
        }
    }

    QDir().mkpath(folder); // a failure shows when the file cannot be made

    const QString temp = NewTemporaryPath(folder);
    const auto fail = [&](const QString& message) {
        if (!temp.isEmpty()) {
            QFile::remove(temp);
            QFile::remove(temp + QStringLiteral("-journal"));
        }
        if (!message.isEmpty())
            inform(message);
        return MeetingDbResult::Failed;
    };

    QString error;
    {
        std::unique_ptr<db::SqliteDatabase> made;
        if (!temp.isEmpty() && !Fault(MeetingDbStep::CreateFile))
            made = db::SqliteDatabase::Create(temp, &error);
        if (!made)
            return fail(ReadUiText("FrmMeeset", "Export3"));
    }

    {
        std::unique_ptr<db::SqliteDatabase> conn;
        if (!Fault(MeetingDbStep::OpenFile))
            conn = db::SqliteDatabase::Open(temp, &error);
        if (!conn)
            return fail(ReadUiText("FrmMeeset", "Export4"));

        const QString statements[] = {Join(kOverturePieces), Join(kEmployeesPieces), Join(kSignInPieces)};
        bool ok = conn->Begin(&error);
        for (int i = 0; ok && i < 3; ++i) {
            if (Fault(MeetingDbStep::CreateTable, i)) {
                error = SimulatedFault();
                ok = false;
            } else {
                ok = conn->Execute(statements[i], {}, &error);
            }
        }
        if (ok && Fault(MeetingDbStep::Commit)) {
            error = SimulatedFault();
            ok = false;
        }
        if (ok)
            ok = conn->Commit(&error);
        if (!ok) {
            conn->Rollback();
            conn.reset();
            ReportDbError(target, DbAction::Write, db::Error{db::ErrorKind::Other, error});
            return fail(QString());
        }
    }

    // Into place: one rename, which also replaces the old file (a read-only one too).
    if (Fault(MeetingDbStep::MoveIntoPlace) ||
        std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(ReadUiText("FrmMeeset", "Export3"));
    SyncFolder(folder);
    return MeetingDbResult::Created;
}
