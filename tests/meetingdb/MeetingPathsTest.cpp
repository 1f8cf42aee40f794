/*
 * Checks how names are turned into paths below the program directory and which names are refused.
 * A refusal returns false and empties the output path, so a caller cannot go on with an old one.
 * The length limit counts UTF-8 bytes, extension included, not characters.
 */
#include <gtest/gtest.h>

#include "core/MeetingPaths.h"

namespace {

TEST(MeetingPaths, PlainNamesBecomeTheirDatabaseFile) {
    struct Case {
        QString name, path;
    } cases[] = {
        {"Meeting 2024", "/Data/Meeting 2024.mdb"},
        {"第一次全体会议", "/Data/第一次全体会议.mdb"},
        {"a'b\"c", "/Data/a'b\"c.mdb"},
        {"...", "/Data/....mdb"},
        {".hidden", "/Data/.hidden.mdb"},
        {"%1 %2", "/Data/%1 %2.mdb"},
        {QString(251, u'x'), "/Data/" + QString(251, u'x') + ".mdb"},
    };
    for (const Case& c : cases) {
        // A starting value that is neither empty nor right shows whether the path was really
        // written, here and in the refusals below.
        QString path = "stale";
        EXPECT_TRUE(MeetingDbPath(c.name, &path)) << c.name.toStdString();
        EXPECT_EQ(path, c.path);
    }
}

TEST(MeetingPaths, NamesThatLeaveDataOrBreakTheFileNameAreRefused) {
    const QString cases[] = {
        "",
        ".",
        "..",
        "../System/SystemData",
        "a/b",
        "/etc/passwd",
        "..\\System\\SystemData",
        "a\\b",
        QString("a") + QChar(0) + "b",
        "line\nbreak",
        "tab\there",
        QString("del") + QChar(0x7F),
        QString(252, u'x'),         // 252 + ".mdb" = 256 bytes
        QString(84, QChar(0x4F1A)), // 84 three-byte characters + ".mdb" = 256 bytes
    };
    for (const QString& name : cases) {
        QString path = "stale";
        EXPECT_FALSE(MeetingDbPath(name, &path)) << name.toStdString();
        EXPECT_TRUE(path.isEmpty()) << name.toStdString();
    }
    // 83 * 3 + 4 = 253 bytes, one character below the refused case. A null output is allowed when
    // just the verdict is wanted.
    EXPECT_TRUE(MeetingDbPath(QString(83, QChar(0x4F1A)), nullptr));
}

TEST(MeetingPaths, FoldersAndFilesOfAMeeting) {
    QString path;
    ASSERT_TRUE(MeetingFolderPath("20240101093000", &path));
    EXPECT_EQ(path, "/MeeFile/20240101093000");
    ASSERT_TRUE(MeetingBannerPath("20240101093000.rtf", &path));
    EXPECT_EQ(path, "/MeeFile/Meebanner/20240101093000.rtf");
    ASSERT_TRUE(MotionTextPath("20240101093000", "20240102100000.rtf", &path));
    EXPECT_EQ(path, "/MeeFile/20240101093000/20240102100000.rtf");

    // The path still holds the motion text from above, so this also shows that a refusal clears
    // it.
    EXPECT_FALSE(MeetingFolderPath("", &path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(MeetingFolderPath("..", &path));
    EXPECT_FALSE(MeetingFolderPath("Meebanner", &path)); // the banners are no meeting's folder
    EXPECT_FALSE(MeetingBannerPath("../../System/SystemData.mdb", &path));
    EXPECT_FALSE(MeetingBannerPath("", &path));
    // Both parts are checked by themselves: a good folder does not excuse a bad file name, nor the
    // other way round.
    EXPECT_FALSE(MotionTextPath("2024", "../x.rtf", &path));
    EXPECT_FALSE(MotionTextPath("../System", "x.rtf", &path));
    EXPECT_FALSE(MotionTextPath("Meebanner", "x.rtf", &path));
}

} // namespace
