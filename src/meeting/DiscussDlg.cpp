#include "meeting/DiscussDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <array>

#include "controls/DialogHelpers.h"
#include "controls/LabelStatic.h"
#include "controls/PictureStatic.h"
#include "controls/ResPicture.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/EmployeesSet.h"
#include "core/MeetingPaths.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "screen/ScreenDlg.h"
#include "settings/CameraPadDlg.h"

namespace {

// The page's controls (810 x 672); the seat map covers (0, 0, 810, 550) above them.
constexpr ControlPlace kPlaces[] = {
    {CDiscussDlg::IDC_CONTROL_FRAME, 0, 552, 810, 120}, {CDiscussDlg::IDC_MODE_LABEL, 8, 558, 92, 28},
    {CDiscussDlg::IDC_MODE, 100, 559, 118, 26},         {CDiscussDlg::IDC_COUNT_LABEL, 224, 558, 68, 28},
    {CDiscussDlg::IDC_COUNT, 292, 559, 48, 26},         {CDiscussDlg::IDC_UNIT_LABEL, 346, 558, 56, 28},
    {CDiscussDlg::IDC_UNIT, 402, 559, 44, 26},          {CDiscussDlg::IDC_OPEN_MIC, 452, 556, 112, 32},
    {CDiscussDlg::IDC_CLOSE_MIC, 568, 556, 112, 32},    {CDiscussDlg::IDC_CLOSE_ALL, 684, 556, 120, 32},
    {CDiscussDlg::IDC_NAME_PROMPT, 8, 596, 184, 28},    {CDiscussDlg::IDC_SHOW_NUMBERS, 194, 596, 138, 28},
    {CDiscussDlg::IDC_SHOW_NAMES, 334, 596, 114, 28},   {CDiscussDlg::IDC_FORBID, 452, 592, 112, 32},
    {CDiscussDlg::IDC_ALLOW, 568, 592, 112, 32},        {CDiscussDlg::IDC_CAMERA, 684, 592, 120, 32},
};
// The legend: five pictures with their texts in one row.
constexpr int kLegendTop = 634, kLegendLeft = 10, kLegendStep = 160;

constexpr int kSkinId = 227;
const QColor kPageFill(0xEB, 0xE9, 0xEE);
const QString kSeatLayoutOn = QStringLiteral("yes");
CScreenDlg* Screen() {
    return theApp.m_pScreenWnd ? theApp.m_pScreenWnd.data() : CScreenDlg::CreateScreenWindow();
}

// The units the page's loops visit: 1 .. m_nUnitCount, within the unit table.
int UnitCount() {
    // A negative count becomes 0 and the loops do not run; a count above MAX_UNITS is cut, so the
    // index u - 1 stays inside theApp.m_units.
    return std::clamp(int(theApp.m_nUnitCount), 0, MAX_UNITS);
}

} // namespace

