// The insert display: the text to System/insretview.rtf (read back by the RTF reader)
// and onto the secondary screen, twice, empty, with a file that cannot be written; its
// keys and its exit; the delivered file.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "meeting/InsertShowDlg.h"
#include "platform/rtf/Rtf.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

// Differs from the white that SetUp puts on the screen, so finding it there shows that sending set
// the background.
constexpr ui::COLORREF kBack = 0x402010;

QString Plain(const QTextDocument& doc) {
    return doc.toPlainText().replace(QChar::ParagraphSeparator, u'\n');
}

// Runs the dialog against a screen already in use for something else. Type fills the field,
// sending goes through the button or OnSendToScreen, and the outcome is checked in two places: the
// file, through FileText, and the screen's own document.
class InsertShow : public ::testing::Test {
protected:
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    CScreenDlg* screen = nullptr;
    // Built after the program folder, because members are constructed in the order they are
    // declared; it has no parent window.
    CInsertShowDlg dlg{nullptr};

    void SetUp() override {
        screen = CScreenDlg::CreateScreenWindow();
        screen->show();
        screen->PlaceOnSecondMonitor(1024, 768);
        // Another panel and content were on the screen before.
        screen->ShowChartPanel(1024, 768);
        // Old content, so that a send which failed to replace the text would show up.
        screen->m_wndText.setPlainText(QStringLiteral("会标"));
        screen->SetTextBackColor(0xFFFFFF);
        dlg.m_clrBack = kBack;
    }
    // The file is parsed and its text compared, which leaves the tests independent of how the RTF
    // is laid out in bytes.
    QString FileText() const {
        QTextDocument doc;
        EXPECT_TRUE(rtf::ReadFile(CInsertShowDlg::InsertFilePath(), &doc));
        return Plain(doc);
    }
    void Type(const QString& text) {
        dlg.m_richText.clear();
        // Inserting marks the document as modified, while setPlainText would leave it unmodified;
        // the check that sending clears the flag needs it set first.
        dlg.m_richText.insertPlainText(text);
    }
};

TEST_F(InsertShow, TheFrameAndItsTexts) {
    dlg.show();
    EXPECT_EQ(dlg.size(), QSize(800, 400));
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.m_btnSend.text(), ReadUiText("FrmInser", "IDC_SEND_INSBNT"));
    EXPECT_EQ(dlg.m_btnExit.text(), ReadUiText("FrmInser", "IDOK"));
    EXPECT_EQ(dlg.m_richText.m_strMenuFont, ReadUiText("Public", "RiceSetFont"));
    EXPECT_EQ(CInsertShowDlg::InsertFilePath(), program.File(QStringLiteral("/System/insretview.rtf")));
    for (CGradientButton* b : {&dlg.m_btnSend, &dlg.m_btnExit})
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), b->text());
}

TEST_F(InsertShow, SendWritesTheFileAndShowsItOnTheScreen) {
    Type(QStringLiteral("请代表们入座。\n会议马上开始"));
    QTextCursor c(dlg.m_richText.document());
    c.setPosition(0);
    // Selects the first two characters only, to see whether formatting reaches the screen along
    // with the text.
    c.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    QTest::mouseClick(&dlg.m_btnSend, Qt::LeftButton);

    EXPECT_EQ(FileText(), QStringLiteral("请代表们入座。\n会议马上开始"));
    EXPECT_EQ(Plain(*screen->m_wndText.document()), QStringLiteral("请代表们入座。\n会议马上开始"));
    QTextCursor s(screen->m_wndText.document());
    // Position 1 reads the format of the first character, which lies in the bold part.
    s.setPosition(1);
    EXPECT_EQ(s.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(screen->m_wndText.isVisibleTo(screen));
    EXPECT_FALSE(screen->m_wndChart.isVisibleTo(screen));
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), kBack);
    EXPECT_FALSE(screen->m_wndText.GetModify());
    EXPECT_FALSE(dlg.m_richText.GetModify());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("MyRtf - ") + CInsertShowDlg::InsertFilePath());
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(InsertShow, ASecondSendReplacesTheFirst) {
    Type(QStringLiteral("第一条"));
    dlg.OnSendToScreen();
    Type(QStringLiteral("第二条"));
    dlg.OnSendToScreen();
    EXPECT_EQ(FileText(), QStringLiteral("第二条"));
    EXPECT_EQ(Plain(*screen->m_wndText.document()), QStringLiteral("第二条"));
    QDir system(program.File(QStringLiteral("/System")));
    // The pattern would also catch a leftover temporary or backup file beside the real one.
    EXPECT_EQ(system.entryList({QStringLiteral("insretview*")}, QDir::Files), QStringList{"insretview.rtf"});
}

