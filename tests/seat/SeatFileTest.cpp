// The seat table and the seat file: reading files made here and on Windows, the limits
// of the table, and writing through a temporary file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "core/SeatTable.h"
#include "platform/profile/Profile.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

using testsupport::ProgramDir;
using testsupport::WriteFile;

namespace {

// The seat table is global, so it is reset before and after each test and no seats leak into other
// tests of the program. Files go below the System folder of a program directory that belongs to
// the one test.
class SeatFile : public ::testing::Test {
protected:
    void SetUp() override { InitSeatTable(); }
    void TearDown() override { InitSeatTable(); }
    QString Path(const QString& name = QStringLiteral("seat.ini")) const {
        return pd.File("/System/" + name);
    }
    // A file that cannot be opened reads as empty, so this cannot tell a missing file from an
    // empty one.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ProgramDir pd;
};

// Builds the item that loading should yield. The label's top comes from the button's top plus the
// fixed button size, not from its bottom, and only bottom1 uses b. For 0, 0, 42, 42 the label runs
// from 42 to 57; for all zeros it has top 42 and bottom 15.
SeatItem Item(const QString& caption, int l, int t, int r, int b) {
    SeatItem s;
    s.caption = caption;
    s.left = l, s.top = t, s.right = r, s.bottom = b;
    s.left1 = l, s.top1 = t + SEAT_BUTTON_SIZE, s.right1 = r, s.bottom1 = b + SEAT_LABEL_HEIGHT;
    return s;
}

TEST_F(SeatFile, StartsEmptyAndInitPutsEverythingBack) {
    EXPECT_EQ(g_seatCount, 0);
    EXPECT_TRUE(g_seatIniPath.isEmpty());
    // A reset item has default rectangles of 50 by 50 and 50 by 30. A seat loaded without its keys
    // differs: it gets zeros.
    for (const SeatItem& s : g_seatItems) {
        EXPECT_EQ(s.ButtonRect(), QRect(0, 0, 50, 50));
        EXPECT_EQ(s.LabelRect(), QRect(0, 0, 50, 30));
        EXPECT_TRUE(s.caption.isEmpty());
    }
    // An added seat and a load give the second reset something to undo.
    AppendSeat(1, 2, 43, 44);
    LoadSeatIni(Path("none.ini"));
    InitSeatTable();
    EXPECT_EQ(g_seatCount, 0);
    EXPECT_TRUE(g_seatIniPath.isEmpty());
    EXPECT_EQ(SeatAt(1), SeatItem{});
}

TEST_F(SeatFile, WritesEveryKeyInOrderWithCrLf) {
    AppendSeat(0, 0, 42, 42);
    AppendSeat(52, 72, 94, 114);
    ASSERT_TRUE(SaveSeatIni(Path()));
    EXPECT_EQ(g_seatIniPath, Path());
    // Compared byte for byte, so the order of the keys and the line ends count too. The label
    // starts at the button's bottom and is 15 high, as in 114 to 129 for seat 2.
    EXPECT_EQ(Read(Path()),
              QByteArray("[appInfo]\r\ncount=2\r\n"
                         "[Control1]\r\ncaption=1\r\nleft=0\r\ntop=0\r\nright=42\r\nbottom=42\r\n"
                         "left1=0\r\ntop1=42\r\nright1=42\r\nbottom1=57\r\n"
                         "[Control2]\r\ncaption=2\r\nleft=52\r\ntop=72\r\nright=94\r\nbottom=114\r\n"
                         "left1=52\r\ntop1=114\r\nright1=94\r\nbottom1=129\r\n"));
}

TEST_F(SeatFile, RoundTripKeepsTheSeatsAndDerivesTheLabels) {
    // A file of three seats, one moved since its label was made.
    const QList<SeatItem> seats = {Item("1", 0, 0, 42, 42), Item("12", 572, 0, 614, 42),
                                   Item(QStringLiteral("主席"), 300, 400, 342, 442)};
    // The table is filled directly here. Seats are numbered from 1 and the list from 0, hence n -
    // 1.
    g_seatCount = int(seats.size());
    for (int n = 1; n <= g_seatCount; ++n)
        SeatAt(n) = seats[n - 1];
    SeatAt(3).top1 = 999; // a label rectangle that no longer follows its button
    ASSERT_TRUE(SaveSeatIni(Path()));
    // Saving writes the label rectangle as it is stored. Only loading works it out again from the
    // button, so the odd 999 reaches the file but not the table.
    EXPECT_EQ(profile::GetString(Path(), "Control3", "top1"), "999");

    InitSeatTable();
    ASSERT_EQ(LoadSeatIni(Path()), 3);
    EXPECT_EQ(g_seatIniPath, Path());
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(SeatAt(n), seats[n - 1]) << n; // the label comes from the button again
    // The unit number is read from the caption, not from the seat's place in the table: seat 2 has
    // the caption 12.
    EXPECT_EQ(SeatUnit(2), 12);
    EXPECT_EQ(SeatUnit(3), 0); // not a number: unit 0

    // Saved again unchanged: the same file, labels now written as derived.
    ASSERT_TRUE(SaveSeatIni(Path("again.ini")));
    // The button's top of 400 plus its size of 42.
    EXPECT_EQ(profile::GetString(Path("again.ini"), "Control3", "top1"), "442");
    EXPECT_EQ(profile::GetString(Path("again.ini"), "Control2", "right"), "614");
}

TEST_F(SeatFile, MissingSectionsAndKeysMakeSeatsOfTheUsualSizeAndAreNamed) {
    WriteFile(Path(), "[appInfo]\ncount=3\n[Control1]\ncaption=1\nleft=10\ntop=20\nright=52\nbottom=62\n"
                      "[Control3]\ncaption=3\nleft=100\n");
    QStringList damaged;
    ASSERT_EQ(LoadSeatIni(Path(), &damaged), 3);
    EXPECT_EQ(SeatAt(1).ButtonRect(), QRect(10, 20, 42, 42));
    EXPECT_EQ(SeatAt(1).LabelRect(), QRect(10, 62, 42, 15));
    EXPECT_EQ(SeatAt(2), Item("", 0, 0, 42, 42));
    EXPECT_EQ(SeatAt(3), Item("3", 100, 0, 142, 42));
    EXPECT_EQ(damaged,
              (QStringList{"[Control2] left=", "[Control2] right=", "[Control2] top=", "[Control2] bottom=",
                           "[Control3] right=", "[Control3] top=", "[Control3] bottom="}));

    // No count, no file: no seats; loading empties the items of the seats in use.
    WriteFile(Path("nocount.ini"), "[Control1]\ncaption=1\n");
    EXPECT_EQ(LoadSeatIni(Path("nocount.ini")), 0);
    EXPECT_EQ(SeatAt(1), SeatItem{});
    EXPECT_EQ(LoadSeatIni(Path("missing.ini")), 0);
}

TEST_F(SeatFile, DamagedValuesKeepEverySeatInTheSeatAreaAndAreNamedOnce) {
    const int maxBottom = SEAT_AREA_HEIGHT - SEAT_LABEL_HEIGHT;
    const QByteArray pastRight = QByteArray::number(SEAT_AREA_WIDTH + 1);
    const QByteArray pastBottom = QByteArray::number(maxBottom + 1);
    const struct {
        QByteArray keys; // the four corners as the file has them
        QRect button;
        QStringList damaged;
    } cases[] = {
        {"left=0\ntop=10\nright=99999999999\nbottom=52", QRect(0, 10, 42, 42), {"right=99999999999"}},
        {"left=52\ntop=2147483647\nright=94\nbottom=52",
         QRect(52, maxBottom - 42, 42, 42),
         {"top=2147483647"}},
        {"left=-5\ntop=10\nright=37\nbottom=52", QRect(0, 10, 42, 42), {"left=-5"}},
        {"left=12abc\ntop=10\nright=60\nbottom=52", QRect(18, 10, 42, 42), {"left=12abc"}},
        {"left=100\ntop=10\nright=50\nbottom=52", QRect(100, 10, 42, 42), {"right=50"}},
        {"left=100\ntop=10\nright=105\nbottom=52", QRect(100, 10, 42, 42), {"right=105"}},
        {"left=" + QByteArray::number(SEAT_AREA_WIDTH - 40) + "\ntop=" + QByteArray::number(maxBottom - 30) +
             "\nright=" + pastRight + "\nbottom=" + pastBottom,
         QRect(SEAT_AREA_WIDTH - 42, maxBottom - 42, 42, 42),
         {"right=" + pastRight, "bottom=" + pastBottom}},
        {"left=-2147483648\ntop=-1\nright=-2147483600\nbottom=99999999999999999999",
         QRect(0, 0, 42, 42),
         {"left=-2147483648", "right=-2147483600", "top=-1", "bottom=99999999999999999999"}},
        // A larger seat that lies inside the area is kept as it is.
        {"left=300\ntop=400\nright=400\nbottom=480", QRect(300, 400, 100, 80), {}},
        // The far corner of the area, where the editor's widest and tallest grids end.
        {"left=" + QByteArray::number(SEAT_AREA_WIDTH - 42) + "\ntop=" + QByteArray::number(maxBottom - 42) +
             "\nright=" + QByteArray::number(SEAT_AREA_WIDTH) + "\nbottom=" + QByteArray::number(maxBottom),
         QRect(SEAT_AREA_WIDTH - 42, maxBottom - 42, 42, 42),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        WriteFile(Path(), "[appInfo]\ncount=1\n[Control1]\ncaption=1\n" + c.keys + "\n");
        QStringList damaged;
        ASSERT_EQ(LoadSeatIni(Path(), &damaged), 1);
        const SeatItem& seat = SeatAt(1);
        EXPECT_EQ(seat.ButtonRect(), c.button);
        QStringList named;
        for (const QString& d : c.damaged)
            named << "[Control1] " + d;
        EXPECT_EQ(damaged, named);
        // The button and its label lie inside the seat area, the label below the button.
        const QRect area(0, 0, SEAT_AREA_WIDTH, SEAT_AREA_HEIGHT);
        EXPECT_TRUE(area.contains(seat.ButtonRect()));
        EXPECT_TRUE(area.contains(seat.LabelRect()));
        EXPECT_GE(seat.LabelRect().height(), SEAT_LABEL_HEIGHT);
        EXPECT_GE(seat.ButtonRect().width(), SEAT_MIN_SIZE);
        EXPECT_GE(seat.ButtonRect().height(), SEAT_MIN_SIZE);
        // Saved again, the file holds the seat as it was placed, and reads back clean.
        ASSERT_TRUE(SaveSeatIni(Path("again.ini")));
        damaged.clear();
        ASSERT_EQ(LoadSeatIni(Path("again.ini"), &damaged), 1);
        EXPECT_EQ(SeatAt(1).ButtonRect(), c.button);
        EXPECT_EQ(damaged, QStringList());
    }
    // A count the table cannot hold, or none at all.
    for (const char* count : {"count=300", "count=-4", "count=x", ""}) {
        SCOPED_TRACE(count);
        WriteFile(Path(), "[appInfo]\n" + QByteArray(count) + "\n");
        QStringList damaged;
        LoadSeatIni(Path(), &damaged);
        EXPECT_EQ(damaged.value(0), "[appInfo] " + (*count ? QString::fromLatin1(count) : QString("count=")));
    }
    // No file: no seats and nothing damaged.
    QStringList damaged;
    EXPECT_EQ(LoadSeatIni(Path("missing.ini"), &damaged), 0);
    EXPECT_TRUE(damaged.isEmpty());
}

TEST_F(SeatFile, FilesMadeOnWindowsRead) {
    // Names in any case and spacing, CRLF or LF lines, ANSI digits or UTF-16 with a BOM.
    const QByteArray text = "[APPINFO]\r\nCount = 2\r\n\r\n[control1]\r\nCAPTION=7\r\nLeft=10\r\nTOP=20\r\n"
                            "right=52\r\nBottom=62\r\n[ Control2 ]\r\ncaption = 8 \r\nleft=60\r\ntop=20\r\n"
                            "right=102\r\nbottom=62\r\nleft1=1\r\n";
    QByteArray lf = text;
    lf.replace("\r\n", "\n");
    // The length is given for the two BOM bytes. Each character then gets a zero high byte after
    // it, which is correct little-endian UTF-16 only because the text is plain ASCII.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : text)
        utf16.append(c).append('\0');
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"crlf.ini", text}, {"lf.ini", lf}, {"utf16.ini", utf16}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        WriteFile(Path(f.name), f.bytes);
        ASSERT_EQ(LoadSeatIni(Path(f.name)), 2);
        EXPECT_EQ(SeatAt(1), Item("7", 10, 20, 52, 62));
        // The spaces around the caption and in the section name are dropped. The left1=1 of the
        // file is ignored, since the label follows the button and starts at 60.
        EXPECT_EQ(SeatAt(2), Item("8", 60, 20, 102, 62));
    }
}

