#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/DbError.h"
#include "core/UiText.h"
#include "platform/db/SqliteDatabase.h"
#include "platform/instance/SingleInstance.h"
#include "support/TestSupport.h"

using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

// Points XDG_RUNTIME_DIR at a fresh temporary directory for one scope. The directory member exists
// before the constructor body uses its path, and it is removed only after the destructor body has
// restored the variable.
class RuntimeDirScope {
public:
    RuntimeDirScope() : m_old(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    ~RuntimeDirScope() { qputenv("XDG_RUNTIME_DIR", m_old); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Stores the language choice in the Manage row before a start-up reads it. An invalid QVariant is
// bound as NULL.
void SetManage(const ProgramDir& pd, const QVariant& borderism) {
    theApp.m_strAppDir = pd.Path();
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    ASSERT_EQ(conn.Execute("update Manage set borderism = ? where tag = 'tag'", {borderism}), 1);
    // The file must be released here: start-up opens the same database, and a second open fails
    // while this one lasts.
    conn.Close();
}

struct LanguageCase {
    QVariant borderism;
    const char* iniFile;
    const char* voteTitle;
};

TEST(Startup, LanguageFileChosenByBorderism) {
    // The stored text must match exactly. "1" chooses the English file, but " 1" with its leading
    // space, the unknown "3" and NULL choose none, which leaves the texts empty without any
    // message.
    const LanguageCase cases[] = {
        {QStringLiteral("0"), "/System/Menu/menu.ini", "表决结果"},
        {QStringLiteral("1"), "/System/Menu/menu_e.ini", "Vote result"},
        {QStringLiteral("2"), "/System/Menu/menu_p.ini", "表決結果"},
        {QStringLiteral("3"), "", ""},
        {QStringLiteral(" 1"), "", ""},
        {QVariant(), "", ""},
    };
    for (const LanguageCase& c : cases) {
        RuntimeDirScope rt;
        ProgramDir pd;
        SetManage(pd, c.borderism);
        MessageBoxRecorder boxes;
        bool ran = false;
        QString title;
        // The result is false although the start-up succeeded, so only the callback shows whether
        // the program got as far as its main part. The title is read inside it, while the
        // start-up's settings are in force.
        EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] {
            ran = true;
            title = ReadUiText("Public", "VoteTitle");
        }));
        EXPECT_TRUE(ran);
        EXPECT_EQ(theApp.m_strIniFile, QString::fromUtf8(c.iniFile)) << c.borderism.toString().toStdString();
        EXPECT_EQ(title, QString::fromUtf8(c.voteTitle));
        EXPECT_EQ(theApp.m_strAppDir, pd.Path());
        EXPECT_EQ(theApp.m_strSystemType, "0");
        EXPECT_EQ(theApp.m_strMainBitmap, "MainBmp.bmp");
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(Startup, NoManageRowLeavesEverythingEmpty) {
    RuntimeDirScope rt;
    ProgramDir pd;
    {
        // The inner scope destroys the connection before start-up needs the database.
        CDbConnection conn;
        conn.Open("/System/SystemData.mdb");
        ASSERT_EQ(conn.Execute("delete from Manage"), 1);
    }
    MessageBoxRecorder boxes;
    bool ran = false;
    // An empty Manage table isn't an error: the main part still runs, without a message, and the
    // settings read from the row are empty.
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(theApp.m_strIniFile, "");
    EXPECT_EQ(theApp.m_strSystemType, "");
    EXPECT_EQ(theApp.m_strMainBitmap, "");
    EXPECT_EQ(boxes.Count(), 0);
}

// A system database that cannot be opened or read: one message that names the file
// and the reason, then the program ends (no login that could only fail).
TEST(Startup, UnusableSystemDatabaseEndsWithOneMessage) {
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const QString& f) { QFile::remove(f); }, "missing"},
        {"empty", [](const QString& f) { testsupport::WriteFile(f, QByteArray()); }, "empty"},
        {"damaged", [](const QString& f) { testsupport::WriteFile(f, QByteArray(8192, 'x')); },
         "not a database"},
        {"cut short",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.resize(file.size() / 3));
         },
         "malformed"},
        {"a folder in its place",
         [](const QString& f) {
             QFile::remove(f);
             QDir().mkpath(f);
         },
         "not a file"},
        {"without its settings table",
         [](const QString&) {
             CDbConnection conn;
             conn.Open("/System/SystemData.mdb");
             ASSERT_EQ(conn.Execute("drop table sysbasicset"), 1);
         },
         "sysbasicset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDirScope rt;
        ProgramDir pd;
        const QString file = pd.File("/System/SystemData.mdb");
        c.spoil(file);
        MessageBoxRecorder boxes;
        bool ran = false;
        EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
        EXPECT_FALSE(ran);
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
        const QString text = boxes.Boxes()[0].text;
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
        // In the interface language when the file still tells which it is.
        EXPECT_TRUE(text.endsWith(DbText("MsgStartEnd", "The program ends."))) << text.toStdString();
        EXPECT_EQ(theApp.ExitCode(), 1);
        EXPECT_EQ(QFileInfo(file).isFile(),
                  QString(c.name) != "missing" && QString(c.name) != "a folder in its place");
    }
}

