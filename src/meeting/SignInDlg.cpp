#include "meeting/SignInDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/DialogHelpers.h"
#include "core/DbConnection.h"
#include "core/MeetingPaths.h"
#include "core/MottagSet.h"
#include "core/UiText.h"
#include "core/UnitDelegates.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "meeting/ProcedureMark.h"
#include "meeting/SignInRules.h"
#include "meeting/SignInStore.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "screen/ScreenDlg.h"

namespace {
// How long the refresh of the unit list waits for a lock another program holds.
constexpr int kRefreshLockWaitMs = 200;

// The page's controls (815 x 676).
constexpr ControlPlace kPlaces[] = {
    {CSignInDlg::IDC_LIST, 10, 8, 795, 530},           {CSignInDlg::IDC_START, 10, 550, 120, 34},
    {CSignInDlg::IDC_END, 140, 550, 120, 34},          {CSignInDlg::IDC_SUPPLEMENT, 270, 550, 120, 34},
    {CSignInDlg::IDC_UNIT_EDIT, 410, 552, 60, 30},     {CSignInDlg::IDC_UNIT_OK, 476, 550, 80, 34},
    {CSignInDlg::IDC_TIMED_FRAME, 10, 596, 285, 36},   {CSignInDlg::IDC_TIMED_CHECK, 14, 600, 196, 28},
    {CSignInDlg::IDC_SECONDS_EDIT, 214, 600, 50, 28},  {CSignInDlg::IDC_SECONDS_UNIT, 268, 600, 20, 28},
    {CSignInDlg::IDC_LEGAL_OK, 305, 598, 80, 34},      {CSignInDlg::IDC_COUNTDOWN, 395, 594, 175, 42},
    {CSignInDlg::IDC_STATUS_FRAME, 584, 546, 221, 94}, {CSignInDlg::IDC_DUE_LABEL, 590, 550, 80, 28},
    {CSignInDlg::IDC_DUE, 670, 550, 70, 28},           {CSignInDlg::IDC_DUE_UNIT, 742, 550, 60, 28},
    {CSignInDlg::IDC_ABSENT_LABEL, 590, 580, 80, 28},  {CSignInDlg::IDC_ABSENT, 670, 580, 70, 28},
    {CSignInDlg::IDC_ABSENT_UNIT, 742, 580, 60, 28},   {CSignInDlg::IDC_SIGNED_LABEL, 590, 610, 80, 28},
    {CSignInDlg::IDC_SIGNED, 670, 610, 70, 28},        {CSignInDlg::IDC_SIGNED_UNIT, 742, 610, 60, 28},
    {CSignInDlg::IDC_PRESENT_LIST, 10, 640, 150, 32},  {CSignInDlg::IDC_PRESENT_UP, 165, 640, 50, 32},
    {CSignInDlg::IDC_PRESENT_DOWN, 220, 640, 50, 32},  {CSignInDlg::IDC_ABSENT_LIST, 290, 640, 150, 32},
    {CSignInDlg::IDC_ABSENT_UP, 445, 640, 50, 32},     {CSignInDlg::IDC_ABSENT_DOWN, 500, 640, 50, 32},
};

// The number behind it is the same colour with blue in the high byte: blue EE, green E9, red EB.
const QColor kPageBrush(0xEB, 0xE9, 0xEE); // 0xEEE9EB
const QString kNoSignIn = QStringLiteral("-----");

QString FrmManChe(const char* key) {
    return ReadUiText("FrmManChe", key);
}

// Title, caption and table of one picture are set through separate calls of this function, so they
// rely on getting the same window each time. The callers use the result directly; it must not be
// null.
CScreenDlg* Screen() {
    return CScreenDlg::CreateScreenWindow();
}

// Keeps only the digits of a line edit's text, wherever the change came from.
void KeepDigits(QLineEdit* edit) {
    // setText below emits textChanged again. The nested call finds nothing left to remove and
    // stops, so the recursion is one level deep.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString digits = signin::DigitsOnly(text);
        if (digits != text) {
            // Read before setText, which moves the cursor to the end. For "1a2" with the cursor
            // behind the "a" (2), one character goes and the cursor lands on 1, behind the "1".
            const int cursor = edit->cursorPosition() - int(text.size() - digits.size());
            edit->setText(digits);
            edit->setCursorPosition(std::max(0, cursor));
        }
    });
}

} // namespace

