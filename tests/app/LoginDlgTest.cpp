#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/LoginDlg.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/Password.h"
#include "core/SysBasicSet.h"
#include "core/UiText.h"
#include "support/TestSupport.h"

using testsupport::ExitRecorder;
using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

// Expects exactly one row to change, so a database without the 'tag' row is reported here. A
// failed ASSERT leaves just this helper; the calling test carries on.
void StorePassword(const QString& stored) {
    CDbConnection conn;
    conn.Open("/System/SystemData.mdb");
    ASSERT_EQ(conn.Execute("update sysbasicset set UserPass = ? where Tag = 'tag'", {stored}), 1);
}

// Loads the settings afresh from the database, so it returns what a login has actually written and
// not a value held by the dialog.
QString StoredPassword() {
    CSysBasicSet s;
    s.SetDbPath("/System/SystemData.mdb");
    s.Load();
    return s.m_strUserPass;
}

// Key clicks add to the text already present, so the field is emptied first.
void Type(CLoginDlg& dlg, const QString& text) {
    dlg.m_pPassword->clear();
    QTest::keyClicks(dlg.m_pPassword, text);
}

TEST(LoginDlg, LayoutAndTexts) {
    ProgramDir pd;
    CLoginDlg dlg;
    EXPECT_EQ(dlg.size(), QSize(654, 435));
    EXPECT_EQ(dlg.m_pPrompt->geometry(), QRect(166, 180, 320, 45));
    EXPECT_EQ(dlg.m_pPassword->geometry(), QRect(166, 220, 320, 45));
    EXPECT_EQ(dlg.m_btnLogin.geometry(), QRect(196, 308, 110, 40));
    EXPECT_EQ(dlg.m_btnExit.geometry(), QRect(350, 308, 110, 40));
    EXPECT_EQ(dlg.windowTitle(), ReadUiText("FrmPass", "DlgName"));
    EXPECT_EQ(dlg.m_pPrompt->text(), ReadUiText("FrmPass", "ClewPass"));
    EXPECT_EQ(dlg.m_btnLogin.GetText(), ReadUiText("FrmPass", "BtnOK"));
    EXPECT_EQ(dlg.m_btnExit.GetText(), ReadUiText("FrmPass", "BtnExit"));
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.m_pPassword->echoMode(), QLineEdit::Password);
    // The picture from System/photo shows behind the controls.
    ASSERT_FALSE(dlg.Skin().isNull());
    // Both pictures are brought to the same format so that the pixel values can be compared
    // directly. The point (10, 10) lies outside the prompt, the field and both buttons, so it
    // shows the background alone.
    const QImage shown = dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(10, 10), dlg.Skin().convertToFormat(QImage::Format_RGB32).pixel(10, 10));
    QDir().mkpath(QStringLiteral("review"));
    shown.save(QStringLiteral("review/login.png"));
}

TEST(LoginDlg, EmptyStoredPasswordLogsInWithAnEmptyField) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    CLoginDlg dlg;
    dlg.show();
    QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), ui::IDOK);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(LoginDlg, WrongPasswordsAreRefusedAndTheFieldEmptied) {
    ProgramDir pd;
    StorePassword(password::Hash("Sesam1"));
    MessageBoxRecorder boxes;
    CLoginDlg dlg;
    dlg.show();
    // The wrong entries differ in case, by a trailing blank, by a missing last character and by
    // being empty. The comparison must therefore be exact, with no trimming or case folding.
    for (const QString& wrong :
         {QStringLiteral("sesam1"), QStringLiteral("Sesam1 "), QStringLiteral("Sesam"), QString()}) {
        Type(dlg, wrong);
        QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible()) << wrong.toStdString();
        EXPECT_TRUE(dlg.m_pPassword->text().isEmpty());
    }
    // One box for each of the four refusals. The count is still 4 after the right password, so a
    // successful login opens none.
    ASSERT_EQ(boxes.Count(), 4);
    EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("FrmPass", "PassErr"));
    EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmPass", "clew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_OK | ui::MB_ICONINFORMATION));
    Type(dlg, "Sesam1");
    QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), ui::IDOK);
    EXPECT_EQ(boxes.Count(), 4);
}

