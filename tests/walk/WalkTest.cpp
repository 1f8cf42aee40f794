// The language walk: every dialog and page of the program opened in each of the three
// interface languages, each window judged by walk::Checker (texts in the interface
// language, every control named once, labels that hold their texts). A failure names
// the language, the window, the control and the text.
//
// The walk's own data (meeting, delegates, motions) is written in short Latin names
// and digits, so that it can show in every language; the checker knows it as data.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ConnectDlg.h"
#include "app/LineCheckDlg.h"
#include "app/LinkErrorDlg.h"
#include "app/LoginDlg.h"
#include "app/MainDlg.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingDb.h"
#include "core/UiText.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/InsertShowDlg.h"
#include "meeting/KeyMonitorDlg.h"
#include "meeting/MeetingSelectDlg.h"
#include "meeting/SeatMapDlg.h"
#include "meeting/TimedProgressDlg.h"
#include "post/GoToPageDlg.h"
#include "post/PostMeetingDlg.h"
#include "post/PreviewPageDlg.h"
#include "post/PrintPreviewDlg.h"
#include "post/VotePrint.h"
#include "prep/CandidateDlg.h"
#include "prep/PreMeetingDlg.h"
#include "prep/RichTextEditDlg.h"
#include "screen/ResultDlg.h"
#include "screen/ScreenDlg.h"
#include "settings/CameraPadDlg.h"
#include "settings/SystemSetDlg.h"
#include "support/TestSupport.h"
#include "walk/WalkCheck.h"

using testsupport::OnModal;
using walk::Language;

namespace {

const QString kMeeting = QStringLiteral("AGM");
const QString kMeetingDate = QStringLiteral("20261221090000");
// Delegates: unit number and name.
const QList<std::pair<QString, QString>> kDelegates = {
    {QStringLiteral("1"), QStringLiteral("Li")},
    {QStringLiteral("2"), QStringLiteral("Wu")},
    {QStringLiteral("3"), QStringLiteral("Ma")},
};
// Motions: name and the index of its vote type (Public VoteType1 ...).
const QList<std::pair<QString, int>> kMotions = {{QStringLiteral("M1"), 1},
                                                 {QStringLiteral("M2"), 2},
                                                 {QStringLiteral("M3"), 4},
                                                 {QStringLiteral("M4"), 7}};

QString Text(const char* section, const char* key) {
    return ReadUiText(section, key);
}

void Execute(const QString& db, const QString& sql, const QVariantList& params = {}) {
    CDbConnection conn;
    conn.Open(db);
    ASSERT_GE(conn.Execute(sql, params), 0) << sql.toStdString();
}

class Walk : public ::testing::TestWithParam<Language> {
protected:
    Walk() : check(GetParam()) {}

    void SetUp() override {
        dir.UseLanguage(walk::LanguageFile(GetParam()));
        m_savedType = theApp.m_strSystemType;
        theApp.m_strSystemType = QStringLiteral("0"); // discussion layout: every page
        theApp.SetUnitCounts(20, 1);
        AddMeeting();
        QStringList data{kMeeting, QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("21")};
        for (const auto& d : kDelegates)
            data << d.second;
        for (const auto& m : kMotions)
            data << m.first;
        // File paths under the program directory (the insert display's title names its file).
        data << dir.File(QStringLiteral("/System/insretview.rtf")) << dir.Path();
        // Fonts of this machine, shown by name in the font lists.
        data << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Serif CJK SC")
             << QStringLiteral("Liberation Sans");
        check.AddData(data);
    }

    void TearDown() override {
        for (const ui::MessageBoxRequest& box : boxes.Boxes())
            check.Message(box, QStringLiteral("message"));
        EXPECT_GT(check.WindowsSeen(), 0);
        EXPECT_TRUE(check.Findings().isEmpty()) << check.Report().toStdString();
        theApp.SetUnitCounts(0, 0);
        theApp.m_strSystemType = m_savedType;
        theApp.m_hSignInPage = nullptr;
        theApp.m_hVotePage = nullptr;
        theApp.m_hDiscussionPage = nullptr;
        // The secondary screen reads its texts when it is made: the next language gets its own.
        delete theApp.m_pScreenWnd.data();
    }