TEST_F(SeatFile, CountIsHeldToTheTable) {
    // The file really holds 300 sections, so the limit and not a lack of data ends the load at
    // 255. Seat 255 has left 510, twice its number.
    QByteArray text = "[appInfo]\r\ncount=300\r\n";
    for (int n = 1; n <= 300; ++n)
        text += QStringLiteral("[Control%1]\r\ncaption=%1\r\nleft=%2\r\ntop=0\r\nright=%3\r\nbottom=42\r\n")
                    .arg(n)
                    .arg(n * 2)
                    .arg(n * 2 + 42)
                    .toLatin1();
    WriteFile(Path(), text);
    ASSERT_EQ(LoadSeatIni(Path()), MAX_SEATS);
    EXPECT_EQ(SeatAt(255).caption, "255");
    EXPECT_EQ(SeatAt(255).left, 510);
    ASSERT_TRUE(SaveSeatIni(Path("255.ini")));
    EXPECT_EQ(profile::GetString(Path("255.ini"), "appInfo", "count"), "255");
    EXPECT_EQ(profile::GetString(Path("255.ini"), "Control255", "caption"), "255");
    EXPECT_TRUE(profile::GetString(Path("255.ini"), "Control256", "caption").isEmpty());
    // A full table takes no further seat.
    EXPECT_EQ(AppendSeat(0, 0, 42, 42), 0);
    EXPECT_EQ(g_seatCount, MAX_SEATS);

    // A negative count gives no seats, even though a Control1 section exists.
    WriteFile(Path("neg.ini"), "[appInfo]\ncount=-4\n[Control1]\ncaption=1\n");
    EXPECT_EQ(LoadSeatIni(Path("neg.ini")), 0);
}

