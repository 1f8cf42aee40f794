// The RTF writer, and documents that survive writing and reading back.
#include "RtfTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtftest;

namespace {

QTextBlockFormat Aligned(Qt::Alignment a) {
    QTextBlockFormat b;
    b.setAlignment(a);
    return b;
}

// The document a banner editor makes: CJK text in several faces, every effect,
// colours, 45 points, centred and right paragraphs, bullets and a picture.
void FillRichDocument(QTextDocument* doc, const QImage& picture) {
    QTextCursor c(doc);
    c.setBlockFormat(Aligned(Qt::AlignHCenter));
    c.insertText(QStringLiteral("第一次会议"),
                 Format(QStringLiteral("宋体"), 45, true, false, false, false, Qt::white));
    c.insertBlock(Aligned(Qt::AlignRight));
    c.insertText(QStringLiteral("黑体 italic "), Format(QStringLiteral("黑体"), 20, false, true));
    c.insertText(QStringLiteral("微软雅黑 underline"),
                 Format(QStringLiteral("微软雅黑"), 16, false, false, true, false, QColor(255, 0, 0)));
    c.insertBlock(Aligned(Qt::AlignLeft));
    c.insertText(QStringLiteral("struck {braces} back\\slash"),
                 Format(QStringLiteral("Arial"), 12, false, false, false, true, QColor(0, 0, 255)));
    // The line separator breaks the line without ending the paragraph, so the block count doesn't
    // grow. The emoji lies above U+FFFF and takes two QChars.
    c.insertText(QStringLiteral("\tafter tab") + QChar(QChar::LineSeparator) +
                     QStringLiteral("new line ü € 😀"),
                 Format(QStringLiteral("Arial"), 12));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("议程一"), Format(QStringLiteral("宋体"), 24));
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    // createList takes in the current paragraph. The insertBlock without a format then copies that
    // paragraph's format with its list membership, so the second item joins the same list; the
    // next insertBlock passes a new format and so leaves the list.
    c.createList(lf);
    c.insertBlock();
    c.insertText(QStringLiteral("议程二"), Format(QStringLiteral("宋体"), 24));
    c.insertBlock(Aligned(Qt::AlignHCenter));
    c.insertText(QStringLiteral("picture: "), Format(QStringLiteral("Arial"), 12));
    QTextImageFormat img;
    // The picture is stored in the document first, because the image format refers to it only by
    // the returned name.
    img.setName(rtf::AddPicture(doc, picture));
    // Twice the pixel size, 32 by 16 for a picture of 16 by 8, so a reader that took the size from
    // the pixels would be noticed.
    img.setWidth(picture.width() * 2);
    img.setHeight(picture.height() * 2);
    c.insertImage(img);
}

QImage TestPicture() {
    QImage picture(16, 8, QImage::Format_RGB32);
    // Red grows to 15 * 16 = 240 and green to 7 * 32 = 224, so both fit a byte and no two pixels
    // are equal; a swapped row or column changes the comparison.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgb(x * 16, y * 32, 100));
    return picture;
}

// A device that takes only the first bytes.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 room) : m_room(room) {}
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts part of a write when room runs short: with room for 10 bytes, a write of 25 takes 10
    // and returns 10, and the next call sets the error text and returns -1.
    qint64 writeData(const char* data, qint64 len) override {
        if (m_room <= 0) {
            setErrorString(QStringLiteral("disk full"));
            return -1;
        }
        const qint64 n = std::min(len, m_room);
        written.append(data, n);
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

} // namespace

