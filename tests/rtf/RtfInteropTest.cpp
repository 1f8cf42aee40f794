// Interoperability with LibreOffice Writer: RTF written here opens there with its text
// and formats, and RTF written there loads here with its formats. Skipped, with a
// message, where soffice is not installed.
#include "RtfTestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// Runs soffice as a child process on files in a temporary directory and compares what comes out
// with what went in. Two tests build a document with FillDocument, write it as RTF and have it
// converted, once to plain text to compare the lines and once to flat XML to look for the formats.
// The third goes the other way: FlatOdt supplies a source document, soffice writes it as RTF, and
// the reader's result is checked block by block. Convert is the step they share, and it needs the
// program path that SetUp finds.
class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override {
        m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // A skip in SetUp also keeps the test body from running, so the tests use m_soffice
        // without checking it again.
        if (m_soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the interoperability tests do not run. "
                            "scripts/setup installs it (libreoffice-writer-nogui).";
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Converts the file with soffice into the format (an extension, with a filter after
    // a colon if needed); returns the path of the result, empty on failure.
    QString Convert(const QString& input, const QString& format) {
        // Results go to a directory of their own because they keep the base name of the input and
        // would otherwise lie beside it.
        const QString outDir = Path(QStringLiteral("out"));
        QDir().mkpath(outDir);
        QProcess p;
        // Error output joins standard output, so the failure message below can quote both with one
        // readAll.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // A private profile for each run, so that no other instance or user setting
        // takes part.
        p.start(m_soffice,
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(Path("profile")).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                 format, QStringLiteral("--outdir"), outDir, input});
        // The limit is three minutes, as a first start has to build the profile. A process that
        // never started also ends up here. After the kill, the second wait lets the process end
        // before p is destroyed.
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "soffice did not finish";
            return {};
        }
        // Only the part before the first colon is the file extension: "txt:Text
        // (encoded):UTF8,LF,,," gives txt, and "fodt" stays whole. With ours.rtf as input the
        // result is out/ours.txt.
        const QString ext = format.section(QLatin1Char(':'), 0, 0);
        const QString out =
            outDir + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + ext;
        // Success is judged by the file and not by the exit code, so a run that ends normally
        // without writing a result still counts as a failure.
        if (!QFile::exists(out))
            ADD_FAILURE() << "soffice made no " << ext.toStdString() << ": " << p.readAll().toStdString();
        return QFile::exists(out) ? out : QString();
    }

    // A file that cannot be opened reads as empty, which the comparisons in the tests then report.
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_soffice;
    // GoogleTest makes a new fixture object for each test, so each has its own directory and
    // profile, removed with the object.
    QTemporaryDir m_dir;
};

// The banner and motion-text features, made here.
void FillDocument(QTextDocument* doc) {
    QTextCursor c(doc);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // A new document already has one empty block, so the first paragraph is formatted in place;
    // insertBlock here would leave a blank line on top.
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("第一次代表大会"),
                 Format(QStringLiteral("宋体"), 45, true, false, false, false, QColor(255, 0, 0)));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    // Braces delimit groups in RTF, so this text comes through only if the writer escapes them.
    c.insertText(QStringLiteral("Right {side} italic"),
                 Format(QStringLiteral("Arial"), 14, false, true, true, false));
    // The explicit empty format drops the right alignment, which a plain insertBlock() would carry
    // on.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("删除 struck"),
                 Format(QStringLiteral("黑体"), 12, false, false, false, true, QColor(0, 0, 255)));
    c.insertText(QStringLiteral("\tafter tab"),
                 Format(QStringLiteral("Arial"), 12, false, false, false, false));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("议程一"), Format(QStringLiteral("宋体"), 16, false, false, false, false));
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    // createList made the current block the first item. Without a format argument the new block
    // inherits that one's, list membership included, so it becomes the second item. The block
    // after it gets an empty format and so leaves the list.
    c.insertBlock();
    c.insertText(QStringLiteral("议程二"));
    c.insertBlock(QTextBlockFormat());
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    QTextImageFormat img;
    img.setName(rtf::AddPicture(doc, picture));
    // The size on the page is twice the 24 x 12 pixels of the image, so the two sizes are distinct
    // in the written RTF.
    img.setWidth(48);
    img.setHeight(24);
    c.insertText(QStringLiteral("end "), Format(QStringLiteral("Arial"), 12, false, false, false, false));
    c.insertImage(img);
}