// Builds every control at its fixed place with a built-in caption. Nothing is read from the
// language texts or the settings here; OnInitDialog does that and finds the labels again by the
// object names given here.
CDiscussDlg::CDiscussDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_seatMap(this), m_btnOpenMic(this), m_btnCloseMic(this),
      m_btnCloseAll(this), m_btnForbid(this), m_btnAllow(this), m_btnCamera(this),
      m_timers(this, [this](int id) { OnTimer(id); }) {
    setFixedSize(810, 672);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinPicture(kSkinId, kPageFill);

    // The hidden frame first, so that the controls lie above it.
    m_pControlFrame = new QWidget(this);
    m_pControlFrame->setObjectName(QStringLiteral("IDC_CONTROL_FRAME"));
    m_pControlFrame->setGeometry(PlaceOf(kPlaces, IDC_CONTROL_FRAME));
    m_pControlFrame->hide();

    // Static texts with their template captions until the language texts are read.
    const struct {
        int id;
        const char* text;
    } statics[] = {
        {IDC_MODE_LABEL, "发言模式："}, {IDC_COUNT_LABEL, "发言人数："}, {IDC_UNIT_LABEL, "单元号"}};
    for (const auto& s : statics) {
        // The number in the object name is the key: OnInitDialog looks up "IDC_" plus the same id
        // to replace the caption, so both places must form the name alike.
        QLabel* label = AddLabel(PlaceOf(kPlaces, s.id), QString::fromUtf8(s.text), font());
        label->setObjectName(QStringLiteral("IDC_%1").arg(s.id));
    }

    m_pMode = new QComboBox(this);
    m_pMode->setObjectName(QStringLiteral("IDC_MODE"));
    m_pMode->setGeometry(PlaceOf(kPlaces, IDC_MODE));
    m_pCount = new QComboBox(this);
    m_pCount->setObjectName(QStringLiteral("IDC_COUNT"));
    m_pCount->setGeometry(PlaceOf(kPlaces, IDC_COUNT));
    m_pUnit = new QLineEdit(this);
    m_pUnit->setObjectName(QStringLiteral("IDC_UNIT"));
    m_pUnit->setGeometry(PlaceOf(kPlaces, IDC_UNIT));
    m_pUnit->setMaxLength(3);
    // Admits digits only, at most three of them, so no sign can be typed. The range is not checked
    // here but in UpdateData.
    m_pUnit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pUnit));

    const struct {
        CGradientButton* button;
        int id;
        const char* caption;
    } buttons[] = {
        {&m_btnOpenMic, IDC_OPEN_MIC, "指定发言"},
        {&m_btnCloseMic, IDC_CLOSE_MIC, "结束发言"},
        {&m_btnCloseAll, IDC_CLOSE_ALL, "关闭所有话筒"},
        {&m_btnForbid, IDC_FORBID, "禁止发言"},
        {&m_btnAllow, IDC_ALLOW, "解除禁止"},
        {&m_btnCamera, IDC_CAMERA, "打开摄像头调整窗口"},
    };
    for (const auto& b : buttons) {
        b.button->setObjectName(QStringLiteral("IDC_%1").arg(b.id));
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        b.button->SetText(QString::fromUtf8(b.caption));
    }

    m_pNamePrompt = new QCheckBox(QStringLiteral("启用发言名字提示"), this);
    m_pNamePrompt->setObjectName(QStringLiteral("IDC_NAME_PROMPT"));
    m_pNamePrompt->setGeometry(PlaceOf(kPlaces, IDC_NAME_PROMPT));
    // Radio buttons with the same parent exclude each other in Qt, so checking one of these two
    // clears the other without a button group.
    m_pShowNumbers = new QRadioButton(QStringLiteral("显示单元号"), this);
    m_pShowNumbers->setObjectName(QStringLiteral("IDC_SHOW_NUMBERS"));
    m_pShowNumbers->setGeometry(PlaceOf(kPlaces, IDC_SHOW_NUMBERS));
    m_pShowNumbers->setChecked(true); // the labels show the seats' captions at first
    m_pShowNames = new QRadioButton(QStringLiteral("显示姓名"), this);
    m_pShowNames->setObjectName(QStringLiteral("IDC_SHOW_NAMES"));
    m_pShowNames->setGeometry(PlaceOf(kPlaces, IDC_SHOW_NAMES));

    // The legend of the seat states.
    const struct {
        int id;
        int picture;
        const char* text;
    } legend[] = {
        {IDC_LEGEND_CLOSED, PIC_LEGEND_CLOSED, "话筒关闭"},
        {IDC_LEGEND_OPEN, PIC_LEGEND_OPEN, "话筒打开"},
        {IDC_LEGEND_OFFLINE, PIC_LEGEND_OFFLINE, "不在线话筒"},
        {IDC_LEGEND_REQUEST, PIC_LEGEND_REQUEST, "申请发言话筒"},
        {IDC_LEGEND_FORBIDDEN, PIC_LEGEND_FORBIDDEN, "话筒禁止"},
    };
    for (size_t i = 0; i < std::size(legend); ++i) {
        // Entry 1 starts at x = 170: its picture takes 170 to 194, its text starts at 198 and is
        // 128 wide, ending at 326, four pixels before entry 2 at 330. The fifth text ends at 806,
        // inside the page width of 810.
        const int x = kLegendLeft + int(i) * kLegendStep;
        auto* picture = new CPictureStatic(this);
        picture->setObjectName(QStringLiteral("IDC_PICTURE_%1").arg(legend[i].picture));
        picture->setGeometry(x, kLegendTop + 3, 24, 24);
        picture->SetBitmap(LoadResImage(legend[i].picture));
        QLabel* text = AddLabel(QRect(x + 28, kLegendTop, kLegendStep - 32, 30),
                                QString::fromUtf8(legend[i].text), font());
        text->setObjectName(QStringLiteral("IDC_%1").arg(legend[i].id));
        text->setWordWrap(true);
    }

    // The signal activated comes only from a choice by the operator, not from setCurrentIndex.
    // Filling the lists or resetting the count in code therefore posts no command word.
    connect(m_pMode, &QComboBox::activated, this, [this] { OnSpeakModeChange(); });
    connect(m_pCount, &QComboBox::activated, this, [this] { OnSpeakerCountChange(); });
    connect(&m_btnOpenMic, &QAbstractButton::clicked, this, &CDiscussDlg::OnOpenMic);
    connect(&m_btnCloseMic, &QAbstractButton::clicked, this, &CDiscussDlg::OnCloseMic);
    connect(&m_btnCloseAll, &QAbstractButton::clicked, this, &CDiscussDlg::OnCloseAllMics);
    connect(&m_btnForbid, &QAbstractButton::clicked, this, &CDiscussDlg::OnForbid);
    connect(&m_btnAllow, &QAbstractButton::clicked, this, &CDiscussDlg::OnAllow);
    connect(&m_btnCamera, &QAbstractButton::clicked, this, &CDiscussDlg::OnCameraToggle);
    // The signal clicked, unlike toggled, is not sent by setChecked, so UpdateData(false) can
    // refresh the check box without running OnNamePrompt and touching the timer.
    connect(m_pNamePrompt, &QAbstractButton::clicked, this, &CDiscussDlg::OnNamePrompt);
    connect(m_pShowNumbers, &QAbstractButton::clicked, this, &CDiscussDlg::OnShowNumbers);
    connect(m_pShowNames, &QAbstractButton::clicked, this, &CDiscussDlg::OnShowNames);
}