CSignInDlg::CSignInDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_listStatus(this), m_btnStart(this), m_btnEnd(this),
      m_btnSupplement(this), m_btnUnitOk(this), m_btnLegalOk(this), m_btnPresentList(this),
      m_btnPresentUp(this), m_btnPresentDown(this), m_btnAbsentList(this), m_btnAbsentUp(this),
      m_btnAbsentDown(this), m_timers(this, [this](int id) { OnTimer(id); }) {
    setFixedSize(815, 676);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(kPageBrush);

    // Hidden frames first, so that the controls lie above them.
    m_pTimedFrame = new QWidget(this);
    m_pTimedFrame->setObjectName(QStringLiteral("IDC_TIMED_FRAME"));
    m_pTimedFrame->setGeometry(PlaceOf(kPlaces, IDC_TIMED_FRAME));
    // Stays hidden: only its rectangle is used, by EnableTimedControls, to find the controls that
    // are switched together.
    m_pTimedFrame->hide();
    m_pStatusFrame = new QWidget(this);
    m_pStatusFrame->setObjectName(QStringLiteral("IDC_STATUS_FRAME"));
    m_pStatusFrame->setGeometry(PlaceOf(kPlaces, IDC_STATUS_FRAME));
    // Hidden too; RefreshStatusFrame takes the area to repaint from its geometry.
    m_pStatusFrame->hide();

    m_listStatus.setObjectName(QStringLiteral("IDC_LIST"));
    m_listStatus.setGeometry(PlaceOf(kPlaces, IDC_LIST));

    // Buttons with their template captions until the texts are read.
    struct Btn {
        CGradientButton* button;
        int id;
        const char* caption;
    };
    const Btn buttons[] = {
        {&m_btnStart, IDC_START, "签到开始"},
        {&m_btnEnd, IDC_END, "签到结束"},
        {&m_btnSupplement, IDC_SUPPLEMENT, "补签到"},
        {&m_btnUnitOk, IDC_UNIT_OK, "确定"},
        {&m_btnLegalOk, IDC_LEGAL_OK, "确定"},
        {&m_btnPresentList, IDC_PRESENT_LIST, "签到人员名单"},
        {&m_btnPresentUp, IDC_PRESENT_UP, "上"},
        {&m_btnPresentDown, IDC_PRESENT_DOWN, "下"},
        {&m_btnAbsentList, IDC_ABSENT_LIST, "未到人员名单"},
        {&m_btnAbsentUp, IDC_ABSENT_UP, "上"},
        {&m_btnAbsentDown, IDC_ABSENT_DOWN, "下"},
    };
    for (const Btn& b : buttons) {
        b.button->setObjectName(QStringLiteral("IDC_%1").arg(b.id));
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        b.button->SetText(QString::fromUtf8(b.caption));
    }

    m_pUnitEdit = new QLineEdit(this);
    m_pUnitEdit->setObjectName(QStringLiteral("IDC_UNIT_EDIT"));
    m_pUnitEdit->setGeometry(PlaceOf(kPlaces, IDC_UNIT_EDIT));
    // Three digits allow 0 to 999; OnSignOneUnit checks the number against the units that exist.
    m_pUnitEdit->setMaxLength(3);
    KeepDigits(m_pUnitEdit);
    m_pTimedCheck = new QCheckBox(QStringLiteral("设置法定人数比例："), this);
    m_pTimedCheck->setObjectName(QStringLiteral("IDC_TIMED_CHECK"));
    m_pTimedCheck->setGeometry(PlaceOf(kPlaces, IDC_TIMED_CHECK));
    m_pSecondsEdit = new QLineEdit(this);
    m_pSecondsEdit->setObjectName(QStringLiteral("IDC_SECONDS_EDIT"));
    m_pSecondsEdit->setGeometry(PlaceOf(kPlaces, IDC_SECONDS_EDIT));
    m_pSecondsEdit->setMaxLength(3);
    KeepDigits(m_pSecondsEdit);
    AddLabel(PlaceOf(kPlaces, IDC_SECONDS_UNIT), QStringLiteral("s"), font());

    // The counts.
    const QFont countFont = ui::MakeFont(QStringLiteral("Arial"), 11);
    const struct {
        int id;
        const char* text;
    } statics[] = {{IDC_DUE_LABEL, "应到："}, {IDC_ABSENT_LABEL, "未 到："}, {IDC_SIGNED_LABEL, "已 到："},
                   {IDC_DUE_UNIT, "人"},      {IDC_ABSENT_UNIT, "人"},       {IDC_SIGNED_UNIT, "人"}};
    for (const auto& s : statics) {
        QLabel* label = AddLabel(PlaceOf(kPlaces, s.id), QString::fromUtf8(s.text), countFont);
        // OnInitDialog finds the label again by this name to replace the template text, so both
        // places must build it alike.
        label->setObjectName(QStringLiteral("IDC_%1").arg(s.id));
    }
    m_pDue = AddLabel(PlaceOf(kPlaces, IDC_DUE), QString(), countFont, Qt::black, Qt::AlignCenter);
    m_pAbsent = AddLabel(PlaceOf(kPlaces, IDC_ABSENT), QString(), countFont, Qt::black, Qt::AlignCenter);
    m_pSigned = AddLabel(PlaceOf(kPlaces, IDC_SIGNED), QString(), countFont, Qt::black, Qt::AlignCenter);
    m_pDue->setObjectName(QStringLiteral("IDC_DUE"));
    m_pAbsent->setObjectName(QStringLiteral("IDC_ABSENT"));
    m_pSigned->setObjectName(QStringLiteral("IDC_SIGNED"));

    // The countdown: Arial 25 pt, red on light blue.
    m_pCountdown = new QLabel(QStringLiteral("00:00"), this);
    m_pCountdown->setObjectName(QStringLiteral("IDC_COUNTDOWN"));
    m_pCountdown->setGeometry(PlaceOf(kPlaces, IDC_COUNTDOWN));
    m_pCountdown->setAlignment(Qt::AlignCenter);
    m_pCountdown->setFont(ui::MakeFont(QStringLiteral("Arial"), 25));
    m_pCountdown->setAutoFillBackground(true);
    QPalette pal = m_pCountdown->palette();
    // Both colours are written with blue in the high byte: 0x0101D8 is red 216, green 1, blue 1,
    // and 0xF3D28C is red 140, green 210, blue 243.
    pal.setColor(QPalette::WindowText, ui::ToQColor(0x0101D8));
    pal.setColor(QPalette::Window, ui::ToQColor(0xF3D28C));
    m_pCountdown->setPalette(pal);

    connect(&m_btnStart, &QAbstractButton::clicked, this, &CSignInDlg::OnSignInStart);
    connect(&m_btnEnd, &QAbstractButton::clicked, this, &CSignInDlg::OnSignInEnd);
    connect(&m_btnSupplement, &QAbstractButton::clicked, this, &CSignInDlg::OnSupplement);
    connect(&m_btnUnitOk, &QAbstractButton::clicked, this, &CSignInDlg::OnSignOneUnit);
    connect(m_pTimedCheck, &QCheckBox::toggled, this, &CSignInDlg::OnTimedCheck);
    connect(&m_btnPresentList, &QAbstractButton::clicked, this, &CSignInDlg::OnPresentList);
    connect(&m_btnPresentUp, &QAbstractButton::clicked, this, &CSignInDlg::OnPresentUp);
    connect(&m_btnPresentDown, &QAbstractButton::clicked, this, &CSignInDlg::OnPresentDown);
    connect(&m_btnAbsentList, &QAbstractButton::clicked, this, &CSignInDlg::OnAbsentList);
    connect(&m_btnAbsentUp, &QAbstractButton::clicked, this, &CSignInDlg::OnAbsentUp);
    connect(&m_btnAbsentDown, &QAbstractButton::clicked, this, &CSignInDlg::OnAbsentDown);
}