// A flat OpenDocument text with the same features, for LibreOffice to write as RTF.
QByteArray FlatOdt(const QByteArray& pngBase64) {
    // The XML declaration has to be the very first characters, so the text starts right after the
    // opening parenthesis. The picture is spliced in between two raw strings and must already be
    // base64, which keeps the document in a single file.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="宋体" svg:font-family="宋体"/>
  <style:font-face style:name="Arial" svg:font-family="Arial"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
  <style:style style:name="P2" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties style:font-name="宋体" style:font-name-asian="宋体" fo:font-size="45pt" style:font-size-asian="45pt" fo:font-weight="bold" style:font-weight-asian="bold" fo:color="#ffffff"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties style:font-name="Arial" fo:font-size="14pt" fo:font-style="italic" style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:text-line-through-style="solid" style:text-line-through-type="single" fo:color="#0000ff"/></style:style>
  <text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="•"><style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties></text:list-level-style-bullet></text:list-style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p text:style-name="P1"><text:span text:style-name="T1">会议</text:span></text:p>
  <text:p text:style-name="P2"><text:span text:style-name="T2">Right side</text:span></text:p>
  <text:list text:style-name="L1"><text:list-item><text:p>First point</text:p></text:list-item><text:list-item><text:p>第二点</text:p></text:list-item></text:list>
  <text:p><text:span text:style-name="T3">struck</text:span><text:tab/>after tab<text:line-break/>next line</text:p>
  <text:p>picture: <draw:frame draw:name="img1" text:anchor-type="as-char" svg:width="0.5in" svg:height="0.25in"><draw:image><office:binary-data>)" +
           pngBase64 + R"(</office:binary-data></draw:image></draw:frame></text:p>
 </office:text></office:body>
</office:document>
)";
}

} // namespace

TEST_F(LibreOffice, RtfWrittenHereConvertsToTheSameText) {
    QTextDocument doc;
    FillDocument(&doc);
    const QString rtfPath = Path(QStringLiteral("ours.rtf"));
    QString error;
    ASSERT_TRUE(rtf::WriteFile(doc, rtfPath, &error)) << error.toStdString();
    // The filter options ask for UTF-8 with LF line ends, which is what fromUtf8 and the split on
    // '\n' below expect.
    const QString txt = Convert(rtfPath, QStringLiteral("txt:Text (encoded):UTF8,LF,,,"));
    ASSERT_FALSE(txt.isEmpty());
    QString text = QString::fromUtf8(ReadAll(txt));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last element after the split: "a\nb\n" gives "a", "b" and
    // "".
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        // The text export draws bullets as "•" with blanks; pictures leave nothing.
        line = line.trimmed();
        if (line.startsWith(QChar(0x2022)))
            line = line.mid(1).trimmed();
    }
    // toPlainText holds an object replacement character where the picture stands. Without it the
    // last line is "end ", which trims to "end", as the exported line does.
    QStringList expected =
        doc.toPlainText().remove(QChar::ObjectReplacementCharacter).split(QLatin1Char('\n'));
    for (QString& line : expected)
        line = line.trimmed();
    EXPECT_EQ(lines, expected);
}

