#include "meeting/VoteDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QTextCursor>
#include <utility>

#include "controls/DialogHelpers.h"
#include "core/Built.h"
#include "core/ColonList.h"
#include "core/ConfApp.h"
#include "core/MeetingPaths.h"
#include "core/SysBasicSet.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "meeting/KeyMonitorDlg.h"
#include "meeting/ProcedureMark.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "prep/CandidateDlg.h"
#include "screen/ResultDlg.h"
#include "screen/ScreenDlg.h"

namespace {

// Seconds offered for the time limit. The first entry has to stay "5": OnTimeLimitCheck selects
// index 0 and writes "5" into the motion itself.
const char* const kTimeEntries[] = {"5",  "10",  "15",  "30",  "45",  "60",
                                    "90", "120", "150", "180", "240", "480"};

// A COLORREF holds red in its lowest byte, the reverse of the usual RRGGBB notation: 0x0101D8
// gives red 0xD8, green 1 and blue 1, which is #D80101.
QColor Rgb(ui::COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A static text of the page: black on the page's background.
QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

// A value field drawn in Arial 10 pt, red (0x0101D8), transparent.
QLabel* MakeValue(QWidget* parent, const QRect& rect, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(ui::MakeFont(QStringLiteral("Arial"), 10));
    label->setStyleSheet(QStringLiteral("color: #D80101; background: transparent;"));
    return label;
}

// A check box with black text on the page's background; its box keeps the style's own
// colours, so that it is drawn checked and unchecked.
QCheckBox* MakeCheck(QWidget* parent, const QRect& rect, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setGeometry(rect);
    QPalette pal = check->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Window, QColor(0xEB, 0xE9, 0xEE));
    check->setPalette(pal);
    check->setAutoFillBackground(false);
    return check;
}

// A flag that is neither "1" nor "2", such as an empty column, leaves the box as the motion before
// had it. setChecked does not emit clicked, so no setting handler runs and m_motion is not written
// back from here.
void SetFlagCheck(QCheckBox* check, const QString& flag) {
    if (flag == QLatin1String("1"))
        check->setChecked(true);
    else if (flag == QLatin1String("2"))
        check->setChecked(false);
}

// The reverse of SetFlagCheck: off is stored as "2", not as "0" or an empty text, because
// SetFlagCheck would not recognise those as off.
QString Flag(const QCheckBox* check) {
    return check->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
}

// Joins the items into a ':' list in which the last item is closed as well. An empty item still
// takes its place, so the positions after it do not move: "a", "" and "b" give "a::b:".
QString Items(std::initializer_list<QString> items) {
    QString list;
    for (const QString& item : items) {
        list += item;
        list += QChar(0x003A);
    }
    return list;
}

} // namespace

// The controls of template 140 in pixels of the page (815 x 676). The settings frame
// holds the rule frame and the time limit; the chart stands beside it.
const ControlPlace CVoteDlg::kPlaces[] = {
    {IDC_MOTION_LIST, 10, 10, 795, 262},     {IDC_SETTINGS_FRAME, 10, 282, 470, 300},
    {IDC_RULE_FRAME, 15, 292, 460, 210},     {IDC_STATIC_BASE, 25, 302, 90, 24},
    {IDC_COMBO_BASE, 120, 302, 130, 24},     {IDC_STATIC_ABET, 262, 302, 78, 24},
    {IDC_COMBO_ABET, 345, 302, 120, 24},     {IDC_SLIDER_ABET, 25, 340, 330, 26},
    {IDC_ABET_VALUE, 365, 340, 45, 26},      {IDC_ABET_PERCENT, 412, 340, 20, 26},
    {IDC_CHECK_UNITE, 25, 376, 440, 24},     {IDC_CHECK_VIEWPRE, 25, 408, 200, 24},
    {IDC_CHECK_VIEWPASS, 230, 408, 170, 24}, {IDC_SHOW_VERDICT, 405, 406, 62, 28},
    {IDC_CHECK_DYNAMIC, 25, 440, 200, 24},   {IDC_VOTETIMEL_CHECK, 25, 530, 120, 24},
    {IDC_COMBO_TIME, 150, 530, 90, 24},      {IDC_STATIC_SEC, 246, 530, 80, 24},
    {IDC_CHART, 490, 282, 315, 300},         {IDC_VOTE_STATIC1, 20, 596, 90, 26},
    {IDC_EXPECTED, 112, 596, 50, 26},        {IDC_VOTE_STATIC2, 180, 596, 90, 26},
    {IDC_SIGNED_IN, 272, 596, 50, 26},       {IDC_CANDIDATES, 10, 630, 150, 36},
    {IDC_VOTE_START, 172, 630, 150, 36},     {IDC_VOTE_END, 334, 630, 150, 36},
    {IDC_QUERY_RESULT, 496, 630, 150, 36},   {IDC_KEY_MONITOR, 658, 630, 147, 36},
};

QRect CVoteDlg::Place(int id) {
    return PlaceOf(kPlaces, id);
}