TEST(Startup, AFileTheProgramMayNotWriteEndsWithOneMessage) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind the superuser";
    RuntimeDirScope rt;
    ProgramDir pd;
    const QString file = pd.File("/System/SystemData.mdb");
    // Only read permissions remain. Being able to read isn't enough for start-up, since the
    // message asks for read and write access.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("read and write")) << boxes.Boxes()[0].text.toStdString();
}

// Another program holds the database: start-up waits a moment for it, then gives up.
TEST(Startup, ALockedSystemDatabase) {
    RuntimeDirScope rt;
    ProgramDir pd;
    const QString file = pd.File("/System/SystemData.mdb");
    {
        QString error;
        const auto holder = db::SqliteDatabase::Open(file, &error);
        ASSERT_TRUE(holder) << error.toStdString();
        MessageBoxRecorder boxes;
        bool ran = false;
        EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
        EXPECT_FALSE(ran);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(file));
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(DbReasonText(db::ErrorKind::Busy)))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(theApp.ExitCode(), 1);
    }
    // Held only for a moment (as by an operation of a first instance): start-up goes on.
    std::atomic<bool> held{false};
    std::thread holder([&] {
        QString error;
        auto db = db::SqliteDatabase::Open(file, &error);
        held = db != nullptr;
        QThread::msleep(400);
    });
    while (!held)
        QThread::msleep(5);
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    holder.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
    EXPECT_EQ(theApp.m_strSystemType, "0");
}