    // The meeting with its delegates and motions, the custom seat layout on.
    void AddMeeting() {
        const QString sys = QStringLiteral("/System/SystemData.mdb");
        Execute(sys,
                QStringLiteral("insert into Mottag (MeeName, MeeAddr, DateStart, DateEnd, DueNum, bSetLimit, "
                               "\"limit\", insertdate, SignIn, bannerPath) values (?, '', '2026-12-21', "
                               "'2026-12-21', '3', '2', '50', ?, '2', '')"),
                {kMeeting, kMeetingDate});
        Execute(sys, QStringLiteral("update sysbasicset set SeatYesORNo = 'yes' where Tag = 'tag'"));
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);
        const QString db = QStringLiteral("/Data/") + kMeeting + QStringLiteral(".mdb");
        for (const auto& [cell, name] : kDelegates)
            Execute(db, QStringLiteral("insert into Employees (CellNo, EmpName) values (?, ?)"),
                    {cell, name});
        int n = 0;
        for (const auto& [name, type] : kMotions) {
            ++n;
            const QString typeText = ReadUiText("Public", ("VoteType" + std::to_string(type)).c_str());
            Execute(db,
                    QStringLiteral("insert into Overture (OveName, OveType, VoteState, VoteBase, VoteAbet) "
                                   "values (?, ?, ?, ?, ?)"),
                    {name, typeText, Text("FrmMeeMat", "DataNo"), Text("FrmMeeMat", "cbVBaseOne"),
                     Text("FrmMeeMat", "cbVAberOne")});
        }
    }

    // Shows the window (a page: within its shown frame), lets it settle and judges it.
    void Look(QWidget* w, const QString& where) {
        if (w->isWindow() && !w->isVisible())
            w->show();
        QApplication::processEvents();
        check.Window(w, where);
    }

    testsupport::ProgramDir dir;
    testsupport::MessageBoxRecorder boxes;
    walk::Checker check;
    QString m_savedType;
};

// ---- shell: main window, login, connect, link failure, line check ----

TEST_P(Walk, Shell) {
    CMainDlg main;
    main.SetUpWindow();
    Look(&main, QStringLiteral("main window"));
    boxes.AnswerNext(ui::IDNO);
    main.OnExit();
    main.hide();

    CLoginDlg login;
    Look(&login, QStringLiteral("login"));
    login.hide();

    CConnectDlg connect;
    Look(&connect, QStringLiteral("connect"));
    connect.hide();

    CLinkErrorDlg linkError;
    Look(&linkError, QStringLiteral("link failure"));
    linkError.hide();

    CLineCheckDlg lineCheck(nullptr, {});
    Look(&lineCheck, QStringLiteral("line check"));
    lineCheck.hide();

    // The message-box caption of boxes without a dialog of their own.
    check.Message({nullptr, QStringLiteral("1"), ui::ApplicationTitle()},
                  QStringLiteral("application title"));
}

// ---- preparation: meetings, motions, delegates, candidates, banner editor ----

TEST_P(Walk, Preparation) {
    CPreMeetingDlg dlg;
    dlg.show();
    Look(&dlg, QStringLiteral("preparation / meetings"));
    // A meeting chosen: the motion and delegate pages.
    CListCtrlCl& list = dlg.m_dlgMeeting.m_list;
    ASSERT_GT(list.GetItemCount(), 0);
    list.selectRow(0);
    emit list.ListClick(0);
    QApplication::processEvents();
    Look(&dlg, QStringLiteral("preparation / meeting chosen"));
    dlg.OnMotionsPage();
    Look(&dlg, QStringLiteral("preparation / motions"));
    dlg.OnDelegatesPage();
    Look(&dlg, QStringLiteral("preparation / delegates"));
    // Messages of the pages: a delegate without fields, a meeting without a name.
    dlg.m_dlgDelegate.OnAdd();
    dlg.OnMeetingsPage();
    dlg.m_dlgMeeting.OnNew();
    Look(&dlg, QStringLiteral("preparation / new meeting"));
    dlg.m_dlgMeeting.OnSave();
    dlg.m_dlgMeeting.OnCancel();

    for (int type : {2, 3, 4, 5}) {
        CCandidateDlg candidates;
        candidates.m_nVoteType = type;
        Look(&candidates, QStringLiteral("candidates of vote type %1").arg(type));
    }

    CRichTextEditDlg editor;
    editor.m_strTitle = kMeeting;
    Look(&editor, QStringLiteral("banner editor"));
    check.Menu(editor.m_edit.CreateContextMenu().get(), QStringLiteral("banner editor / context menu"));
}