CVoteDlg::CVoteDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_listMotions(this), m_chart(this), m_btnCandidates(this),
      m_btnVoteStart(this), m_btnVoteEnd(this), m_btnShowResult(this), m_btnKeyMonitor(this),
      m_timers(this, [this](int id) { OnTimer(id); }) {
    resize(815, 676);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));

    // The two frames first, so the controls over them come later in the tab order.
    m_frameSettings = new QGroupBox(this);
    m_frameSettings->setGeometry(Place(IDC_SETTINGS_FRAME));
    m_frameRule = new QGroupBox(this);
    m_frameRule->setGeometry(Place(IDC_RULE_FRAME));
    m_frameRule->hide();

    m_listMotions.setGeometry(Place(IDC_MOTION_LIST));
    m_staticBase = MakeLabel(this, Place(IDC_STATIC_BASE), QStringLiteral("表决基数："));
    m_comboBase = new QComboBox(this);
    m_comboBase->setGeometry(Place(IDC_COMBO_BASE));
    m_staticBase->setBuddy(m_comboBase);
    m_staticAbet = MakeLabel(this, Place(IDC_STATIC_ABET), QStringLiteral("通过率:"));
    m_comboRule = new QComboBox(this);
    m_comboRule->setGeometry(Place(IDC_COMBO_ABET));
    m_staticAbet->setBuddy(m_comboRule);
    m_sliderAbet = new QSlider(Qt::Horizontal, this);
    m_sliderAbet->setGeometry(Place(IDC_SLIDER_ABET));
    m_staticAbetValue = MakeValue(this, Place(IDC_ABET_VALUE), QStringLiteral("0"));
    m_staticPercent = MakeLabel(this, Place(IDC_ABET_PERCENT), QStringLiteral("%"));
    m_sliderAbet->setAccessibleName(m_staticAbet->text());
    m_checkUnit =
        MakeCheck(this, Place(IDC_CHECK_UNITE), QStringLiteral("\"未按表决器人数\"计入\"弃权人数\""));
    m_checkViewPer = MakeCheck(this, Place(IDC_CHECK_VIEWPRE), QStringLiteral("显示投票百分比"));
    m_checkViewPass = MakeCheck(this, Place(IDC_CHECK_VIEWPASS), QStringLiteral("显示表决是否通过"));
    m_btnShowVerdict = new QPushButton(QStringLiteral("显示"), this);
    m_btnShowVerdict->setGeometry(Place(IDC_SHOW_VERDICT));
    m_btnShowVerdict->setAutoDefault(false);
    m_checkDynamic = MakeCheck(this, Place(IDC_CHECK_DYNAMIC), QStringLiteral("动态显示"));
    m_checkTimeLimit = MakeCheck(this, Place(IDC_VOTETIMEL_CHECK), QStringLiteral("时间限制"));
    m_comboTime = new QComboBox(this);
    m_comboTime->setEditable(true);
    m_comboTime->setGeometry(Place(IDC_COMBO_TIME));
    m_comboTime->setAccessibleName(m_checkTimeLimit->text());
    m_staticSec = MakeLabel(this, Place(IDC_STATIC_SEC), QStringLiteral("秒"));
    m_chart.setGeometry(Place(IDC_CHART));
    m_staticExpected = MakeLabel(this, Place(IDC_VOTE_STATIC1), QStringLiteral("应到人数："));
    m_valueExpected = MakeValue(this, Place(IDC_EXPECTED), QString());
    m_staticSignedIn = MakeLabel(this, Place(IDC_VOTE_STATIC2), QStringLiteral("签到人数："));
    m_valueSignedIn = MakeValue(this, Place(IDC_SIGNED_IN), QString());
    m_staticExpected->setBuddy(m_valueExpected);
    m_staticSignedIn->setBuddy(m_valueSignedIn);

    struct ButtonPlace {
        CGradientButton* button;
        int id;
        const char16_t* caption;
    };
    const ButtonPlace buttons[] = {
        {&m_btnCandidates, IDC_CANDIDATES, u"候选人名单"}, {&m_btnVoteStart, IDC_VOTE_START, u"表决开始"},
        {&m_btnVoteEnd, IDC_VOTE_END, u"表决结束"},        {&m_btnShowResult, IDC_QUERY_RESULT, u"查询结果"},
        {&m_btnKeyMonitor, IDC_KEY_MONITOR, u"在线监控"},
    };
    for (const ButtonPlace& b : buttons) {
        b.button->setGeometry(Place(b.id));
        b.button->SetText(QString::fromUtf16(b.caption));
    }

    connect(&m_listMotions, &CListCtrlCl::ListClick, this, [this](int) { OnMotionClick(); });
    connect(&m_btnCandidates, &QAbstractButton::clicked, this, &CVoteDlg::OnCandidates);
    connect(&m_btnVoteStart, &QAbstractButton::clicked, this, &CVoteDlg::OnVoteStart);
    connect(&m_btnVoteEnd, &QAbstractButton::clicked, this, &CVoteDlg::OnVoteEnd);
    connect(&m_btnShowResult, &QAbstractButton::clicked, this, &CVoteDlg::OnShowResult);
    connect(&m_btnKeyMonitor, &QAbstractButton::clicked, this, &CVoteDlg::OnKeyMonitor);
    connect(m_btnShowVerdict, &QAbstractButton::clicked, this, &CVoteDlg::OnShowVerdict);
    connect(m_checkUnit, &QAbstractButton::clicked, this, &CVoteDlg::OnAbstainCheck);
    connect(m_checkViewPer, &QAbstractButton::clicked, this, &CVoteDlg::OnPercentCheck);
    connect(m_checkViewPass, &QAbstractButton::clicked, this, &CVoteDlg::OnVerdictCheck);
    connect(m_checkDynamic, &QAbstractButton::clicked, this, &CVoteDlg::OnDynamicCheck);
    connect(m_checkTimeLimit, &QAbstractButton::clicked, this, &CVoteDlg::OnTimeLimitCheck);
    connect(m_comboTime, &QComboBox::currentTextChanged, this, &CVoteDlg::OnTimeChange);
    connect(m_comboBase, &QComboBox::activated, this, &CVoteDlg::OnBaseChange);
    connect(m_comboRule, &QComboBox::activated, this, &CVoteDlg::OnRuleChange);
    connect(m_sliderAbet, &QSlider::valueChanged, this, &CVoteDlg::OnHScroll);
}

CVoteDlg::~CVoteDlg() {
    // A result still waiting when the page goes gets a last try; those that cannot be
    // stored are shown to the operator with their texts, so that none is lost unseen,
    // all in one box with the first error. The retry timer stops first: it must not
    // fire under the box and store again.
    m_timers.KillTimer(TIMER_VOTE_STORE_RETRY);
    const QList<PendingResult> pending = std::exchange(m_pendingResults, {});
    QStringList unstored;
    QString firstError;
    for (const PendingResult& p : pending) {
        const QString error = CMessageOnce::Collect(
            [&] { CVoteCount::StoreResultText(m_strDbPath, p.key, p.result, m_strDateYes, p.pollTime); });
        if (error.isEmpty())
            continue;
        unstored << ReadUiText("DbError", "MsgVoteNotStored").arg(p.result);
        if (firstError.isEmpty())
            firstError = error;
    }
    const bool allStored = unstored.isEmpty();
    if (!allStored)
        ui::MessageBox(nullptr, unstored.join(QStringLiteral("\n")) + QStringLiteral("\n") + firstError,
                       m_strMsgClew, ui::MB_OK | ui::MB_ICONWARNING);
    // Every final result is in: no stored result of the meeting is partial.
    if (!pending.isEmpty() && allStored && !m_bVoteRunning)
        procmark::End(m_strMeetingName);
}

// setParent with one argument would reset the window flags, so the page flags are passed again. It
// also hides the widget, which leaves showing the page to the caller. Call this once: OnInitDialog
// appends columns and combo entries without removing earlier ones.
void CVoteDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

