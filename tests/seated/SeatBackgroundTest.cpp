// The background picture of the seat layout: shown at start from ico, imported into
// System/photo (also from that very folder, and never over the program's own pictures),
// cancelled, removed after its question, and files that are no picture.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "seated/SeatEditorFixture.h"

using namespace seatedtest;
using settingstest::StoredRow;

namespace {

using SeatBackground = SeatEditor;

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour the canvas shows in the middle of its seat area.
QColor CanvasColour(CSeatCanvasDlg& canvas) {
    const QImage shot = canvas.grab().toImage();
    return shot.pixelColor(700, 500);
}

TEST_F(SeatBackground, AtStartTheStoredPictureIsShownOnlyWhenItCanBeOpened) {
    testsupport::WriteFile(Photo(QStringLiteral("Hall.bmp")), Bmp(QColor(0, 160, 0)));
    testsupport::WriteFile(Photo(QStringLiteral("Text.bmp")), "not a picture at all");
    const struct {
        const char* layout;
        const char* picture;
        bool loaded; // the removal caption
        bool shown;  // a picture on the canvas
    } cases[] = {
        {"yes", "Hall.bmp", true, true},      {"yes", "Text.bmp", true, false},
        {"yes", "Gone.bmp", false, false},    {"yes", "", false, false},
        {"yes", "../seat.ini", false, false}, {"No", "Hall.bmp", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        SetRow(3, QString::fromLatin1(c.layout), QString::fromLatin1(c.picture));
        Open();
        EXPECT_EQ(tool().m_strPicture, QString::fromLatin1(c.picture));
        EXPECT_EQ(tool().m_bHasBackground, c.loaded ? 1 : 0);
        EXPECT_EQ(tool().m_btnBackground.GetText(), Found(c.loaded ? "BtnClewBmp" : "BtnClewlead"));
        EXPECT_EQ(canvas().m_hBackground.isNull(), !c.shown);
        EXPECT_EQ(CanvasColour(canvas()), c.shown ? QColor(0, 160, 0) : QColor(Qt::white));
        dlg.reset();
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(SeatBackground, ImportCopiesThePictureIntoPhotoAndShowsIt) {
    SetRow(3, QStringLiteral("yes"));
    QTemporaryDir outside;
    const QByteArray picture = Bmp(QColor(200, 30, 30), QSize(64, 48));
    const QString chosen = testsupport::WriteFile(outside.filePath(QStringLiteral("Room 1.bmp")), picture);
    // An older picture of that name is replaced.
    testsupport::WriteFile(Photo(QStringLiteral("Room 1.bmp")), Bmp(Qt::blue));
    Open();
    files.AnswerNext(chosen);
    Press(tool().m_btnBackground);
    ASSERT_EQ(files.Requests().size(), 1);
    EXPECT_FALSE(files.Requests()[0].save);
    EXPECT_TRUE(files.Requests()[0].filter.contains(QStringLiteral("*.bmp")));
    EXPECT_EQ(Read(Photo(QStringLiteral("Room 1.bmp"))), picture);
    EXPECT_EQ(Read(chosen), picture);
    EXPECT_EQ(tool().m_strPicture, QStringLiteral("Room 1.bmp"));
    EXPECT_EQ(tool().m_bHasBackground, 1);
    EXPECT_EQ(tool().m_nFileSize, picture.size());
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewBmp"));
    EXPECT_EQ(StoredRow().m_strico, QStringLiteral("Room 1.bmp"));
    EXPECT_EQ(canvas().m_hBackground.size(), QSize(64, 48));
    EXPECT_EQ(CanvasColour(canvas()), QColor(200, 30, 30));
    // The seats lie over the picture.
    EXPECT_TRUE(button(1)->isVisible());
    EXPECT_EQ(boxes.Count(), 0);
}

// A file that is not a BMP counts as loaded (it can be removed) but shows nothing.
TEST_F(SeatBackground, AFileThatIsNoBitmapIsLoadedButNotShown) {
    SetRow(3, QStringLiteral("No"));
    QTemporaryDir outside;
    const QString chosen = testsupport::WriteFile(outside.filePath(QStringLiteral("Fake.bmp")), "GIF89a....");
    Open();
    files.AnswerNext(chosen);
    Press(tool().m_btnBackground);
    EXPECT_EQ(tool().m_bHasBackground, 1);
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewBmp"));
    EXPECT_TRUE(canvas().m_hBackground.isNull());
    EXPECT_EQ(CanvasColour(canvas()), QColor(Qt::white));
    EXPECT_EQ(StoredRow().m_strico, QStringLiteral("Fake.bmp"));
    EXPECT_TRUE(QFile::exists(Photo(QStringLiteral("Fake.bmp"))));
}

TEST_F(SeatBackground, CancellingTheChooserWritesAnEmptyName) {
    SetRow(3, QStringLiteral("yes"), QStringLiteral("Missing.bmp"));
    Open();
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
    files.AnswerNext(QString());
    Press(tool().m_btnBackground);
    EXPECT_EQ(tool().m_strPicture, QString());
    EXPECT_EQ(StoredRow().m_strico, QString());
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
    EXPECT_EQ(tool().m_bHasBackground, 0);
}

// A picture chosen from System/photo itself is used as it stands, not emptied by a
// copy onto itself.
TEST_F(SeatBackground, APictureImportedOntoItselfIsKeptWhole) {
    SetRow(3, QStringLiteral("yes"));
    const QByteArray picture = Bmp(QColor(10, 120, 220));
    const QString inPhoto = testsupport::WriteFile(Photo(QStringLiteral("Hall.bmp")), picture);
    Open();
    files.AnswerNext(inPhoto);
    Press(tool().m_btnBackground);
    EXPECT_EQ(Read(inPhoto), picture);
    EXPECT_EQ(tool().m_strPicture, QStringLiteral("Hall.bmp"));
    EXPECT_EQ(CanvasColour(canvas()), QColor(10, 120, 220));
    // The same through another spelling of the path.
    Press(tool().m_btnBackground, ui::IDYES);
    const QString roundabout = program.File(QStringLiteral("/System/photo/../photo/./Hall2.bmp"));
    testsupport::WriteFile(Photo(QStringLiteral("Hall2.bmp")), picture);
    files.AnswerNext(roundabout);
    Press(tool().m_btnBackground);
    EXPECT_EQ(Read(Photo(QStringLiteral("Hall2.bmp"))), picture);
    EXPECT_EQ(StoredRow().m_strico, QStringLiteral("Hall2.bmp"));
}

// The main window's and the login's pictures cannot be replaced by an import, nor
// deleted when they serve as the background.
TEST_F(SeatBackground, TheProgramsOwnPicturesAreNeitherReplacedNorRemoved) {
    SetRow(3, QStringLiteral("yes"));
    const QByteArray mainPicture = Read(Photo(QStringLiteral("MainBmp.bmp")));
    const QByteArray loginPicture = Read(Photo(QStringLiteral("LumarBmp.bmp")));
    ASSERT_FALSE(mainPicture.isEmpty());
    ASSERT_FALSE(loginPicture.isEmpty());
    QTemporaryDir outside;
    Open();
    for (const char* name : {"MainBmp.bmp", "lumarbmp.BMP"}) {
        SCOPED_TRACE(name);
        boxes.Clear();
        files.AnswerNext(testsupport::WriteFile(outside.filePath(QString::fromLatin1(name)), Bmp(Qt::red)));
        Press(tool().m_btnBackground);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Found("MsgOwnBmpClew")));
        EXPECT_EQ(boxes.Boxes()[0].caption, Found("Msgclew"));
        EXPECT_EQ(tool().m_bHasBackground, 0);
        EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
        EXPECT_EQ(StoredRow().m_strico, QString());
    }
    EXPECT_EQ(Read(Photo(QStringLiteral("MainBmp.bmp"))), mainPicture);
    EXPECT_EQ(Read(Photo(QStringLiteral("LumarBmp.bmp"))), loginPicture);
    EXPECT_FALSE(QFile::exists(Photo(QStringLiteral("lumarbmp.BMP"))));

    // Chosen from System/photo it may serve as the background; removing it keeps the file.
    boxes.Clear();
    files.AnswerNext(Photo(QStringLiteral("MainBmp.bmp")));
    Press(tool().m_btnBackground);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(tool().m_bHasBackground, 1);
    EXPECT_FALSE(canvas().m_hBackground.isNull());
    Press(tool().m_btnBackground, ui::IDYES);
    EXPECT_EQ(tool().m_bHasBackground, 0);
    EXPECT_TRUE(canvas().m_hBackground.isNull());
    EXPECT_EQ(StoredRow().m_strico, QString());
    EXPECT_EQ(Read(Photo(QStringLiteral("MainBmp.bmp"))), mainPicture);
}

TEST_F(SeatBackground, RemovalAsksAndDeletesThePictureOnYes) {
    testsupport::WriteFile(Photo(QStringLiteral("Hall.bmp")), Bmp(QColor(0, 160, 0)));
    SetRow(3, QStringLiteral("yes"), QStringLiteral("Hall.bmp"));
    Open();
    ASSERT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewBmp"));
    Press(tool().m_btnBackground, ui::IDNO);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Found("MsgDelBmpClew"));
    EXPECT_EQ(boxes.Boxes()[0].flags & 0x0F, ui::MB_YESNO);
    EXPECT_TRUE(QFile::exists(Photo(QStringLiteral("Hall.bmp"))));
    EXPECT_EQ(StoredRow().m_strico, QStringLiteral("Hall.bmp"));
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewBmp"));
    EXPECT_FALSE(canvas().m_hBackground.isNull());

    Press(tool().m_btnBackground, ui::IDYES);
    EXPECT_FALSE(QFile::exists(Photo(QStringLiteral("Hall.bmp"))));
    EXPECT_EQ(StoredRow().m_strico, QString());
    EXPECT_EQ(tool().m_strPicture, QString());
    EXPECT_EQ(tool().m_bHasBackground, 0);
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
    EXPECT_TRUE(canvas().m_hBackground.isNull());
    EXPECT_EQ(CanvasColour(canvas()), QColor(Qt::white));
    // The other pictures of the folder stay.
    EXPECT_TRUE(QFile::exists(Photo(QStringLiteral("MainBmp.bmp"))));
}

// A copy that cannot be written is reported; nothing else changes.
TEST_F(SeatBackground, AFailedCopyIsReportedAndChangesNothing) {
    SetRow(3, QStringLiteral("yes"), QStringLiteral("Old.bmp"));
    QTemporaryDir outside;
    const QString chosen =
        testsupport::WriteFile(outside.filePath(QStringLiteral("Blocked.bmp")), Bmp(Qt::red));
    // A folder of that name stands in System/photo.
    ASSERT_TRUE(QDir().mkpath(Photo(QStringLiteral("Blocked.bmp"))));
    Open();
    files.AnswerNext(chosen);
    Press(tool().m_btnBackground);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Found("MsgCopyBmpErr")));
    EXPECT_EQ(tool().m_bHasBackground, 0);
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
    EXPECT_EQ(StoredRow().m_strico, QStringLiteral("Old.bmp"));
    // A chosen file that cannot be read likewise.
    boxes.Clear();
    files.AnswerNext(outside.filePath(QStringLiteral("Vanished.bmp")));
    Press(tool().m_btnBackground);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Found("MsgCopyBmpErr")));
    EXPECT_FALSE(QFile::exists(Photo(QStringLiteral("Vanished.bmp"))));
}

// The picture chosen here is the one the discussion page's seat map shows.
TEST_F(SeatBackground, ThePictureReachesTheDiscussionPage) {
    SetRow(3, QStringLiteral("yes"));
    QTemporaryDir outside;
    const QString chosen =
        testsupport::WriteFile(outside.filePath(QStringLiteral("Map.bmp")), Bmp(Qt::darkCyan));
    Open();
    files.AnswerNext(chosen);
    Press(tool().m_btnBackground);
    dlg.reset();
    const QImage shown = ReadSeatBackground(StoredRow().m_strico);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::darkCyan));
}

} // namespace
