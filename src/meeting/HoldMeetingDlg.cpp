#include "meeting/HoldMeetingDlg.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include "controls/LinkDownMark.h"
#include "controls/ResPicture.h"
#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/Help.h"
#include "core/MeetingPaths.h"
#include "core/MottagSet.h"
#include "core/ScreenSize.h"
#include "core/UiText.h"
#include "meeting/InsertShowDlg.h"
#include "meeting/MeetingSelectDlg.h"
#include "meeting/TimedProgressDlg.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowPlacement.h"
#include "prep/PreMeetingDlg.h"
#include "screen/ScreenDlg.h"

namespace {

// Used twice: as the frame's own skin and as the background of the menu button. Both must be the
// same picture, or the disc would not blend into the frame.
constexpr int kSkinId = 197;
constexpr int kMenuNormal = 238, kMenuHover = 239, kMenuPressed = 240, kMenuMask = 198;
constexpr int kMenuSize = 112; // the disc of mask 198

// The button column. The template places are those of the discussion layout (the
// document-reader button hidden); the reader button takes the next free slot below
// the insert-display button in both layouts.
constexpr ControlPlace kTemplatePlaces[] = {
    {CHoldMeetingDlg::IDC_DISCUSS, 20, 50, 150, 50},
    {CHoldMeetingDlg::IDC_SIGNIN, 20, 130, 150, 50},
    {CHoldMeetingDlg::IDC_VOTE, 20, 210, 150, 50},
    {CHoldMeetingDlg::IDC_INSERTVIEW, 20, 290, 150, 50},
    {CHoldMeetingDlg::IDC_DOCREADER, 20, 370, 150, 50},
    {CHoldMeetingDlg::IDC_EXIT, 20, 550, 150, 50},
    {CHoldMeetingDlg::IDC_MENU, 39, 428, kMenuSize, kMenuSize},
};
// The menu button has no entry here or in the voting table, so it keeps its template place. The
// reader button ends at y = 420 and the exit button starts at 550, which leaves room for the disc
// at 428 to 540.
constexpr ControlPlace kDiscussionPlaces[] = {
    {CHoldMeetingDlg::IDC_DISCUSS, 20, 50, 150, 50},    {CHoldMeetingDlg::IDC_SIGNIN, 20, 130, 150, 50},
    {CHoldMeetingDlg::IDC_VOTE, 20, 210, 150, 50},      {CHoldMeetingDlg::IDC_INSERTVIEW, 20, 290, 150, 50},
    {CHoldMeetingDlg::IDC_DOCREADER, 20, 370, 150, 50}, {CHoldMeetingDlg::IDC_EXIT, 20, 550, 150, 50},
};
// With the discussion button hidden, four buttons share the space above the menu disc, so they
// step by 100 instead of 80; the last one ends at 400, still above the disc at 428. LayOut looks
// up each id through Button without a null check, so both tables may hold only ids that Button
// knows.
constexpr ControlPlace kVotingPlaces[] = {
    {CHoldMeetingDlg::IDC_SIGNIN, 20, 50, 150, 50},      {CHoldMeetingDlg::IDC_VOTE, 20, 150, 150, 50},
    {CHoldMeetingDlg::IDC_INSERTVIEW, 20, 250, 150, 50}, {CHoldMeetingDlg::IDC_DOCREADER, 20, 350, 150, 50},
    {CHoldMeetingDlg::IDC_EXIT, 20, 550, 150, 50},
};

// The link-down mark, below the exit button.
constexpr QRect kLinkDownMark(14, 620, 162, 56);

// The pages' places in the frame.
constexpr QRect kSignInPage(196, 22, 815, 676);
constexpr QRect kVotePage(196, 22, 815, 676);
constexpr QRect kDocReaderPage(196, 22, 818, 682);
constexpr QRect kDiscussionPage(196, 22, 810, 672);

// The buttons whose first enabled state comes from EnableButton. The menu button is left out
// because Button does not know it.
const int kColumnIds[] = {CHoldMeetingDlg::IDC_DISCUSS,   CHoldMeetingDlg::IDC_SIGNIN,
                          CHoldMeetingDlg::IDC_VOTE,      CHoldMeetingDlg::IDC_INSERTVIEW,
                          CHoldMeetingDlg::IDC_DOCREADER, CHoldMeetingDlg::IDC_EXIT};

QString Text(const char* key) {
    return ReadUiText("FrmConmee", key);
}

} // namespace