void CVoteDlg::LoadTexts() {
    m_staticAbet->setText(ReadUiText("FrmMeeVote", "IDC_STATIC_ABET"));
    m_staticBase->setText(ReadUiText("FrmMeeVote", "IDC_STATIC_BASE"));
    m_checkUnit->setText(ReadUiText("FrmMeeVote", "IDC_CHECK_UNITE"));
    m_checkViewPer->setText(ReadUiText("FrmMeeVote", "IDC_CHECK_VIEWPRE"));
    m_checkViewPass->setText(ReadUiText("FrmMeeVote", "IDC_CHECK_VIEWPASS"));
    m_checkTimeLimit->setText(ReadUiText("FrmMeeVote", "IDC_VOTETIMEL_CHECK"));
    m_staticSec->setText(ReadUiText("FrmMeeVote", "IDC_STATIC_SEC"));
    m_staticExpected->setText(ReadUiText("FrmMeeVote", "IDC_VOTE_STATIC1"));
    m_staticSignedIn->setText(ReadUiText("FrmMeeVote", "IDC_VOTE_STATIC2"));
    m_btnCandidates.SetText(ReadUiText("FrmMeeVote", "IDC_SHOWSELE_BUTTON"));
    m_btnShowResult.SetText(ReadUiText("FrmMeeVote", "IDC_QUERY_REAULT"));
    m_btnKeyMonitor.SetText(ReadUiText("FrmMeeVote", "IDC_KEY_MONITOR"));
    m_btnShowVerdict->setText(ReadUiText("FrmMeeVote", "IDC_SHOW_VERDICT"));
    m_checkDynamic->setText(ReadUiText("FrmMeeVote", "IDC_CHECK_DYNAMIC"));
    m_sliderAbet->setAccessibleName(m_staticAbet->text());
    m_comboTime->setAccessibleName(m_checkTimeLimit->text());

    m_strBtnStart = {ReadUiText("FrmMeeVote", "BtnVoteStart1"), ReadUiText("FrmMeeVote", "BtnVoteStart2"),
                     ReadUiText("FrmMeeVote", "BtnVoteStart3"), ReadUiText("FrmMeeVote", "BtnVoteStart4")};
    m_strBtnEnd = {ReadUiText("FrmMeeVote", "BtnVoteEnd1"), ReadUiText("FrmMeeVote", "BtnVoteEnd2"),
                   ReadUiText("FrmMeeVote", "BtnVoteEnd3"), ReadUiText("FrmMeeVote", "BtnVoteEnd4")};
    m_strMsgLogFirst = ReadUiText("FrmMeeVote", "MsgLogFirst");
    m_strMsgClew = ReadUiText("FrmMeeVote", "MsgClew");
    m_strMsgBadType = ReadUiText("FrmMeeVote", "MsgBadType");
    m_strMsgNoMotion = ReadUiText("FrmMeeVote", "MsgNoMotion");
    m_strMsgStoreFail = ReadUiText("DbError", "MsgVoteStore");
    m_strMsgSettingsFail = ReadUiText("DbError", "MsgVoteSettings");
    m_strMsgStoredLater = ReadUiText("DbError", "MsgVoteStored");
    m_texts.baseOne = ReadUiText("FrmMeeVote", "cbBaseOne");
    m_texts.baseTwo = ReadUiText("FrmMeeVote", "cbBaseTwo");
    m_texts.abetOne = ReadUiText("FrmMeeVote", "cbAbetOne");
    m_strAbetTwo = ReadUiText("FrmMeeVote", "cbAbetTwo");
    m_strDateYes = ReadUiText("FrmMeeVote", "DateYes");
    m_strCountdownLabel = ReadUiText("FrmMeeVote", "StrCountdown");
    m_strYD = ReadUiText("FrmMeeVote", "strYD");
    m_strQD = ReadUiText("FrmMeeVote", "strQD");
    m_strVoteType = {ReadUiText("Public", "VoteType1"), ReadUiText("Public", "VoteType2"),
                     ReadUiText("Public", "VoteType3"), ReadUiText("Public", "VoteType4"),
                     ReadUiText("Public", "VoteType5"), ReadUiText("Public", "VoteType6"),
                     ReadUiText("Public", "VoteType7")};
    m_strStaticVote = {ReadUiText("FrmScrText", "StaticVote1"), ReadUiText("FrmScrText", "StaticVote2"),
                       ReadUiText("FrmScrText", "StaticVote3"), ReadUiText("FrmScrText", "StaticVote4")};
    m_strStaticEle = {ReadUiText("FrmScrText", "StaticEle1"), ReadUiText("FrmScrText", "StaticEle2"),
                      ReadUiText("FrmScrText", "StaticEle3"), ReadUiText("FrmScrText", "StaticEle4"),
                      ReadUiText("FrmScrText", "StaticEle5")};
    m_strStaticScoring = {ReadUiText("FrmScrText", "StaticScoring1"),
                          ReadUiText("FrmScrText", "StaticScoring2")};
    m_strStatic = {ReadUiText("FrmScrText", "Static4"), ReadUiText("FrmScrText", "Static5"),
                   ReadUiText("FrmScrText", "Static6"), ReadUiText("FrmScrText", "Static7"),
                   ReadUiText("FrmScrText", "Static8")};
    m_texts.passOk = ReadUiText("FrmScrText", "PassVoteOk");
    m_texts.passNo = ReadUiText("FrmScrText", "PassVoteNo");
}

// LoadTexts has to come first, because the button captions and the combo entries below are taken
// from the members it fills.
void CVoteDlg::OnInitDialog() {
    LoadTexts();
    SetButtonCaptions(0);

    for (CGradientButton* b :
         {&m_btnCandidates, &m_btnVoteStart, &m_btnVoteEnd, &m_btnShowResult, &m_btnKeyMonitor}) {
        b->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b->SetFlatFocus(1, 1);
        b->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);
    }
    m_btnShowResult.SetIcon(211);

    m_listMotions.SetRowHeight(25);
    m_listMotions.SetHeaderFontHW(15, 0);
    m_listMotions.SetHeaderBKColor(219, 219, 219, 2);
    m_listMotions.SetFontHW(15, 0);
    m_listMotions.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The column numbers are fixed by their use elsewhere: OnMotionClick reads the name back from
    // column 1 and the state from column 3, and RefreshMotionRow rewrites columns 1 to 3.
    m_listMotions.InsertColumn(0, QString(), LVCFMT_LEFT, 30);
    m_listMotions.InsertColumn(1, ReadUiText("FrmMeeVote", "LisOveOne"), LVCFMT_LEFT, 580);
    m_listMotions.InsertColumn(2, ReadUiText("FrmMeeVote", "LisOveTwo"), LVCFMT_CENTER, 100);
    m_listMotions.InsertColumn(3, ReadUiText("FrmMeeVote", "LisOveThree"), LVCFMT_CENTER, 80);

    {
        // The first entry added to the combo box changes its current text and setValue moves the
        // slider. Unblocked, OnTimeChange and OnHScroll would put "5" and "50" into m_motion
        // before a motion is loaded.
        const QSignalBlocker b1(m_comboTime), b2(m_sliderAbet);
        for (const char* t : kTimeEntries)
            m_comboTime->addItem(QString::fromLatin1(t));
        m_sliderAbet->setRange(0, 100);
        m_sliderAbet->setValue(50);
    }
    m_staticAbetValue->setText(QStringLiteral("0"));
    // LoadMotion selects these entries by index, so baseOne must be entry 0 and baseTwo entry 1;
    // the same goes for the two pass rules below.
    m_comboBase->addItem(m_texts.baseOne);
    m_comboBase->addItem(m_texts.baseTwo);
    m_comboRule->addItem(m_texts.abetOne);
    m_comboRule->addItem(m_strAbetTwo);

    // Nothing can be started or shown until a motion is selected; OnMotionClick enables what suits
    // it through LoadMotion.
    for (QWidget* w : std::initializer_list<QWidget*>{&m_btnVoteStart, &m_btnVoteEnd, &m_btnShowResult,
                                                      &m_btnCandidates, m_btnShowVerdict, &m_btnKeyMonitor})
        w->setEnabled(false);
    EnableControlsInFrame(this, m_frameSettings, false);

    m_mottag.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    LoadMotionList();
    m_chart.SetBackColors(m_clrScreenBack, m_clrScreenBack);
}

// Takes the expected and signed-in numbers twice: as integers into m_count, where ComputeResult
// uses them as E and S, and as text for the page. Call it again after the attendance changes,
// since a vote does not reload them.
void CVoteDlg::LoadMeetingCounts() {
    m_mottag.Load(m_strMeetingName);
    m_count.m_nExpected = text::WToI(m_mottag.m_strDueNum);
    m_count.m_nSignedIn = text::WToI(m_mottag.m_strSignIn);
    m_strExpected = m_mottag.m_strDueNum.left(3);
    m_strSignedIn = m_mottag.m_strSignIn.left(3);
    ShowControls();
}

// Rebuilds the list for m_strMeetingName. Without a database path only the name list is cleared,
// which is enough because its length alone bounds the loop below.
void CVoteDlg::LoadMotionList() {
    m_listMotions.DeleteAllItems();
    m_strDbPath.clear();
    MeetingDbPath(m_strMeetingName, &m_strDbPath);
    m_overture.SetDbPath(m_strDbPath);
    if (!m_strDbPath.isEmpty())
        m_overture.LoadList();
    else
        m_overture.m_listOveName.clear();
    // The row index equals the index in the m_overture lists, which RefreshMotionRow relies on;
    // the number shown starts at 1. value(i) yields an empty text if the type or state list should
    // be shorter than the name list.
    for (int i = 0; i < m_overture.m_listOveName.size(); ++i) {
        const int row = m_listMotions.InsertItem(m_listMotions.GetItemCount(), QString::number(i + 1));
        m_listMotions.SetItemText(row, 1, m_overture.m_listOveName.value(i));
        m_listMotions.SetItemText(row, 2, m_overture.m_listOveType.value(i));
        m_listMotions.SetItemText(row, 3, m_overture.m_listVoteState.value(i));
    }
    // The rows are new: nothing is selected, so nothing can be started on a motion the
    // preparation may have changed or deleted.
    if (!m_bVoteRunning) {
        // While a vote runs the index is kept instead, because RefreshMotionRow needs it to update
        // the row of the motion being voted on.
        m_nSelectedRow = -1;
        m_btnVoteStart.setEnabled(false);
        m_btnShowResult.setEnabled(false);
        UpdateCandidateButton();
    }
}

