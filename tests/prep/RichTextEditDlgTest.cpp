// The banner and motion-text editor: the new-document form, the toolbar, saving and
// closing, a failed save, and files that reopen with their formats (here and in
// LibreOffice).
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "PrepTestUtil.h"
#include "core/UiText.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "prep/RichTextEditDlg.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

// The save stem that Open gives to the dialogs it makes. The saved file is looked for under this
// stem with ".rtf" added.
const QString kStem = QStringLiteral("20260305093000");
// Written out in full and not built from kStem, so the digits here and there have to change
// together; otherwise the tests look for a file that no save makes.
const QString kBannerRel = QStringLiteral("/MeeFile/Meebanner/20260305093000.rtf");

// Reads the format of the character that starts at pos. QTextCursor::charFormat describes the
// character before the cursor, so the cursor first steps over it: for pos 3 it stands at 4 and
// reports character 3. At the start of a block that is not empty Qt reports the character after
// the cursor instead, so pos 2, the last line break before the title, gives the format of the
// title's first character.
QTextCharFormat FormatAt(const QTextDocument* doc, int pos) {
    // QTextCursor takes a document that is not const. The cast changes nothing in it, since this
    // cursor is just moved and read.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(pos);
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a test that
// must tell the two apart needs a check of its own, such as the rtf prefix.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's members are destroyed in reverse order of declaration: the dialog goes first,
// while the message box recorder and the program folder it may still use are alive. Keep dlg last
// when adding members.
struct Editor : ::testing::Test {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    std::unique_ptr<CRichTextEditDlg> dlg;

    // Runs before the test body, so the language is in place before Open makes a dialog whose
    // captions are compared with ReadUiText.
    void SetUp() override { program.UseLanguage(); }

    // Makes the dialog, fills its inputs and shows it. The defaults give a new banner; a load name
    // opens an existing file, and banner 0 with a folder gives a motion text. The reference points
    // into dlg, so a second Open in the same test destroys the earlier dialog and leaves its
    // reference dangling.
    CRichTextEditDlg& Open(const QString& loadName = QString(), int banner = 1,
                           const QString& folder = QString()) {
        dlg = std::make_unique<CRichTextEditDlg>();
        // The constructor takes none of these values, so they have to be in place by show(): the
        // tests read the finished document as soon as Open returns.
        dlg->m_bBannerMode = banner;
        dlg->m_strFolder = folder;
        dlg->m_strTitle = QStringLiteral("第一次代表大会");
        dlg->m_strLoadName = loadName;
        dlg->m_strSaveStem = kStem;
        dlg->m_nWidth = 1024;
        dlg->m_nHeight = 768;
        // A COLORREF keeps blue in its high byte (0x00BBGGRR), so this is blue 128 without red or
        // green. Read as an HTML colour the same digits would be a dark red.
        dlg->m_crBack = 0x800000; // dark blue
        dlg->show();
        // EXPECT and not ASSERT, because the fatal macros return without a value and cannot stand
        // in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return *dlg;
    }
    // Triggers the toolbar's own action, the path a click takes. QAction::trigger does nothing on
    // a disabled action, so that state is checked first and does not surface later as a missing
    // format. A fatal failure here leaves Press alone; the calling test goes on.
    void Press(int id) {
        QAction* a = dlg->m_toolBar.Action(id);
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    void SelectAll() {
        QTextCursor c(dlg->m_edit.document());
        c.select(QTextCursor::Document);
        dlg->m_edit.setTextCursor(c);
    }
    // A document with every format the toolbar gives, made through the toolbar.
    void FormatThroughToolbar() {
        // Positions count the three line breaks ahead of the title (0 to 2), so its seven
        // characters lie at 3 to 9. The selections 3-5, 5-7 and 7-9 touch without overlapping,
        // which lets the later checks see where each format ends.
        dlg->m_edit.SetSel(3, 5); // "第一" of the title
        Press(CRichTextEditDlg::ID_TEXT_BOLD);
        dlg->m_edit.SetSel(5, 7);
        Press(CRichTextEditDlg::ID_TEXT_ITALIC);
        Press(CRichTextEditDlg::ID_TEXT_UNDERLINE);
        // Alignment belongs to the paragraph, so the whole title is centred although two of its
        // characters are selected.
        Press(CRichTextEditDlg::ID_ALIGN_CENTER);
        // The handler answers in place of the colour dialog, which would otherwise wait for a
        // user, and has to be set before the button is pressed. The old one is put back afterwards
        // so that later tests do not get red. A failed assertion in Press does not skip that,
        // since it returns from Press alone.
        const ui::ColorDialogHandler old = ui::SetColorDialogHandler(
            [](const ui::ColorDialogRequest&) { return std::optional<ui::COLORREF>(ui::RGB(255, 0, 0)); });
        dlg->m_edit.SetSel(7, 9);
        Press(CRichTextEditDlg::ID_TEXT_COLOR);
        ui::SetColorDialogHandler(old);
        QTextCursor c(dlg->m_edit.document());
        c.movePosition(QTextCursor::End);
        // insertBlock carries the paragraph and character formats of the cursor's place over to
        // the new line, so 议程 starts out centred like the title and not from Qt's defaults.
        c.insertBlock();
        c.insertText(QStringLiteral("议程"));
        // c is a cursor of its own on the document, while the toolbar works on the edit's cursor.
        // Handing it over puts the caret in the new line; without this the bullet would go to the
        // paragraph of the last selection, the title.
        dlg->m_edit.setTextCursor(c);
        Press(CRichTextEditDlg::ID_TEXT_BULLETS);
        c.insertBlock();
        c.insertText(QStringLiteral("right"));
        // The caret has to follow to the third line here too, or Align Right would act on the
        // bulleted one.
        dlg->m_edit.setTextCursor(c);
        Press(CRichTextEditDlg::ID_ALIGN_RIGHT);
    }
    // The formats FormatThroughToolbar made, in a document read back.
    static void ExpectToolbarFormats(const QTextDocument* doc) {
        // Blocks 0 to 2 are the empty lines, 3 is the title, 4 the bulleted line and 5 the
        // right-aligned one; the block numbers below rest on this. A bullet is no part of the
        // plain text, so it is checked through textList.
        EXPECT_EQ(doc->toPlainText(), QStringLiteral("\n\n\n第一次代表大会\n议程\nright"));
        EXPECT_EQ(FormatAt(doc, 3).fontWeight(), QFont::Bold);
        // Neighbouring runs are checked both ways, position 5 for no bold and position 3 for no
        // italic, so a format that spread past its selection would fail here.
        EXPECT_NE(FormatAt(doc, 5).fontWeight(), QFont::Bold);
        EXPECT_TRUE(FormatAt(doc, 5).fontItalic());
        EXPECT_TRUE(FormatAt(doc, 5).fontUnderline());
        EXPECT_FALSE(FormatAt(doc, 3).fontItalic());
        EXPECT_EQ(FormatAt(doc, 7).foreground().color(), QColor(255, 0, 0));
        // Bold was put on these characters, and they still have to be white and 45 points: the
        // toolbar adds to a format and does not replace it.
        EXPECT_EQ(FormatAt(doc, 3).foreground().color(), QColor(255, 255, 255));
        EXPECT_EQ(FormatAt(doc, 3).fontPointSize(), 45.0);
        // The alignment value can also hold vertical flags. The mask removes them so that the rest
        // can be compared with one horizontal flag.
        EXPECT_EQ(doc->findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        ASSERT_NE(doc->findBlockByNumber(4).textList(), nullptr);
        EXPECT_EQ(doc->findBlockByNumber(5).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    }
};

} // namespace

TEST_F(Editor, NewDocumentIsThreeEmptyLinesAndTheTitleInWhite45Points) {
    CRichTextEditDlg& d = Open();
    EXPECT_EQ(d.m_edit.toPlainText(), QStringLiteral("\n\n\n第一次代表大会"));
    EXPECT_EQ(d.m_edit.document()->blockCount(), 4);
    // characterCount includes the document's closing paragraph mark, which has no character to
    // step over. Here it is 11, so the loop covers positions 0 to 9: three line breaks and seven
    // title characters.
    for (int pos = 0; pos < d.m_edit.document()->characterCount() - 1; ++pos) {
        const QTextCharFormat f = FormatAt(d.m_edit.document(), pos);
        EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255)) << pos;
        EXPECT_EQ(f.fontPointSize(), CRichTextEditDlg::kTitlePoints) << pos;
    }
    EXPECT_EQ(d.m_edit.GetBackgroundColor(), 0x800000u);
    EXPECT_EQ(d.windowTitle(), ReadUiText("Public", "DlgEditVote"));
    EXPECT_EQ(d.m_edit.m_strMenuFont, ReadUiText("Public", "RiceSetFont"));
    EXPECT_EQ(d.m_bSaved, 0);
    // The secondary screen's size plus the toolbar, centred on the main screen.
    EXPECT_EQ(d.size(), QSize(1024, 768 + CRichTextEditDlg::kToolBarHeight));
    EXPECT_EQ(d.m_edit.geometry(), QRect(0, CRichTextEditDlg::kToolBarHeight, 1024, 768));
    // Centres are whole pixels and the dialog's width is even, so half a pixel is lost in
    // rounding; hence the tolerance of 1.
    EXPECT_NEAR(d.geometry().center().x(), QGuiApplication::primaryScreen()->geometry().center().x(), 1);
    EXPECT_FALSE(d.m_edit.textCursor().hasSelection()) << "a first key press must not replace the title";
    EXPECT_FALSE(QFile::exists(program.File(kBannerRel))) << "nothing saved before Save";
}

// The three empty lines of a new banner are in the title's white 45 points too: what is
// typed there starts in it, and the saved file keeps it for them (no line at the
// control's 9-point default).
TEST_F(Editor, ANewBannerSavesItsEmptyLinesInTheDefaultFormat) {
    CRichTextEditDlg& d = Open();
    for (QTextBlock b = d.m_edit.document()->begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.charFormat().fontPointSize(), CRichTextEditDlg::kTitlePoints) << b.blockNumber();
        EXPECT_EQ(b.charFormat().foreground().color(), QColor(255, 255, 255)) << b.blockNumber();
    }
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    const QByteArray rtfText = ReadAll(program.File(kBannerRel));
    EXPECT_FALSE(rtfText.contains("\\fs18")) << rtfText.toStdString();
    EXPECT_FALSE(rtfText.contains("\\cf0")) << rtfText.toStdString();
    QTextDocument back;
    ASSERT_TRUE(rtf::ReadFile(program.File(kBannerRel), &back));
    ASSERT_EQ(back.blockCount(), 4);
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat f = b.length() > 1 ? b.begin().fragment().charFormat() : b.charFormat();
        EXPECT_EQ(f.fontPointSize(), CRichTextEditDlg::kTitlePoints) << b.blockNumber();
        EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255)) << b.blockNumber();
    }

    // Typed on the first empty line: white 45 points, like the title.
    QTextCursor c(d.m_edit.document());
    c.movePosition(QTextCursor::Start);
    d.m_edit.setTextCursor(c);
    d.m_edit.setFocus();
    QTest::keyClicks(&d.m_edit, QStringLiteral("ab"));
    ASSERT_EQ(d.m_edit.document()->firstBlock().text(), QStringLiteral("ab"));
    const QTextCharFormat typed = d.m_edit.document()->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(typed.fontPointSize(), CRichTextEditDlg::kTitlePoints);
    EXPECT_EQ(typed.foreground().color(), QColor(255, 255, 255));
}