CHoldMeetingDlg::CHoldMeetingDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_btnExit(this), m_btnInsertView(this), m_btnDocReader(this), m_btnVote(this),
      m_btnSignIn(this), m_btnDiscuss(this), m_btnMenu(this) {
    setWindowTitle(QStringLiteral("召开会议"));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    setFixedSize(1024, 741);
    SetSkinPicture(kSkinId, QColor(0xEB, 0xE9, 0xEE));
    // The template's captions and places until initialisation replaces them.
    struct Default {
        int id;
        const char* caption;
    };
    const Default defaults[] = {{IDC_DISCUSS, "大会讨论"},    {IDC_SIGNIN, "代表签到"},
                                {IDC_VOTE, "发起投票"},       {IDC_DOCREADER, "文稿导读"},
                                {IDC_INSERTVIEW, "插入显示"}, {IDC_EXIT, "退出"}};
    for (const Default& d : defaults) {
        CRoundButton* b = Button(d.id);
        b->setObjectName(QStringLiteral("IDC_%1").arg(d.id));
        b->SetText(QString::fromUtf8(d.caption));
        b->setGeometry(PlaceOf(kTemplatePlaces, d.id));
    }
    m_btnDocReader.hide();
    m_btnMenu.setObjectName(QStringLiteral("IDC_MENU"));
    m_btnMenu.setGeometry(PlaceOf(kTemplatePlaces, IDC_MENU));
    m_pLinkDownMark = new CLinkDownMark(this);
    m_pLinkDownMark->setGeometry(kLinkDownMark);

    connect(&m_btnSignIn, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnSignIn);
    connect(&m_btnDiscuss, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnDiscuss);
    connect(&m_btnVote, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnVote);
    connect(&m_btnDocReader, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnDocReader);
    connect(&m_btnMenu, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnMenuButton);
    connect(&m_btnInsertView, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnInsertView);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CHoldMeetingDlg::OnExit);
}

// The body runs while the page members still exist, so the global handles are cleared before the
// pages they point to are gone.
CHoldMeetingDlg::~CHoldMeetingDlg() {
    ClearPageHandles();
}

// Runs both after the modal loop and in the destructor, and a second run changes nothing. Each
// handle is compared first, so one that names another frame's page is left as it is.
void CHoldMeetingDlg::ClearPageHandles() {
    // The handles name this frame's pages only while they exist.
    if (theApp.m_hSignInPage == &m_signInPage)
        theApp.m_hSignInPage = nullptr;
    if (theApp.m_hVotePage == &m_votePage)
        theApp.m_hVotePage = nullptr;
    if (theApp.m_hDiscussionPage == &m_discussPage)
        theApp.m_hDiscussionPage = nullptr;
}

// Every modal dialog of this frame that is a QDialog goes through here, so a function put in
// m_runModal can answer in place of the user. Callers read the dialog's members afterwards, so
// such a function has to fill in those they use, such as the meeting name of the selection dialog.
int CHoldMeetingDlg::RunModal(QDialog& dlg) {
    return m_runModal ? m_runModal(dlg) : dlg.exec();
}

// Initialisation comes before the base exec, so a cancelled meeting choice returns IDCANCEL
// without entering this frame's loop. The result is set as well, so that result() agrees with the
// return value.
int CHoldMeetingDlg::exec() {
    if (!OnInitDialog()) {
        setResult(ui::IDCANCEL);
        return ui::IDCANCEL;
    }
    const int result = CSkinnedDialog::exec();
    // The frame object can outlive this call, so the handles are dropped here and do not wait for
    // the destructor.
    ClearPageHandles();
    return result;
}

// Gives null for an id outside the button column, including IDC_MENU. EnableButton accepts that;
// the constructor and LayOut use the pointer directly.
CRoundButton* CHoldMeetingDlg::Button(int id) {
    switch (id) {
    case IDC_EXIT:
        return &m_btnExit;
    case IDC_INSERTVIEW:
        return &m_btnInsertView;
    case IDC_DOCREADER:
        return &m_btnDocReader;
    case IDC_VOTE:
        return &m_btnVote;
    case IDC_SIGNIN:
        return &m_btnSignIn;
    case IDC_DISCUSS:
        return &m_btnDiscuss;
    default:
        return nullptr;
    }
}