TEST(LoginDlg, PlainStoredPasswordIsUpgradedToItsHash) {
    ProgramDir pd;
    StorePassword("739048");
    MessageBoxRecorder boxes;
    {
        // The inner scope destroys the first dialog before the database is read, so the new value
        // has to have been stored by then.
        CLoginDlg dlg;
        dlg.show();
        Type(dlg, "739048");
        QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), ui::IDOK);
    }
    const QString stored = StoredPassword();
    EXPECT_TRUE(password::IsHashed(stored));
    // Being hashed is not enough: the hash must also belong to the password just typed, or the
    // operator would be locked out at the next login.
    EXPECT_EQ(password::Verify("739048", stored), password::Check::Right);
    // A second dialog logs in with the same password, this time against the stored hash.
    CLoginDlg again;
    again.show();
    Type(again, "739048");
    QTest::mouseClick(&again.m_btnLogin, Qt::LeftButton);
    EXPECT_EQ(again.result(), ui::IDOK);
    EXPECT_EQ(boxes.Count(), 0);
}

// Without the settings row the stored password reads as empty: the empty password logs
// in, any other is refused, and each try says what is missing.
TEST(LoginDlg, MissingSettingsRowAcceptsTheEmptyPasswordAndSaysWhatIsMissing) {
    ProgramDir pd;
    {
        CDbConnection conn;
        conn.Open("/System/SystemData.mdb");
        ASSERT_EQ(conn.Execute("delete from sysbasicset"), 1);
    }
    MessageBoxRecorder boxes;
    CLoginDlg dlg;
    dlg.show();
    dlg.m_pPassword->setText("secret");
    QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(boxes.Count(), 2);
    const QString missing = ReadUiText("DbError", "MsgNoSettingsRow").arg(pd.File("/System/SystemData.mdb"));
    EXPECT_EQ(boxes.Boxes()[0].text, missing);
    EXPECT_TRUE(missing.contains("sysbasicset"));
    EXPECT_EQ(boxes.Boxes()[1].text, ReadUiText("FrmPass", "PassErr"));

    boxes.Clear();
    QTest::mouseClick(&dlg.m_btnLogin, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, missing);
    EXPECT_EQ(dlg.result(), ui::IDOK);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(LoginDlg, The51stCharacterIsRefused) {
    ProgramDir pd;
    CLoginDlg dlg;
    dlg.show();
    // Typing 51 characters one by one leaves 50: the last is dropped and the earlier ones are
    // kept.
    QTest::keyClicks(dlg.m_pPassword, QString(51, u'x'));
    EXPECT_EQ(dlg.m_pPassword->text().size(), 50);
}

TEST(LoginDlg, EnterAndEscapeDoNothing) {
    ProgramDir pd;
    MessageBoxRecorder boxes;
    ExitRecorder exits;
    CLoginDlg dlg;
    dlg.show();
    dlg.m_pPassword->setFocus();
    // Keys the field does not use pass on to the dialog, so both routes are tried: through the
    // field and directly.
    QTest::keyClick(dlg.m_pPassword, Qt::Key_Return);
    QTest::keyClick(dlg.m_pPassword, Qt::Key_Enter);
    QTest::keyClick(dlg.m_pPassword, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    // Rejected is also 0, so this alone could not reveal a cancelled dialog; the visibility check
    // above does.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(exits.codes.isEmpty());
}

TEST(LoginDlg, ExitButtonAndCloseEndTheProcess) {
    ProgramDir pd;
    ExitRecorder exits;
    {
        CLoginDlg dlg;
        dlg.show();
        QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
    }
    {
        CLoginDlg dlg;
        dlg.show();
        dlg.close();
    }
    // One code for each dialog: the exit button and the close box both end the process with 0, and
    // destroying the dialogs adds no further exit.
    EXPECT_EQ(exits.codes, (QList<int>{0, 0}));
}

} // namespace