// ---- holding the meeting: selection, progress, every page, insert display, menu ----

TEST_P(Walk, HoldMeeting) {
    CHoldMeetingDlg dlg;
    dlg.m_runModal = [this](QDialog& d) {
        if (auto* select = qobject_cast<CMeetingSelectDlg*>(&d)) {
            Look(select, QStringLiteral("meeting selection"));
            // The operator clicks the meeting's row, then OK.
            CListCtrlCl& list = select->m_listMeetings;
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row, 1) == kMeeting)
                    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                      list.visualItemRect(list.item(row, 1)).center());
            select->OnOK();
            return select->result();
        }
        if (auto* progress = qobject_cast<CTimedProgressDlg*>(&d)) {
            Look(progress, QStringLiteral("start-up progress"));
            progress->hide();
            return int(ui::IDOK);
        }
        Look(&d, QStringLiteral("modal of the meeting frame"));
        d.hide();
        return int(ui::IDCANCEL);
    };
    ASSERT_TRUE(dlg.OnInitDialog());
    ASSERT_EQ(dlg.m_strMeetingName, kMeeting);
    dlg.show();
    Look(&dlg, QStringLiteral("hold meeting"));
    dlg.OnSignIn();
    Look(&dlg, QStringLiteral("hold meeting / sign-in"));
    dlg.OnVote();
    Look(&dlg, QStringLiteral("hold meeting / voting"));
    EXPECT_EQ(dlg.m_votePage.m_listMotions.GetItemCount(), kMotions.size());
    for (int row = 0; row < dlg.m_votePage.m_listMotions.GetItemCount(); ++row) {
        dlg.m_votePage.m_listMotions.selectRow(row);
        dlg.m_votePage.OnMotionClick();
        Look(&dlg, QStringLiteral("hold meeting / voting, motion %1").arg(row + 1));
        check.Chart(dlg.m_votePage.m_chart.Model(),
                    QStringLiteral("voting page's chart, motion %1").arg(row + 1));
        check.Chart(theApp.m_pScreenWnd->m_wndChart.Model(),
                    QStringLiteral("secondary screen's chart, motion %1").arg(row + 1));
    }
    dlg.OnDocReader();
    Look(&dlg, QStringLiteral("hold meeting / reader"));
    dlg.OnDiscuss();
    Look(&dlg, QStringLiteral("hold meeting / discussion"));
    // The camera pad, from the discussion page's camera button.
    dlg.m_discussPage.OnCameraToggle();
    ASSERT_TRUE(dlg.m_discussPage.m_pCameraPad);
    Look(dlg.m_discussPage.m_pCameraPad, QStringLiteral("camera pad of the discussion page"));
    Look(&dlg, QStringLiteral("hold meeting / discussion, pad open"));
    dlg.m_discussPage.OnCameraToggle();
    Look(&dlg, QStringLiteral("hold meeting / discussion, pad closed"));
    dlg.OnInsertView();
    // The exit question (answered No).
    boxes.AnswerNext(ui::IDNO);
    dlg.OnExit();

    std::unique_ptr<QMenu> menu(dlg.BuildMenu());
    check.Menu(menu.get(), QStringLiteral("hold meeting / menu"));
    // The context menus of the reader's text and of the insert display.
    check.Menu(dlg.m_docReaderPage.m_richText.CreateContextMenu().get(),
               QStringLiteral("reader / context menu"));

    CKeyMonitorDlg monitor;
    monitor.m_strMeetingName = kMeeting;
    Look(&monitor, QStringLiteral("key monitor"));

    CInsertShowDlg insert;
    Look(&insert, QStringLiteral("insert display"));
    check.Menu(insert.m_richText.CreateContextMenu().get(), QStringLiteral("insert display / context menu"));
    insert.OnSendToScreen();
    Look(&insert, QStringLiteral("insert display, sent"));

    if (theApp.m_pScreenWnd)
        Look(theApp.m_pScreenWnd, QStringLiteral("secondary screen"));
}