// Ids without a page or dialog behind them, such as IDC_EXIT, count as built.
bool CHoldMeetingDlg::IsButtonBuilt(int id) const {
    switch (id) {
    case IDC_SIGNIN:
        return IsBuilt<CSignInDlg>();
    case IDC_DISCUSS:
        return IsBuilt<CDiscussDlg>();
    case IDC_VOTE:
        return IsBuilt<CVoteDlg>();
    case IDC_DOCREADER:
        return IsBuilt<CDocReaderDlg>();
    case IDC_INSERTVIEW:
        return IsBuilt<CInsertShowDlg>();
    default:
        return true;
    }
}

// A button whose page or dialog is not in the build stays disabled even when ShowPage asks for it
// to be enabled. Enabling should therefore go through here; a direct setEnabled is used only to
// disable.
void CHoldMeetingDlg::EnableButton(int id, bool enable) {
    if (CRoundButton* b = Button(id))
        b->setEnabled(enable && IsButtonBuilt(id));
}

// CreatePages creates the discussion page only if this gives Discussion at that moment, and
// ShowPage asks again before touching that page. The system type must therefore not change while
// the frame is open.
CHoldMeetingDlg::Layout CHoldMeetingDlg::CurrentLayout() const {
    // Decided anew each time from the system type, as its number.
    switch (text::WToI(theApp.m_strSystemType)) {
    case 0:
    case 2:
        return Layout::Discussion;
    case 1:
    case 3:
        return Layout::VotingOnly;
    default:
        return Layout::Other;
    }
}