TEST_F(Editor, ToolbarHasItsButtonsNamedAndOnlyTheHandledOnesEnabled) {
    CRichTextEditDlg& d = Open();
    const struct {
        int id;
        const char* name; // its key in the language file
        bool enabled;
    } buttons[] = {
        {CRichTextEditDlg::ID_FILE_SAVE, "ID_FILE_SAVE", true},
        {CRichTextEditDlg::ID_EDIT_CUT, "ID_EDIT_CUT", false},
        {CRichTextEditDlg::ID_EDIT_COPY, "ID_EDIT_COPY", false},
        {CRichTextEditDlg::ID_EDIT_PASTE, "ID_EDIT_PASTE", false},
        {CRichTextEditDlg::ID_BUTTON32772, "ID_BUTTON32772", false},
        {CRichTextEditDlg::ID_EDIT_UNDO, "ID_EDIT_UNDO", false},
        {CRichTextEditDlg::ID_FILE_PRINT, "ID_FILE_PRINT", false},
        {CRichTextEditDlg::ID_APP_ABOUT, "ID_APP_ABOUT", false},
        {CRichTextEditDlg::ID_TEXT_BOLD, "ID_TEXT_BOLD", true},
        {CRichTextEditDlg::ID_TEXT_ITALIC, "ID_TEXT_ITALIC", true},
        {CRichTextEditDlg::ID_TEXT_UNDERLINE, "ID_TEXT_UNDERLINE", true},
        {CRichTextEditDlg::ID_TEXT_COLOR, "ID_TEXT_COLOR", true},
        {CRichTextEditDlg::ID_TEXT_FONT, "ID_TEXT_FONT", true},
        {CRichTextEditDlg::ID_ALIGN_LEFT, "ID_ALIGN_LEFT", true},
        {CRichTextEditDlg::ID_ALIGN_CENTER, "ID_ALIGN_CENTER", true},
        {CRichTextEditDlg::ID_ALIGN_RIGHT, "ID_ALIGN_RIGHT", true},
        {CRichTextEditDlg::ID_TEXT_BULLETS, "ID_TEXT_BULLETS", true},
        {CRichTextEditDlg::ID_INSERT_PICTURE, "ID_INSERT_PICTURE", true},
    };
    for (const auto& b : buttons) {
        QAction* a = d.m_toolBar.Action(b.id);
        ASSERT_NE(a, nullptr) << b.id;
        EXPECT_EQ(a->isEnabled(), b.enabled) << b.name;
        EXPECT_FALSE(a->icon().isNull()) << b.name << ": its picture from strip 176";
        auto* tool = qobject_cast<QToolButton*>(d.m_toolBar.widgetForAction(a));
        ASSERT_NE(tool, nullptr) << b.name;
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(tool);
        ASSERT_NE(acc, nullptr);
        // Named in the interface language.
        EXPECT_FALSE(ReadUiText("FrmEditVote", b.name).isEmpty()) << b.name;
        EXPECT_EQ(acc->text(QAccessible::Name), ReadUiText("FrmEditVote", b.name));
    }
    EXPECT_EQ(d.m_toolBar.Action(CRichTextEditDlg::ID_ALIGN_LEFT)->toolTip(),
              ReadUiText("FrmEditVote", "ID_ALIGN_LEFT"));
    for (int id : {CRichTextEditDlg::ID_TEXT_BOLD, CRichTextEditDlg::ID_TEXT_ITALIC,
                   CRichTextEditDlg::ID_TEXT_UNDERLINE, CRichTextEditDlg::ID_TEXT_BULLETS})
        EXPECT_TRUE(d.m_toolBar.Action(id)->isCheckable()) << id;
    // The strip itself: eighteen cells of our own artwork.
    const QImage strip(program.File(QStringLiteral("/System/res/176.png")));
    EXPECT_EQ(strip.size(), QSize(18 * 16, 16));
}