// Loads the clicked motion and shows its text on the screen. The running check is needed although
// OnVoteStart disables the list: FinishVote enables it again 500 ms before the vote is over.
void CVoteDlg::OnMotionClick() {
    if (m_bVoteRunning)
        return;
    const int row = m_listMotions.GetFirstSelectedItem();
    if (row < 0) {
        m_btnShowResult.setEnabled(false);
        m_btnVoteStart.setEnabled(false);
        return;
    }
    m_listMotions.setFocus();
    m_nSelectedRow = row;
    // The name is what LoadMotion looks the row up by, so it must be set before the call below.
    m_strMotionName = m_listMotions.GetItemText(row, 1);
    m_motion.m_strVoteState = m_listMotions.GetItemText(row, 3);
    // The verdict lives in m_count, not in the row. Left in place, OnShowVerdict could display the
    // one of the motion selected before.
    m_count.m_strVerdict.clear();
    LoadMotion(LoadMode::Select);
    ShowMotionText();
    ShowControls();
}

// index must be 0..3; it is used on the four-element arrays without a check, and LoadTexts must
// have filled them.
void CVoteDlg::SetButtonCaptions(int index) {
    m_btnVoteStart.SetText(m_strBtnStart[size_t(index)]);
    m_btnVoteEnd.SetText(m_strBtnEnd[size_t(index)]);
}

void CVoteDlg::SplitScores() {
    // The scores are those of this motion only; a motion without its own takes the
    // scores of the settings.
    m_count.m_strScore.fill(QString());
    QString mark = m_motion.m_strmark;
    // The settings are read anew each time, so a change to them applies from the next load of a
    // motion. When they cannot be loaded mark stays empty and no scores are set.
    if (mark.isEmpty()) {
        CSysBasicSet settings;
        settings.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
        if (settings.Load())
            mark = settings.m_strmark;
    }
    colonlist::SplitInto(mark, m_count.m_strScore.data(), 5);
}

// Fetches the row named m_strMotionName and sets the controls from it. Select is used for a click
// and also enables the start button and, for a voted motion, the result button. AfterVote
// refreshes the data only and leaves those two to FinishVote and the closing timer, so no new vote
// can start before the end word has been requested.
void CVoteDlg::LoadMotion(LoadMode mode) {
    // 1. The row into the working copy.
    m_strCandidateName.fill(QString());
    // On failure m_motion still holds the motion before; m_bMotionLoaded is what keeps OnVoteStart
    // from using it.
    if (!m_overture.Load(m_strMotionName)) {
        // The motion is gone (deleted meanwhile): nothing can be started on it.
        m_bMotionLoaded = false;
        m_bVoteTypeKnown = false;
        m_btnVoteStart.setEnabled(false);
        m_btnShowResult.setEnabled(false);
        m_btnVoteEnd.setEnabled(false);
        UpdateCandidateButton();
        return;
    }
    m_bMotionLoaded = true;
    // From here on the page works with the copy in m_motion. The setting handlers change only that
    // copy, and an edit is lost when another motion is clicked before a vote is started.
    const COvertureSet& o = m_overture;
    m_motion.m_strOveType = o.m_strOveType;
    m_motion.m_strVoteState = o.m_strVoteState;
    m_motion.m_strresult = o.m_strresult;
    m_motion.m_strPollTimel = o.m_strPollTimel;
    m_motion.m_strinsertdate = o.m_strinsertdate;
    m_motion.m_strcandidate = o.m_strcandidate;
    m_motion.m_strmark = o.m_strmark;
    m_motion.m_strrtf = o.m_strrtf;
    m_motion.m_strVoteAbet = o.m_strVoteAbet;
    m_motion.m_strVoteAbetValue = o.m_strVoteAbetValue;
    m_motion.m_strVoteBase = o.m_strVoteBase;
    m_motion.m_strUnit = o.m_strUnit;
    m_motion.m_strViewPer = o.m_strViewPer;
    m_motion.m_strViewPass = o.m_strViewPass;
    m_motion.m_strVoteTimelRes = o.m_strVoteTimelRes;
    m_motion.m_strVoteTimelValue = o.m_strVoteTimelValue;
    m_motion.m_strVoteDll = o.m_strVoteDll;
    m_motion.m_strytText = o.m_strytText;
    // Lets OnShowResult display a result stored earlier without counting again.
    m_count.m_strResult = o.m_strresult;

    // 2. The controls from the flags ("1" on, "2" off, anything else leaves them).
    {
        // Only the seconds and the slider need blocking, since their signals also fire on changes
        // made by code. Otherwise OnHScroll would replace the stored threshold with the slider's
        // own value.
        const QSignalBlocker b1(m_comboTime), b2(m_sliderAbet);
        if (m_motion.m_strVoteTimelRes == QLatin1String("1")) {
            m_checkTimeLimit->setChecked(true);
            m_comboTime->setEnabled(true);
            m_comboTime->setEditText(m_motion.m_strVoteTimelValue);
        } else if (m_motion.m_strVoteTimelRes == QLatin1String("2")) {
            m_checkTimeLimit->setChecked(false);
            m_comboTime->setEnabled(false);
        }
        SetFlagCheck(m_checkViewPer, m_motion.m_strViewPer);
        SetFlagCheck(m_checkViewPass, m_motion.m_strViewPass);
        SetFlagCheck(m_checkUnit, m_motion.m_strUnit);
        SetFlagCheck(m_checkDynamic, m_motion.m_strVoteDll);
        // A base or rule text that equals neither entry leaves the combo box alone, while m_motion
        // keeps the stored text until the user picks an entry.
        if (m_motion.m_strVoteBase == m_texts.baseOne)
            m_comboBase->setCurrentIndex(0);
        else if (m_motion.m_strVoteBase == m_texts.baseTwo)
            m_comboBase->setCurrentIndex(1);
        if (m_motion.m_strVoteAbet == m_texts.abetOne)
            m_comboRule->setCurrentIndex(0);
        else if (m_motion.m_strVoteAbet == m_strAbetTwo)
            m_comboRule->setCurrentIndex(1);
        // The slider holds its value to 0..100; the label shows the stored text itself.
        m_sliderAbet->setValue(text::WToI(m_motion.m_strVoteAbetValue));
        m_staticAbetValue->setText(m_motion.m_strVoteAbetValue);
    }
    m_bTimeLimit = m_motion.m_strVoteTimelRes == QLatin1String("1");
    m_bDynamic = m_motion.m_strVoteDll == QLatin1String("1");

    // 3. The vote type; an unknown text keeps the type of the motion before.
    const int type = CVoteCount::FindVoteType(m_motion.m_strOveType, m_strVoteType);
    // This flag makes OnVoteStart refuse a motion of unknown type. The type kept from before then
    // only decides which captions and controls are shown.
    m_bVoteTypeKnown = type >= 0;
    if (type >= 0)
        m_count.m_nVoteType = type;

    // 4. The settings the type allows.
    EnableControlsInFrame(this, m_frameSettings, true);
    switch (m_count.m_nVoteType) {
    case VOTE_TYPE_MOTION:
        SetButtonCaptions(0);
        if (mode == LoadMode::Select)
            EnableControlsInFrame(this, m_frameRule, true);
        break;
    case VOTE_TYPE_ELECT3:
    case VOTE_TYPE_ELECT3_MULTI:
    case VOTE_TYPE_ELECT5:
    case VOTE_TYPE_ELECT5_MULTI:
        SetButtonCaptions(1);
        EnableControlsInFrame(this, m_frameRule, false);
        // Splits the ':' list into the five names used by the key legend and the result labels.
        // Other types skip this and keep the names cleared above.
        colonlist::SplitInto(m_motion.m_strcandidate, m_strCandidateName.data(), 5);
        break;
    case VOTE_TYPE_SCORING:
        SetButtonCaptions(2);
        EnableControlsInFrame(this, m_frameRule, false);
        SplitScores();
        break;
    case VOTE_TYPE_SATISFACTION:
        SetButtonCaptions(3);
        EnableControlsInFrame(this, m_frameRule, false);
        SplitScores();
        // Both boxes stand inside the rule frame that was just disabled. They are switched on
        // again because a satisfaction vote is counted like a motion and so has percentages to
        // show.
        m_checkViewPer->setEnabled(true);
        m_checkDynamic->setEnabled(true);
        break;
    default:
        break;
    }
    // The seconds are editable only with the time limit on.
    m_comboTime->setEnabled(m_checkTimeLimit->isChecked());
    UpdateCandidateButton();

    // 5. and 6.
    if (mode == LoadMode::Select) {
        // With a fresh selection there is no verdict to show yet, so that button goes off. A
        // stored result can be opened only if the row says the motion was voted on.
        m_btnVoteStart.setEnabled(true);
        m_btnShowVerdict->setEnabled(false);
        m_btnShowResult.setEnabled(m_motion.m_strVoteState == m_strDateYes);
    }
    // Off in both modes; TIMER_VOTE_OPEN enables it once polling begins.
    m_btnVoteEnd.setEnabled(false);
    ShowControls();
}