CSignInDlg::~CSignInDlg() = default;

// m_strMeetingName must be set before this call, because OnInitDialog reads the meeting and its
// delegates by that name. setParent leaves a widget hidden, so the page still has to be shown
// afterwards.
void CSignInDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

void CSignInDlg::OnInitDialog() {
    // 1. Texts and captions.
    m_strStart = FrmManChe("IDC_SIGNIN_START");
    m_strEnd = FrmManChe("IDC_SIGNIN_END");
    m_strFill = FrmManChe("IDC_SIGNIN_FILL");
    m_strDueOk = FrmManChe("IDC_DUENUM_OK");
    m_strViewLeg = FrmManChe("IDC_VIEWLEG_CHECK");
    m_strLegalOk = FrmManChe("IDC_LEGAL_OK");
    m_strYDao = FrmManChe("IDC_STATIC_YDAO");
    m_strWDao = FrmManChe("IDC_STATIC_WDAO");
    m_strYJDao = FrmManChe("IDC_STATIC_YJDAO");
    m_strYDaoR = FrmManChe("IDC_STATIC_YDAOR");
    m_strWDaoR = FrmManChe("IDC_STATIC_WDAOR");
    m_strYJDaoR = FrmManChe("IDC_STATIC_YJDAOR");
    m_strMsgClew1 = FrmManChe("MsgClew1");
    m_strMsgClew2 = FrmManChe("MsgClew2");
    m_strMsgClew3 = FrmManChe("MsgClew3");
    m_strMsgClew4 = FrmManChe("MsgClew4");
    m_strMsgScrView5 = FrmManChe("MsgScrView5");
    m_strMsgScrView6 = FrmManChe("MsgScrView6");
    m_strMsgScrView9 = FrmManChe("MsgScrView9");
    m_strMsgScrView10 = FrmManChe("MsgScrView10");
    m_strMsgClew = FrmManChe("MsgClew");
    m_strMsgStoreErr = FrmManChe("MsgStoreErr");
    const char* scrKeys[] = {"ScrText1", "ScrText2", "ScrText3", "ScrText4", "ScrText5"};
    for (size_t i = 0; i < m_strScrText.size(); ++i)
        m_strScrText[i] = ReadUiText("FrmScrText", scrKeys[i]);

    m_btnStart.SetText(m_strStart);
    m_btnEnd.SetText(m_strEnd);
    m_btnSupplement.SetText(m_strFill);
    m_btnUnitOk.SetText(m_strDueOk);
    m_btnLegalOk.SetText(m_strLegalOk);
    m_pTimedCheck->setText(m_strViewLeg);
    // Two buttons read "确定": each is named with the field it confirms.
    const QString unitName = LabelAsName(FrmManChe("MsgClew1"));
    m_pUnitEdit->setAccessibleName(unitName);
    m_btnUnitOk.setAccessibleName(NameInGroup(m_strDueOk, unitName));
    m_pSecondsEdit->setAccessibleName(LabelAsName(m_strViewLeg));
    m_btnLegalOk.setAccessibleName(NameInGroup(m_strLegalOk, m_strViewLeg));
    // The name-list buttons; the page and arrow buttons are told apart by their names.
    m_btnPresentList.SetText(ReadUiText("FrmManChe", "IDC_PRESENT_LIST"));
    m_btnAbsentList.SetText(ReadUiText("FrmManChe", "IDC_ABSENT_LIST"));
    const QString up = ReadUiText("FrmManChe", "IDC_LIST_UP");
    const QString down = ReadUiText("FrmManChe", "IDC_LIST_DOWN");
    for (CGradientButton* b : {&m_btnPresentUp, &m_btnAbsentUp})
        b->SetText(up);
    for (CGradientButton* b : {&m_btnPresentDown, &m_btnAbsentDown})
        b->SetText(down);
    m_btnPresentUp.setAccessibleName(m_btnPresentList.text() + QStringLiteral(" ") + up);
    m_btnPresentDown.setAccessibleName(m_btnPresentList.text() + QStringLiteral(" ") + down);
    m_btnAbsentUp.setAccessibleName(m_btnAbsentList.text() + QStringLiteral(" ") + up);
    m_btnAbsentDown.setAccessibleName(m_btnAbsentList.text() + QStringLiteral(" ") + down);
    const std::pair<int, const QString*> statics[] = {
        {IDC_DUE_LABEL, &m_strYDao}, {IDC_ABSENT_LABEL, &m_strWDao}, {IDC_SIGNED_LABEL, &m_strYJDao},
        {IDC_DUE_UNIT, &m_strYDaoR}, {IDC_ABSENT_UNIT, &m_strWDaoR}, {IDC_SIGNED_UNIT, &m_strYJDaoR}};
    for (const auto& [id, text] : statics)
        if (auto* label = findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id)))
            label->setText(*text);

    // 2. The common look of the buttons.
    for (CGradientButton* b :
         {&m_btnStart, &m_btnEnd, &m_btnSupplement, &m_btnUnitOk, &m_btnLegalOk, &m_btnPresentList,
          &m_btnPresentUp, &m_btnPresentDown, &m_btnAbsentList, &m_btnAbsentUp, &m_btnAbsentDown}) {
        b->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b->SetFlatFocus(1);
        b->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000);
    }

    // 4. What cannot be used before a sign-in.
    m_btnEnd.setEnabled(false);
    m_btnSupplement.setEnabled(false);
    m_btnUnitOk.setEnabled(false);
    m_btnLegalOk.setEnabled(false);
    m_pSecondsEdit->setEnabled(false);

    // The sign-in that allows a vote belongs to its meeting: another meeting's does not
    // count here, this meeting's still does when the meeting is opened again.
    theApp.m_bSignInDone =
        !theApp.m_strSignInMeeting.isEmpty() && theApp.m_strSignInMeeting == m_strMeetingName ? 1 : 0;

    // 5 - 8. The meeting, its delegates, the unit count.
    LoadMeeting();
    m_nUnits = std::clamp(int(theApp.m_nUnitCount), 0, MAX_UNITS);
    LoadDelegateNames();

    // 3. The unit list: a hidden column, then groups of number, name and state, as
    // many as the units need (at least eight).
    m_listStatus.DeleteAllItems();
    while (m_listStatus.GetColumnCount() > 0)
        m_listStatus.DeleteColumn(0);
    m_listStatus.SetRowHeight(25);
    m_listStatus.SetHeaderFontHW(16, 0);
    m_listStatus.SetHeaderBKColor(219, 219, 219, 2);
    m_listStatus.SetFontHW(16, 0);
    m_listStatus.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_listStatus.InsertColumn(0, QString(), LVCFMT_LEFT, 0);
    const int groups = signin::StatusGroups(m_nUnits);
    for (int g = 0; g < groups; ++g) {
        m_listStatus.InsertColumn(3 * g + 1, m_strMsgClew1, LVCFMT_CENTER, 50);
        m_listStatus.InsertColumn(3 * g + 2, m_strMsgClew2, LVCFMT_LEFT, 70);
        m_listStatus.InsertColumn(3 * g + 3, m_strMsgClew3, LVCFMT_CENTER, 70);
    }

    // 9.
    m_pCountdown->setText(QStringLiteral("00:00"));
    DisableNameListButtons();
}

