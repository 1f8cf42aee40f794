#pragma once
// The frame in which a meeting is held. The main window runs it modally; it ends with
// ui::IDCANCEL only (the operator left the meeting or cancelled the meeting selection).
//
// Opening (exec): the operator picks the meeting (CMeetingSelectDlg; no pick, and the
// frame ends before it is shown), its banner goes onto the secondary screen, the screen
// is placed and coloured from the settings row, the pages are created with their host
// values and their handles written to theApp (m_hSignInPage, m_hVotePage and, in the
// discussion layout, m_hDiscussionPage; cleared again when the frame goes), and the
// button column is laid out by the system type: the discussion layout ("0", "2") or the
// voting-only layout ("1", "3").
//
// One page is visible at a time; the disabled page button marks it. While the sign-in
// page's m_bSignInRunning or the voting page's m_bVoteRunning is set, every button of
// the column, the menu and the close command are refused with a message.
//
// A page (or the preparation dialog, or the insert display) whose module is not in the
// build yet (IsBuilt<T>() false) keeps its button or menu item disabled; nothing else
// changes when it lands.
#include <QString>
#include <functional>

#include "controls/HoverButton.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/Presence.h"
#include "core/SysBasicSet.h"
#include "meeting/DiscussDlg.h"
#include "meeting/DocReaderDlg.h"
#include "meeting/SignInDlg.h"
#include "meeting/VoteDlg.h"
#include "platform/ui/Color.h"

class QDialog;
class QMenu;
class CLinkDownMark;

class CHoldMeetingDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum {
        IDD = 137,
        IDC_SIGNIN = 1074,
        IDC_DISCUSS = 1075,
        IDC_VOTE = 1076,
        IDC_DOCREADER = 1077,
        IDC_MENU = 1078,
        IDC_EXIT = 1080,
        IDC_INSERTVIEW = 1276,
        ID_MENU_PREMEETING = 1401,
        ID_MENU_BANNER = 1402,
        ID_MENU_HELP = 1403,
    };
    enum class Layout { Discussion, VotingOnly, Other };
    enum class Page { None, SignIn, Vote, DocReader, Discussion };

    explicit CHoldMeetingDlg(QWidget* parent = nullptr);
    ~CHoldMeetingDlg() override;

    // Initialisation, then the modal loop; ui::IDCANCEL at once when the meeting
    // selection was cancelled.
    int exec() override;
    int DoModal() { return exec(); }
    // The opening steps; false when no meeting was picked (nothing was created).
    bool OnInitDialog();

    // The buttons of the column and the menu commands (each after the refusal check
    // where the button has one).
    void OnSignIn();
    void OnDiscuss();
    void OnVote();
    void OnDocReader();
    void OnMenuButton();
    void OnMenuCommand(int id);
    void OnInsertView();
    void OnExit();
    // The close command asks as the exit button does.
    void reject() override;

    // True (after the message) when a sign-in or a vote runs and the action must not go on.
    bool RefuseWhileRunning();
    // The banner of the meeting on the secondary screen's text panel.
    void ShowBanner();

    Layout CurrentLayout() const;
    Page CurrentPage() const { return m_nPage; }
    CRoundButton* Button(int id);
    // The menu of the menu button, built for one popup (the caller owns it).
    QMenu* BuildMenu();

    // How the frame runs its modal dialogs (meeting selection, progress window,
    // preparation, insert display); tests answer them here. Default: exec().
    std::function<int(QDialog&)> m_runModal;

    // Texts of section FrmConmee.
    QString m_strDiscuss, m_strSignIn, m_strVote, m_strDocReader, m_strInsertView, m_strExit, m_strTitle,
        m_strMenu1, m_strMenu2, m_strMenu3, m_strMsgClew, m_strMsgExit, m_strMsgSignInErr, m_strMsgVoteErr,
        m_strMsgMeetingGone, m_strMenuButton;

    CSysBasicSet m_sysBasicSet;
    QString m_strMeetingName;
    QString m_strMeetingDate;
    QString m_strBannerPath;
    QString m_strScreenWidth, m_strScreenHeight;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    CSignInDlg m_signInPage;
    CVoteDlg m_votePage;
    CDocReaderDlg m_docReaderPage;
    CDiscussDlg m_discussPage;

    CRoundButton m_btnExit, m_btnInsertView, m_btnDocReader, m_btnVote, m_btnSignIn, m_btnDiscuss;
    CHoverButton m_btnMenu;
    // Shows under the button column while the port to the central unit is down.
    CLinkDownMark* m_pLinkDownMark = nullptr;

private:
    int RunModal(QDialog& dlg);
    void SetUpScreen();
    void CreatePages();
    void LayOut();
    void ShowPage(Page page);
    // Enables a page button, but never the button of a page not in the build.
    void EnableButton(int id, bool enable);
    bool IsButtonBuilt(int id) const;
    // After the preparation dialog: the meeting read again (Yes), gone (No), or its
    // row could not be read (Unknown: the one database message was shown and the
    // frame keeps what it had).
    Presence ReloadMeeting();
    void ClearPageHandles();

    Page m_nPage = Page::None;
    bool m_bPagesCreated = false;
};