TEST_F(SeatFile, AppendNumbersTheSeatAndPlacesItsLabelUnderTheButton) {
    EXPECT_EQ(AppendSeat(572, 0, 614, 42), 1);
    EXPECT_EQ(SeatAt(1).caption, "1");
    EXPECT_EQ(SeatAt(1).LabelRect(), QRect(572, 42, 42, 15));
    // A stale item above the count keeps its caption and gets the number appended.
    SeatAt(2).caption = QStringLiteral("x");
    EXPECT_EQ(AppendSeat(0, 72, 42, 114), 2);
    EXPECT_EQ(SeatAt(2).caption, "x2");
    // A button id is the base plus the seat number, and 0 means no seat. Ids map to seats only up
    // to 250 although the table holds 255, so the id after the last click id gives 0, as does the
    // bare base.
    EXPECT_EQ(SeatFromButtonId(SEAT_BUTTON_ID + 1), 1);
    EXPECT_EQ(SeatFromButtonId(SEAT_LAST_CLICK_ID), 250);
    EXPECT_EQ(SeatFromButtonId(SEAT_LAST_CLICK_ID + 1), 0);
    EXPECT_EQ(SeatFromButtonId(SEAT_BUTTON_ID), 0);
}

TEST_F(SeatFile, NoSeatsWritesOnlyTheCountAndNothingOfTheOldFile) {
    // The old file has more seats and a foreign section. Both must be gone, because saving
    // replaces the whole file and does not merge keys into it.
    WriteFile(Path(), "[appInfo]\r\ncount=2\r\n[Control1]\r\ncaption=1\r\n[Other]\r\nkeep=1\r\n");
    ASSERT_TRUE(SaveSeatIni(Path()));
    EXPECT_EQ(Read(Path()), QByteArray("[appInfo]\r\ncount=0\r\n"));
    // The profile layer reads the new file at once, even within the same instant.
    EXPECT_EQ(profile::GetString(Path(), "Control1", "caption"), "");
}