// Another program holds a write transaction (SQLite's own lock, no flock): start-up
// tries a write, waits a moment, and ends with the message in the interface language.
TEST(Startup, AForeignWriteTransactionIsSeen) {
    RuntimeDirScope rt;
    ProgramDir pd;
    const QString file = pd.File("/System/SystemData.mdb");
    sqlite3* foreign = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &foreign, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(foreign, "BEGIN IMMEDIATE; UPDATE sysbasicset SET cinnum = cinnum;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(theApp.ExitCode(), 1);
    ASSERT_EQ(boxes.Count(), 1);
    const QString text = boxes.Boxes()[0].text;
    EXPECT_EQ(theApp.m_strIniFile, "/System/Menu/menu.ini");
    EXPECT_TRUE(text.startsWith(ReadUiText("DbError", "MsgStartDb").left(5))) << text.toStdString();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.contains(ReadUiText("DbError", "ReasonBusy"))) << text.toStdString();
    EXPECT_EQ(boxes.Boxes()[0].caption, ui::ApplicationTitle());
    sqlite3_exec(foreign, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(foreign);

    // Gone: start-up goes on.
    boxes.Clear();
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(theApp.ExitCode(), 0);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
}

// A language file of an older installation, in GB18030 without a byte-order mark: its
// texts are read. A stray byte (one 0xFF before a text) spoils that one text, in a
// GB18030 file as in a UTF-8 one, and start-up names the file and the encoding it is
// read in, in the interface language. Bytes as bad in both encodings are read as UTF-8.
TEST(Startup, AGb18030LanguageFileIsRead) {
    RuntimeDirScope rt;
    ProgramDir pd;
    SetManage(pd, QStringLiteral("0"));
    const QString file = pd.File("/System/Menu/menu.ini");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray utf8 = in.readAll();
    in.close();
    const QString text = QString::fromUtf8(utf8);
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray legacy = gb(text);
    ASSERT_NE(legacy, utf8);
    // What the intact file gives, read before it is changed.
    QString signInFirst, noticeStart;
    {
        MessageBoxRecorder boxes;
        theApp.InitInstance(pd.Path(), [&] {
            signInFirst = ReadUiText("FrmMeeVote", "MsgLogFirst");
            noticeStart = ReadUiText("DbError", "MsgLanguageBytes").section(u'%', 0, 0);
        });
        ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
    }
    ASSERT_FALSE(signInFirst.isEmpty());
    ASSERT_FALSE(noticeStart.isEmpty());

    testsupport::WriteFile(file, legacy);
    {
        MessageBoxRecorder boxes;
        QString title, logFirst;
        theApp.InitInstance(pd.Path(), [&] {
            title = ReadUiText("Public", "VoteTitle");
            logFirst = ReadUiText("FrmMeeVote", "MsgLogFirst");
        });
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
        EXPECT_EQ(title, QStringLiteral("表决结果"));
        EXPECT_EQ(logFirst, signInFirst);
    }

    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
    } strays[] = {
        {"GB18030", legacy, "GB18030"},
        {"UTF-8", utf8, "UTF-8"},
    };
    for (const auto& c : strays) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        const qsizetype at = bytes.indexOf("\nVoteTitle=");
        ASSERT_GE(at, 0);
        bytes.insert(at + qsizetype(sizeof("\nVoteTitle=") - 1), '\xFF');
        testsupport::WriteFile(file, bytes);
        MessageBoxRecorder boxes;
        QString title, logFirst;
        theApp.InitInstance(pd.Path(), [&] {
            title = ReadUiText("Public", "VoteTitle");
            logFirst = ReadUiText("FrmMeeVote", "MsgLogFirst");
        });
        EXPECT_EQ(title, QString(QChar(0xFFFD)) + QStringLiteral("表决结果"));
        EXPECT_EQ(logFirst, signInFirst);
        ASSERT_EQ(boxes.Count(), 1);
        const QString notice = boxes.Boxes()[0].text;
        EXPECT_TRUE(notice.startsWith(noticeStart)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(file)) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromLatin1(c.encoding))) << notice.toStdString();
    }

    // Bytes that neither encoding reads (a lone lead byte before a line break).
    testsupport::WriteFile(file, QByteArray("[Public]\r\nVoteTitle=\x81\r\n"));
    MessageBoxRecorder boxes;
    QString title = QStringLiteral("x");
    theApp.InitInstance(pd.Path(), [&] { title = ReadUiText("Public", "VoteTitle"); });
    EXPECT_EQ(title, QString(QChar(0xFFFD))); // what it gives is used, the stray byte marked
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(file)) << boxes.Boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("UTF-8"));
}