CDiscussDlg::~CDiscussDlg() {
    delete m_pCameraPad.data(); // it may be a window of its own, not a child of the page
}

// Moves the page into its frame and fills it. Passing the flags again matters because setParent
// sets them anew; it also leaves the page hidden, so it has to be shown afterwards.
void CDiscussDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

QWidget* CDiscussDlg::CreateCameraPad() {
    return new CCameraPadDlg(this);
}

// Takes only WM_DISCUSS_NOTIFY, the notices handled by OnDiscussNotify; every other event, other
// page messages included, goes on to the base class.
bool CDiscussDlg::event(QEvent* e) {
    if (const CPageMessage* m = CPageMessage::From(e); m && m->message == WM_DISCUSS_NOTIFY) {
        OnDiscussNotify(m->wParam, m->lParam);
        return true;
    }
    return CSkinnedDialog::event(e);
}

// Fills the page once it has its frame. The order counts: texts are read before the lists and the
// camera button use them, and the settings row is loaded before anything depends on it.
void CDiscussDlg::OnInitDialog() {
    // Captions and texts.
    m_btnOpenMic.SetText(ReadUiText("FrmMootset", "IDC_APPSPEK_BUTTON1"));
    m_btnCloseMic.SetText(ReadUiText("FrmMootset", "IDC_ENDSPEK_BUTTON"));
    m_btnCloseAll.SetText(ReadUiText("FrmMootset", "IDC_CLOSEALL_BUTTON"));
    m_btnForbid.SetText(ReadUiText("FrmMootset", "IDC_FORBID_BUTTON"));
    m_btnAllow.SetText(ReadUiText("FrmMootset", "IDC_UNTIE_BUTTON"));
    const std::pair<int, QString> statics[] = {
        {IDC_UNIT_LABEL, ReadUiText("FrmMootset", "IDC_STATIC_MICELL")},
        {IDC_MODE_LABEL, ReadUiText("FrmMootset", "IDC_STATIC_CBSPEAKMODE")},
        {IDC_COUNT_LABEL, ReadUiText("FrmMootset", "IDC_STATIC_CBSPEAKNUM")},
        {IDC_LEGEND_CLOSED, ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE1")},
        {IDC_LEGEND_OPEN, ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE2")},
        {IDC_LEGEND_OFFLINE, ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE3")},
        {IDC_LEGEND_REQUEST, ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE4")},
        {IDC_LEGEND_FORBIDDEN, ReadUiText("FrmMootset", "IDC_STATIC_MIKETYPE5")},
    };
    // Only direct children are searched, so a widget of the same name deeper in the page is not
    // taken by mistake. An id without a label is passed over.
    for (const auto& [id, text] : statics)
        if (auto* label = findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id), Qt::FindDirectChildrenOnly))
            label->setText(text);
    // The legend pictures are named by their texts.
    const std::pair<int, int> pictures[] = {{PIC_LEGEND_CLOSED, IDC_LEGEND_CLOSED},
                                            {PIC_LEGEND_OPEN, IDC_LEGEND_OPEN},
                                            {PIC_LEGEND_OFFLINE, IDC_LEGEND_OFFLINE},
                                            {PIC_LEGEND_REQUEST, IDC_LEGEND_REQUEST},
                                            {PIC_LEGEND_FORBIDDEN, IDC_LEGEND_FORBIDDEN}};
    // This has to follow the loop above, since it copies the label texts as they stand at this
    // moment.
    for (const auto& [picture, id] : pictures) {
        auto* shown =
            findChild<QLabel*>(QStringLiteral("IDC_PICTURE_%1").arg(picture), Qt::FindDirectChildrenOnly);
        auto* text = findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id), Qt::FindDirectChildrenOnly);
        if (shown && text)
            shown->setAccessibleName(text->text());
    }
    m_pNamePrompt->setText(ReadUiText("FrmMootset", "IDC_PSRSOUND_OPEN"));
    m_pShowNumbers->setText(ReadUiText("FrmMootset", "IDC_SHOWCELL_RADIO"));
    m_pShowNames->setText(ReadUiText("FrmMootset", "IDC_SHOWNAME_RADIO"));
    m_strBtnOpenvid = ReadUiText("FrmMootset", "BtnOpenvid");
    m_strBtnClosevid = ReadUiText("FrmMootset", "BtnClosevid");
    // These three texts are also the keys by which OnSpeakModeChange recognises the chosen mode,
    // so they have to differ from one another in each language.
    m_strMsgMode1 = ReadUiText("FrmMootset", "MsgMode1");
    m_strMsgMode2 = ReadUiText("FrmMootset", "MsgMode2");
    m_strMsgMode3 = ReadUiText("FrmMootset", "MsgMode3");
    m_strMsgClewErr = ReadUiText("FrmMootset", "MsgClewErr");
    m_strMsgClew = ReadUiText("FrmMootset", "MsgClew");
    m_strMsgRangeErr = ReadUiText("FrmMootset", "MsgRangeErr");
    // The caption doubles as the state of the camera pad: OnCameraToggle opens the pad when it
    // finds this text on the button.
    m_btnCamera.SetText(m_strBtnOpenvid);
    // The fields are labelled by the texts beside them for assistive technology (a list
    // names itself by its current entry; its label is its relation).
    const std::pair<int, QWidget*> labelled[] = {
        {IDC_MODE_LABEL, m_pMode}, {IDC_COUNT_LABEL, m_pCount}, {IDC_UNIT_LABEL, m_pUnit}};
    for (const auto& [id, field] : labelled)
        if (auto* label = findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id), Qt::FindDirectChildrenOnly))
            label->setBuddy(field);
    m_pUnit->setAccessibleName(ReadUiText("FrmMootset", "IDC_STATIC_MICELL"));

    // The buttons' look.
    for (CGradientButton* b :
         {&m_btnOpenMic, &m_btnCloseMic, &m_btnCloseAll, &m_btnForbid, &m_btnAllow, &m_btnCamera}) {
        b->SetShade(CGradientButton::SHS_HARDBUMP, 8, 100, 5, 0xFF0000);
        b->SetFlatFocus(1);
        b->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000);
    }

    // The two lists.
    m_pCount->clear();
    for (int c = 1; c <= 8; ++c)
        m_pCount->addItem(QString::number(c));
    // No count is shown until one is chosen or OnSpeakModeChange selects entry 0, which is the
    // count 1.
    m_pCount->setCurrentIndex(-1);
    m_pMode->clear();
    m_pMode->addItems({m_strMsgMode1, m_strMsgMode2, m_strMsgMode3});
    m_pMode->setCurrentIndex(0);

    // The seat map, shown; the camera pad, hidden.
    m_seatMap.Create(this);
    m_pCameraPad = CreateCameraPad();
    if (m_pCameraPad)
        m_pCameraPad->hide();

    // The settings row decides whether the page offers microphone control at all.
    m_basicSet.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    m_basicSet.Load();
    const bool layout = m_basicSet.m_strSeatYesORNo == kSeatLayoutOn;
    // This comes before the test for the camera pad below, which must have the last word on the
    // camera button whatever the frame call does to it.
    EnableControlsInFrame(this, m_pControlFrame, layout);
    if (layout)
        LoadSeatBackground();
    // Without the camera pad in the build its button has nothing to open.
    if (!m_pCameraPad)
        m_btnCamera.setEnabled(false);

    UpdateData(false);
}

