// Inserting a picture file: at the caret, replacing only a real selection; a file that
// is no picture shows why, with the file name, and changes nothing.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "RichTextSupport.h"
#include "core/UiText.h"
#include "platform/rtf/Rtf.h"
#include "support/TestSupport.h"

using namespace richtexttest;

namespace {

// Inserts picture files through InsertObjectFromFile and checks the document and the message boxes
// afterwards. Each test writes its files into the fixture's temporary directory, which is removed
// with the fixture. Pictures lists position and resource name of each picture, and PictureImage
// turns such a name back into pixels, so the tests see the stored image and not just its
// placeholder character. BmpHeader makes damaged files for the failure cases, where the text must
// stay as it was and one box must appear.
struct PictureFixture : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    CRichTextCtrl edit;

    QString Write(const QString& name, const QByteArray& bytes) {
        return testsupport::WriteFile(dir.filePath(name), bytes);
    }
    QString WriteImage(const QString& name, const QImage& image, const char* format) {
        const QString path = dir.filePath(name);
        // An ASSERT can't be used in a function that returns a value, so a failed save is recorded
        // and the path is returned all the same.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
};

// A BMP header that claims a picture of w x h pixels, 24 bits, with no pixel data.
QByteArray BmpHeader(int w, int h) {
    // A BMP file header takes 14 bytes and the info header 40. The zero fill covers the fields not
    // set below, among them the compression, where 0 means uncompressed.
    QByteArray b(54, '\0');
    // The fields are little-endian on every host. Nothing checks the offset, so it and the field's
    // width must stay within the 54 bytes.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    // The pixels would start right behind the headers, which is exactly where the file ends.
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(h));
    put16(26, 1);
    put16(28, 24);
    return b;
}

} // namespace

TEST_F(PictureFixture, BmpGoesInAtTheCaretWithoutDeletingAnything) {
    const QString path = WriteImage(QStringLiteral("logo.bmp"), TwoColourImage(40, 20), "BMP");
    edit.setPlainText(QStringLiteral("会议开始"));
    QTextCursor c = edit.textCursor();
    c.setPosition(2);
    edit.setTextCursor(c);
    ASSERT_TRUE(edit.InsertObjectFromFile(path));
    EXPECT_EQ(edit.toPlainText(),
              QStringLiteral("会议") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("开始"));
    const auto pictures = Pictures(*edit.document());
    ASSERT_EQ(pictures.size(), 1u);
    // The picture counts as one character of the document and stands at the old caret position, 2.
    EXPECT_EQ(pictures[0].first, 2);
    const QImage image = PictureImage(*edit.document(), pictures[0].second);
    ASSERT_EQ(image.size(), QSize(40, 20));
    // The left half is red and the right half blue, so one pixel from each also shows that the
    // picture isn't mirrored.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(35, 5), qRgb(0, 0, 255));
    EXPECT_TRUE(pictures[0].second.startsWith(rtf::PictureScheme()));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PictureFixture, ARealSelectionIsReplaced) {
    const QString path = WriteImage(QStringLiteral("logo.png"), TwoColourImage(8, 8), "PNG");
    edit.setPlainText(QStringLiteral("abcdef"));
    // The selection from 1 to 3 holds "bc", so "a" and "def" must remain around the picture.
    Select(edit, 1, 3);
    ASSERT_TRUE(edit.InsertObjectFromFile(path));
    EXPECT_EQ(edit.toPlainText(),
              QStringLiteral("a") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("def"));
}

TEST_F(PictureFixture, TwoPicturesGetTheirOwnResources) {
    const QString a = WriteImage(QStringLiteral("a.bmp"), TwoColourImage(10, 10), "BMP");
    const QString b = WriteImage(QStringLiteral("b.bmp"), TwoColourImage(20, 10), "BMP");
    ASSERT_TRUE(edit.InsertObjectFromFile(a));
    ASSERT_TRUE(edit.InsertObjectFromFile(b));
    const auto pictures = Pictures(*edit.document());
    ASSERT_EQ(pictures.size(), 2u);
    // Different names alone would not prove much; the widths 10 and 20 show that each name leads
    // to its own image.
    EXPECT_NE(pictures[0].second, pictures[1].second);
    EXPECT_EQ(PictureImage(*edit.document(), pictures[0].second).width(), 10);
    EXPECT_EQ(PictureImage(*edit.document(), pictures[1].second).width(), 20);
}

TEST_F(PictureFixture, FailuresShowTheReasonAndTheFileName) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool create;
    };
    // The two header-only files fail for different reasons: 40000 x 40000 pixels at 3 bytes each
    // would need 4.8 billion bytes, while 64 x 64 is a modest 12288 bytes that just aren't there.
    const Case cases[] = {
        {"missing.bmp", {}, false},
        {"notes.bmp", "just some text, not a picture", true},
        {"empty.bmp", {}, true},
        {"huge.bmp", BmpHeader(40000, 40000), true},
        {"cut.bmp", BmpHeader(64, 64), true}, // header without its pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the round, so it is emptied to let the count of 1 stand for this
        // file alone.
        boxes.Clear();
        const QString path = c.create ? Write(QString::fromLatin1(c.name), c.bytes) : dir.filePath(c.name);
        edit.setPlainText(QStringLiteral("原文"));
        // With a character selected, an insertion that deleted the selection before reading the
        // file would lose it and fail the text check.
        Select(edit, 0, 1);
        EXPECT_FALSE(edit.InsertObjectFromFile(path));
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("原文"));
        EXPECT_TRUE(Pictures(*edit.document()).empty());
        ASSERT_EQ(boxes.Count(), 1);
        const QString text = boxes.Boxes()[0].text;
        EXPECT_TRUE(text.startsWith(ReadUiText("Public", "RiceInsertErr"))) << text.toStdString();
        // Every string starts with an empty one, so the check above means something only if the
        // text was found.
        EXPECT_FALSE(ReadUiText("Public", "RiceInsertErr").isEmpty());
        EXPECT_TRUE(text.endsWith(path)) << text.toStdString();
        // A reason stands between the text and the file name.
        const QString reason =
            text.mid(ReadUiText("Public", "RiceInsertErr").size(),
                     text.size() - ReadUiText("Public", "RiceInsertErr").size() - path.size());
        // What is left after cutting off the text in front and the path at the end must hold more
        // than spaces or line breaks.
        EXPECT_FALSE(reason.trimmed().isEmpty()) << text.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("Public", "MsgClew"));
    }
}

TEST_F(PictureFixture, PictureSurvivesAnRtfRoundTrip) {
    const QString path = WriteImage(QStringLiteral("logo.bmp"), TwoColourImage(30, 12), "BMP");
    edit.setPlainText(QStringLiteral("图"));
    edit.moveCursor(QTextCursor::End);
    ASSERT_TRUE(edit.InsertObjectFromFile(path));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(edit.StreamOutRtf(buffer));
    // Writing left the position at the end of the buffer, where reading would find nothing.
    buffer.seek(0);
    // A second control has its own document, so the picture can reach it only through the RTF.
    CRichTextCtrl other;
    ASSERT_TRUE(other.StreamInRtf(buffer));
    const auto pictures = Pictures(*other.document());
    ASSERT_EQ(pictures.size(), 1u);
    const QImage image = PictureImage(*other.document(), pictures[0].second);
    ASSERT_EQ(image.size(), QSize(30, 12));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(28, 2), qRgb(0, 0, 255));
}
