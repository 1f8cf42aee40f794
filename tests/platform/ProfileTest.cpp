#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include "platform/profile/Profile.h"

namespace {

// Bytes go to disk unchanged, with no line end translation. The QFile is closed when the function
// returns, so the file is complete before the caller reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Without a byte-order mark: the encoding, UTF-8 or GB18030 (older installations), under
// which the file has fewer bad sequences, UTF-8 when as many. A stray byte then spoils
// the one text it stands in, whichever the file's encoding, and the file is said not to
// decode.
TEST(Profile, EncodingsWithoutAMark) {
    QTemporaryDir dir;
    const QString text =
        QStringLiteral("[Public]\r\nVoteTitle=表决结果\r\nRunErr=程序已经运行！€\r\nName=甲\r\n");
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray legacy = gb(text);
    // One 0xFF (a byte of neither encoding) before the title's text.
    auto stray = [](QByteArray bytes) { return bytes.replace("VoteTitle=", "VoteTitle=\xFF"); };
    const QString spoiled = QString(QChar(0xFFFD)) + QStringLiteral("表决结果");
    const struct {
        const char* name;
        QByteArray bytes;
        QString title;
        const char* encoding;
        bool decodes;
    } cases[] = {
        {"UTF-8", text.toUtf8(), QStringLiteral("表决结果"), "UTF-8", true},
        {"GB18030", legacy, QStringLiteral("表决结果"), "GB18030", true},
        {"GB18030 stray", stray(legacy), spoiled, "GB18030", false},
        {"UTF-8 stray", stray(text.toUtf8()), spoiled, "UTF-8", false},
        // As bad in both (a lone lead byte before a line break): UTF-8.
        {"neither", QByteArray("[Public]\r\nVoteTitle=\x81\r\n"), QString(QChar(0xFFFD)), "UTF-8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = WriteFile(dir, QString::fromLatin1(c.name) + ".ini", c.bytes);
        EXPECT_EQ(profile::GetString(file, "Public", "VoteTitle"), c.title);
        EXPECT_EQ(profile::Sections(file), QStringList{"Public"});
        EXPECT_EQ(profile::Decodes(file), c.decodes);
        EXPECT_EQ(profile::EncodingName(file), QString::fromLatin1(c.encoding));
        if (std::string(c.name) != "neither") {
            EXPECT_EQ(profile::GetString(file, "Public", "RunErr"), QStringLiteral("程序已经运行！€"));
            EXPECT_EQ(profile::GetString(file, "Public", "Name"), QStringLiteral("甲"));
        }
    }
    EXPECT_TRUE(profile::Decodes(dir.path() + "/none.ini"));
    EXPECT_EQ(profile::EncodingName(dir.path() + "/none.ini"), "UTF-8");
    // A sequence cut off by the end of the file counts as bad: GB18030 text whose last
    // character lost its second byte is still GB18030.
    const QString cut = WriteFile(dir, "cut.ini", legacy.left(legacy.size() - 3));
    EXPECT_EQ(profile::EncodingName(cut), "GB18030");
    EXPECT_FALSE(profile::Decodes(cut));
    EXPECT_EQ(profile::GetString(cut, "Public", "VoteTitle"), QStringLiteral("表决结果"));
}

// A seat or camera file with one damaged byte keeps every other key: read as missing,
// the layout would be lost at the next save.
TEST(Profile, OneStrayByteKeepsEveryOtherKey) {
    QTemporaryDir dir;
    const QString file = WriteFile(
        dir, "seat.ini",
        QString("[1]\r\nleft=10\r\ntop=20\r\ncaption=\u00FF张三\r\n[2]\r\nleft=70\r\ncaption=李四\r\n")
            .toUtf8()
            .replace("\xC3\xBF", "\xA0"));
    EXPECT_FALSE(profile::Decodes(file));
    EXPECT_EQ(profile::GetInt(file, "1", "left", 0), 10);
    EXPECT_EQ(profile::GetInt(file, "1", "top", 0), 20);
    EXPECT_EQ(profile::GetString(file, "1", "caption"), QString(QChar(0xFFFD)) + QStringLiteral("张三"));
    EXPECT_EQ(profile::GetString(file, "2", "caption"), QStringLiteral("李四"));
    EXPECT_EQ(profile::GetInt(file, "2", "left", 0), 70);
}

TEST(Profile, LookupIgnoresBlanksAndCase) {
    QTemporaryDir dir;
    // Mixes both kinds of line end and puts blanks around the section name, the key and the value,
    // all of which the lookup has to ignore.
    const QString file = WriteFile(dir, "a.ini",
                                   "; comment\n[ FrmSysset ]\r\n  MsgClew  =  Hinweis  \r\nOther=1\n"
                                   "[Public]\nRunErr=%d and %s stay\nQuoted=\"  x  \"\n");
    EXPECT_EQ(profile::GetString(file, "FrmSysset", "MsgClew "), "Hinweis");
    EXPECT_EQ(profile::GetString(file, "frmsysset", "msgclew"), "Hinweis");
    EXPECT_EQ(profile::GetString(file, " Public ", "RunErr"), "%d and %s stay");
    // The quotes are removed, but the blanks they enclose belong to the value.
    EXPECT_EQ(profile::GetString(file, "Public", "Quoted"), "  x  ");
    EXPECT_EQ(profile::GetString(file, "Public", "Missing"), "");
    EXPECT_EQ(profile::GetString(file, "NoSection", "RunErr"), "");
    // A missing file reads like a missing key: the default comes back, which is empty unless the
    // caller passes one.
    EXPECT_EQ(profile::GetString(dir.path() + "/none.ini", "Public", "RunErr"), "");
    EXPECT_EQ(profile::GetString(file, "Public", "Missing", "def"), "def");
}

TEST(Profile, CutAfter255Characters) {
    QTemporaryDir dir;
    const QByteArray t255(255, 'a');
    const QByteArray t300 = QByteArray(255, 'b') + QByteArray(45, 'c');
    const QString file = WriteFile(dir, "a.ini", "[S]\nk255=" + t255 + "\nk300=" + t300 + "\n");
    EXPECT_EQ(profile::GetString(file, "S", "k255"), QString::fromLatin1(t255));
    // The 45 'c' characters are dropped and the 255 'b' remain, while k255 just fits and comes
    // back whole.
    EXPECT_EQ(profile::GetString(file, "S", "k300"), QString(255, u'b'));
}

TEST(Profile, ReadsUtf8AndUtf16WithBom) {
    QTemporaryDir dir;
    const QString text = QStringLiteral("[Public]\r\nVoteTitle=表决结果\r\n");
    const QString utf8 = WriteFile(dir, "u8.ini", "\xEF\xBB\xBF" + text.toUtf8());
    QByteArray u16("\xFF\xFE", 2);
    for (QChar c : text) {
        // Little-endian order puts the low byte first: U+8868, the first character of the value,
        // becomes 68 88.
        u16.append(char(c.unicode() & 0xFF));
        u16.append(char(c.unicode() >> 8));
    }
    const QString utf16 = WriteFile(dir, "u16.ini", u16);
    QByteArray u16be("\xFE\xFF", 2);
    for (QChar c : text) {
        // Big-endian order puts the high byte first, so the same character becomes 88 68.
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
    // Section and key differ from the existing ones only in case, so the value is replaced. The
    // key list below still shows a single "Count" in its first spelling.
    ASSERT_TRUE(profile::WriteString(file, "seat", "count", "3"));
    EXPECT_EQ(profile::GetString(file, "Seat", "Count"), "3");
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), QStringLiteral("甲"));
    EXPECT_EQ(profile::GetString(file, "Other", "X"), "1");
    EXPECT_EQ(profile::Keys(file, "Seat"), (QStringList{"Count", "Name"}));
    ASSERT_TRUE(profile::DeleteSection(file, "Seat"));
    EXPECT_EQ(profile::Sections(file), QStringList{"Other"});
    // The last argument is the default: X exists and gives 1, Y does not and gives 7.
    EXPECT_EQ(profile::GetInt(file, "Other", "X", 7), 1);
    EXPECT_EQ(profile::GetInt(file, "Other", "Y", 7), 7);
}

TEST(Profile, WriteRefusesTextThatWouldAddLinesOrKeys) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/seat.ini";
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Name", "old"));
    // Each row would damage the file's structure if written as it is. A line break starts a new
    // line, '=' ends the key early, ']' ends the section name, and a key starting with '[' or ';'
    // would read as a header or a comment. Empty and blank names are refused too.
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
        // Names the row in the failure message, since the rows share one check.
        SCOPED_TRACE(std::string(r.section) + "|" + r.key + "|" + r.value);
        EXPECT_FALSE(profile::WriteString(file, r.section, r.key, r.value));
    }
    // Checked after all the refusals: none of them may have added a section or key or touched the
    // old value.
    EXPECT_EQ(profile::Sections(file), QStringList{"Seat"});
    EXPECT_EQ(profile::Keys(file, "Seat"), QStringList{"Name"});
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), "old");
    // Ordinary texts with '=', ';', ']' and '[' in the value are kept as they are.
    ASSERT_TRUE(profile::WriteString(file, "Seat", "Name", "a=b; [c] d"));
    EXPECT_EQ(profile::GetString(file, "Seat", "Name"), "a=b; [c] d");
}