// Compares from coarse to fine: the whole text first, then each paragraph's format, then each
// character's. The traces name the block and offset of a mismatch.
TEST(RtfWrite, RichDocumentSurvivesWritingAndReading) {
    QTextDocument doc;
    const QImage picture = TestPicture();
    FillRichDocument(&doc, picture);
    const QByteArray rtfText = rtf::WriteBytes(doc);
    auto back = ReadRtf(rtfText);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toPlainText(), doc.toPlainText());
    // Fatal, because the loop below takes the same block number from both documents.
    ASSERT_EQ(back->blockCount(), doc.blockCount());
    for (int b = 0; b < doc.blockCount(); ++b) {
        SCOPED_TRACE(b);
        const QTextBlock original = Block(doc, b), read = Block(*back, b);
        EXPECT_EQ(read.text(), original.text());
        EXPECT_EQ(read.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  original.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        // List membership is compared first, since textList is null for a paragraph outside a list
        // and the style can be read only when both have one.
        EXPECT_EQ(read.textList() != nullptr, original.textList() != nullptr);
        if (original.textList() && read.textList())
            EXPECT_EQ(read.textList()->format().style(), original.textList()->format().style());
        // length counts the paragraph separator too: a text of three characters has length 4 and
        // is compared at offsets 0 to 2.
        for (int i = 0; i < original.length() - 1; ++i) {
            SCOPED_TRACE(i);
            const QTextCharFormat o = CharAt(doc, b, i), r = CharAt(*back, b, i);
            if (o.isImageFormat())
                continue;
            EXPECT_EQ(FaceOf(r), FaceOf(o));
            EXPECT_EQ(r.fontPointSize(), o.fontPointSize());
            EXPECT_EQ(r.fontWeight(), o.fontWeight());
            EXPECT_EQ(r.fontItalic(), o.fontItalic());
            EXPECT_EQ(r.fontUnderline(), o.fontUnderline());
            EXPECT_EQ(r.fontStrikeOut(), o.fontStrikeOut());
            // An unset foreground also reads as black through color(), so its presence is compared
            // before its value.
            EXPECT_EQ(r.hasProperty(QTextFormat::ForegroundBrush),
                      o.hasProperty(QTextFormat::ForegroundBrush));
            if (o.hasProperty(QTextFormat::ForegroundBrush))
                EXPECT_EQ(r.foreground().color(), o.foreground().color());
        }
    }
    const QList<Picture> pictures = Pictures(*back);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_DOUBLE_EQ(pictures[0].format.width(), 32.0);
    EXPECT_DOUBLE_EQ(pictures[0].format.height(), 16.0);
    // QImage compares unequal when the pixel formats differ, so the picture read back is converted
    // first.
    EXPECT_EQ(pictures[0].image.convertToFormat(QImage::Format_RGB32), picture);
    // Written again, the document gives the same RTF.
    EXPECT_EQ(rtf::WriteBytes(*back).toStdString(), rtfText.toStdString());
}

TEST(RtfWrite, TextIsEscapedAndFacesAreNamed) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a{b}c\\d 会议 é"), Format(QStringLiteral("宋体"), 12));
    c.insertText(QStringLiteral("x"), Format(QStringLiteral("新細明體"), 12));
    c.insertText(QStringLiteral("y"), Format(QStringLiteral("Times New Roman"), 12));
    const QByteArray out = rtf::WriteBytes(doc);
    EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi"));
    // RTF writes a character outside ASCII as a signed 16-bit number with a fallback character:
    // U+4F1A is 20250, while U+8BAE is 35758 and becomes 35758 - 65536 = -29778. Braces and
    // backslashes get a backslash, since they would otherwise be read as syntax.
    EXPECT_TRUE(out.contains("a\\{b\\}c\\\\d \\u20250?\\u-29778? \\u233?")) << out.toStdString();
    EXPECT_TRUE(out.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}")) << out.toStdString();
    // Each character of the face name takes two bytes, eight for these four characters. All are
    // written as hex escapes, even 73, which is plain ASCII by itself.
    EXPECT_TRUE(out.contains("\\fcharset136 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("\\fcharset0 Times New Roman;}"));
    // char may be signed, and a byte from 0x80 up would then be negative and pass the comparison
    // without the cast.
    for (char ch : out)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80); // seven-bit text throughout
}

TEST(RtfWrite, UnusualCharactersRoundTrip) {
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString text = QStringLiteral("del\x7f nbsp") + QChar(0x00A0) + QStringLiteral("hyphen") +
                         QChar(0x2011) + QStringLiteral("tab\tend") + QChar(0xFFFD);
    c.insertText(text);
    auto back = ReadRtf(rtf::WriteBytes(doc));
    ASSERT_TRUE(back);
    // text() is compared instead of toPlainText, which turns a no-break space into an ordinary one
    // and would hide its loss.
    EXPECT_EQ(Block(*back, 0).text(), text);
}

// A line feed separates paragraphs, so the four texts have 1, 2, 3 and 3 blocks. An extra
// paragraph mark at the end, or a dropped one, changes the count.
TEST(RtfWrite, EmptyAndTrailingEmptyParagraphsKeepTheirCount) {
    for (const QString& text :
         {QString(), QStringLiteral("a\n"), QStringLiteral("\n\n"), QStringLiteral("a\n\nb")}) {
        SCOPED_TRACE(text.toStdString());
        QTextDocument doc;
        doc.setPlainText(text);
        auto back = ReadRtf(rtf::WriteBytes(doc));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->blockCount(), doc.blockCount());
        EXPECT_EQ(back->toPlainText(), text);
    }
}