void CVoteDlg::ShowControls() {
    m_valueExpected->setText(m_strExpected);
    m_valueSignedIn->setText(m_strSignedIn);
}

// The button is on for types 1 to 4 with a row selected and no vote running. Call this after any
// change to the type, the selected row or m_bVoteRunning, since nothing else keeps it up to date.
void CVoteDlg::UpdateCandidateButton() {
    const int type = m_count.m_nVoteType;
    const bool election = type >= VOTE_TYPE_ELECT3 && type <= VOTE_TYPE_ELECT5_MULTI;
    m_btnCandidates.setEnabled(IsBuilt<CCandidateDlg>() && election && m_nSelectedRow >= 0 &&
                               !m_bVoteRunning);
}

// ---- the settings on the page ----

void CVoteDlg::OnAbstainCheck() {
    m_motion.m_strUnit = Flag(m_checkUnit);
}

void CVoteDlg::OnPercentCheck() {
    m_motion.m_strViewPer = Flag(m_checkViewPer);
}

void CVoteDlg::OnVerdictCheck() {
    m_motion.m_strViewPass = Flag(m_checkViewPass);
}

// m_bDynamic is the form that the count timer tests; m_strVoteDll is the form that is stored. Both
// are changed together here and derived again from the text in OnVoteStart.
void CVoteDlg::OnDynamicCheck() {
    m_motion.m_strVoteDll = Flag(m_checkDynamic);
    m_bDynamic = m_checkDynamic->isChecked() ? 1 : 0;
}

// Switching the limit on starts it at 5 seconds. The combo signal is blocked, so the value goes
// into m_motion directly. Switching it off leaves the seconds text in place and changes only the
// flag.
void CVoteDlg::OnTimeLimitCheck() {
    if (m_checkTimeLimit->isChecked()) {
        m_motion.m_strVoteTimelRes = QStringLiteral("1");
        m_comboTime->setEnabled(true);
        const QSignalBlocker block(m_comboTime);
        m_comboTime->setCurrentIndex(0);
        m_motion.m_strVoteTimelValue = QStringLiteral("5");
        m_bTimeLimit = 1;
    } else {
        m_motion.m_strVoteTimelRes = QStringLiteral("2");
        m_comboTime->setEnabled(false);
        m_bTimeLimit = 0;
    }
}

// The text is kept as typed and becomes a number only in TIMER_VOTE_OPEN.
void CVoteDlg::OnTimeChange() {
    // A chosen entry or typed seconds.
    m_motion.m_strVoteTimelValue = m_comboTime->currentText();
}

// The text is kept, not the index, because ComputeResult compares the base and the pass rule as
// texts.
void CVoteDlg::OnBaseChange() {
    m_motion.m_strVoteBase = m_comboBase->currentText();
}

void CVoteDlg::OnRuleChange() {
    m_motion.m_strVoteAbet = m_comboRule->currentText();
}

// Runs for each slider movement and keeps the label and the stored threshold equal.
void CVoteDlg::OnHScroll() {
    m_motion.m_strVoteAbetValue = QString::number(m_sliderAbet->value());
    m_staticAbetValue->setText(m_motion.m_strVoteAbetValue);
}

// ---- the vote ----

void CVoteDlg::OnVoteStart() {
    if (!theApp.m_bSignInDone) {
        ui::MessageBox(this, m_strMsgLogFirst, m_strMsgClew, ui::MB_ICONINFORMATION);
        return;
    }
    if (m_bVoteRunning || m_phase != Phase::Idle || m_nSelectedRow < 0 || !m_bMotionLoaded)
        return;
    if (!m_bVoteTypeKnown) {
        // A type text that matches none of the seven has no start word and no result.
        ui::MessageBox(this, m_strMsgBadType, m_strMsgClew, ui::MB_ICONINFORMATION);
        return;
    }
    m_bVoteRunning = 1;
    m_phase = Phase::Starting;
    m_bStoreMissReported = false;
    m_storeErrors.Reset();
    // This vote's own stores replace a result of the same motion that was still waiting.
    m_pendingResults.removeIf([&](const PendingResult& p) { return p.key == m_motion.m_strinsertdate; });
    m_bLiveShown = false;
    m_bTimeLimit = m_motion.m_strVoteTimelRes == QLatin1String("1");
    m_bDynamic = m_motion.m_strVoteDll == QLatin1String("1");

    const int units = std::clamp(int(theApp.m_nUnitCount), 0, MAX_UNITS);
    for (int u = 0; u < units; ++u)
        theApp.m_units[size_t(u)].keys &= 0xE0;
    // A new vote reads every key afresh: a failure before it keeps nothing.
    theApp.m_bKeepKeys = 0;
    m_linkWatch.Start();
    // Until the final result is stored, the motion's stored result is partial.
    procmark::Begin(m_strMeetingName, procmark::Kind::Vote, m_strMotionName);

    m_comboTime->setEnabled(false);
    m_btnVoteStart.setEnabled(false);
    m_btnShowResult.setEnabled(false);
    m_listMotions.setEnabled(false);
    EnableControlsInFrame(this, m_frameSettings, false);
    UpdateCandidateButton(); // the candidates stay as they are while the vote runs
    m_listMotions.setFocus();

    // The settings changed on the page stay with the motion.
    const QString& key = m_motion.m_strinsertdate;
    m_storeErrors.Run(
        [&] {
            if (m_count.m_nVoteType == VOTE_TYPE_MOTION) {
                m_overture.Execute(
                    QStringLiteral("update Overture set OveType = ?, VoteState = ?, VoteAbet = ?, "
                                   "VoteAbetValue = ?, VoteBase = ?, Unit = ?, ViewPer = ?, ViewPass = ?, "
                                   "VoteDll = ?, VoteTimelRes = ?, VoteTimelValue = ? where insertdate = ?"),
                    {m_motion.m_strOveType, m_motion.m_strVoteState, m_motion.m_strVoteAbet,
                     m_motion.m_strVoteAbetValue, m_motion.m_strVoteBase, m_motion.m_strUnit,
                     m_motion.m_strViewPer, m_motion.m_strViewPass, m_motion.m_strVoteDll,
                     m_motion.m_strVoteTimelRes, m_motion.m_strVoteTimelValue, key});
            } else {
                m_overture.Execute(
                    QStringLiteral("update Overture set OveType = ?, VoteState = ?, VoteTimelRes = ?, "
                                   "VoteTimelValue = ? where insertdate = ?"),
                    {m_motion.m_strOveType, m_motion.m_strVoteState, m_motion.m_strVoteTimelRes,
                     m_motion.m_strVoteTimelValue, key});
            }
        },
        this, m_strMsgSettingsFail);

    PrepareCharts();
    SetScreenTitle(QString());
    SetScreenCaption(QString());
    SetPageTitle(QString());
    SetPageCaption(QString());
    ShowKeyLegend();

    RequestLinkWord(LINK_CMD_BEGIN, LINK_MODE_VOTE_COMMAND);
    m_timers.SetTimer(TIMER_VOTE_START, 1000);
}