// Needs the settings row for the picture's name and the seat map to exist already, which is why
// OnInitDialog calls it after both.
void CDiscussDlg::LoadSeatBackground() {
    m_seatMap.m_hBackground = ReadSeatBackground(m_basicSet.m_strico);
    m_seatMap.update();
}

// Relies on the settings row loaded by OnInitDialog and on m_strMeetingName being set beforehand,
// since LoadDelegates derives the database path from it.
void CDiscussDlg::InitForMeeting() {
    if (m_basicSet.m_strSeatYesORNo == kSeatLayoutOn)
        LoadDelegates();
}

void CDiscussDlg::LoadDelegates() {
    // Cleared before the path is looked up: if the meeting has no database path, both lists stay
    // empty and no name from an earlier meeting is shown.
    m_strCellNos.clear();
    m_strNames.clear();
    QString relative;
    if (!MeetingDbPath(m_strMeetingName, &relative))
        return;
    CEmployeesSet employees;
    employees.SetDbPath(relative);
    employees.LoadAll();
    for (int i = 0; i < employees.m_listCellNo.size(); ++i) {
        m_strCellNos << employees.m_listCellNo[i];
        // value(i) gives an empty string when the name list is shorter, so m_strNames keeps the
        // length of m_strCellNos and one index serves both.
        m_strNames << employees.m_listEmpName.value(i);
    }
}