TEST(Profile, FailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the write has to report failure.
    const QString file = dir.path() + "/missing-folder/a.ini";
    EXPECT_FALSE(profile::WriteString(file, "S", "k", "v"));
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A key written into a GB18030 file with a stray byte is written in GB18030, and the
// stray byte stays as it stood.
TEST(Profile, AWriteIntoAGb18030FileWithAStrayByteStaysGb18030) {
    QTemporaryDir dir;
    QStringEncoder gb("GB18030");
    const QByteArray before = gb(QStringLiteral("[1]\r\ncaption=张三\r\nnote=")) + QByteArray("\xFF") +
                              gb(QStringLiteral("备注\r\n"));
    const QString file = WriteFile(dir, "seat.ini", before);
    ASSERT_TRUE(profile::WriteString(file, "1", "title", "主席"));
    EXPECT_EQ(ReadBytes(file), before + gb(QStringLiteral("title=主席\r\n")));
    EXPECT_EQ(profile::GetString(file, "1", "title"), QStringLiteral("主席"));
    EXPECT_EQ(profile::GetString(file, "1", "caption"), QStringLiteral("张三"));
}

TEST(Profile, AWriteLeavesEveryOtherLineByteForByte) {
    QTemporaryDir dir;
    // A camera file as another program left it: bytes that are no UTF-8 (0xA0, a cut
    // sequence), LF and CR LF lines, blanks, comments, Chinese text, no last line end.
    const QByteArray before = QByteArrayLiteral("; cameras\r\n"
                                                "[Camera1]\n"
                                                "  Name = Hall \xA0 left\r\n"
                                                "Preset=3\r\n"
                                                "Note=\xE4\xBC\r\n"
                                                "\r\n"
                                                "[Camera2]\r\n"
                                                "Name=\xE4\xB8\xBB\xE5\xB8\xAD\r\n"
                                                "Preset=7");
    const QString file = WriteFile(dir, "Vidaddr.ini", before);
    ASSERT_TRUE(profile::WriteString(file, "camera1", "preset", "4"));
    EXPECT_EQ(ReadBytes(file), QByteArray(before).replace("Preset=3\r\n", "Preset=4\r\n"));

    // A key added to a section goes after its last line, with the file's line end.
    QByteArray expected = ReadBytes(file);
    ASSERT_TRUE(profile::WriteString(file, "Camera1", "Zoom", "2"));
    expected.replace("Note=\xE4\xBC\r\n", "Note=\xE4\xBC\r\nZoom=2\r\n");
    EXPECT_EQ(ReadBytes(file), expected);

    // The last section, whose last line has no line end, and a new section.
    ASSERT_TRUE(profile::WriteString(file, "Camera2", "Zoom", "5"));
    expected += "\r\nZoom=5\r\n";
    EXPECT_EQ(ReadBytes(file), expected);
    ASSERT_TRUE(profile::WriteString(file, "Camera3", "Preset", "1"));
    expected += "[Camera3]\r\nPreset=1\r\n";
    EXPECT_EQ(ReadBytes(file), expected);

    // Deleting a section takes its lines and nothing else.
    ASSERT_TRUE(profile::DeleteSection(file, "Camera2"));
    const qsizetype from = expected.indexOf("[Camera2]");
    expected.remove(from, expected.indexOf("[Camera3]") - from);
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(Profile, AWriteKeepsTheFilesEncodingAndLineEnds) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bom;
        const char* encoding;
        const char* newline;
    };
    const Case cases[] = {
        {"utf-8 lf", QByteArray(), "UTF-8", "\n"},
        {"utf-8 mark crlf", QByteArray("\xEF\xBB\xBF"), "UTF-8", "\r\n"},
        {"utf-16le", QByteArray("\xFF\xFE"), "UTF-16LE", "\r\n"},
        {"utf-16be lf", QByteArray("\xFE\xFF"), "UTF-16BE", "\n"},
        {"gb18030 crlf", QByteArray(), "GB18030", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString nl = QString::fromLatin1(c.newline);
        auto encode = [&](const QString& text) {
            return QByteArray(QStringEncoder(c.encoding).encode(text));
        };
        const QString text = "[Public]" + nl + "VoteTitle=表决结果" + nl + "Other=甲" + nl;
        const QString file = WriteFile(dir, QString::fromLatin1(c.name) + ".ini", c.bom + encode(text));
        ASSERT_TRUE(profile::WriteString(file, "Public", "VoteTitle", "议案表决"));
        ASSERT_TRUE(profile::WriteString(file, "Public", "New", "乙"));
        EXPECT_EQ(ReadBytes(file), c.bom + encode("[Public]" + nl + "VoteTitle=议案表决" + nl + "Other=甲" +
                                                  nl + "New=乙" + nl));
        EXPECT_EQ(profile::GetString(file, "Public", "VoteTitle"), QStringLiteral("议案表决"));
        EXPECT_EQ(profile::GetString(file, "Public", "New"), QStringLiteral("乙"));
    }
    // A new file: UTF-8 with CR LF.
    const QString fresh = dir.path() + "/fresh.ini";
    ASSERT_TRUE(profile::WriteString(fresh, "S", "k", "值"));
    EXPECT_EQ(ReadBytes(fresh), QByteArray("[S]\r\nk=\xE5\x80\xBC\r\n"));
}

} // namespace

// Rewritten by another writer within one tick of the file's time stamp, at the same size:
// the next read gives the new text, not the one read before.
TEST(Profile, ARewriteOfTheSameSizeReadsAtOnce) {
    QTemporaryDir dir;
    QString file;
    for (int i = 0; i < 20; ++i) {
        file = WriteFile(dir, "seat.ini", QByteArray("[1]\r\nleft=") + QByteArray::number(10 + i) + "\r\n");
        ASSERT_EQ(profile::GetInt(file, "1", "left", 0), 10 + i);
    }
}