// Takes over a changed meeting name or changed delegates. The unit count and the list's columns
// stay as OnInitDialog made them.
void CSignInDlg::ReloadMeeting() {
    LoadMeeting();
    LoadDelegateNames();
}

// Fetches the due number and the two limit values, from which UpdateCounts later works out the
// absent count and the quorum text.
void CSignInDlg::LoadMeeting() {
    CMottagSet meeting; // a fresh record: a row that is gone leaves nothing behind
    meeting.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    meeting.Load(m_strMeetingName);
    m_strDueNum = meeting.m_strDueNum;
    m_strSetLimit = meeting.m_strbSetLimit;
    m_strLimit = meeting.m_strlimit;
    m_pDue->setText(m_strDueNum);
}

void CSignInDlg::LoadDelegateNames() {
    QString relative;
    if (!MeetingDbPath(m_strMeetingName, &relative)) {
        m_strUnitName = delegates::UnitNames{};
        return;
    }
    // A read that fails keeps the names read before.
    CDbConnection conn;
    conn.Open(relative);
    if (conn.IsOpen())
        delegates::ReadUnitNames(conn, &m_strUnitName);
    conn.Close();
}

// ---- the procedure ------------------------------------------------------------------

void CSignInDlg::OnSignInStart() {
    if (m_bSignInRunning)
        return;
    DisableNameListButtons();
    const int units = std::clamp(int(theApp.m_nUnitCount), 0, MAX_UNITS);
    for (int n = 1; n <= units; ++n)
        theApp.m_units[size_t(n - 1)].signedIn = 0;
    // A new sign-in reads every state afresh: a failure before it keeps nothing.
    theApp.m_bKeepSignIns = 0;
    m_linkWatch.Start();
    procmark::Begin(m_strMeetingName, procmark::Kind::SignIn);
    m_bSignInEnded = 0;
    m_bSignInRunning = 1;
    m_refreshErrors.Reset();
    m_timers.KillTimer(TIMER_SIGNIN_UNIT);
    EnableTimedControls(false);
    m_btnSupplement.setEnabled(false);
    m_btnStart.setEnabled(false);
    m_btnUnitOk.setEnabled(false);
    theApp.m_bSignInDone = 0;
    theApp.m_strSignInMeeting.clear();
    ShowScreenPrompt(0);
    m_timers.SetTimer(TIMER_SIGNIN_START, kStartMs);
    RequestLinkWord(LINK_CMD_BEGIN, LINK_MODE_COMMAND);
}