// Finds the delegate by comparing cell numbers as numbers rather than as text. The first match
// wins when two rows carry the same number, and an empty string means that no row has the unit.
QString CDiscussDlg::NameOfUnit(int unit) const {
    // Unit 0 stands for no unit here; without this test it would match a row whose cell number is
    // 0.
    if (unit < 1)
        return QString();
    for (int i = 0; i < m_strCellNos.size(); ++i)
        if (text::WToI(m_strCellNos[i]) == unit)
            return m_strNames.value(i);
    return QString();
}

void CDiscussDlg::HideSideWindows() {
    SendPageMessage(m_pCameraPad, WM_CAMERA_PAD_CMD, 0, 1);
    if (m_pCameraPad)
        m_pCameraPad->hide();
    // Puts the caption back in step with the hidden pad, so that the next click opens it instead
    // of trying to close it.
    m_btnCamera.SetText(m_strBtnOpenvid);
}

// Moves data between members and controls: false writes the members to the controls, true reads
// the controls back. A failed check returns before either member is assigned, so the last valid
// unit number survives.
bool CDiscussDlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        m_pUnit->setText(QString::number(m_nUnitNumber));
        m_pNamePrompt->setChecked(m_bNamePrompt != 0);
        return true;
    }
    const int unit = text::WToI(m_pUnit->text());
    // 0 passes, as it means that no unit is chosen; SendUnitWord is the one that refuses it. The
    // text stays selected after the warning so that typing replaces it.
    if (unit < 0 || unit > MAX_UNITS) {
        ui::MessageBox(this, m_strMsgRangeErr, m_strMsgClew, ui::MB_OK | ui::MB_ICONWARNING);
        m_pUnit->setFocus();
        m_pUnit->selectAll();
        return false;
    }
    m_nUnitNumber = unit;
    m_bNamePrompt = m_pNamePrompt->isChecked() ? 1 : 0;
    return true;
}

// ---- microphone commands -----------------------------------------------------------

void CDiscussDlg::CloseMicsFrom(int first) {
    for (int u = std::max(first, 1); u <= UnitCount(); ++u)
        theApp.m_units[size_t(u - 1)].micOpen = 0;
}

// Shared by the four buttons that address one unit: validates the number, posts the word and
// returns the unit, or 0 when nothing was posted. For unit 7 and LINK_CMD_MIC_CLOSE the word is
// 0xFB0007.
int CDiscussDlg::SendUnitWord(int baseWord) {
    // A number that failed the field's check sends nothing (the operator has been told).
    if (!UpdateData(true))
        return 0;
    // Narrower than the check in UpdateData: a number may lie within the unit table and still
    // exceed the number of units in use. Together the two checks keep the callers' index unit - 1
    // inside the table.
    if (m_nUnitNumber < 1 || m_nUnitNumber > theApp.m_nUnitCount) {
        ui::MessageBox(this, m_strMsgClewErr, m_strMsgClew, ui::MB_OK | ui::MB_ICONINFORMATION);
        return 0;
    }
    RequestLinkWord(LinkUnitWord(baseWord, m_nUnitNumber), LINK_MODE_MIC);
    return m_nUnitNumber;
}