// Turns UTF-8 into UTF-16 with the high byte first. For example 表, U+8868, becomes the bytes 88
// 68, and the optional mark in front is FE FF.
QByteArray Utf16Be(const QByteArray& utf8, bool bom) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray out = bom ? QByteArray("\xFE\xFF", 2) : QByteArray();
    // The loop goes over UTF-16 units, so a character outside the basic plane is written as its
    // two surrogates in the right order.
    for (QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// The language file chosen by the Manage row cannot give texts: one message naming it
// (in English), then start-up goes on without texts.
TEST(Startup, ALanguageFileWithoutTexts) {
    // message tells whether start-up should complain. UTF-16 is readable with a byte-order mark
    // but not without one, where nothing in front tells the encoding.
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        bool message;
    };
    const Case cases[] = {
        {"as delivered", [](const QString&) {}, false},
        {"UTF-16 big-endian with a byte-order mark",
         [](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QByteArray utf8 = in.readAll();
             // The file is closed before it is written again under the same name.
             in.close();
             testsupport::WriteFile(f, Utf16Be(utf8, true));
         },
         false},
        {"missing", [](const QString& f) { QFile::remove(f); }, true},
        {"empty", [](const QString& f) { testsupport::WriteFile(f, QByteArray()); }, true},
        {"UTF-16 big-endian without a byte-order mark",
         [](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QByteArray utf8 = in.readAll();
             in.close();
             testsupport::WriteFile(f, Utf16Be(utf8, false));
         },
         true},
        {"a folder in its place",
         [](const QString& f) {
             QFile::remove(f);
             QDir().mkpath(f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeDirScope rt;
        ProgramDir pd;
        // The value 1 selects menu_e.ini, which is the file spoiled below.
        SetManage(pd, QStringLiteral("1"));
        const QString file = pd.File("/System/Menu/menu_e.ini");
        c.spoil(file);
        MessageBoxRecorder boxes;
        bool ran = false;
        QString title;
        EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] {
            ran = true;
            title = ReadUiText("Public", "VoteTitle");
        }));
        EXPECT_TRUE(ran);
        // The chosen path is kept even if the file is unusable; the texts simply read as empty.
        EXPECT_EQ(theApp.m_strIniFile, "/System/Menu/menu_e.ini");
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Boxes()[0].text.contains(file)) << boxes.Boxes()[0].text.toStdString();
            EXPECT_TRUE(boxes.Boxes()[0].text.contains("without interface texts"));
            EXPECT_EQ(title, "");
        } else {
            EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
            EXPECT_EQ(title, "Vote result");
        }
    }
}

// The fields are filled with nonzero values first, so the zeros seen in the callback can only come
// from start-up. They are checked inside it because the main part must already find them cleared.
TEST(Startup, ClearsTheSharedState) {
    RuntimeDirScope rt;
    ProgramDir pd;
    theApp.m_bLinkReady = theApp.m_bScanFailed = theApp.m_bNewCommand = theApp.m_bSignInDone = 1;
    theApp.m_nCommand = 0xF0010F;
    theApp.m_nLinkMode = 7;
    MessageBoxRecorder boxes;
    theApp.InitInstance(pd.Path(), [] {
        EXPECT_EQ(theApp.m_bLinkReady, 0);
        EXPECT_EQ(theApp.m_bScanFailed, 0);
        EXPECT_EQ(theApp.m_bNewCommand, 0);
        EXPECT_EQ(theApp.m_bSignInDone, 0);
        EXPECT_EQ(theApp.m_nCommand, 0);
        EXPECT_EQ(theApp.m_nLinkMode, 0);
    });
}

// The lock is held but no window property is set, so the second start has nothing to raise. It
// warns with the RunErr text and still runs.
TEST(Startup, SecondStartWithoutAWindowWarnsAndGoesOn) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock first(CConfApp::InstanceName());
    ASSERT_EQ(first.Acquire(), instance::LockResult::Created);
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("Public", "RunErr"));
    // A missing text would make the comparison above pass with two empty strings.
    EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
}

// Plays the window of a running first instance. It needs its own thread and event loop because
// InitInstance occupies the test's thread while the request to raise the window has to be
// answered. The counters are atomic since both threads use them.
class FirstInstanceWindow : public QThread {
public:
    std::atomic<int> raised{0};
    std::atomic<bool> ready{false};

protected:
    void run() override {
        // The property lives on this thread's stack, so it exists until the event loop ends.
        instance::WindowProperty p(CConfApp::InstanceName());
        p.Set([this] { ++raised; });
        // Set only after the handler is in place, so a start that waits for it can't come too
        // early.
        ready = true;
        exec();
    }
};

TEST(Startup, SecondStartRaisesTheFirstWindowAndEnds) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock first(CConfApp::InstanceName());
    ASSERT_EQ(first.Acquire(), instance::LockResult::Created);
    FirstInstanceWindow window;
    window.start();
    while (!window.ready)
        QThread::msleep(5);
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    window.quit();
    // A QThread must have finished before its object is destroyed; quit only asks the event loop
    // to end.
    window.wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(window.raised.load(), 1);
}