TEST_F(Editor, TogglesAlignmentAndBulletsDoWhatTheirTooltipsSay) {
    CRichTextEditDlg& d = Open();
    // Selects 第一次, and position 4 below is its middle character. The selection stays in place
    // through the toggles, so a second press works on the same text as the first.
    d.m_edit.SetSel(3, 6);
    Press(CRichTextEditDlg::ID_TEXT_BOLD);
    EXPECT_EQ(FormatAt(d.m_edit.document(), 4).fontWeight(), QFont::Bold);
    EXPECT_TRUE(d.m_toolBar.Action(CRichTextEditDlg::ID_TEXT_BOLD)->isChecked());
    // The second press has to take the format off again. The text and the button are both looked
    // at, because the button's checked state is kept apart from the document and could fall out of
    // step.
    Press(CRichTextEditDlg::ID_TEXT_BOLD);
    EXPECT_NE(FormatAt(d.m_edit.document(), 4).fontWeight(), QFont::Bold);
    EXPECT_FALSE(d.m_toolBar.Action(CRichTextEditDlg::ID_TEXT_BOLD)->isChecked());
    Press(CRichTextEditDlg::ID_TEXT_ITALIC);
    EXPECT_TRUE(FormatAt(d.m_edit.document(), 4).fontItalic());
    Press(CRichTextEditDlg::ID_TEXT_ITALIC);
    EXPECT_FALSE(FormatAt(d.m_edit.document(), 4).fontItalic());
    Press(CRichTextEditDlg::ID_TEXT_UNDERLINE);
    EXPECT_TRUE(FormatAt(d.m_edit.document(), 4).fontUnderline());
    Press(CRichTextEditDlg::ID_TEXT_UNDERLINE);
    EXPECT_FALSE(FormatAt(d.m_edit.document(), 4).fontUnderline());

    // Looks the title's paragraph up again at each call, so the result is the state after the
    // latest press.
    const auto align = [&] {
        return d.m_edit.document()->findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    };
    Press(CRichTextEditDlg::ID_ALIGN_CENTER);
    EXPECT_EQ(align(), Qt::AlignHCenter);
    Press(CRichTextEditDlg::ID_ALIGN_RIGHT);
    EXPECT_EQ(align(), Qt::AlignRight);
    // Left comes last on purpose: the paragraph is right-aligned by then, so the check cannot pass
    // merely because left is the default.
    Press(CRichTextEditDlg::ID_ALIGN_LEFT);
    EXPECT_EQ(align(), Qt::AlignLeft);

    Press(CRichTextEditDlg::ID_TEXT_BULLETS);
    ASSERT_NE(d.m_edit.document()->findBlockByNumber(3).textList(), nullptr);
    EXPECT_EQ(d.m_edit.document()->findBlockByNumber(3).textList()->format().style(),
              QTextListFormat::ListDisc);
    Press(CRichTextEditDlg::ID_TEXT_BULLETS);
    EXPECT_EQ(d.m_edit.document()->findBlockByNumber(3).textList(), nullptr);

    // Font: the chooser's face and size on the selection.
    const ui::FontDialogHandler old = ui::SetFontDialogHandler([](const ui::FontDialogRequest& r) {
        // Starting from the request's own values leaves untouched what is not set here. 30 points
        // and green differ from the title's 45 points and white, so the checks below cannot pass
        // on the old format.
        ui::FontChoice c = r.initial;
        c.font.setFamily(QStringLiteral("Liberation Serif"));
        c.font.setPointSize(30);
        c.color = ui::RGB(0, 255, 0);
        return std::optional<ui::FontChoice>(c);
    });
    d.m_edit.SetSel(3, 6);
    Press(CRichTextEditDlg::ID_TEXT_FONT);
    // The handler is global, so the old one goes back before the checks and a failing check cannot
    // leave this one installed.
    ui::SetFontDialogHandler(old);
    EXPECT_EQ(FormatAt(d.m_edit.document(), 4).fontPointSize(), 30.0);
    EXPECT_EQ(FormatAt(d.m_edit.document(), 4).foreground().color(), QColor(0, 255, 0));
}

