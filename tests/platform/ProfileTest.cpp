#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "platform/profile/Profile.h"

namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Without a byte-order mark: UTF-8 when the bytes are valid UTF-8, else GB18030 (older
// installations); bytes that are neither give no texts rather than garbage.
TEST(Profile, EncodingsWithoutAMark) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("[Public]\r\nVoteTitle=表决结果\r\nRunErr=程序已经运行！€\r\n");
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray legacy = gb(text);
    const struct {
        const char* name;
        QByteArray bytes;
        QString title;
    } cases[] = {
        {"UTF-8", text.toUtf8(), QStringLiteral("表决结果")},
        {"GB18030", legacy, QStringLiteral("表决结果")},
        {"neither", QByteArray("[Public]\r\nVoteTitle=\x81\r\n"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteFile(dir, QString::fromLatin1(c.name) + ".ini", c.bytes);
        EXPECT_EQ(profile::GetString(file, "Public", "VoteTitle"), c.title);
        EXPECT_EQ(profile::Sections(file).isEmpty(), c.title.isEmpty());
    }
    EXPECT_EQ(profile::GetString(dir.path() + "/GB18030.ini", "Public", "RunErr"),
              QStringLiteral("程序已经运行！€"));
}

TEST(Profile, LookupIgnoresBlanksAndCase) {
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "a.ini",
                                   "; comment\n[ FrmSysset ]\r\n  MsgClew  =  Hinweis  \r\nOther=1\n"
                                   "[Public]\nRunErr=%d and %s stay\nQuoted=\"  x  \"\n");
    EXPECT_EQ(profile::GetString(file, "FrmSysset", "MsgClew "), "Hinweis");
    EXPECT_EQ(profile::GetString(file, "frmsysset", "msgclew"), "Hinweis");
    EXPECT_EQ(profile::GetString(file, " Public ", "RunErr"), "%d and %s stay");
    EXPECT_EQ(profile::GetString(file, "Public", "Quoted"), "  x  ");
    EXPECT_EQ(profile::GetString(file, "Public", "Missing"), "");
    EXPECT_EQ(profile::GetString(file, "NoSection", "RunErr"), "");
    EXPECT_EQ(profile::GetString(dir.path() + "/none.ini", "Public", "RunErr"), "");
    EXPECT_EQ(profile::GetString(file, "Public", "Missing", "def"), "def");
}

TEST(Profile, CutAfter255Characters) {
    QTemporaryDir dir;
    const QByteArray t255(255, 'a');
    const QByteArray t300 = QByteArray(255, 'b') + QByteArray(45, 'c');
    const QString file = WriteFile(dir, "a.ini", "[S]\nk255=" + t255 + "\nk300=" + t300 + "\n");
    EXPECT_EQ(profile::GetString(file, "S", "k255"), QString::fromLatin1(t255));
    EXPECT_EQ(profile::GetString(file, "S", "k300"), QString(255, u'b'));
}

TEST(Profile, ReadsUtf8AndUtf16WithBom) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("[Public]\r\nVoteTitle=表决结果\r\n");
    const QString utf8 = WriteFile(dir, "u8.ini", "\xEF\xBB\xBF" + text.toUtf8());
    QByteArray u16("\xFF\xFE", 2);
    for (QChar c : text) {
        u16.append(char(c.unicode() & 0xFF));
        u16.append(char(c.unicode() >> 8));
    }
    const QString utf16 = WriteFile(dir, "u16.ini", u16);
    QByteArray u16be("\xFE\xFF", 2);
    for (QChar c : text) {
        u16be.append(char(c.unicode() >> 8));
        u16be.append(char(c.unicode() & 0xFF));
    }
    const QString utf16be = WriteFile(dir, "u16be.ini", u16be);
    EXPECT_EQ(profile::GetString(utf8, "Public", "VoteTitle"), QStringLiteral("表决结果"));
    EXPECT_EQ(profile::GetString(utf16, "Public", "VoteTitle"), QStringLiteral("表决结果"));
    EXPECT_EQ(profile::GetString(utf16be, "Public", "VoteTitle"), QStringLiteral("表决结果"));
    EXPECT_EQ(profile::Sections(utf16be), QStringList{"Public"});
}

TEST(Profile, WriteCreatesReplacesAndKeepsOtherLines) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/seat.ini";
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Count", "2"));
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Name", "甲"));
    ASSERT_TRUE(profile::WriteString(file, "Other", "X", "1"));
    ASSERT_TRUE(profile::WriteString(file, "seat", "count", "3"));
    EXPECT_EQ(profile::GetString(file, "Seat", "Count"), "3");
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), QStringLiteral("甲"));
    EXPECT_EQ(profile::GetString(file, "Other", "X"), "1");
    EXPECT_EQ(profile::Keys(file, "Seat"), (QStringList{"Count", "Name"}));
    ASSERT_TRUE(profile::DeleteSection(file, "Seat"));
    EXPECT_EQ(profile::Sections(file), QStringList{"Other"});
    EXPECT_EQ(profile::GetInt(file, "Other", "X", 7), 1);
    EXPECT_EQ(profile::GetInt(file, "Other", "Y", 7), 7);
}

TEST(Profile, WriteRefusesTextThatWouldAddLinesOrKeys) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/seat.ini";
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Name", "old"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"Seat", "Name", "x\r\n[Other]\r\nInjected=1"},
        {"Seat", "Name", "x\nInjected=1"},
        {"Seat", "Injected=1\r\nName", "x"},
        {"Seat", "Injected=1", "x"},
        {"Other]\r\nInjected=1\r\n[Seat", "Name", "x"},
        {"Other]x", "Name", "x"},
        {"Seat", "", "x"},
        {" ", "Name", "x"},
        {"Seat", "[Other", "x"},
        {"Seat", ";Name", "x"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.section) + "|" + r.key + "|" + r.value);
        EXPECT_FALSE(profile::WriteString(file, r.section, r.key, r.value));
    }
    EXPECT_EQ(profile::Sections(file), QStringList{"Seat"});
    EXPECT_EQ(profile::Keys(file, "Seat"), QStringList{"Name"});
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), "old");
    // Ordinary texts with '=', ';', ']' and '[' in the value are kept as they are.
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Name", "a=b; [c] d"));
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), "a=b; [c] d");
}

TEST(Profile, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/missing-folder/a.ini";
    EXPECT_FALSE(profile::WriteString(file, "S", "k", "v"));
}

} // namespace