// Two starts in the same instant: the second finds the lock before the first shows its
// window, waits for it and raises it; only one instance runs.
TEST(Startup, TwoStartsInTheSameInstantRunOneInstance) {
    RuntimeDirScope rt;
    ProgramDir pd;
    std::atomic<bool> locked{false};
    std::atomic<int> raised{0};
    std::atomic<bool> done{false};
    // The lock is taken at once but the property appears only 600 ms later. Start-up in the test's
    // thread falls into this gap and has to wait for the window instead of warning.
    std::thread first([&] {
        instance::InstanceLock lock(CConfApp::InstanceName());
        locked = lock.Acquire() == instance::LockResult::Created;
        QThread::msleep(600); // its start-up: the window carries the property later
        QEventLoop loop;
        instance::WindowProperty property(CConfApp::InstanceName());
        property.Set([&] { ++raised; });
        // Events are handled in short rounds of at most 20 ms, so the thread can answer the raise
        // request and still notice done.
        while (!done)
            loop.processEvents(QEventLoop::AllEvents, 20);
    });
    while (!locked)
        QThread::msleep(5);
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    // This must come before join, or the thread would stay in its event loop and join would never
    // return.
    done = true;
    first.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
    EXPECT_EQ(raised.load(), 1);
}

// The first instance goes away without ever showing a window. The waiting second start must then
// take over the lock and run without a warning.
TEST(Startup, AFirstInstanceThatEndsWhileTheSecondWaitsLeavesTheSecondAlone) {
    RuntimeDirScope rt;
    ProgramDir pd;
    std::atomic<bool> locked{false};
    std::thread first([&] {
        instance::InstanceLock lock(CConfApp::InstanceName());
        locked = lock.Acquire() == instance::LockResult::Created;
        // The lock is released when the function returns and its object is destroyed.
        QThread::msleep(400); // then it ends (the lock goes with it)
    });
    while (!locked)
        QThread::msleep(5);
    MessageBoxRecorder boxes;
    bool ran = false;
    theApp.InitInstance(pd.Path(), [&] {
        ran = true;
        // This instance holds the lock now: a third start finds it.
        instance::InstanceLock third(CConfApp::InstanceName());
        EXPECT_EQ(third.Acquire(), instance::LockResult::AlreadyExists);
    });
    first.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(" | ").toStdString();
}

// Start-up can't tell whether another instance runs if the lock itself can't be made, so it ends
// with its own message instead of going on.
TEST(Startup, LockThatCannotBeMadeEndsWithRunErr1) {
    RuntimeDirScope rt;
    ProgramDir pd;
    instance::InstanceLock probe(CConfApp::InstanceName());
    // The probe is never acquired and only supplies the path. A folder there prevents the lock
    // file from being created.
    QDir().mkpath(probe.LockPath());
    MessageBoxRecorder boxes;
    bool ran = false;
    EXPECT_FALSE(theApp.InitInstance(pd.Path(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("Public", "RunErr1"));
}

// Units are limited to 0 to 250 first, then chairs to 0 up to the resulting units. So 10 units
// with 20 chairs give 10 chairs, and -4 units with 2 chairs give 0 and 0.
TEST(Startup, UnitCountsAreClampedToTheTable) {
    const struct {
        int units, chairs, wantUnits, wantChairs;
    } cases[] = {{60, 1, 60, 1}, {255, 3, 250, 3}, {-4, 2, 0, 0}, {10, 20, 10, 10}, {250, -1, 250, 0}};
    for (const auto& c : cases) {
        theApp.SetUnitCounts(c.units, c.chairs);
        EXPECT_EQ(theApp.m_nUnitCount, c.wantUnits);
        EXPECT_EQ(theApp.m_nChairCount, c.wantChairs);
    }
    // theApp outlives the test, so the counts of the last case are cleared.
    theApp.SetUnitCounts(0, 0);
}

} // namespace