TEST_F(Editor, InsertPictureTakesTheChosenBitmap) {
    testsupport::FileDialogRecorder files;
    CRichTextEditDlg& d = Open();
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    const QString bmp = program.File(QStringLiteral("/pic.bmp"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    // The answer is queued ahead of the press, because the file dialog is asked for while the
    // action is still being triggered.
    files.AnswerNext(bmp);
    // Puts the caret at the very start, which is why the text is expected to begin with the
    // picture.
    d.m_edit.SetSel(0, 0);
    Press(CRichTextEditDlg::ID_INSERT_PICTURE);
    ASSERT_EQ(files.Requests().size(), 1);
    // The request must be for opening a file, not for saving one, and must offer bitmaps.
    EXPECT_FALSE(files.Requests()[0].save);
    EXPECT_TRUE(files.Requests()[0].filter.contains(QStringLiteral("*.bmp")));
    // Qt shows an inline picture in the plain text as one character, U+FFFC. That makes pictures
    // countable, and it also moves the positions after them up by one.
    EXPECT_TRUE(d.m_edit.toPlainText().startsWith(QChar::ObjectReplacementCharacter));
    // Cancelled: nothing more.
    files.AnswerNext(QString());
    Press(CRichTextEditDlg::ID_INSERT_PICTURE);
    EXPECT_EQ(d.m_edit.toPlainText().count(QChar::ObjectReplacementCharacter), 1);
}

TEST_F(Editor, SavingTwiceOverwritesTheSameFile) {
    CRichTextEditDlg& d = Open();
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(d.m_bSaved, 1);
    EXPECT_FALSE(d.m_edit.GetModify());
    // Kept to show after the second save that the content on disk really changed.
    const QByteArray first = ReadAll(program.File(kBannerRel));
    EXPECT_TRUE(first.startsWith("{\\rtf1"));
    // A cursor made from the document works beside the edit's own, so this changes the text
    // without moving the user's caret or selection.
    QTextCursor c(d.m_edit.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" 开幕"));
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    EXPECT_EQ(d.m_bSaved, 1);
    EXPECT_NE(ReadAll(program.File(kBannerRel)), first);
    // An exact list of the folder: a second save under another name, or a temporary file left
    // behind, would add an entry and fail.
    EXPECT_EQ(QDir(program.File(QStringLiteral("/MeeFile/Meebanner"))).entryList(QDir::Files),
              QStringList{kStem + QStringLiteral(".rtf")})
        << "no temporary file is left";
    // Read into a bare document through rtf::ReadFile, without the dialog, so the check is on the
    // file itself and not on what the editor still holds.
    QTextDocument back;
    ASSERT_TRUE(rtf::ReadFile(program.File(kBannerRel), &back));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("\n\n\n第一次代表大会 开幕"));
}