TEST_P(Walk, ResultDialog) {
    CScreenDlg::CreateScreenWindow(); // the dialog shows its views on the secondary screen too
    const QString results[] = {
        QStringLiteral("3:3:3:2:1:0:0:66.67%:33.33%:0.00%:x:"),
        QStringLiteral("3:3:1:1:1:0:0:"),
    };
    for (int type : {0, 1, 2, 3, 6}) {
        CResultDlg dlg;
        dlg.m_strMotionName = QStringLiteral("M1");
        dlg.m_nVoteType = type;
        dlg.m_strCandidates = type >= 1 && type <= 4 ? QStringLiteral("Li:Wu:Ma:") : QString();
        dlg.m_strResult = results[type == 0 ? 0 : 1];
        dlg.m_nPercentLayout = 1;
        dlg.m_strScreenWidth = QStringLiteral("1024");
        dlg.m_strScreenHeight = QStringLiteral("768");
        Look(&dlg, QStringLiteral("result dialog, vote type %1").arg(type));
        check.Chart(dlg.m_chart.Model(), QStringLiteral("result dialog's chart, vote type %1").arg(type));
        check.Chart(theApp.m_pScreenWnd->m_wndChart.Model(),
                    QStringLiteral("secondary screen's chart, vote type %1").arg(type));
        for (QRadioButton* view : {dlg.m_radioBar, dlg.m_radioPie}) {
            view->click();
            check.Chart(dlg.m_chart.Model(),
                        QStringLiteral("result dialog's %1, vote type %2").arg(view->text()).arg(type));
        }
    }
}

// ---- after the meeting: record, sign-in query, vote query, print preview ----

TEST_P(Walk, PostMeeting) {
    CPostMeetingDlg dlg;
    dlg.show();
    Look(&dlg, QStringLiteral("post-meeting"));
    const int index = dlg.m_comboMeeting->findText(kMeeting);
    ASSERT_GE(index, 0);
    dlg.m_comboMeeting->setCurrentIndex(index);
    dlg.OnSelectMeeting(index);
    Look(&dlg, QStringLiteral("post-meeting / record"));
    dlg.OnSignQuery();
    Look(&dlg, QStringLiteral("post-meeting / sign-in query"));
    dlg.OnVoteQuery();
    Look(&dlg, QStringLiteral("post-meeting / vote query"));
    for (int i = 0; i < dlg.m_voteQueryPage.m_pComboKind->count(); ++i) {
        dlg.m_voteQueryPage.m_pComboKind->setCurrentIndex(i);
        dlg.m_voteQueryPage.OnSelectKind(dlg.m_voteQueryPage.m_pComboKind->itemText(i));
        dlg.m_voteQueryPage.OnShowAll();
        Look(&dlg, QStringLiteral("post-meeting / vote query, kind %1").arg(i));
    }
}

TEST_P(Walk, PrintPreview) {
    CListCtrlCl list;
    for (int c = 0; c < 10; ++c)
        list.InsertColumn(c, QString::number(c), LVCFMT_LEFT, 50);
    for (int n = 1; n <= 40; ++n) {
        const int row = list.InsertItem(list.GetItemCount(), QString::number(n));
        const QStringList cells{QStringLiteral("M1"), "3", "3", "2", "1", "0", "0", "", "2026-12-21"};
        for (int c = 1; c < 10; ++c)
            list.SetItemText(row, c, cells[c - 1]);
    }
    QStringList labels;
    for (int i = 1; i <= 17; ++i)
        labels << ReadUiText("FrmVoteput", "szTag" + QByteArray::number(i));
    QWidget owner;
    const VotePrintRecord record = MakeVotePrintRecord(1, &list, kMeeting, labels, &owner);
    check.Message({nullptr, VotePrintDateLine(record), QStringLiteral("-")},
                  QStringLiteral("printed date line"));
    check.Message({nullptr, VotePrintPageLine(record, 4), QStringLiteral("-")},
                  QStringLiteral("printed page line"));
    bool seen = false;
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* preview) {
        Look(preview, QStringLiteral("print preview"));
        if (preview->PageWindow())
            Look(preview->PageWindow(), QStringLiteral("print preview / page"));
        OnModal<CGoToPageDlg>([&](CGoToPageDlg* go) {
            Look(go, QStringLiteral("go to page"));
            // A page number that is none: the message of the dialog.
            go->m_pEdit->setText(QStringLiteral("x"));
            go->OnOK();
            go->OnCancel();
        });
        preview->OnCommand(CPrintPreviewDlg::ID_GOTO_PAGE);
        seen = true;
        preview->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(1, &list, kMeeting, labels, &owner);
    EXPECT_TRUE(seen);
}