void CVoteDlg::OnVoteEnd() {
    if (m_phase != Phase::Polling)
        return;
    m_phase = Phase::Ending;
    if (m_bTimeLimit) {
        m_timers.KillTimer(TIMER_VOTE_COUNTDOWN);
        m_nCountdown = 0;
    }
    m_btnVoteEnd.setEnabled(false);
    m_btnKeyMonitor.setEnabled(false);

    PrepareCharts();
    SetScreenTitle(QString());
    SetScreenCaption(QString());
    SetPageTitle(QString());
    SetPageCaption(QString());
    ShowCounting();
    m_bLiveShown = false;

    theApp.m_bVotePollDone = 0;
    m_linkWatch.BeforeFinalPass();
    RequestLinkWord(LINK_CMD_VOTE_STOP, LINK_MODE_VOTE_END);
    m_timers.KillTimer(TIMER_VOTE_COUNT);
    m_timers.SetTimer(TIMER_VOTE_FINAL, 1000);
}

void CVoteDlg::OnTimer(int id) {
    switch (id) {
    case TIMER_VOTE_START:
        m_timers.KillTimer(TIMER_VOTE_START);
        if (m_count.m_nVoteType == VOTE_TYPE_MOTION)
            EnableControlsInFrame(this, m_frameRule, false);
        RequestLinkWord(CVoteCount::StartWord(m_count.m_nVoteType), LINK_MODE_VOTE_COMMAND);
        m_phase = Phase::Typed;
        m_timers.SetTimer(TIMER_VOTE_OPEN, 1000);
        break;
    case TIMER_VOTE_OPEN:
        m_timers.KillTimer(TIMER_VOTE_OPEN);
        if (m_bTimeLimit) {
            m_nCountdown = text::WToI(m_motion.m_strVoteTimelValue);
            m_timers.SetTimer(TIMER_VOTE_COUNTDOWN, 1000);
        }
        m_btnVoteEnd.setEnabled(true);
        m_btnKeyMonitor.setEnabled(true);
        RequestLinkWord(0, LINK_MODE_VOTE_POLL);
        m_phase = Phase::Polling;
        m_timers.SetTimer(TIMER_VOTE_COUNT, 500);
        break;
    case TIMER_VOTE_COUNT:
        CountKeys();
        ComputeResult();
        if (m_bDynamic) {
            m_bLiveDisplay = 1;
            ShowLive();
        }
        StoreResult(kRunningStoreWaitMs);
        break;
    case TIMER_VOTE_COUNTDOWN:
        m_timers.KillTimer(TIMER_VOTE_COUNTDOWN);
        if (m_nCountdown > 0) {
            --m_nCountdown;
            m_strCountdown = CVoteCount::CountdownText(m_nCountdown, m_strCountdownLabel);
            SetScreenCaption(m_strCountdown);
            SetPageCaption(m_strCountdown);
            m_timers.SetTimer(TIMER_VOTE_COUNTDOWN, 1000);
        } else {
            // 0 (or a limit below 0) ends the vote.
            OnVoteEnd();
        }
        break;
    case TIMER_VOTE_FINAL:
        if (!theApp.m_bVotePollDone)
            break;
        m_timers.KillTimer(TIMER_VOTE_FINAL);
        CountKeys();
        ComputeResult();
        m_bLiveDisplay = 0;
        ShowResultOnScreen(m_count.m_strResult);
        ShowResultOnPage(m_count.m_strResult);
        if (m_motion.m_strViewPass == QLatin1String("1")) {
            SetScreenCaption(m_count.m_strVerdict);
            SetPageCaption(m_count.m_strVerdict);
        }
        if (StoreResult()) {
            procmark::End(m_strMeetingName);
        } else {
            // Kept until the database takes it; until then the stored result is partial.
            m_pendingResults.push_back({m_motion.m_strinsertdate, m_count.m_strResult, m_strPollTime});
            m_timers.SetTimer(TIMER_VOTE_STORE_RETRY, 1000);
        }
        FinishVote();
        theApp.m_bVotePollDone = 0;
        m_phase = Phase::Closing;
        m_timers.SetTimer(TIMER_VOTE_CLOSE, 500);
        break;
    case TIMER_VOTE_CLOSE:
        m_timers.KillTimer(TIMER_VOTE_CLOSE);
        RequestLinkWord(LINK_CMD_END, LINK_MODE_VOTE_DONE);
        m_btnShowResult.setEnabled(m_bMotionLoaded);
        m_btnVoteStart.setEnabled(m_bMotionLoaded);
        // Only now, with the end word on its way, may the frame leave the page.
        m_bVoteRunning = 0;
        m_phase = Phase::Idle;
        UpdateCandidateButton();
        // Told once, with the vote over: the link failed while it ran.
        if (m_linkWatch.LinkLost())
            ui::MessageBox(
                this, m_linkWatch.Notice(ReadUiText("LinkState", "MsgVoteLost"), int(theApp.m_nUnitCount)),
                m_strMsgClew, ui::MB_OK | ui::MB_ICONWARNING);
        break;
    case TIMER_VOTE_STORE_RETRY: {
        const bool stillRunning = m_bVoteRunning;
        while (!m_pendingResults.isEmpty()) {
            const PendingResult p = m_pendingResults.first();
            const QString error = CMessageOnce::Collect([&] {
                CVoteCount::StoreResultText(m_strDbPath, p.key, p.result, m_strDateYes, p.pollTime,
                                            kRunningStoreWaitMs);
            });
            if (!error.isEmpty())
                break;
            m_pendingResults.removeFirst();
            if (m_pendingResults.isEmpty() && m_storeErrors.Shown())
                m_storeErrors.Notify(this, m_strMsgStoredLater);
            if (m_pendingResults.isEmpty() && !stillRunning) {
                procmark::End(m_strMeetingName); // the final result is stored now
                m_storeErrors.Run([&] { RefreshMotionRow(); }, this, m_strMsgStoreFail);
            }
        }
        if (m_pendingResults.isEmpty())
            m_timers.KillTimer(TIMER_VOTE_STORE_RETRY);
        break;
    }
    default:
        break;
    }
}

void CVoteDlg::CountKeys() {
    m_count.CountKeys(theApp.m_units, theApp.m_nUnitCount);
}

// The settings in m_motion cannot change between two ticks through the page, since OnVoteStart has
// disabled their controls.
void CVoteDlg::ComputeResult() {
    m_count.ComputeResult(m_motion, m_texts);
}