TEST_F(Editor, CloseAsksAndNoKeepsTheTextWhileYesDropsIt) {
    CRichTextEditDlg& d = Open();
    // A new cursor stands at position 0, so the x lands in the first empty line. The later
    // startsWith check relies on that.
    QTextCursor c(d.m_edit.document());
    c.insertText(QStringLiteral("x"));
    // Queued before close(), since the question is asked and answered inside that call.
    boxes.AnswerNext(ui::IDNO);
    d.close();
    // Fatal, because the box at index 0 is read next.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("Public", "MsgCloseClew"));
    EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("Public", "MsgClew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.m_edit.toPlainText().startsWith(QLatin1Char('x')));

    // Escape asks the same question.
    boxes.AnswerNext(ui::IDNO);
    QTest::keyClick(&d.m_edit, Qt::Key_Escape);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(d.isVisible());
    // Enter is a line break of the text, never the end of the dialog.
    const int blocks = d.m_edit.document()->blockCount();
    // The key goes to the edit, where the caret is. A QDialog by default lets Enter press its
    // default button, so the dialog must still be visible afterwards and the text one block
    // longer.
    QTest::keyClick(&d.m_edit, Qt::Key_Return);
    EXPECT_EQ(d.m_edit.document()->blockCount(), blocks + 1);
    EXPECT_TRUE(d.isVisible());

    boxes.AnswerNext(ui::IDYES);
    d.close();
    EXPECT_FALSE(d.isVisible());
    // After Yes the flag is still 0 and no file exists, so whoever opened the dialog can tell that
    // nothing was saved.
    EXPECT_EQ(d.m_bSaved, 0);
    EXPECT_FALSE(QFile::exists(program.File(kBannerRel)));
}

TEST_F(Editor, FailedSaveKeepsTheOldFileSaysSoAndLeavesSavedAlone) {
    CRichTextEditDlg& d = Open();
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    ASSERT_EQ(d.m_bSaved, 1);
    // The bytes of the good save, compared after the failed one to show that the file was not even
    // partly rewritten.
    const QByteArray old = ReadAll(program.File(kBannerRel));

    // The next save outgrows what the process may write.
    QTextCursor c(d.m_edit.document());
    c.movePosition(QTextCursor::End);
    // Each y takes at least one byte of RTF, so 20000 of them go well past the 4096-byte limit set
    // below.
    c.insertText(QString(20000, QLatin1Char('y')));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is the failure the save has to
    // handle.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The soft limit alone is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    d.m_bSaved = 0; // as if this were the first save of the run
    // The result is kept and judged later. The limit holds for the whole process, so it has to be
    // lifted before a failing check could leave the test or further files are written.
    const bool ok = d.OnSave();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(ok);
    // The flag was put to 0 just before the call, so a failed save that set it would show as 1.
    EXPECT_EQ(d.m_bSaved, 0);
    ASSERT_EQ(boxes.Count(), 1);
    // The message is the text from the language file together with the path, so start and path are
    // checked apart and the wording between them is left free.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ReadUiText("Public", "MsgSaveErr")));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(program.File(kBannerRel)));
    EXPECT_EQ(ReadAll(program.File(kBannerRel)), old);
    EXPECT_TRUE(d.isVisible());

    // A stem that is no plain name is refused the same way, and a later good save
    // leaves the saved flag set.
    d.m_strSaveStem = QStringLiteral("../x");
    EXPECT_FALSE(d.OnSave());
    EXPECT_EQ(boxes.Count(), 2);
    d.m_strSaveStem = kStem;
    // The same dialog saves again once the limit and the stem are back to normal, so the two
    // failures left nothing behind that blocks it.
    EXPECT_TRUE(d.OnSave());
    EXPECT_EQ(d.m_bSaved, 1);
}

TEST_F(Editor, MotionTextGoesIntoTheMeetingFolderMadeWhenMissing) {
    // Banner mode 0 with a folder name: the file goes to /MeeFile/20260101000000/ and not to
    // Meebanner, under the same stem.
    Open(QString(), 0, QStringLiteral("20260101000000"));
    const QString rel = QStringLiteral("/MeeFile/20260101000000/") + kStem + QStringLiteral(".rtf");
    // A precondition: if the folder existed already, the save would not have to make it and the
    // test would show nothing.
    ASSERT_FALSE(QFileInfo::exists(program.File(QStringLiteral("/MeeFile/20260101000000"))));
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(QFile::exists(program.File(rel)));
    // SavePath gives the path from the program folder with a leading slash; program.File turns
    // such a path into one on disk.
    EXPECT_EQ(dlg->SavePath(), rel);
}

TEST_F(Editor, SavedFileReopensWithTheSameFormats) {
    Open();
    FormatThroughToolbar();
    // Checked before saving as well, so a failure here points to the toolbar and a failure after
    // reopening points to the file.
    ExpectToolbarFormats(dlg->m_edit.document());
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    boxes.AnswerNext(ui::IDYES);
    dlg->close();
    // Drops what the first dialog recorded, so the count below speaks for the reopening alone.
    boxes.Clear();

    CRichTextEditDlg& again = Open(kStem + QStringLiteral(".rtf"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    // Loading must not count as an edit, although it fills the whole document.
    EXPECT_FALSE(again.m_edit.GetModify());
    ExpectToolbarFormats(again.m_edit.document());
}

TEST_F(Editor, UnreadableFileIsReportedAndTheNewFormShown) {
    // The text lacks the opening that an RTF file has, so the reader has to refuse it.
    testsupport::WriteFile(program.File(QStringLiteral("/MeeFile/Meebanner/bad.rtf")), "not rtf at all");
    CRichTextEditDlg& d = Open(QStringLiteral("bad.rtf"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ReadUiText("Public", "MsgLoadErr")));
    // After the message the editor falls back to the form of a new document, with the title from
    // Open.
    EXPECT_EQ(d.m_edit.toPlainText(), QStringLiteral("\n\n\n第一次代表大会"));
    // A name that leaves its folder is not even opened.
    boxes.Clear();
    // Two steps up from /MeeFile/Meebanner is the program folder, so this name would lead to
    // /System/SystemData.mdb. The outcome has to be the same load message. This Open also destroys
    // the dialog that d refers to.
    Open(QStringLiteral("../../System/SystemData.mdb"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ReadUiText("Public", "MsgLoadErr")));
}

TEST_F(Editor, SavedFileOpensInLibreOfficeWithItsFormats) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup installs it.";
    Open();
    FormatThroughToolbar();
    Press(CRichTextEditDlg::ID_FILE_SAVE);
    const QString out = program.File(QStringLiteral("/lo"));
    QProcess p;
    // Puts error output into the same stream, so the message of a failed conversion shows
    // LibreOffice's own words.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The profile lies in the test's program folder, so a LibreOffice already running for the user
    // neither takes over the command nor has its settings changed. The flat format (fodt) is one
    // plain XML file, which lets the checks below search it as text.
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(program.File(QStringLiteral("/lo-profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
             QStringLiteral("fodt"), QStringLiteral("--outdir"), out, program.File(kBannerRel)});
    // Three minutes, because the first start with a new profile has to build that profile first.
    ASSERT_TRUE(p.waitForFinished(180000));
    // LibreOffice names the result after the source file with the new extension, hence the stem
    // with .fodt.
    const QString xml = QString::fromUtf8(ReadAll(out + QLatin1Char('/') + kStem + QStringLiteral(".fodt")));
    ASSERT_FALSE(xml.isEmpty()) << p.readAll().toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral(">第一<"))) << "the bold run of the title";
    // This and the following checks look for a style anywhere in the file and are not tied to a
    // run; the exact place of each format is tested by reopening the file in the editor.
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-size=\"45pt\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-weight=\"bold\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:font-style=\"italic\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("style:text-underline-style=\"solid\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:color=\"#ff0000\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:color=\"#ffffff\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:text-align=\"center\"")));
    // ODF writes right alignment as "end", the side where a left-to-right line ends.
    EXPECT_TRUE(xml.contains(QStringLiteral("fo:text-align=\"end\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<text:list ")));
}