// ---- settings: every page, the camera pad ----

TEST_P(Walk, Settings) {
    CSystemSetDlg dlg;
    dlg.show();
    Look(&dlg, QStringLiteral("settings / basic"));
    dlg.OnVideoPage();
    Look(&dlg, QStringLiteral("settings / video"));
    dlg.OnSeatPage();
    Look(&dlg, QStringLiteral("settings / seats"));
    if (dlg.m_hSeatCanvas && dlg.m_hSeatCanvas->isWindow())
        Look(dlg.m_hSeatCanvas, QStringLiteral("settings / seat canvas"));
    if (dlg.m_seatTool.isWindow())
        Look(&dlg.m_seatTool, QStringLiteral("settings / seat tools"));

    // A password change without the new password: the page's message.
    dlg.OnBasicPage();
    dlg.m_basicPage.OnPasswordOk();

    QWidget discussion;
    CCameraPadDlg pad(&discussion);
    Look(&pad, QStringLiteral("camera pad"));
}

// ---- the file choosers (Qt's own, in the interface language) ----

TEST_P(Walk, FileChoosers) {
    // The real chooser, cancelled once seen; the test's handler comes back afterwards.
    const ui::FileDialogHandler previous = ui::SetFileDialogHandler({});
    for (const bool save : {true, false}) {
        bool seen = false;
        const QString where = save ? QStringLiteral("save chooser") : QStringLiteral("open chooser");
        testsupport::OnModalWidget([](QWidget* w) { return w->inherits("QFileDialog"); },
                                   [&](QWidget* w) {
                                       seen = true;
                                       Look(w, where);
                                       testsupport::CloseModal(w);
                                   },
                                   10000, "QFileDialog");
        const QString filter = QStringLiteral("%1 (*.xlsx);;%2 (*)")
                                   .arg(ReadUiText("Texts", "FilterXlsx"), ReadUiText("Texts", "FilterAll"));
        const QString chosen = save ? ui::GetSaveFileName(nullptr, QString(), dir.Path(), filter)
                                    : ui::GetOpenFileName(nullptr, QString(), dir.Path(), filter);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_TRUE(seen) << where.toStdString();
    }
    ui::SetFileDialogHandler(previous);
}

// ---- the colour and font choosers (Qt's own, in the interface language) ----

TEST_P(Walk, ColourAndFontChoosers) {
    const ui::ColorDialogHandler colours = ui::SetColorDialogHandler({});
    const ui::FontDialogHandler fonts = ui::SetFontDialogHandler({});
    for (const char* kind : {"QColorDialog", "QFontDialog"}) {
        bool seen = false;
        // The font chooser is a window holding Qt's font dialog beside its colour list.
        testsupport::OnModalWidget(
            [kind](QWidget* w) {
                if (w->inherits(kind))
                    return true;
                for (QWidget* c : w->findChildren<QWidget*>())
                    if (c->inherits(kind))
                        return true;
                return false;
            },
            [&](QWidget* w) {
                seen = true;
                Look(w, QString::fromLatin1(kind));
                testsupport::CloseModal(w);
            },
            10000, kind);
        if (QByteArray(kind) == "QColorDialog")
            EXPECT_FALSE(ui::ChooseColor(nullptr, 0x0000FF).has_value());
        else
            EXPECT_FALSE(ui::ChooseFont(nullptr, ui::FontChoice{}).has_value());
        EXPECT_TRUE(seen) << kind;
    }
    ui::SetColorDialogHandler(colours);
    ui::SetFontDialogHandler(fonts);
}

INSTANTIATE_TEST_SUITE_P(Languages, Walk,
                         ::testing::Values(Language::SimplifiedChinese, Language::English,
                                           Language::TraditionalChinese),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(walk::LanguageName(info.param));
                         });

} // namespace