bool CVoteDlg::StoreResult(int lockWaitMs) {
    m_strPollTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd/-HH:mm:ss"));
    int changed = -1;
    // An error is shown in the page's notice: the count, the display and the next
    // store go on.
    m_storeErrors.Run(
        [&] {
            changed = m_count.StoreResult(m_strDbPath, m_motion.m_strinsertdate, m_strDateYes, m_strPollTime,
                                          lockWaitMs);
        },
        this, m_strMsgStoreFail);
    if (changed < 0)
        return false;
    if (changed == 0 && !m_bStoreMissReported) {
        m_bStoreMissReported = true;
        m_storeErrors.Notify(this, m_strMsgNoMotion, m_strMsgClew);
    }
    return true;
}

void CVoteDlg::FinishVote() {
    // A result still waiting for the database is shown as it stands; the row is read
    // again once it is stored.
    if (m_pendingResults.isEmpty())
        m_storeErrors.Run([&] { RefreshMotionRow(); }, this, m_strMsgStoreFail);
    m_listMotions.setEnabled(true);
    m_btnShowResult.setEnabled(m_bMotionLoaded);
}

// Updates the one row in place instead of refilling the list, which keeps m_nSelectedRow valid.
// The index is checked against both the list on the page and the freshly loaded names, as either
// may be shorter by now. The motion is reloaded even when that check fails.
void CVoteDlg::RefreshMotionRow() {
    m_overture.LoadList();
    const int row = m_nSelectedRow;
    if (row >= 0 && row < m_listMotions.GetItemCount() && row < m_overture.m_listOveName.size()) {
        m_listMotions.SetItemText(row, 1, m_overture.m_listOveName.value(row));
        m_listMotions.SetItemText(row, 2, m_overture.m_listOveType.value(row));
        m_listMotions.SetItemText(row, 3, m_overture.m_listVoteState.value(row));
        m_listMotions.SelectItem(row);
        m_strMotionName = m_listMotions.GetItemText(row, 1);
    }
    LoadMotion(LoadMode::AfterVote);
}

// ---- the three dialogs ----

void CVoteDlg::OnCandidates() {
    if (m_bVoteRunning || m_nSelectedRow < 0)
        return;
    CCandidateDlg dlg(this);
    // Lets the dialog know whether the motion already has a result; the state text is compared
    // because the row has no separate flag for it.
    dlg.m_nVoted = m_motion.m_strVoteState == m_strDateYes ? 1 : 0;
    dlg.m_nVoteType = m_count.m_nVoteType;
    dlg.m_strCandidate = m_motion.m_strcandidate;
    // A function set in m_runCandidateDlg is called in place of exec() and supplies the answer.
    // The two dialogs below have such a member as well.
    const int answer = m_runCandidateDlg ? m_runCandidateDlg(dlg) : dlg.exec();
    if (answer != ui::IDOK)
        return;
    m_motion.m_strcandidate = dlg.m_strCandidate;
    if (!m_motion.m_strcandidate.isEmpty())
        m_overture.Execute(QStringLiteral("update Overture set candidate = ? where insertdate = ?"),
                           {m_motion.m_strcandidate, m_motion.m_strinsertdate});
    // The names are split again at once, so the key legend of the next vote shows the new
    // candidates without another click on the motion.
    m_strCandidateName.fill(QString());
    colonlist::SplitInto(m_motion.m_strcandidate, m_strCandidateName.data(), 5);
}

// Shows the result string held in m_count: the stored one after a selection, or the one reloaded
// after a vote. Nothing is counted here.
void CVoteDlg::OnShowResult() {
    m_listMotions.setFocus();
    CResultDlg dlg(this);
    dlg.m_strMotionName = m_strMotionName;
    dlg.m_nVoteType = m_count.m_nVoteType;
    dlg.m_strCandidates = m_motion.m_strcandidate;
    dlg.m_strResult = m_count.m_strResult;
    dlg.m_nPercentLayout = text::WToI(m_motion.m_strViewPer);
    dlg.m_strScreenWidth = m_strScreenWidth;
    dlg.m_strScreenHeight = m_strScreenHeight;
    if (m_runResultDlg)
        m_runResultDlg(dlg);
    else
        dlg.exec();
}

// Open to the user only while the vote polls. exec() runs its own event loop, so the timers go on:
// votes are counted and stored, and the time limit can end the vote while the dialog is open.
void CVoteDlg::OnKeyMonitor() {
    CKeyMonitorDlg dlg(this);
    dlg.m_strMeetingName = m_strMeetingName;
    dlg.m_nVoteType = m_count.m_nVoteType;
    if (m_runKeyMonitorDlg)
        m_runKeyMonitorDlg(dlg);
    else
        dlg.exec();
}

// Acts only with the flag at "2", when the verdict is held back. With "1" TIMER_VOTE_FINAL has
// already put it into the captions.
void CVoteDlg::OnShowVerdict() {
    if (m_motion.m_strViewPass != QLatin1String("2"))
        return;
    SetScreenCaption(m_count.m_strVerdict);
    SetPageCaption(m_count.m_strVerdict);
}

// ---- display ----

CResultChart* CVoteDlg::ScreenChart() const {
    return theApp.m_pScreenWnd ? &theApp.m_pScreenWnd->m_wndChart : nullptr;
}

QSize CVoteDlg::ScreenSize() const {
    return QSize(text::WToI(m_strScreenWidth), text::WToI(m_strScreenHeight));
}

// Brings the chart panel to the front of the screen in place of the motion text that
// ShowMotionText puts there.
void CVoteDlg::PrepareScreenChart() {
    if (CScreenDlg* screen = theApp.m_pScreenWnd) {
        const QSize size = ScreenSize();
        screen->ShowChartPanel(size.width(), size.height());
        screen->m_wndChart.SetBackColors(m_clrScreenBack, m_clrScreenBack);
    }
}

void CVoteDlg::PrepareCharts() {
    PrepareScreenChart();
    m_chart.SetBackColors(m_clrScreenBack, m_clrScreenBack);
}

void CVoteDlg::SetScreenTitle(const QString& text) {
    if (CResultChart* chart = ScreenChart())
        chart->SetTitle(text, m_clrScreenText);
}

void CVoteDlg::SetPageTitle(const QString& text) {
    m_chart.SetTitle(text, m_clrScreenText);
}

// Also stretches the chart over the whole screen size, so a caption alone is enough to restore its
// place. ShowLive checks the chart against this same rectangle.
void CVoteDlg::SetScreenCaption(const QString& text) {
    if (CResultChart* chart = ScreenChart()) {
        chart->setGeometry(QRect(QPoint(0, 0), ScreenSize()));
        chart->SetCaption(text, m_clrScreenText);
    }
}

void CVoteDlg::SetPageCaption(const QString& text) {
    m_chart.SetCaption(text, m_clrScreenText);
}

// The percentage layout and the draw mode are set before the data they apply to. SetPageData does
// the same for the page's chart; a change in one belongs in the other too.
void CVoteDlg::SetScreenData(const QString& data, const QString& labels, int mode, int kind) {
    if (CResultChart* chart = ScreenChart()) {
        chart->m_nPercentLayout = text::WToI(m_motion.m_strViewPer);
        chart->SetDrawMode(mode, kind);
        chart->SetVoteData(data, labels, m_clrScreenText);
    }
}

void CVoteDlg::SetPageData(const QString& data, const QString& labels, int mode, int kind) {
    m_chart.m_nPercentLayout = text::WToI(m_motion.m_strViewPer);
    m_chart.SetDrawMode(mode, kind);
    m_chart.SetVoteData(data, labels, m_clrScreenText);
}

// The kind numbers are not the vote types. Types 1 to 5 become 2 to 6, while types 0 and 6 share
// kind 1 because their result strings have the same fields. 0 stands for an unknown type.
int CVoteDlg::ResultKind() const {
    switch (m_count.m_nVoteType) {
    case VOTE_TYPE_MOTION:
    case VOTE_TYPE_SATISFACTION:
        return 1;
    case VOTE_TYPE_ELECT3:
        return 2;
    case VOTE_TYPE_ELECT3_MULTI:
        return 3;
    case VOTE_TYPE_ELECT5:
        return 4;
    case VOTE_TYPE_ELECT5_MULTI:
        return 5;
    case VOTE_TYPE_SCORING:
        return 6;
    default:
        return 0;
    }
}

