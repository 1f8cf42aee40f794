// The real program started as a child process, as an operator starts it. A system
// database that another program holds for writing, or whose folder takes no new file,
// ends it with one message naming the file and the reason, and a non-zero status; two
// starts in the same instant leave exactly one instance running, without a message.
// The child writes its message boxes to SYSTEM_MESSAGE_LOG instead of showing them.
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "support/TestSupport.h"

using testsupport::ProgramDir;

namespace {

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    bool other = false; // not the account the tests run under
};

// An account for which file modes bind: this one when it is not the superuser, else an
// unprivileged account of the machine ("nobody" first).
std::optional<Account> UnprivilegedAccount() {
    if (geteuid() != 0)
        return Account{geteuid(), getegid(), false};
    if (const passwd* pw = getpwnam("nobody"); pw && pw->pw_uid != 0)
        return Account{pw->pw_uid, pw->pw_gid, true};
    std::optional<Account> found;
    setpwent();
    while (const passwd* pw = getpwent())
        if (pw->pw_uid != 0) {
            found = Account{pw->pw_uid, pw->pw_gid, true};
            break;
        }
    endpwent();
    return found;
}

void GiveTree(const QString& root, const Account& a) {
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), a.uid, a.gid), 0);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), a.uid, a.gid), 0);
}

// One start of the program in the program directory, with its own message log.
class Child {
public:
    Child(const QString& programDir, const QString& runtimeDir, std::optional<Account> as = {})
        : m_log(runtimeDir + QStringLiteral("/messages-%1.log").arg(++s_count)) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("SYSTEM_MESSAGE_LOG"), m_log);
        m_process.setProcessEnvironment(env);
        m_process.setProgram(programDir + QStringLiteral("/system"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (as && as->other) {
            const uid_t uid = as->uid;
            const gid_t gid = as->gid;
            m_process.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
    }
    ~Child() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    void Start() { m_process.start(); }
    bool Started() { return m_process.waitForStarted(testsupport::kStateWaitMs); }
    bool Finished(int ms) {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    // The state as of the last Finished (QProcess learns of an exit only while waiting).
    bool Running() const { return m_process.state() == QProcess::Running; }
    int ExitCode() const {
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QList<QJsonObject> Messages() const {
        QList<QJsonObject> out;
        QFile f(m_log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    QString Texts() const {
        QStringList t;
        for (const QJsonObject& m : Messages())
            t << m.value(QStringLiteral("text")).toString();
        return t.join(QStringLiteral(" | "));
    }

private:
    static inline int s_count = 0;
    QString m_log;
    QProcess m_process;
};

// The program directory of a test with the program itself in it (the program finds
// its files beside its executable).
void InstallProgram(const ProgramDir& pd) {
    ASSERT_TRUE(QFile::copy(testsupport::DistDir() + QStringLiteral("/system"), pd.File("/system")));
}

QString PrivateRuntimeDir(QTemporaryDir& dir) {
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    return dir.path();
}

TEST(StartupProcess, ASystemDatabaseHeldForWritingByAnotherProgram) {
    ProgramDir pd;    // the interface language of the delivered database: menu.ini
    pd.UseLanguage(); // so that this process knows the program's title in it
    InstallProgram(pd);
    QTemporaryDir runtime;
    const QString file = pd.File("/System/SystemData.mdb");
    sqlite3* foreign = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &foreign, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(foreign, "BEGIN IMMEDIATE; UPDATE sysbasicset SET UserPass = UserPass;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        Child child(pd.Path(), PrivateRuntimeDir(runtime));
        child.Start();
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Finished(30000));
        EXPECT_EQ(child.ExitCode(), 1);
        const QList<QJsonObject> messages = child.Messages();
        ASSERT_EQ(messages.size(), 1) << child.Texts().toStdString();
        const QString text = messages[0].value(QStringLiteral("text")).toString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains(ReadUiText("DbError", "ReasonBusy"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(ReadUiText("DbError", "MsgStartEnd"))) << text.toStdString();
        EXPECT_EQ(messages[0].value(QStringLiteral("caption")).toString(), ui::ApplicationTitle());
    }
    ASSERT_EQ(sqlite3_exec(foreign, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(foreign);

    // The other program is done: the program starts and waits at its login.
    Child child(pd.Path(), runtime.path());
    child.Start();
    ASSERT_TRUE(child.Started());
    EXPECT_FALSE(child.Finished(3000)) << child.ExitCode();
    EXPECT_EQ(child.Texts(), "");
}

// File modes bind only an unprivileged account: run as the superuser, the program is
// started under such an account ("nobody"); the test skips only where none exists.
TEST(StartupProcess, ASystemFolderOrFileThatCannotBeWritten) {
    const std::optional<Account> account = UnprivilegedAccount();
    if (!account)
        GTEST_SKIP() << "no unprivileged account on this machine, and file modes do not bind the superuser";
    struct Case {
        const char* name;
        const char* path; // made read-only
        mode_t mode, back;
    };
    const Case cases[] = {
        {"read-only System folder", "/System", 0555, 0755},
        {"read-only system database", "/System/SystemData.mdb", 0444, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir pd;
        InstallProgram(pd);
        QTemporaryDir runtime;
        PrivateRuntimeDir(runtime);
        if (account->other) {
            GiveTree(pd.Path(), *account);
            GiveTree(runtime.path(), *account);
        }
        const QString folder = pd.File("/System");
        const QString file = pd.File("/System/SystemData.mdb");
        const QString spoiled = pd.File(QString::fromLatin1(c.path));
        ASSERT_EQ(::chmod(QFile::encodeName(spoiled).constData(), c.mode), 0);
        Child child(pd.Path(), runtime.path(), account);
        child.Start();
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Finished(30000));
        ::chmod(QFile::encodeName(spoiled).constData(), c.back);
        EXPECT_EQ(child.ExitCode(), 1);
        const QList<QJsonObject> messages = child.Messages();
        ASSERT_EQ(messages.size(), 1) << child.Texts().toStdString();
        const QString text = messages[0].value(QStringLiteral("text")).toString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        const QString reason = spoiled == folder ? ReadUiText("DbError", "ReasonFolder").arg(folder)
                                                 : ReadUiText("DbError", "ReasonPermission");
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(ReadUiText("DbError", "MsgStartEnd"))) << text.toStdString();
    }
}

TEST(StartupProcess, TwoStartsInTheSameInstantTwentyTimes) {
    ProgramDir pd;
    InstallProgram(pd);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir runtime;
        const QString rt = PrivateRuntimeDir(runtime);
        Child a(pd.Path(), rt), b(pd.Path(), rt);
        a.Start();
        b.Start();
        ASSERT_TRUE(a.Started());
        ASSERT_TRUE(b.Started());
        // The second start raises the first instance's window and ends.
        QElapsedTimer t;
        t.start();
        while (!a.Finished(10) && !b.Finished(10) && t.elapsed() < testsupport::kStateWaitMs) {
        }
        // The one that runs waits at its login.
        a.Finished(500);
        b.Finished(500);
        const int ended = int(!a.Running()) + int(!b.Running());
        EXPECT_EQ(ended, 1);
        Child& second = a.Running() ? b : a;
        EXPECT_EQ(second.ExitCode(), 0);
        EXPECT_EQ(a.Texts(), "");
        EXPECT_EQ(b.Texts(), "");
        if (ended != 1)
            break;
    }
}

} // namespace
