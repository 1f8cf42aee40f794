// The test harness itself: what a dialog under test must not do unnoticed (end the
// process, ask a question nobody answers, hang in a modal loop after a failed check),
// and the program directory's reset of the application object.
#include <QDialog>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OpenDocument.h"
#include "platform/ui/ProcessExit.h"
#include "support/TestSupport.h"

using testsupport::ExitRecorder;
using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;

namespace {

TEST(Harness, ADialogThatEndsTheProcessFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ProgramDir pd;
            CLoginDlg dlg;
            dlg.show();
            QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
        },
        "ended the process (exit code 0)");
    // Expected, with a recorder: the test passes and sees the code.
    ProgramDir pd;
    ExitRecorder exits;
    CLoginDlg dlg;
    dlg.show();
    QTest::mouseClick(&dlg.m_btnExit, Qt::LeftButton);
    EXPECT_EQ(exits.codes, QList<int>{0});
}

TEST(Harness, AnUnansweredQuestionFailsTheTestAndIsAnsweredNo) {
    // The main window's exit question with no answer queued: a failure, and the
    // process is not ended (No).
    EXPECT_NONFATAL_FAILURE(
        {
            ProgramDir pd;
            MessageBoxRecorder boxes;
            ExitRecorder exits;
            CMainDlg dlg;
            dlg.m_strMsgExit = QStringLiteral("Leave the system?");
            dlg.OnExit();
            EXPECT_TRUE(exits.codes.isEmpty());
        },
        "unanswered question: \"Leave the system?\"");
    // Without any recorder, every message box fails the test.
    EXPECT_NONFATAL_FAILURE(ui::MessageBox(nullptr, QStringLiteral("Saved."), QStringLiteral("c")),
                            "no MessageBoxRecorder");
    // A box with only OK needs no answer.
    MessageBoxRecorder boxes;
    EXPECT_EQ(ui::MessageBox(nullptr, QStringLiteral("Saved."), QStringLiteral("c")), ui::IDOK);
    const struct {
        unsigned flags;
        int answer;
    } questions[] = {
        {ui::MB_YESNO, ui::IDNO}, {ui::MB_OKCANCEL, ui::IDCANCEL}, {ui::MB_YESNOCANCEL, ui::IDCANCEL}};
    for (const auto& q : questions) {
        int answer = 0;
        EXPECT_NONFATAL_FAILURE(answer = ui::MessageBox(nullptr, QStringLiteral("Sure?"), QString(), q.flags),
                                "unanswered question");
        EXPECT_EQ(answer, q.answer) << q.flags;
    }
}

// A dialog whose Escape asks before it closes: the question is noticed.
class AskingDialog : public QDialog {
public:
    void reject() override {
        if (ui::MessageBox(this, QStringLiteral("Close?"), QString(), ui::MB_YESNO) == ui::IDYES)
            QDialog::reject();
    }
};

TEST(Harness, AnEscapeThatAsksIsNoticed) {
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxRecorder boxes;
            AskingDialog dlg;
            dlg.show();
            QTest::keyClick(&dlg, Qt::Key_Escape);
            EXPECT_TRUE(dlg.isVisible()); // answered No
        },
        "unanswered question: \"Close?\"");
}

TEST(Harness, AFailedCheckInsideAModalDialogClosesIt) {
    // Without the driver's close, exec() would run until the test's time-out.
    EXPECT_FATAL_FAILURE(
        {
            QDialog dlg;
            testsupport::OnModal<QDialog>(
                [](QDialog*) { ASSERT_TRUE(false) << "checked inside the dialog"; });
            dlg.exec();
        },
        "checked inside the dialog");
    // A driver that forgets to close the dialog does not hang either.
    QDialog dlg;
    bool ran = false;
    testsupport::OnModal<QDialog>([&](QDialog* shown) {
        ran = true;
        EXPECT_EQ(shown, &dlg);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(ran);
}

TEST(Harness, AModalDialogThatNeverComesFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::OnModal<QDialog>([](QDialog*) {}, 50);
            testsupport::Spin(200);
        },
        "no modal dialog");
}

TEST(Harness, ADocumentOpenedUnexpectedlyFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(ui::OpenDocument(QStringLiteral("/tmp/x.pdf")),
                            "opened with the desktop's handler");
}

TEST(Harness, TheProgramDirectoryResetsTheApplicationObject) {
    theApp.m_units[3].online = 1;
    theApp.m_nUnitCount = 40;
    theApp.m_bShowMain = 1;
    theApp.m_strSystemType = QStringLiteral("2");
    {
        ProgramDir pd;
        EXPECT_EQ(theApp.m_units[3].online, 0);
        EXPECT_EQ(theApp.m_nUnitCount, 0);
        EXPECT_EQ(theApp.m_bShowMain, 0);
        EXPECT_TRUE(theApp.m_strSystemType.isEmpty());
        EXPECT_EQ(theApp.m_strAppDir, pd.Path());
        EXPECT_EQ(theApp.m_strIniFile, QStringLiteral("/System/Menu/menu.ini"));
        theApp.m_units[249].keys = 0x10;
        theApp.m_nLinkMode = 3;
        theApp.m_bNewCommand = 1;
    }
    EXPECT_EQ(theApp.m_units[249].keys, 0);
    EXPECT_EQ(theApp.m_nLinkMode, 0);
    EXPECT_EQ(theApp.m_bNewCommand, 0);
    EXPECT_TRUE(theApp.m_strAppDir.isEmpty());
}

TEST(Harness, TheResetRunsAfterAFailedAssertionToo) {
    EXPECT_FATAL_FAILURE(
        {
            ProgramDir pd;
            theApp.m_bSignInDone = 1;
            ASSERT_TRUE(false) << "stops here";
        },
        "stops here");
    EXPECT_EQ(theApp.m_bSignInDone, 0);
}

} // namespace
