// Nothing the control shows is read from a file or a URL: neither HTML set on it nor
// pasted rich text; pictures travel only inside the clipboard data.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "RichTextSupport.h"
#include "platform/rtf/Rtf.h"

using namespace richtexttest;

namespace {

// Puts HTML, images and RTF into the control, by setting, inserting or pasting, and checks that
// outside pictures stay out while embedded ones arrive. The fixture saves a red picture that
// really exists, so a load by file name would succeed if the control tried it. Shown grabs the
// visible control and RedPixels counts pure red in the grab: any red means that the file was read.
// Other tests look at the document's pictures or at the clipboard data itself.
struct ResourceFixture : ::testing::Test {
    QTemporaryDir dir;
    QString picture; // an all-red picture on disk
    void SetUp() override {
        QImage red(60, 60, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        picture = dir.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(red.save(picture, "PNG"));
    }
    static int RedPixels(const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == qRgb(255, 0, 0))
                    ++n;
        return n;
    }
    static QImage Shown(CRichTextCtrl& edit) {
        edit.resize(300, 300);
        edit.show();
        // The grab comes after the window is exposed, so layout and picture lookups of a normal
        // showing have taken place.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
        // RGB32 gives each pixel full alpha, as qRgb does, so the two can be compared directly.
        return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(ResourceFixture, HtmlPicturesAndBackgroundsAreNeverLoadedFromFiles) {
    const QString url = QUrl::fromLocalFile(picture).toString();
    CRichTextCtrl edit;
    // With this base the relative name red.png points to the existing file, so its absence can't
    // be put down to an unresolvable name.
    edit.document()->setBaseUrl(QUrl::fromLocalFile(dir.path() + QStringLiteral("/")));
    // One arg call replaces every %1, so the same file is tried as an image, a paragraph
    // background and a table background.
    edit.setHtml(QStringLiteral("<p>a<img src=\"%1\" width=60 height=60></p>"
                                "<p>b<img src=\"red.png\"></p>"
                                "<p style=\"background-image:url(%1)\">c</p>"
                                "<table background=\"%1\"><tr><td>d</td></tr></table>"
                                "<p>e<img src=\"qrc:/nothing.png\"></p>")
                     .arg(url));
    const QImage shown = Shown(edit);
    EXPECT_EQ(RedPixels(shown), 0);
    for (const QString& name : {url, QStringLiteral("red.png"), QUrl::fromLocalFile(picture).toString()})
        EXPECT_FALSE(edit.document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid())
            << name.toStdString();
    // The loader is asked directly as well, since the document's answers above could also come
    // from what it has already stored.
    EXPECT_FALSE(edit.loadResource(QTextDocument::ImageResource, QUrl(url)).isValid());
}

TEST_F(ResourceFixture, PastedHtmlKeepsItsTextAndDropsOutsidePictures) {
    CRichTextCtrl edit;
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><b>粗体</b>文字<img src=\"%1\"><img src=\"red.png\"></p>")
                      .arg(QUrl::fromLocalFile(picture).toString()));
    // Both forms are offered; the bold check below shows that the HTML was taken and not this
    // plain text.
    data->setText(QStringLiteral("粗体文字"));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    edit.paste();
    // An exact match also rules out placeholder characters left behind for the dropped pictures.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("粗体文字"));
    EXPECT_GE(FormatAt(edit, 0).fontWeight(), int(QFont::Bold));
    EXPECT_TRUE(Pictures(*edit.document()).empty());
    EXPECT_EQ(RedPixels(Shown(edit)), 0);
}

TEST_F(ResourceFixture, CopiedPicturesTravelToAnotherControl) {
    // Two controls whose documents both name their first picture the same way.
    CRichTextCtrl source, target;
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    const QString bluePath = dir.filePath(QStringLiteral("blue.png"));
    const QString greenPath = dir.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(blue.save(bluePath));
    ASSERT_TRUE(green.save(greenPath));
    source.setPlainText(QStringLiteral("x"));
    source.moveCursor(QTextCursor::End);
    ASSERT_TRUE(source.InsertObjectFromFile(bluePath));
    target.setPlainText(QStringLiteral("y"));
    target.moveCursor(QTextCursor::End);
    ASSERT_TRUE(target.InsertObjectFromFile(greenPath));

    // From 0 to -1 selects the whole text, so the picture is copied along with the "x".
    source.SetSel(0, -1);
    source.copy();
    target.moveCursor(QTextCursor::End);
    target.paste();
    EXPECT_EQ(target.toPlainText().left(2), QStringLiteral("y") + QChar(QChar::ObjectReplacementCharacter));
    const auto pictures = Pictures(*target.document());
    ASSERT_EQ(pictures.size(), 2u);
    // The first picture is the target's own and must still be green; had the pasted one kept a
    // clashing name, both places would show the same image.
    EXPECT_EQ(PictureImage(*target.document(), pictures[0].second).pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(PictureImage(*target.document(), pictures[1].second).pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_TRUE(target.toPlainText().contains(u'x'));
}

TEST_F(ResourceFixture, PastedImagesRtfAndPlainText) {
    CRichTextCtrl edit;
    {
        auto* data = new QMimeData;
        // Only image data is offered, with neither HTML nor text to fall back on.
        data->setImageData(TwoColourImage(20, 10));
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_TRUE(edit.canPaste());
        edit.paste();
        const auto pictures = Pictures(*edit.document());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(PictureImage(*edit.document(), pictures[0].second).size(), QSize(20, 10));
    }
    {
        // RTF of another program, with an embedded picture.
        CRichTextCtrl writer;
        // textCursor() returns a copy, but it edits the same document, and the control's own caret
        // moves along behind the inserted text. The picture below therefore lands after the text.
        writer.textCursor().insertText(QStringLiteral("图片"));
        QTextImageFormat f;
        // The image has to be in the document first, because the format refers to it only by the
        // returned name.
        f.setName(rtf::AddPicture(writer.document(), TwoColourImage(6, 6)));
        writer.textCursor().insertImage(f);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), rtf::WriteBytes(*writer.document()));
        QGuiApplication::clipboard()->setMimeData(data);
        // Clearing removes the picture of the previous block, so the count of 1 below is the
        // pasted one.
        edit.clear();
        edit.paste();
        EXPECT_TRUE(edit.toPlainText().startsWith(QStringLiteral("图片")));
        const auto pictures = Pictures(*edit.document());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(PictureImage(*edit.document(), pictures[0].second).pixel(0, 0), qRgb(255, 0, 0));
    }
    {
        auto* data = new QMimeData;
        // Text that merely looks like HTML is offered as plain text and must keep its tags as
        // characters.
        data->setText(QStringLiteral("<b>not bold</b>"));
        QGuiApplication::clipboard()->setMimeData(data);
        edit.clear();
        edit.paste();
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("<b>not bold</b>"));
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(edit.canPaste());
}

TEST_F(ResourceFixture, PicturesNamedByAPlainPathAreNotReadEither) {
    // A picture named by its file path (not a URL), in HTML set, inserted or typed as
    // rich text, and in pasted rich text.
    const QString html =
        QStringLiteral("<p>a<img src=\"") + picture + QStringLiteral("\" width=60 height=60></p>");
    // Each way starts with a new control, so a picture let in by one way can't be blamed on
    // another.
    for (int way = 0; way < 4; ++way) {
        CRichTextCtrl edit;
        switch (way) {
        case 0:
            edit.setHtml(html);
            break;
        case 1:
            edit.insertHtml(html);
            break;
        case 2:
            // setText decides from the content whether it is rich text; this string begins with a
            // tag and is treated as HTML.
            edit.setText(html);
            break;
        default: {
            auto* data = new QMimeData;
            data->setHtml(html);
            QGuiApplication::clipboard()->setMimeData(data);
            edit.paste();
            break;
        }
        }
        EXPECT_EQ(RedPixels(Shown(edit)), 0) << "way " << way;
    }

    // A picture of the document's own (inserted from a file) is drawn, at its size.
    CRichTextCtrl edit;
    ASSERT_TRUE(edit.InsertObjectFromFile(picture));
    // This is the counterpart to the zeros above: 3600 red pixels prove that a drawn picture would
    // have been seen and counted. It also fits unscaled into the 300 x 300 control.
    EXPECT_EQ(RedPixels(Shown(edit)), 60 * 60);
}

TEST_F(ResourceFixture, CopyingAPictureNamedByAPathDoesNotReadTheFile) {
    CRichTextCtrl edit;
    edit.setHtml(QStringLiteral("<p>a<img src=\"") + picture + QStringLiteral("\">b</p>"));
    edit.SetSel(0, -1);
    edit.copy();
    // The clipboard keeps ownership of this pointer, so it is only read here and before the
    // clipboard changes again.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().startsWith(u'a'));
    // No format of the copied data holds the picture's file.
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        // An OpenDocument package keeps embedded images under Pictures/, and HTML carries them as
        // base64 data, so either string would point to picture content in the copy.
        EXPECT_FALSE(bytes.contains("Pictures/")) << format.toStdString();
        EXPECT_FALSE(bytes.contains("base64")) << format.toStdString();
    }
}