void CSignInDlg::OnSupplement() {
    if (m_bSignInRunning)
        return;
    // The units signed in before stay signed in, and the name-list buttons as they are.
    m_linkWatch.Start();
    procmark::Begin(m_strMeetingName, procmark::Kind::SignIn);
    m_bSignInEnded = 0;
    m_bSignInRunning = 1;
    m_refreshErrors.Reset();
    m_timers.KillTimer(TIMER_SIGNIN_UNIT);
    theApp.m_bSignInDone = 0;
    theApp.m_strSignInMeeting.clear();
    m_btnSupplement.setEnabled(false);
    m_btnStart.setEnabled(false);
    m_btnUnitOk.setEnabled(false);
    EnableTimedControls(false);
    ShowScreenPrompt(2);
    m_timers.SetTimer(TIMER_SIGNIN_SUPPLEMENT, kStartMs);
    RequestLinkWord(LINK_CMD_BEGIN, LINK_MODE_COMMAND);
}

void CSignInDlg::OnSignInEnd() {
    if (!m_bSignInRunning || m_bSignInEnded)
        return;
    if (m_bTimed) {
        m_timers.KillTimer(TIMER_SIGNIN_COUNTDOWN);
        m_pCountdown->setText(QStringLiteral("00:00"));
    }
    // The SignIn rows are rewritten by the store after the final pass, all at once.
    m_btnStart.setEnabled(false);
    m_btnSupplement.setEnabled(false);
    m_btnEnd.setEnabled(false);
    m_btnUnitOk.setEnabled(false);
    theApp.m_bSignInDone = 1;
    theApp.m_strSignInMeeting = m_strMeetingName;
    ShowScreenPrompt(1);
    m_bSignInEnded = 1;
    theApp.m_bSignInPollDone = 0;
    m_linkWatch.BeforeFinalPass();
    RequestLinkWord(LINK_CMD_SIGNIN_STOP, LINK_MODE_SIGNIN_END);
    m_timers.KillTimer(TIMER_SIGNIN_REFRESH);
    m_timers.SetTimer(TIMER_SIGNIN_FINAL, kFinalMs);
}

void CSignInDlg::OnSignOneUnit() {
    const int n = text::WToI(m_pUnitEdit->text());
    // With 40 units, an entry of 0 or 41 is wiped and nothing is sent. MAX_UNITS is tested as well
    // because the number indexes m_units.
    if (n > theApp.m_nUnitCount || n < 1 || n > MAX_UNITS) {
        m_pUnitEdit->clear();
        return;
    }
    // The number of the click is the one signed in; only a fresh answer counts.
    m_nPendingUnit = n;
    theApp.m_units[size_t(n - 1)].online = 0;
    RequestLinkWord(LinkUnitWord(LINK_CMD_POLL_UNIT, n), LINK_MODE_UNIT_POLL);
    // The answer is not waited for here: the tick kUnitMs later looks at the online flag cleared
    // above and decides.
    m_timers.SetTimer(TIMER_SIGNIN_UNIT, kUnitMs);
}

void CSignInDlg::OnTimedCheck() {
    m_bTimed = m_pTimedCheck->isChecked();
    m_pSecondsEdit->setEnabled(m_bTimed);
}

void CSignInDlg::EnableTimedControls(bool enable) {
    EnableControlsInFrame(this, m_pTimedFrame, enable);
    // Enabling the frame's controls would open the seconds field too, even with the box unchecked,
    // so its state is set again from m_bTimed.
    if (enable)
        m_pSecondsEdit->setEnabled(m_bTimed);
}