TEST_F(InsertShow, AnEmptyTextClearsTheScreenOnItsBackground) {
    dlg.OnSendToScreen();
    EXPECT_TRUE(screen->m_wndText.document()->isEmpty());
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), kBack);
    EXPECT_EQ(FileText(), QString());
    // A file with no text still holds the RTF frame around it, so it is not zero bytes long.
    EXPECT_TRUE(QFile(CInsertShowDlg::InsertFilePath()).size() > 0);
}

TEST_F(InsertShow, AFileThatCannotBeWrittenIsReportedAndTheScreenShowsTheText) {
    Type(QStringLiteral("旧文字"));
    // This first send creates the file that is removed below and puts old text on the screen,
    // which the failed send must still replace.
    dlg.OnSendToScreen();
    // The file's place is taken by a folder: the write fails.
    const QString path = CInsertShowDlg::InsertFilePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    Type(QStringLiteral("新的通知"));
    dlg.OnSendToScreen();
    ASSERT_EQ(boxes.Count(), 1);
    // The message begins with the fixed text and also names the path.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ReadUiText("FrmInser", "MsgSaveErr")));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(path));
    EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmInser", "MsgClew"));
    EXPECT_EQ(Plain(*screen->m_wndText.document()), QStringLiteral("新的通知"));
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), kBack);
    EXPECT_FALSE(screen->m_wndText.GetModify());
    QDir system(program.File(QStringLiteral("/System")));
    // QDir::Files leaves out the folder standing in the file's place, so an empty list means the
    // failed write left no partial file behind.
    EXPECT_EQ(system.entryList({QStringLiteral("insretview*")}, QDir::Files), QStringList());
}

TEST_F(InsertShow, EnterIsALineBreakInTheFieldOnlyAndEscapeDoesNothing) {
    dlg.show();
    // Key focus can be given only to a window that is really on display.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    dlg.m_richText.setFocus();
    QTest::keyClicks(&dlg.m_richText, QStringLiteral("ab"));
    QTest::keyClick(&dlg.m_richText, Qt::Key_Return);
    QTest::keyClicks(&dlg.m_richText, QStringLiteral("cd"));
    EXPECT_EQ(Plain(*dlg.m_richText.document()), QStringLiteral("ab\ncd"));

    // Enter on the send button does not send; Escape does not end the dialog.
    QFile::remove(CInsertShowDlg::InsertFilePath());
    // The file was removed just above, so its return would reveal a send; the button has the
    // focus, where Enter would normally press a dialog's button.
    dlg.m_btnSend.setFocus();
    QTest::keyClick(&dlg.m_btnSend, Qt::Key_Return);
    QTest::keyClick(&dlg.m_btnSend, Qt::Key_Enter);
    QTest::keyClick(&dlg.m_btnSend, Qt::Key_Escape);
    QTest::keyClick(&dlg.m_richText, Qt::Key_Escape);
    EXPECT_FALSE(QFile::exists(CInsertShowDlg::InsertFilePath()));
    EXPECT_TRUE(dlg.isVisible());
    // 0 is the result before a dialog ends but also the one for a rejected dialog, so this check
    // counts only together with the visibility above.
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(InsertShow, ExitEndsTheModalRunWithOk) {
    // The click is arranged beforehand because exec() does not return until the dialog ends.
    testsupport::OnModal<CInsertShowDlg>(
        [](CInsertShowDlg* d) { QTest::mouseClick(&d->m_btnExit, Qt::LeftButton); });
    EXPECT_EQ(dlg.exec(), ui::IDOK);
}

TEST_F(InsertShow, TheDeliveredFileIsAnEmptyDocument) {
    QTextDocument doc;
    // Starts with text in it, so the document can be empty at the end only if reading the file
    // replaced its content.
    doc.setPlainText(QStringLiteral("x"));
    ASSERT_TRUE(QFile::exists(testsupport::DistDir() + QStringLiteral("/System/insretview.rtf")));
    EXPECT_TRUE(rtf::ReadFile(testsupport::DistDir() + QStringLiteral("/System/insretview.rtf"), &doc));
    EXPECT_TRUE(doc.isEmpty());
}

} // namespace