TEST_F(LibreOffice, RtfWrittenHereKeepsItsFormatsThere) {
    QTextDocument doc;
    FillDocument(&doc);
    const QString rtfPath = Path(QStringLiteral("formats.rtf"));
    ASSERT_TRUE(rtf::WriteFile(doc, rtfPath));
    // Flat ODF is one uncompressed XML file, so plain substring searches are enough. They show
    // that a format occurs somewhere in the document, not on which text.
    const QString fodt = Convert(rtfPath, QStringLiteral("fodt"));
    ASSERT_FALSE(fodt.isEmpty());
    const QString xml = QString::fromUtf8(ReadAll(fodt));
    // Faces, sizes, effects, colours, alignment, the list and the picture as LibreOffice
    // understood them (its own document, read as text).
    EXPECT_TRUE(xml.contains(QStringLiteral("style:font-name=\"宋体\""))) << "Chinese face";
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-size=\"45pt\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-weight=\"bold\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:color=\"#ff0000\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:color=\"#0000ff\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-style=\"italic\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("style:text-underline-style=\"solid\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("style:text-line-through-style=\"solid\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:text-align=\"center\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:text-align=\"end\"")));
    // The trailing blank keeps <text:list-style and <text:list-item from matching, so only a real
    // list passes.
    EXPECT_TRUE(xml.contains(QStringLiteral("<text:list ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<draw:image")));
    EXPECT_TRUE(xml.contains(QStringLiteral("第一次代表大会")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Right {side} italic")));
}

TEST_F(LibreOffice, RtfWrittenThereLoadsHereWithItsFormats) {
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 100));
    const QString source = Path(QStringLiteral("theirs.fodt"));
    {
        // The inner scope closes the file, and so flushes it, before soffice opens it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FlatOdt(PngBytes(picture).toBase64()));
    }
    const QString rtfPath = Convert(source, QStringLiteral("rtf"));
    ASSERT_FALSE(rtfPath.isEmpty());
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(rtf::ReadFile(rtfPath, &doc, &error)) << error.toStdString();

    EXPECT_EQ(
        doc.toPlainText().remove(QChar::ObjectReplacementCharacter),
        QStringLiteral("会议\nRight side\nFirst point\n第二点\nstruck\tafter tab\nnext line\npicture: "));
    // The text above has seven lines but the document six blocks: the line break before "next
    // line" stays inside block 4, and toPlainText turns it into '\n' too.
    ASSERT_EQ(doc.blockCount(), 6);
    // Centred bold white 45-point title in 宋体.
    EXPECT_EQ(Block(doc, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = CharAt(doc, 0, 0);
    EXPECT_EQ(FaceOf(title), QStringLiteral("宋体"));
    EXPECT_EQ(title.fontPointSize(), 45.0);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.foreground().color(), QColor(255, 255, 255));
    // Right, italic, underlined Arial 14.
    EXPECT_EQ(Block(doc, 1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat side = CharAt(doc, 1, 0);
    EXPECT_EQ(FaceOf(side), QStringLiteral("Arial"));
    EXPECT_EQ(side.fontPointSize(), 14.0);
    EXPECT_TRUE(side.fontItalic());
    EXPECT_TRUE(side.fontUnderline());
    EXPECT_NE(side.fontWeight(), QFont::Bold);
    // Bullets.
    ASSERT_NE(Block(doc, 2).textList(), nullptr);
    EXPECT_EQ(Block(doc, 2).textList()->format().style(), QTextListFormat::ListDisc);
    // Both items must belong to one QTextList object; two separate lists would look the same on
    // screen but count and edit apart.
    EXPECT_EQ(Block(doc, 3).textList(), Block(doc, 2).textList());
    EXPECT_EQ(Block(doc, 4).textList(), nullptr);
    // Struck blue text, a tab and a line break in one paragraph.
    const QTextCharFormat struck = CharAt(doc, 4, 0);
    EXPECT_TRUE(struck.fontStrikeOut());
    EXPECT_EQ(struck.foreground().color(), QColor(0, 0, 255));
    // In "struck\tafter tab" offsets 0 to 5 are struck and 6 is the tab, so 7 is the first letter
    // after the struck run.
    EXPECT_FALSE(CharAt(doc, 4, 7).fontStrikeOut());
    EXPECT_TRUE(Block(doc, 4).text().contains(QChar(QChar::LineSeparator)));
    // The picture, half an inch wide.
    const QList<Picture> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 1);
    // Half an inch is 48 pixels at 96 to the inch; the tolerance of one allows for rounding in the
    // unit conversions.
    EXPECT_NEAR(pictures[0].format.width(), 48.0, 1.0);
    EXPECT_NEAR(pictures[0].format.height(), 24.0, 1.0);
    ASSERT_EQ(pictures[0].image.size(), QSize(16, 8));
    // The mask drops the alpha byte, so the comparison does not depend on the pixel format the
    // picture was decoded to.
    EXPECT_EQ(pictures[0].image.pixel(3, 3) & 0xFFFFFF, qRgb(200, 0, 100) & 0xFFFFFF);
}