void CSignInDlg::OnTimer(int id) {
    switch (id) {
    case TIMER_SIGNIN_START:
    case TIMER_SIGNIN_SUPPLEMENT:
        m_timers.KillTimer(id);
        RequestLinkWord(id == TIMER_SIGNIN_START ? LINK_CMD_SIGNIN_START : LINK_CMD_SIGNIN_SUPPLEMENT,
                        LINK_MODE_COMMAND);
        m_timers.SetTimer(TIMER_SIGNIN_OPEN, kOpenMs);
        break;
    case TIMER_SIGNIN_OPEN:
        m_timers.KillTimer(id);
        if (m_bTimed) {
            m_nCountdown = text::WToI(m_pSecondsEdit->text());
            m_timers.SetTimer(TIMER_SIGNIN_COUNTDOWN, kCountdownMs);
        }
        m_btnEnd.setEnabled(true);
        RequestLinkWord(0, LINK_MODE_SIGNIN_POLL);
        m_timers.SetTimer(TIMER_SIGNIN_REFRESH, kRefreshMs);
        break;
    case TIMER_SIGNIN_REFRESH:
        FillStatusList();
        UpdateCounts(true);
        break;
    case TIMER_SIGNIN_COUNTDOWN:
        if (m_nCountdown > 0) {
            --m_nCountdown;
            const QString text = signin::CountdownText(m_nCountdown);
            m_pCountdown->setText(text);
            ShowScreenCounts(m_strSignedCount, m_strAbsentCount, m_strDueNum, QString(), 1,
                             QStringLiteral(" ") + text);
        } else if (m_nCountdown == 0) {
            m_timers.KillTimer(id);
            OnSignInEnd();
        }
        break;
    case TIMER_SIGNIN_FINAL: {
        if (!theApp.m_bSignInPollDone)
            break;
        theApp.m_bSignInPollDone = 0;
        m_timers.KillTimer(id);
        // The store is all or nothing: written, or failed with the earlier result kept
        // (and the operator told). Either way the stored result is whole, so the
        // sign-in's mark goes; only an end that never came leaves it.
        const bool stored = StoreResult();
        procmark::End(m_strMeetingName);
        // The list is refreshed either way; after a store that failed (its one
        // notice given) without reading the names again, so no second notice follows.
        FillStatusList(stored);
        UpdateCounts(true, false);
        m_timers.SetTimer(TIMER_SIGNIN_CLOSE, kCloseMs);
        break;
    }
    case TIMER_SIGNIN_CLOSE:
        m_timers.KillTimer(id);
        RequestLinkWord(LINK_CMD_END, LINK_MODE_COMMAND);
        m_bSignInRunning = 0;
        m_btnStart.setEnabled(true);
        m_btnSupplement.setEnabled(true);
        m_btnUnitOk.setEnabled(true);
        m_btnPresentList.setEnabled(true);
        m_btnAbsentList.setEnabled(true);
        EnableTimedControls(true);
        // Told once, with the sign-in over: the link failed while it ran.
        if (m_linkWatch.LinkLost())
            ui::MessageBox(this, m_linkWatch.Notice(ReadUiText("LinkState", "MsgSignInLost"), m_nUnits),
                           m_strMsgClew, ui::MB_OK | ui::MB_ICONWARNING);
        break;
    case TIMER_SIGNIN_UNIT: {
        m_timers.KillTimer(id);
        const int n = m_nPendingUnit;
        if (n < 1 || n > theApp.m_nUnitCount || n > MAX_UNITS)
            break;
        if (!theApp.m_units[size_t(n - 1)].online)
            break;
        theApp.m_units[size_t(n - 1)].signedIn = 1;
        FillStatusList();
        UpdateCounts(false, false);
        if (m_bSignInEnded) {
            // The unit's rows agree with the count of the Mottag row.
            bool ok = false;
            const QString error = CMessageOnce::Collect(
                [&] { ok = CSignInStore(m_strMeetingName).StoreUnit(n, m_strMsgScrView9, m_nSignedCount); });
            if (!ok)
                m_storeErrors.Notify(this, m_strMsgStoreErr + QStringLiteral("\n") + error, m_strMsgClew);
        }
        RequestLinkWord(LinkUnitWord(LINK_CMD_SIGNIN_UNIT, n), LINK_MODE_COMMAND);
        break;
    }
    default:
        break;
    }
}

// Entry n - 1 belongs to unit n, for all m_nUnits units. The text for a signed-in unit is the one
// the single-unit path hands to StoreUnit, so both ways of storing leave the same mark.
QStringList CSignInDlg::Signs() const {
    QStringList signs;
    for (int n = 1; n <= m_nUnits; ++n)
        signs << (theApp.m_units[size_t(n - 1)].signedIn ? m_strMsgScrView9 : m_strMsgScrView10);
    return signs;
}

bool CSignInDlg::StoreResult() {
    const QStringList signs = Signs();
    const int count = signin::CountSignedIn(theApp.m_units, m_nUnits);
    bool ok = false;
    const QString error =
        CMessageOnce::Collect([&] { ok = CSignInStore(m_strMeetingName).StoreAll(signs, count); });
    if (!ok)
        m_storeErrors.Notify(this, m_strMsgStoreErr + QStringLiteral("\n") + error, m_strMsgClew);
    return ok;
}