TEST(RtfWrite, ParagraphPropertiesRoundTrip) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignJustify);
    b.setLeftMargin(48);
    b.setRightMargin(10);
    // A hanging indent: the first line starts at 48 - 24 = 24, the others at 48.
    b.setTextIndent(-24);
    b.setTopMargin(6);
    b.setBottomMargin(12);
    b.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    b.setTabPositions(
        {QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(192, QTextOption::RightTab)});
    c.setBlockFormat(b);
    c.insertText(QStringLiteral("justified"));
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    sup.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("2"), sup);
    auto back = ReadRtf(rtf::WriteBytes(doc));
    ASSERT_TRUE(back);
    const QTextBlockFormat r = Block(*back, 0).blockFormat();
    EXPECT_EQ(r.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(r.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(r.rightMargin(), 10);
    EXPECT_DOUBLE_EQ(r.textIndent(), -24);
    EXPECT_DOUBLE_EQ(r.topMargin(), 6);
    EXPECT_DOUBLE_EQ(r.bottomMargin(), 12);
    EXPECT_EQ(r.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_DOUBLE_EQ(r.lineHeight(), 150);
    ASSERT_EQ(r.tabPositions().size(), 2);
    EXPECT_EQ(r.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_DOUBLE_EQ(r.tabPositions()[1].position, 192);
    // "justified" fills offsets 0 to 8, so the superscript 2 stands at 9.
    const QTextCharFormat s = CharAt(*back, 0, 9);
    EXPECT_EQ(s.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(s.background().color(), QColor(255, 255, 0));
}

TEST(RtfWrite, NumberedListsKeepTheirStyle) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("one"));
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDecimal);
    c.createList(lf);
    c.insertBlock();
    c.insertText(QStringLiteral("two"));
    auto back = ReadRtf(rtf::WriteBytes(doc));
    ASSERT_TRUE(back);
    ASSERT_NE(Block(*back, 1).textList(), nullptr);
    EXPECT_EQ(Block(*back, 1).textList()->format().style(), QTextListFormat::ListDecimal);
    // The same list object, not two lists of one style, so the second paragraph counts on as item
    // 2.
    EXPECT_EQ(Block(*back, 0).textList(), Block(*back, 1).textList());
    EXPECT_EQ(back->toPlainText(), QStringLiteral("one\ntwo"));
}

TEST(RtfWrite, APictureNamedByAPathIsNeverOpened) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("secret.png"));
    QImage secret(4, 4, QImage::Format_RGB32);
    // A red file really exists at the path, so red in the result would show that its pixels had
    // been loaded.
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(path));
    for (const QString& name : {path, QUrl::fromLocalFile(path).toString()}) {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextImageFormat img;
        img.setName(name);
        img.setWidth(30);
        img.setHeight(15);
        c.insertImage(img);
        auto back = ReadRtf(rtf::WriteBytes(doc));
        ASSERT_TRUE(back);
        const QList<Picture> pictures = Pictures(*back);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_DOUBLE_EQ(pictures[0].format.width(), 30);
        EXPECT_NE(pictures[0].image.convertToFormat(QImage::Format_RGB32).pixel(0, 0), qRgb(255, 0, 0));
        // What comes back is a single-pixel picture that still has the width and height of the
        // image format, so the layout keeps its space.
        EXPECT_EQ(pictures[0].image.size(), QSize(1, 1));
    }
}

TEST(RtfWrite, WriteFileReplacesTheFileAndReportsFailures) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("insretview.rtf"));
    QTextDocument first, second;
    first.setPlainText(QStringLiteral("first"));
    second.setPlainText(QStringLiteral("second"));
    QString error;
    ASSERT_TRUE(rtf::WriteFile(first, path, &error)) << error.toStdString();
    ASSERT_TRUE(rtf::WriteFile(second, path, &error)) << error.toStdString();
    QTextDocument read;
    ASSERT_TRUE(rtf::ReadFile(path, &read));
    EXPECT_EQ(read.toPlainText(), QStringLiteral("second"));
    // No temporary or backup file may stay beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("insretview.rtf")});

    // Cleared so that a message found afterwards comes from this call.
    error.clear();
    EXPECT_FALSE(rtf::WriteFile(first, dir.filePath(QStringLiteral("missing/dir/x.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());

    // Ten bytes are too few for even the opening {\rtf1\ansi, which has 11, so the write has to
    // run out of room.
    FailingDevice device(10);
    device.open(QIODevice::WriteOnly);
    error.clear();
    EXPECT_FALSE(rtf::Write(first, device, &error));
    EXPECT_EQ(error, QStringLiteral("disk full"));
    QBuffer closed;
    EXPECT_FALSE(rtf::Write(first, closed, &error));
    EXPECT_FALSE(error.isEmpty());
}