QString CVoteDlg::ResultLabels() const {
    const auto& c = m_strCandidateName;
    switch (m_count.m_nVoteType) {
    case VOTE_TYPE_MOTION:
        return Items({m_strYD, m_strQD, m_strStatic[0], m_strStatic[1], m_strStatic[2], m_strStatic[3]});
    case VOTE_TYPE_ELECT3:
        return Items({c[0], c[1], c[2], m_strStatic[3]});
    case VOTE_TYPE_ELECT3_MULTI:
    case VOTE_TYPE_ELECT5:
    case VOTE_TYPE_ELECT5_MULTI:
        return Items({c[0], c[1], c[2], c[3], c[4]});
    case VOTE_TYPE_SCORING:
        return Items({m_strStatic[4]});
    case VOTE_TYPE_SATISFACTION:
        return Items({m_strYD, m_strQD, ReadUiText("Screen", "Satisfied"),
                      ReadUiText("Screen", "FairlySatisfied"), ReadUiText("Screen", "Dissatisfied"),
                      m_strStatic[3]});
    default:
        return QString();
    }
}

void CVoteDlg::ShowKeyLegend() {
    const int type = m_count.m_nVoteType;
    const auto& c = m_strCandidateName;
    const auto& e = m_strStaticEle;
    auto lines = [&](CResultChart& chart, const QString& first, const QString& third) {
        chart.SetDrawMode(CHART_LINES, ResultKind());
        chart.SetTextLines(first, QString(), third, m_clrScreenText);
    };
    auto list = [&](CResultChart& chart, const QString& items) {
        chart.SetDrawMode(CHART_LIST, ResultKind());
        chart.SetTextList(items, QString(), m_clrScreenText);
    };
    CResultChart* charts[] = {ScreenChart(), &m_chart};
    for (CResultChart* chart : charts) {
        if (!chart)
            continue;
        switch (type) {
        case VOTE_TYPE_MOTION:
            lines(*chart, m_strStaticVote[0], m_strStaticVote[1]);
            break;
        case VOTE_TYPE_ELECT3:
        case VOTE_TYPE_ELECT3_MULTI:
            list(*chart, Items({e[0], e[1], e[2], QString(), QString(), c[0], c[1], c[2]}));
            break;
        case VOTE_TYPE_ELECT5:
        case VOTE_TYPE_ELECT5_MULTI:
            list(*chart, Items({e[0], e[1], e[2], e[3], e[4], c[0], c[1], c[2], c[3], c[4]}));
            break;
        case VOTE_TYPE_SCORING:
            lines(*chart, m_strStaticScoring[0], m_strStaticScoring[1]);
            break;
        case VOTE_TYPE_SATISFACTION:
            list(*chart,
                 Items({e[0], e[1], e[2], QString(), QString(), ReadUiText("Screen", "Satisfied"),
                        ReadUiText("Screen", "FairlySatisfied"), ReadUiText("Screen", "Dissatisfied")}));
            break;
        default:
            break;
        }
    }
}

// Replaces the legend or the live table between the end of polling and the final count. It uses
// the third and fourth StaticVote texts; the first two belong to the motion's key legend.
void CVoteDlg::ShowCounting() {
    CResultChart* charts[] = {ScreenChart(), &m_chart};
    for (CResultChart* chart : charts) {
        if (!chart)
            continue;
        chart->SetDrawMode(CHART_LINES, ResultKind());
        chart->SetTextLines(m_strStaticVote[2], QString(), m_strStaticVote[3], m_clrScreenText);
    }
}

void CVoteDlg::ShowResultOnScreen(const QString& result) {
    PrepareScreenChart();
    if (!m_bTimeLimit)
        SetScreenCaption(ReadUiText("Screen", m_bLiveDisplay ? "PressKeyToVote" : "ResultCaption"));
    else if (!m_bLiveDisplay)
        SetScreenCaption(ReadUiText("Screen", "ResultCaption"));
    if (m_count.m_nVoteType < 0 || m_count.m_nVoteType >= VOTE_TYPE_COUNT)
        return;
    SetScreenData(result, ResultLabels(), CHART_TABLE, ResultKind());
}

void CVoteDlg::ShowResultOnPage(const QString& result) {
    if (!m_bTimeLimit)
        SetPageCaption(ReadUiText("Screen", m_bLiveDisplay ? "PressKeyToVote" : "ResultCaption"));
    else if (!m_bLiveDisplay)
        SetPageCaption(ReadUiText("Screen", "ResultCaption"));
    if (m_count.m_nVoteType < 0 || m_count.m_nVoteType >= VOTE_TYPE_COUNT)
        return;
    SetPageData(result, ResultLabels(), CHART_TABLE, ResultKind());
}

// Called on each count tick of a vote with dynamic display. OnVoteStart and OnVoteEnd reset
// m_bLiveShown, so the first tick of a vote draws even when its result equals the one drawn last.
void CVoteDlg::ShowLive() {
    // Redrawn only when the result or a size changed (or the screen shows another panel).
    const QSize screenSize = ScreenSize();
    const CResultChart* screenChart = ScreenChart();
    // Without a screen window there is nothing to restore. isVisibleTo asks whether the chart is
    // hidden within the screen window, so it notices another panel in front even if that window
    // itself is not showing.
    const bool screenInPlace = !screenChart || (screenChart->isVisibleTo(theApp.m_pScreenWnd) &&
                                                screenChart->geometry() == QRect(QPoint(0, 0), screenSize));
    if (m_bLiveShown && screenInPlace && m_strLiveShown == m_count.m_strResult &&
        m_liveScreenSize == screenSize && m_livePageSize == m_chart.size())
        return;
    ShowResultOnScreen(m_count.m_strResult);
    ShowResultOnPage(m_count.m_strResult);
    // What was drawn is remembered after both charts are done; the next tick compares against
    // these values.
    m_bLiveShown = true;
    m_strLiveShown = m_count.m_strResult;
    m_liveScreenSize = screenSize;
    m_livePageSize = m_chart.size();
}

// Shows the motion on the screen ahead of its vote: the formatted text if the row names one,
// otherwise the motion's name in large letters. Without a screen window nothing happens.
void CVoteDlg::ShowMotionText() {
    CScreenDlg* screen = theApp.m_pScreenWnd;
    if (!screen)
        return;
    screen->ShowTextPanel();
    screen->SetTextBackColor(m_clrScreenBack);
    if (!m_motion.m_strrtf.isEmpty()) {
        QString rel;
        // If no path can be formed the text is cleared, so the screen does not keep the text of
        // the motion selected before.
        if (MotionTextPath(m_strMeetingDate, m_motion.m_strrtf, &rel))
            screen->LoadRtfFile(theApp.AppPath(rel));
        else
            screen->ClearText();
        return;
    }
    screen->ClearText();
    CRichTextCtrl& edit = screen->m_wndText;
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    // Three line breaks and two tabs move the name down and in from the corner.
    cursor.insertText(QStringLiteral("\n\n\n\t\t") + m_strMotionName);
    // The whole document is selected, so the colour and size merged below reach the inserted name;
    // a format merged without a selection would not change text already there.
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(Rgb(m_clrScreenText));
    // A point has 20 twips, so 900 / 20 gives 45.
    format.setFontPointSize(45); // 900 twips
    cursor.mergeCharFormat(format);
    edit.setTextCursor(cursor);
}