void CSignInDlg::UpdateCounts(bool withScreen, bool storeCount) {
    // 1 - 3.
    m_nSignedCount = signin::CountSignedIn(theApp.m_units, m_nUnits);
    const int absent = signin::AbsentCount(m_strDueNum, m_nSignedCount);
    m_strSignedCount = QString::number(m_nSignedCount);
    m_strAbsentCount = QString::number(absent);
    m_pSigned->setText(m_strSignedCount);
    m_pDue->setText(m_strDueNum);
    m_pAbsent->setText(m_strAbsentCount);
    // 4.
    m_strQuorumText = signin::QuorumText(m_strSetLimit, m_strLimit, m_strDueNum, m_nSignedCount,
                                         m_strMsgScrView5, m_strMsgScrView6, m_strQuorumText);
    // 6.
    if (withScreen) {
        if (!m_bTimed)
            ShowScreenCounts(m_strSignedCount, m_strAbsentCount, m_strDueNum, QString(), 0, QString());
        else if (m_bSignInEnded)
            ShowScreenCounts(m_strSignedCount, m_strAbsentCount, m_strDueNum, QString(), 1, QString());
        else {
            // The countdown tick shows the counts.
            RefreshStatusFrame();
            return;
        }
    }
    // 7.
    if (m_bSignInEnded) {
        if (withScreen)
            ShowScreenCounts(m_strSignedCount, m_strAbsentCount, m_strDueNum, m_strQuorumText, 1, QString());
        if (storeCount) {
            bool ok = false;
            const QString error = CMessageOnce::Collect(
                [&] { ok = CSignInStore(m_strMeetingName).StoreCount(m_nSignedCount); });
            if (!ok)
                m_storeErrors.Notify(this, m_strMsgStoreErr + QStringLiteral("\n") + error, m_strMsgClew);
        }
    }
    // 8.
    RefreshStatusFrame();
}

// ---- lists and display --------------------------------------------------------------

void CSignInDlg::FillStatusList(bool readNames) {
    // The delegates of the units, in one query; the name lists take the same names. A
    // read that fails, or none, keeps the names of the last one.
    QString relative;
    if (readNames && MeetingDbPath(m_strMeetingName, &relative)) {
        m_refreshErrors.Run(
            [&] {
                CDbConnection conn;
                conn.SetLockWait(kRefreshLockWaitMs); // the next refresh follows in a second
                conn.Open(relative);
                if (!conn.IsOpen())
                    return;
                delegates::ReadUnitNames(conn, &m_strUnitName);
                conn.Close();
            },
            this);
    }

    const int rows = std::min(m_nUnits, signin::kStatusRows);
    while (m_listStatus.GetItemCount() < rows) {
        const int row = m_listStatus.GetItemCount();
        m_listStatus.InsertItem(row, QString::number(row + 1));
    }
    const int columns = m_listStatus.GetColumnCount();
    for (int n = 1; n <= m_nUnits; ++n) {
        const int row = signin::StatusRow(n);
        const int column = 3 * signin::StatusGroup(n) + 1;
        if (column + 2 >= columns)
            continue;
        const QString unit = QString::number(n);
        m_listStatus.SetItemText(row, column, unit);
        m_listStatus.SetItemText(row, column + 1, m_strUnitName[size_t(n - 1)]);
        m_listStatus.SetItemText(row, column + 2,
                                 theApp.m_units[size_t(n - 1)].signedIn ? m_strMsgClew4 : kNoSignIn);
    }
}

// Repeated before each prompt and each table, because ShowNameGrid may have brought up the name
// grid on the same screen window since the last one.
void CSignInDlg::PrepareScreenChart() {
    CScreenDlg* screen = Screen();
    const int w = text::WToI(m_strScreenWidth);
    const int h = text::WToI(m_strScreenHeight);
    screen->show();
    screen->PlaceOnSecondMonitor(w, h);
    screen->ShowChartPanel(w, h);
    screen->m_wndChart.SetBackColors(m_clrScreenBack, m_clrScreenBack);
}

void CSignInDlg::SetScreenTitle(const QString& text) {
    Screen()->m_wndChart.SetTitle(text, m_clrScreenText);
}

void CSignInDlg::SetScreenCaption(const QString& text) {
    Screen()->m_wndChart.SetCaption(text, m_clrScreenText);
}

void CSignInDlg::SetScreenLines(const QString& first, const QString& third) {
    CResultChart& chart = Screen()->m_wndChart;
    chart.SetDrawMode(CHART_LINES, 0);
    chart.SetTextLines(first, QString(), third, m_clrScreenText);
}

void CSignInDlg::SetScreenTable(const QString& values, const QString& labels) {
    CResultChart& chart = Screen()->m_wndChart;
    chart.SetDrawMode(CHART_TABLE, 7);
    chart.SetVoteData(values, labels, m_clrScreenText);
}

// Mode 0 is the start, 1 the end, 2 the supplement; start and supplement share their lower line,
// m_strScrText[1]. Title and caption are emptied first, so that a countdown left in the title does
// not stand over the prompt. Another mode leaves the lines as they were.
void CSignInDlg::ShowScreenPrompt(int mode) {
    PrepareScreenChart();
    SetScreenTitle(QString());
    SetScreenCaption(QString());
    switch (mode) {
    case 0:
        SetScreenLines(m_strScrText[0], m_strScrText[1]);
        break;
    case 1:
        SetScreenLines(m_strScrText[2], m_strScrText[3]);
        break;
    case 2:
        SetScreenLines(m_strScrText[4], m_strScrText[1]);
        break;
    default:
        break;
    }
}