bool CHoldMeetingDlg::OnInitDialog() {
    // 1. Place and size.
    setFixedSize(1024, 741);
    if (QGuiApplication::primaryScreen())
        ui::CentreInsideScreen(this);
    else
        move(0, 0);

    // 2. Texts.
    m_strDiscuss = Text("IDC_MEECONT_BUTTON");
    m_strSignIn = Text("IDC_MANCHE_BUTTON");
    m_strVote = Text("IDC_MEEVOTE_BUTTON");
    m_strDocReader = Text("IDC_STASPE_BUTTON");
    m_strInsertView = Text("IDC_INSERTVIEW_BUTTON");
    m_strExit = Text("IDC_CONMEE_EXIT");
    m_strTitle = Text("DlgName");
    m_strMenu1 = Text("MenuName1");
    m_strMenu2 = Text("MenuName2");
    m_strMenu3 = Text("MenuName3");
    m_strMsgClew = Text("MsgClew");
    m_strMsgExit = Text("MsgClewExit");
    m_strMsgSignInErr = Text("MsgClewCheErr");
    m_strMsgVoteErr = Text("MsgClewVoteErr");
    m_strMsgMeetingGone = Text("MsgClewMeeGone");
    m_strMenuButton = Text("IDC_MENU_BUTTON");
    setWindowTitle(m_strTitle);

    // 3. The round buttons.
    m_btnDiscuss.SetStandardLook(m_strDiscuss, 130);
    m_btnSignIn.SetStandardLook(m_strSignIn, 130);
    m_btnVote.SetStandardLook(m_strVote, 130);
    m_btnDocReader.SetStandardLook(m_strDocReader, 130);
    m_btnInsertView.SetStandardLook(m_strInsertView, 130);
    m_btnExit.SetStandardLook(m_strExit, 130);
    for (int id : kColumnIds)
        EnableButton(id, true);

    // 4. The menu button on the frame's own skin (the disc cut from it).
    const QRect r = m_btnMenu.geometry();
    m_btnMenu.SetBackground(kSkinId, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    m_btnMenu.SetRegionBitmap(kMenuMask, 1);
    m_btnMenu.SetMaskBitmap(kMenuMask, 1);
    m_btnMenu.SetBitmaps(kMenuHover, kMenuNormal, kMenuPressed);
    m_btnMenu.SetText(m_strMenuButton);

    // 5.
    m_btnDiscuss.setEnabled(false);

    // 6. The meeting.
    CMeetingSelectDlg select(nullptr);
    if (RunModal(select) != ui::IDOK)
        return false;
    // 7.
    m_strMeetingName = select.m_strMeetingName;
    m_strMeetingDate = select.m_strMeetingDate;
    m_strBannerPath = select.m_strBannerPath;

    // 8. Banner, 9. the screen, 10 - 13 the pages: the reads of one opening give at
    // most one database message (the first), however many of them fail.
    {
        DbOneMessage once;
        CScreenDlg::CreateScreenWindow();
        ShowBanner();
        SetUpScreen();
        CreatePages();
    }
    LayOut();
    return true;
}

// Used at start and again by the banner command. An empty path, or one that MeetingBannerPath
// refuses, clears the panel, so no earlier text stays on the screen. On success the path it hands
// back is relative and is completed by AppPath.
void CHoldMeetingDlg::ShowBanner() {
    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->ShowTextPanel();
    QString relative;
    if (m_strBannerPath.isEmpty() || !MeetingBannerPath(m_strBannerPath, &relative))
        screen->ClearText();
    else
        screen->LoadRtfFile(theApp.AppPath(relative));
}

void CHoldMeetingDlg::SetUpScreen() {
    m_sysBasicSet.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    m_sysBasicSet.Load();
    m_clrScreenBack = ui::COLORREF(text::WToI(m_sysBasicSet.m_strScrColor)) & 0xFFFFFF;
    m_clrScreenText = ui::COLORREF(text::WToI(m_sysBasicSet.m_strScrTextColor)) & 0xFFFFFF;
    // A missing row or a malformed size gives the default 1024 x 768, never 0 x 0.
    const ScreenSize size = ParseScrSize(m_sysBasicSet.m_strScrSize);
    m_strScreenWidth = size.widthText;
    m_strScreenHeight = size.heightText;
    m_nScreenWidth = size.width;
    m_nScreenHeight = size.height;

    CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
    screen->show();
    screen->PlaceOnSecondMonitor(m_nScreenWidth, m_nScreenHeight);
    screen->SetTextBackColor(m_clrScreenBack);
    screen->SetTextColor(m_clrScreenText);
}

void CHoldMeetingDlg::CreatePages() {
    // 10. Sign-in.
    m_signInPage.m_strMeetingName = m_strMeetingName;
    m_signInPage.m_strScreenWidth = m_strScreenWidth;
    m_signInPage.m_strScreenHeight = m_strScreenHeight;
    m_signInPage.m_clrScreenBack = m_clrScreenBack;
    m_signInPage.m_clrScreenText = m_clrScreenText;
    m_signInPage.Create(this);
    theApp.m_hSignInPage = &m_signInPage;
    m_signInPage.setGeometry(kSignInPage);
    m_signInPage.hide();

    // 11. Voting.
    m_votePage.m_strMeetingName = m_strMeetingName;
    m_votePage.m_strMeetingDate = m_strMeetingDate;
    m_votePage.m_strScreenWidth = m_strScreenWidth;
    m_votePage.m_strScreenHeight = m_strScreenHeight;
    m_votePage.m_clrScreenBack = m_clrScreenBack;
    m_votePage.m_clrScreenText = m_clrScreenText;
    m_votePage.Create(this);
    theApp.m_hVotePage = &m_votePage;
    m_votePage.setGeometry(kVotePage);
    m_votePage.hide();

    // 12. Document reader.
    m_docReaderPage.m_nScreenWidth = m_nScreenWidth;
    m_docReaderPage.m_nScreenHeight = m_nScreenHeight;
    m_docReaderPage.m_clrScreenBack = m_clrScreenBack;
    m_docReaderPage.m_clrScreenText = m_clrScreenText;
    m_docReaderPage.Create(this);
    m_docReaderPage.setGeometry(kDocReaderPage);
    m_docReaderPage.hide();

    // 13 (first half). Discussion, in its layout only.
    if (CurrentLayout() == Layout::Discussion) {
        m_discussPage.m_strMeetingName = m_strMeetingName;
        m_discussPage.m_nScreenWidth = m_nScreenWidth;
        m_discussPage.m_nScreenHeight = m_nScreenHeight;
        m_discussPage.m_clrScreenBack = m_clrScreenBack;
        m_discussPage.m_clrScreenText = m_clrScreenText;
        m_discussPage.Create(this);
        theApp.m_hDiscussionPage = &m_discussPage;
        m_discussPage.setGeometry(kDiscussionPage);
        m_discussPage.hide();
        m_discussPage.InitForMeeting();
    }
    m_bPagesCreated = true;
}

// Needs the pages from CreatePages. For any other system type the buttons keep their template
// places and no page is shown.
void CHoldMeetingDlg::LayOut() {
    switch (CurrentLayout()) {
    case Layout::Discussion:
        for (const ControlPlace& p : kDiscussionPlaces)
            Button(p.id)->setGeometry(p.Rect());
        m_btnDiscuss.show();
        m_btnDocReader.show();
        // The discussion page opens the meeting; until it is in the build the sign-in
        // page stands in for it, as in the voting-only layout.
        ShowPage(IsBuilt<CDiscussDlg>() ? Page::Discussion : Page::SignIn);
        {
            // This modal dialog runs before the frame's own loop starts, so initialisation waits
            // here until it closes. The inner block destroys it straight afterwards.
            CTimedProgressDlg progress(nullptr);
            progress.m_nUnits = theApp.m_nUnitCount;
            RunModal(progress);
        }
        break;
    case Layout::VotingOnly:
        for (const ControlPlace& p : kVotingPlaces)
            Button(p.id)->setGeometry(p.Rect());
        m_btnDiscuss.hide();
        m_btnDocReader.show();
        // The first page is shown here without ShowPage, so its button and m_nPage are set by
        // hand. The remaining buttons already have their state from OnInitDialog.
        m_btnSignIn.setEnabled(false);
        m_signInPage.show();
        m_nPage = Page::SignIn;
        break;
    case Layout::Other:
        break;
    }
}

// Shows the new page, hides the others and sets the buttons to match; sign-in, discussion and
// voting disable their own button while they are in front. It does not check for a running sign-in
// or vote, so callers must do that first.
void CHoldMeetingDlg::ShowPage(Page page) {
    const bool discussion = CurrentLayout() == Layout::Discussion;
    // Leaving the discussion also hides its side windows, which is done separately from hiding the
    // page itself. This is also where the discussion button, disabled during initialisation,
    // becomes usable. In the voting-only layout the page was never created and is left alone.
    if (page != Page::Discussion && discussion) {
        m_discussPage.HideSideWindows();
        m_discussPage.hide();
        EnableButton(IDC_DISCUSS, true);
    }
    switch (page) {
    case Page::SignIn:
        m_signInPage.show();
        m_votePage.hide();
        m_docReaderPage.hide();
        EnableButton(IDC_SIGNIN, false);
        EnableButton(IDC_VOTE, true);
        EnableButton(IDC_DOCREADER, true);
        EnableButton(IDC_INSERTVIEW, true);
        break;
    case Page::Discussion:
        m_discussPage.show();
        m_signInPage.hide();
        m_docReaderPage.hide();
        m_votePage.hide();
        EnableButton(IDC_DISCUSS, false);
        EnableButton(IDC_SIGNIN, true);
        EnableButton(IDC_VOTE, true);
        EnableButton(IDC_DOCREADER, true);
        EnableButton(IDC_INSERTVIEW, true);
        break;
    case Page::Vote:
        // Done on every switch to this page and before it is shown, so the counts are read afresh
        // each time and not just once at creation.
        m_votePage.LoadMeetingCounts();
        m_votePage.show();
        m_signInPage.hide();
        m_docReaderPage.hide();
        EnableButton(IDC_VOTE, false);
        EnableButton(IDC_SIGNIN, true);
        EnableButton(IDC_DOCREADER, true);
        EnableButton(IDC_INSERTVIEW, true);
        break;
    case Page::DocReader:
        m_docReaderPage.show();
        m_signInPage.hide();
        m_votePage.hide();
        EnableButton(IDC_SIGNIN, true);
        EnableButton(IDC_VOTE, true);
        EnableButton(IDC_DOCREADER, true);
        EnableButton(IDC_INSERTVIEW, true);
        break;
    case Page::None:
        break;
    }
    m_nPage = page;
}

// True means the user has been told and the caller must stop. Sign-in is tested first, so only one
// message appears even if both are running.
bool CHoldMeetingDlg::RefuseWhileRunning() {
    if (m_signInPage.m_bSignInRunning) {
        ui::MessageBox(this, m_strMsgSignInErr, m_strMsgClew, ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    }
    if (m_votePage.m_bVoteRunning) {
        ui::MessageBox(this, m_strMsgVoteErr, m_strMsgClew, ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    }
    return false;
}

void CHoldMeetingDlg::OnSignIn() {
    if (RefuseWhileRunning() || !IsBuilt<CSignInDlg>())
        return;
    ShowPage(Page::SignIn);
}

void CHoldMeetingDlg::OnDiscuss() {
    // The layout is tested too, because outside the discussion layout the page behind this button
    // does not exist.
    if (RefuseWhileRunning() || !IsBuilt<CDiscussDlg>() || CurrentLayout() != Layout::Discussion)
        return;
    ShowPage(Page::Discussion);
}

void CHoldMeetingDlg::OnVote() {
    if (RefuseWhileRunning() || !IsBuilt<CVoteDlg>())
        return;
    ShowPage(Page::Vote);
}

void CHoldMeetingDlg::OnDocReader() {
    if (RefuseWhileRunning() || !IsBuilt<CDocReaderDlg>())
        return;
    ShowPage(Page::DocReader);
}

// The caller deletes the menu; the frame as parent is only a fallback. Each action carries its
// command id as data, which OnMenuButton reads back.
QMenu* CHoldMeetingDlg::BuildMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("IDR_MENU"));
    const struct {
        int id;
        const QString* text;
    } items[] = {
        {ID_MENU_PREMEETING, &m_strMenu1}, {ID_MENU_BANNER, &m_strMenu2}, {ID_MENU_HELP, &m_strMenu3}};
    for (const auto& item : items) {
        QAction* a = menu->addAction(*item.text);
        a->setData(item.id);
        if (item.id == ID_MENU_PREMEETING)
            a->setEnabled(IsBuilt<CPreMeetingDlg>());
    }
    return menu;
}

void CHoldMeetingDlg::OnMenuButton() {
    if (RefuseWhileRunning())
        return;
    QMenu* menu = BuildMenu();
    // Its top-left corner at the window's left edge, 100 pixels above its bottom edge.
    const QRect frame = frameGeometry();
    // exec blocks until the menu closes and gives null when nothing was chosen, which becomes id
    // 0; command ids must therefore not be 0. With a window top of 100 and a height of 741,
    // bottom() is 840 and the menu opens at y = 741.
    QAction* chosen = menu->exec(QPoint(frame.left(), frame.bottom() + 1 - 100));
    const int id = chosen ? chosen->data().toInt() : 0;
    // The actions belong to the menu and go with it, so the id is read before this line.
    delete menu;
    if (id)
        OnMenuCommand(id);
}

void CHoldMeetingDlg::OnMenuCommand(int id) {
    switch (id) {
    case ID_MENU_PREMEETING: {
        if (!IsBuilt<CPreMeetingDlg>())
            return;
        int result;
        {
            CPreMeetingDlg prep(nullptr);
            result = RunModal(prep);
        }
        // The meeting may have been renamed or deleted meanwhile: then nothing of it
        // may be written any more, and the frame closes.
        // A row that cannot be read proves nothing gone: the frame stays as it was.
        const Presence meeting = ReloadMeeting();
        if (meeting == Presence::No) {
            ui::MessageBox(this, m_strMsgMeetingGone, m_strMsgClew, ui::MB_OK | ui::MB_ICONINFORMATION);
            done(ui::IDCANCEL);
            return;
        }
        if (meeting == Presence::Yes && result == ui::IDOK)
            m_votePage.LoadMotionList();
        break;
    }
    case ID_MENU_BANNER: {
        CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
        screen->ShowTextPanel();
        screen->SetTextBackColor(m_clrScreenBack);
        ShowBanner();
        break;
    }
    case ID_MENU_HELP:
        // The manual beside the program, by its full path; a missing one does nothing.
        OpenHelpDocument();
        break;
    default:
        break;
    }
}

Presence CHoldMeetingDlg::ReloadMeeting() {
    DbOneMessage once;
    CMottagSet row;
    row.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    const bool found = row.Load(m_strMeetingName);
    if (once.Failed())
        return Presence::Unknown;
    if (!found)
        return Presence::No;
    QString relative;
    if (!MeetingDbPath(m_strMeetingName, &relative) || !QFile::exists(theApp.AppPath(relative)))
        return Presence::No;
    m_strMeetingDate = row.m_strinsertdate;
    m_strBannerPath = row.m_strbannerPath;
    m_votePage.m_strMeetingDate = m_strMeetingDate;
    m_signInPage.ReloadMeeting();
    return Presence::Yes;
}

void CHoldMeetingDlg::OnInsertView() {
    if (RefuseWhileRunning() || !IsBuilt<CInsertShowDlg>())
        return;
    CInsertShowDlg dlg(nullptr);
    dlg.m_clrBack = m_clrScreenBack;
    dlg.m_clrScreenText = m_clrScreenText;
    RunModal(dlg);
}

// Only a Yes closes the frame. The result is IDCANCEL here too, as when no meeting was chosen or
// the meeting has gone, so the caller cannot tell these cases apart by the result.
void CHoldMeetingDlg::OnExit() {
    if (RefuseWhileRunning())
        return;
    if (ui::MessageBox(this, m_strMsgExit, m_strMsgClew, ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDYES)
        done(ui::IDCANCEL);
}

// Qt calls this for Escape and for closing the window, so both get the same refusal and question
// as the exit button. OnExit closes through done and not through reject, otherwise the two would
// call each other endlessly.
void CHoldMeetingDlg::reject() {
    OnExit();
}