// Changes no flag itself: micOpen follows from what the link receives, and the speaker prompt
// reacts only then.
void CDiscussDlg::OnOpenMic() {
    SendUnitWord(LINK_CMD_MIC_OPEN);
}

void CDiscussDlg::OnCloseMic() {
    SendUnitWord(LINK_CMD_MIC_CLOSE);
}

// The flag is set as soon as the word is posted, without waiting for an answer. When SendUnitWord
// returns 0 the table stays untouched, so a refused number cannot reach the index -1.
void CDiscussDlg::OnForbid() {
    if (const int unit = SendUnitWord(LINK_CMD_UNIT_FORBID))
        theApp.m_units[size_t(unit - 1)].forbidden = 1;
}

void CDiscussDlg::OnAllow() {
    // The word for unit 7 is 0xF20807: the 0x08 in the middle byte is all that separates it from
    // the forbid word 0xF20007.
    if (const int unit = SendUnitWord(LINK_CMD_UNIT_ALLOW))
        theApp.m_units[size_t(unit - 1)].forbidden = 0;
}

void CDiscussDlg::OnCloseAllMics() {
    // The chair units keep their microphones.
    CloseMicsFrom(theApp.m_nChairCount + 1);
    RequestLinkWord(LINK_CMD_MIC_CLOSE_ALL, LINK_MODE_MIC);
}

// Posts the word of the chosen mode and clears the open flags of all units in use, chair units
// included. Modes 2 and 3 also set m_nModeByte, which OnSpeakerCountChange needs to build its own
// word.
void CDiscussDlg::OnSpeakModeChange() {
    const QString mode = m_pMode->currentText();
    if (mode == m_strMsgMode1) {
        m_pCount->setEnabled(false);
        RequestLinkWord(LINK_CMD_SPEAK_MODE_1, LINK_MODE_MIC);
    } else if (mode == m_strMsgMode2) {
        m_pCount->setEnabled(true);
        RequestLinkWord(LINK_CMD_SPEAK_MODE_2, LINK_MODE_MIC);
        // Must agree with the middle byte of the word just posted: 0xFE0401 is mode byte 4 with
        // one speaker, which also matches the count list being set back to its first entry below.
        m_nModeByte = 4;
    } else if (mode == m_strMsgMode3) {
        m_pCount->setEnabled(true);
        RequestLinkWord(LINK_CMD_SPEAK_MODE_3, LINK_MODE_MIC);
        m_nModeByte = 2;
    }
    // Setting the index in code does not run OnSpeakerCountChange; a second request there would
    // replace the mode word before the link has taken it.
    if (mode != m_strMsgMode1)
        m_pCount->setCurrentIndex(0);
    CloseMicsFrom(1);
}

// Sends mode and count together in one word: with mode byte 4 and a count of 3 it is 0xFE0403. The
// mode byte is the one left by the last choice of mode 2 or 3.
void CDiscussDlg::OnSpeakerCountChange() {
    const int count = text::WToI(m_pCount->currentText());
    RequestLinkWord(LinkSpeakModeWord(m_nModeByte, count), LINK_MODE_MIC);
    CloseMicsFrom(1);
}

// ---- seat labels, camera pad, notifications ------------------------------------------

void CDiscussDlg::ShowSeatLabels(bool numbers) {
    // A unit of two rows shows its first (the delegate of the unit everywhere).
    const int rows = std::min<int>(UnitCount(), int(m_strCellNos.size()));
    std::array<bool, MAX_UNITS> shown{};
    for (int i = 0; i < rows; ++i) {
        const int u = text::WToI(m_strCellNos[i]);
        if (u < 1 || u > UnitCount() || u > MAX_UNITS || shown[size_t(u - 1)] ||
            !SeatLabel(m_seatMap.Seats(), u))
            continue;
        shown[size_t(u - 1)] = true;
        SetSeatText(m_seatMap.Seats(), u, numbers ? m_strCellNos[i] : m_strNames.value(i));
    }
    m_seatMap.update();
}