// The first three parameters are all strings and come as signed in, absent, expected, while the
// table runs expected, signed in, absent. Values and labels must keep that same order, or a number
// appears under the wrong label. With timed 0 the countdownTitle is ignored.
void CSignInDlg::ShowScreenCounts(const QString& signedIn, const QString& absent, const QString& expected,
                                  const QString& quorumText, int timed, const QString& countdownTitle) {
    PrepareScreenChart();
    SetScreenTitle(timed ? countdownTitle : QString());
    SetScreenTable(signin::CountValues(expected, signedIn, absent),
                   signin::CountLabels(m_strYDao, m_strYJDao, m_strWDao, quorumText));
}

void CSignInDlg::RefreshStatusFrame() {
    update(m_pStatusFrame->geometry());
}

// The name lists belong to a finished run: the two list buttons come back at TIMER_SIGNIN_CLOSE,
// and the arrows when their list is shown.
void CSignInDlg::DisableNameListButtons() {
    for (CGradientButton* b : {&m_btnPresentList, &m_btnPresentUp, &m_btnPresentDown, &m_btnAbsentList,
                               &m_btnAbsentUp, &m_btnAbsentDown})
        b->setEnabled(false);
}

void CSignInDlg::BuildNameLists() {
    // A snapshot of the flags at this moment. The arrows page through it, so a unit signed in
    // later appears only after a list button is pressed again.
    signin::NameLists lists = signin::BuildNameLists(theApp.m_units, m_strUnitName, m_nUnits);
    m_presentNames = std::move(lists.present);
    m_absentNames = std::move(lists.absent);
}

void CSignInDlg::ShowNamePage(const QStringList& list, int count, int first) {
    const QStringList texts = signin::PageTexts(list, first, count);
    // The pointer leads into a local list that ends with this function; PageTexts takes first
    // before count, the reverse of this function.
    Screen()->m_wndGrid.SetTexts(texts.constData(), int(texts.size()));
}

void CSignInDlg::ShowNameGrid(const QString& title) {
    CScreenDlg* screen = Screen();
    const int w = text::WToI(m_strScreenWidth);
    const int h = text::WToI(m_strScreenHeight);
    screen->ShowNameGridPanel(w, h);
    CNameGridStatic& grid = screen->m_wndGrid;
    grid.SetColors(m_clrScreenBack, m_clrScreenText);
    // The width is compared as text: exactly "800" gives the smaller font, any other setting the
    // larger.
    grid.SetFont(m_strScreenWidth == QLatin1String("800") ? 320 : 450, QStringLiteral("粗体"));
    grid.SetGrid(9, 3);
    grid.StartRefresh();
    grid.SetTitle(title);
}

void CSignInDlg::OnPresentList() {
    m_btnAbsentUp.setEnabled(false);
    m_btnAbsentDown.setEnabled(false);
    m_btnPresentUp.setEnabled(true);
    m_btnPresentDown.setEnabled(true);
    ShowNameGrid(ReadUiText("Screen", "PresentList"));
    m_nPresentPage = 0;
    BuildNameLists();
    const signin::NamePage page = signin::FirstPage(int(m_presentNames.size()));
    ShowNamePage(m_presentNames, page.count, page.first);
}

void CSignInDlg::OnAbsentList() {
    m_btnAbsentUp.setEnabled(true);
    m_btnAbsentDown.setEnabled(true);
    m_btnPresentUp.setEnabled(false);
    m_btnPresentDown.setEnabled(false);
    ShowNameGrid(ReadUiText("Screen", "AbsentList"));
    m_nAbsentPage = 0;
    BuildNameLists();
    const signin::NamePage page = signin::FirstPage(int(m_absentNames.size()));
    ShowNamePage(m_absentNames, page.count, page.first);
}

void CSignInDlg::OnPresentUp() {
    // An empty result means there is no page to go back to; number and screen then stay as they
    // are.
    if (const auto page = signin::PreviousPage(m_nPresentPage, int(m_presentNames.size()))) {
        m_nPresentPage = page->page;
        ShowNamePage(m_presentNames, page->count, page->first);
    }
}

void CSignInDlg::OnPresentDown() {
    // NextPage gives a page in every case, so its own page number is stored rather than the old
    // one plus one.
    const signin::NamePage page = signin::NextPage(m_nPresentPage, int(m_presentNames.size()));
    m_nPresentPage = page.page;
    ShowNamePage(m_presentNames, page.count, page.first);
}

void CSignInDlg::OnAbsentUp() {
    if (const auto page = signin::PreviousPage(m_nAbsentPage, int(m_absentNames.size()))) {
        m_nAbsentPage = page->page;
        ShowNamePage(m_absentNames, page->count, page->first);
    }
}

void CSignInDlg::OnAbsentDown() {
    // Works on the names gathered by the last press of a list button, without reading the flags
    // again.
    const signin::NamePage page = signin::NextPage(m_nAbsentPage, int(m_absentNames.size()));
    m_nAbsentPage = page.page;
    ShowNamePage(m_absentNames, page.count, page.first);
}