// Makes a folder refuse new files, also for root (then through the immutable flag).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        // The outcome is tested by creating a file, because permission bits do not stop root.
        if (!CanCreate()) {
            m_ok = true;
            return;
        }
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The current flags are read first, so that the immutable flag is added without losing the
        // others.
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        // A second probe decides, since the file system may not support the flag or the process
        // may not be allowed to set it.
        m_ok = !CanCreate();
    }
    // The order matters: an immutable folder refuses a change of permissions, so the flag goes
    // first, through the descriptor still open. The folder must be writable again for its files to
    // be removed after the test.
    ~ReadOnlyFolder() {
        if (m_immutable) {
            int flags = 0;
            ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return m_ok; }

private:
    // The probe file is removed at once, as the test later expects seat.ini to be the only file in
    // the folder.
    bool CanCreate() const {
        QFile probe(m_path + "/probe");
        const bool created = probe.open(QIODevice::WriteOnly);
        if (created)
            probe.remove();
        return created;
    }
    QString m_path;
    // Stays -1 if the permissions alone were enough. Otherwise it is kept open until the
    // destructor has taken the flag back.
    int m_fd = -1;
    bool m_immutable = false;
    bool m_ok = false;
};

TEST_F(SeatFile, AReadOnlyFolderKeepsTheOldFileAndSaysWhy) {
    const QString folder = pd.File("/System/ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray old = "[appInfo]\r\ncount=1\r\n[Control1]\r\ncaption=9\r\n";
    WriteFile(folder + "/seat.ini", old);
    // Two seats in the table against one in the old file, so the checks can tell which of them
    // ended up on disk.
    AppendSeat(0, 0, 42, 42);
    AppendSeat(52, 0, 94, 42);
    QString error;
    {
        // The block limits the lock to the save. Its end, or a skip, runs the destructor and opens
        // the folder again.
        ReadOnlyFolder ro(folder);
        if (!ro.ok())
            GTEST_SKIP() << "this file system lets every file be created";
        EXPECT_FALSE(SaveSeatIni(folder + "/seat.ini", &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(folder + "/seat.ini"), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"seat.ini"}); // no temporary left
    EXPECT_EQ(g_seatCount, 2);                                               // the table is unchanged
    EXPECT_EQ(LoadSeatIni(folder + "/seat.ini"), 1);
}

TEST_F(SeatFile, TheDeliveredFileHoldsTheDefaultGrid) {
    // 60 units, 12 to a row, 10 pixels between seats, 30 between rows.
    ASSERT_EQ(LoadSeatIni(pd.File("/System/seat.ini")), 60);
    // A column step is 42 + 10 = 52 and a row step 42 + 30 = 72. Seat 12 is at 11 * 52 = 572, seat
    // 13 starts the second row at 72, and seat 60 ends the fifth at 4 * 72 = 288.
    EXPECT_EQ(SeatAt(1), Item("1", 0, 0, 42, 42));
    EXPECT_EQ(SeatAt(12), Item("12", 572, 0, 614, 42));
    EXPECT_EQ(SeatAt(13), Item("13", 0, 72, 42, 114));
    EXPECT_EQ(SeatAt(60), Item("60", 572, 288, 614, 330));
    EXPECT_TRUE(Read(pd.File("/System/seat.ini")).contains("\r\n"));
}

} // namespace