void CDiscussDlg::OnShowNumbers() {
    ShowSeatLabels(true);
}

void CDiscussDlg::OnShowNames() {
    ShowSeatLabels(false);
}

// Decides by the caption alone, so whatever hides the pad elsewhere has to reset the caption too,
// as HideSideWindows does.
void CDiscussDlg::OnCameraToggle() {
    if (m_btnCamera.text() == m_strBtnOpenvid) {
        m_btnCamera.SetText(m_strBtnClosevid);
        if (m_pCameraPad) {
            m_pCameraPad->show();
            // Docked at the top right of the primary screen, with the camera's picture.
            SendPageMessage(m_pCameraPad, WM_CAMERA_PAD_CMD, 0, 0);
        }
    } else {
        m_btnCamera.SetText(m_strBtnOpenvid);
        if (m_pCameraPad)
            m_pCameraPad->hide();
    }
}

// Receives notices from the seat map and the camera pad. A clicked seat only becomes the current
// unit and appears in the number field; no word is sent until a button is pressed.
void CDiscussDlg::OnDiscussNotify(intptr_t wParam, intptr_t lParam) {
    if (wParam == NOTIFY_SEAT_CLICKED) {
        m_nUnitNumber = int(std::clamp<intptr_t>(lParam, 0, MAX_UNITS));
    } else if (wParam == NOTIFY_CAMERA_PAD && lParam == kCameraPadClosed) {
        // The pad has closed itself: the button offers to open it again.
        if (m_btnCamera.text() == m_strBtnClosevid)
            OnCameraToggle();
    }
    UpdateData(false);
}

// ---- the speaker's name on the secondary screen ---------------------------------------

void CDiscussDlg::OnNamePrompt() {
    m_bNamePrompt = m_pNamePrompt->isChecked() ? 1 : 0;
    if (m_bNamePrompt) {
        PrepareScreenChart();
        m_timers.SetTimer(TIMER_SPEAKER_PROMPT, kPromptMs);
    } else {
        m_timers.KillTimer(TIMER_SPEAKER_PROMPT);
    }
}

// Brings up the chart panel in this page's size and colours and blanks title and caption, so that
// only the text lines remain to be set. It runs before every prompt, whatever the chart held
// before.
void CDiscussDlg::PrepareScreenChart() {
    CScreenDlg* screen = Screen();
    screen->ShowChartPanel(m_nScreenWidth, m_nScreenHeight);
    CResultChart& chart = screen->m_wndChart;
    chart.SetBackColors(m_clrScreenBack, m_clrScreenBack);
    chart.SetTitle(QString(), m_clrScreenText);
    chart.SetCaption(QString(), m_clrScreenText);
    chart.SetDrawMode(CHART_LINES, 0);
}

void CDiscussDlg::ShowSpeakerPrompt(const QString& name) {
    PrepareScreenChart();
    // The name followed by the language's "正在发言".
    Screen()->m_wndChart.SetTextLines(name.isEmpty() ? QString() : name + ReadUiText("Screen", "Speaking"),
                                      QString(), QString(), m_clrScreenText);
}

void CDiscussDlg::OnTimer(int id) {
    if (id == TIMER_SPEAKER_PROMPT)
        SpeakerPromptTick();
}

void CDiscussDlg::SpeakerPromptTick() {
    // Only while this page is the one the frame shows.
    if (isHidden())
        return;
    for (int u = 1; u <= UnitCount(); ++u) {
        const bool open = theApp.m_units[size_t(u - 1)].micOpen != 0;
        const auto it = std::find(m_speakerQueue.begin(), m_speakerQueue.end(), u);
        if (it != m_speakerQueue.end() && !open)
            m_speakerQueue.erase(it);
        else if (it == m_speakerQueue.end() && open)
            m_speakerQueue.push_back(u);
    }
    // The insert display's text stays until the insert display closes; then the newest
    // speaker (or the empty prompt) shows again.
    if (Screen()->InsertShowing()) {
        m_nPromptUnit = -1;
        return;
    }
    if (!m_speakerQueue.empty()) {
        const int newest = m_speakerQueue.back();
        if (newest == m_nPromptUnit)
            return;
        m_nPromptUnit = newest;
        ShowSpeakerPrompt(NameOfUnit(newest));
    } else {
        m_nPromptUnit = 0;
        ShowSpeakerPrompt(QString());
    }
}
