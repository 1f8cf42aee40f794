#include "prep/MotionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/DbError.h"
#include "core/MeetingPaths.h"
#include "core/ScreenSize.h"
#include "core/SysBasicSet.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "prep/CandidateDlg.h"
#include "prep/FieldFilter.h"
#include "prep/InsertDate.h"
#include "prep/RichTextEditDlg.h"

namespace {

const QColor kPageColour(0xEB, 0xE9, 0xEE); // 0xEEE9EB

// The yes/no vote and the satisfaction poll; every other index is an election or the
// scoring vote.
constexpr int kYesNo = 0;
// These indexes count from 0 while the keys of the type texts count from 1: index 5 is the text
// "VoteType6" and index 6 is "VoteType7".
constexpr int kScoring = 5;
constexpr int kSatisfaction = 6;

// The seven buttons of the bottom row are 108 wide and start 115 apart, from 6 to 696, so the last
// one ends at 804 inside the page width of 810.
const ControlPlace kPlaces[] = {
    {CMotionDlg::IDC_LIST, 0, 15, 810, 400},
    {CMotionDlg::IDC_FRAME, 0, 424, 810, 176},
    {CMotionDlg::IDC_STATIC_OVERNAME, 6, 433, 88, 26},
    {CMotionDlg::IDC_NAME, 98, 433, 330, 26},
    {CMotionDlg::IDC_STATIC_VTYPE, 440, 433, 100, 26},
    {CMotionDlg::IDC_VOTETYPE, 544, 433, 256, 26},
    {CMotionDlg::IDC_STATIC_VBASE, 6, 466, 88, 26},
    {CMotionDlg::IDC_VOTEBASE, 98, 466, 130, 26},
    {CMotionDlg::IDC_STATIC_VABET, 236, 466, 104, 26},
    {CMotionDlg::IDC_VOTEABET, 344, 466, 84, 26},
    {CMotionDlg::IDC_STATIC_VSETABET, 440, 466, 150, 26},
    {CMotionDlg::IDC_ABETVALUE, 594, 466, 60, 26},
    {CMotionDlg::IDC_TIMERSE_CHECK, 98, 499, 150, 26},
    {CMotionDlg::IDC_TIMEVALUE, 252, 499, 90, 26},
    {CMotionDlg::IDC_UNITE_CHECK, 360, 499, 400, 26},
    {CMotionDlg::IDC_VIEWPASS_CHECK, 98, 532, 200, 26},
    {CMotionDlg::IDC_VIEWPER_CHECK, 310, 532, 130, 26},
    {CMotionDlg::IDC_VOTEDLL_CHECK, 450, 532, 130, 26},
    {CMotionDlg::IDC_STATIC_YTTEXT, 6, 565, 88, 26},
    {CMotionDlg::IDC_YTTEXT, 98, 565, 330, 26},
    {CMotionDlg::IDC_NEWOVE_BUTTON, 6, 610, 108, 38},
    {CMotionDlg::IDC_EDIT_OVER, 121, 610, 108, 38},
    {CMotionDlg::IDC_DELE_OVER, 236, 610, 108, 38},
    {CMotionDlg::IDC_SELENAN_BUTT, 351, 610, 108, 38},
    {CMotionDlg::IDC_EDITFMT_BUTTON, 466, 610, 108, 38},
    {CMotionDlg::IDC_SAVEVOTE_BNT, 581, 610, 108, 38},
    {CMotionDlg::IDC_CANVOTE_BNT, 696, 610, 108, 38},
};

// Suggestions for the time field. The box is editable, so other numbers can be typed and stored as
// well.
const char* const kTimes[] = {"5", "10", "15", "30", "45", "60", "90", "120", "150", "180", "240", "480"};

// Off is stored as "2" and not as "0", because StoreColumns writes "0" for a setting that does not
// apply to the vote type. SetFlag then leaves the check box alone when it reads such a row.
QString Flag(const QCheckBox* check) {
    return check->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
}

// "1" sets the check, "2" clears it, anything else leaves it.
void SetFlag(QCheckBox* check, const QString& stored) {
    if (stored == QLatin1String("1"))
        check->setChecked(true);
    else if (stored == QLatin1String("2"))
        check->setChecked(false);
}

// An index of -1, for a type text that is not in the list, also answers true here.
bool HasCandidates(int typeIndex) {
    return typeIndex != kYesNo && typeIndex != kScoring && typeIndex != kSatisfaction;
}

} // namespace

CMotionDlg::CMotionDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_list(this), m_btnNew(this), m_btnModify(this), m_btnDelete(this),
      m_btnCandidates(this), m_btnEditText(this), m_btnSave(this), m_btnCancel(this) {
    setFixedSize(810, 655);
    SetSkinFill(kPageColour);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));

    m_pFrame = new QFrame(this);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setGeometry(PlaceOf(kPlaces, IDC_FRAME));
    m_pFrame->lower();

    const QFont labelFont = ui::MakeFont(QStringLiteral("微软雅黑"), 10);
    const auto label = [&](int id, const char* key) {
        QLabel* l = AddLabel(PlaceOf(kPlaces, id), ReadUiText("FrmMeeMat", key), labelFont, Qt::black,
                             Qt::AlignRight | Qt::AlignVCenter);
        l->setObjectName(QString::number(id));
        return l;
    };
    const auto place = [&](QWidget* w, int id) {
        w->setObjectName(QString::number(id));
        w->setGeometry(PlaceOf(kPlaces, id));
    };
    const auto edit = [&](int id, int maxLength) {
        auto* e = new QLineEdit(this);
        place(e, id);
        e->setMaxLength(maxLength);
        return e;
    };
    const auto combo = [&](int id) {
        auto* c = new QComboBox(this);
        place(c, id);
        return c;
    };
    const auto check = [&](int id, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        place(c, id);
        return c;
    };

    label(IDC_STATIC_OVERNAME, "IDC_STATIC_OVERNAME")->setBuddy(m_pName = edit(IDC_NAME, 250));
    label(IDC_STATIC_VTYPE, "IDC_STATIC_VTYPE")->setBuddy(m_pType = combo(IDC_VOTETYPE));
    label(IDC_STATIC_VBASE, "IDC_STATIC_VBASE")->setBuddy(m_pBase = combo(IDC_VOTEBASE));
    label(IDC_STATIC_VABET, "IDC_STATIC_VABET")->setBuddy(m_pAbet = combo(IDC_VOTEABET));
    label(IDC_STATIC_VSETABET, "IDC_STATIC_VSETABET")->setBuddy(m_pAbetValue = edit(IDC_ABETVALUE, 3));
    m_pTimeCheck = check(IDC_TIMERSE_CHECK, ReadUiText("FrmMeeMat", "IDC_TIMERSE_CHECK"));
    m_pTime = combo(IDC_TIMEVALUE);
    m_pTime->setEditable(true);
    m_pTime->lineEdit()->setMaxLength(5);
    m_pTime->setAccessibleName(m_pTimeCheck->text());
    m_pUnit = check(IDC_UNITE_CHECK, ReadUiText("FrmMeeMat", "IDC_UNITE_CHECK"));
    m_pViewPass = check(IDC_VIEWPASS_CHECK, ReadUiText("FrmMeeMat", "IDC_VIEWPASS_CHECK"));
    m_pViewPer = check(IDC_VIEWPER_CHECK, ReadUiText("FrmMeeMat", "IDC_VIEWPER_CHECK"));
    m_pVoteDll = check(IDC_VOTEDLL_CHECK, ReadUiText("FrmMeeMat", "IDC_VOTEDLL_CHECK"));
    label(IDC_STATIC_YTTEXT, "IDC_STATIC_YTTEXT")->setBuddy(m_pYtText = edit(IDC_YTTEXT, 30));

    FilterField(m_pName, IsQuoteChar);
    FilterField(m_pAbetValue, IsNotDigitChar);
    FilterField(m_pTime->lineEdit(), IsNotDigitChar);
    // The verdict text goes into the colon list of a result.
    FilterField(m_pYtText, IsListSeparator);

    struct Button {
        CRoundButton* button;
        int id;
        const char* key;
        void (CMotionDlg::*handler)();
    };
    const Button buttons[] = {
        {&m_btnNew, IDC_NEWOVE_BUTTON, "IDC_NEWOVE_BUTTON", &CMotionDlg::OnNew},
        {&m_btnModify, IDC_EDIT_OVER, "IDC_EDIT_OVER", &CMotionDlg::OnModify},
        {&m_btnDelete, IDC_DELE_OVER, "IDC_DELE_OVER", &CMotionDlg::OnDelete},
        {&m_btnCandidates, IDC_SELENAN_BUTT, "IDC_SELENAN_BUTT", &CMotionDlg::OnCandidates},
        {&m_btnEditText, IDC_EDITFMT_BUTTON, "IDC_EDITFMT_BUTTON", &CMotionDlg::OnEditText},
        {&m_btnSave, IDC_SAVEVOTE_BNT, "IDC_SAVEVOTE_BNT", &CMotionDlg::OnSave},
        {&m_btnCancel, IDC_CANVOTE_BNT, "IDC_CANVOTE_BNT", &CMotionDlg::OnCancel},
    };
    for (const Button& b : buttons) {
        place(b.button, b.id);
        b.button->SetStandardLook(ReadUiText("FrmMeeMat", b.key), 110);
        connect(b.button, &QAbstractButton::clicked, this, b.handler);
    }

    // The list.
    place(&m_list, IDC_LIST);
    m_list.SetRowHeight(25);
    m_list.SetHeaderFontHW(16, 0);
    m_list.SetHeaderBKColor(219, 219, 219, 2);
    m_list.SetFontHW(16, 0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, ReadUiText("FrmMeeMat", "LisOveOne"), LVCFMT_CENTER, 40);
    m_list.InsertColumn(1, ReadUiText("FrmMeeMat", "LisOveTwo"), LVCFMT_LEFT, 550);
    m_list.InsertColumn(2, ReadUiText("FrmMeeMat", "LisOveThree"), LVCFMT_CENTER, 100);
    m_list.InsertColumn(3, ReadUiText("FrmMeeMat", "LisOveFour"), LVCFMT_CENTER, 80);
    connect(&m_list, &CListCtrlCl::ListClick, this, [this](int) { OnListClick(); });

    // The lists of the fields.
    for (int i = 0; i < kVoteTypes; ++i) {
        m_strTypes[i] =
            ReadUiText(QStringLiteral("Public"), QStringLiteral("VoteType") + QString::number(i + 1));
        m_pType->addItem(m_strTypes[i]);
    }
    m_strBaseOne = ReadUiText("FrmMeeMat", "cbVBaseOne");
    m_strBaseTwo = ReadUiText("FrmMeeMat", "cbVBaseTwo");
    m_strAbetOne = ReadUiText("FrmMeeMat", "cbVAberOne");
    m_strAbetTwo = ReadUiText("FrmMeeMat", "cbVAberTwo");
    m_strDataYes = ReadUiText("FrmMeeMat", "DataYes");
    m_strDataNo = ReadUiText("FrmMeeMat", "DataNo");
    m_pBase->addItems({m_strBaseOne, m_strBaseTwo});
    m_pAbet->addItems({m_strAbetOne, m_strAbetTwo});
    for (const char* t : kTimes)
        m_pTime->addItem(QString::fromLatin1(t));
    m_pType->setCurrentIndex(0);
    m_pBase->setCurrentIndex(0);
    m_pAbet->setCurrentIndex(0);
    connect(m_pType, &QComboBox::activated, this, [this](int) { OnTypeChange(); });
    connect(m_pTimeCheck, &QAbstractButton::clicked, this, &CMotionDlg::OnTimeCheck);

    // The settings row: key scores and the secondary screen for the text editor.
    CSysBasicSet basic;
    basic.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    basic.Load();
    m_strMark = basic.m_strmark;
    const ScreenSize size = ParseScrSize(basic.m_strScrSize);
    m_nScreenWidth = size.width;
    m_nScreenHeight = size.height;
    m_crScreenBack = ui::COLORREF(text::WToI(basic.m_strScrColor)) & 0xFFFFFF;

    EnableControlsInFrame(this, m_pFrame, false);
    for (QWidget* w : {static_cast<QWidget*>(&m_btnModify), static_cast<QWidget*>(&m_btnDelete),
                       static_cast<QWidget*>(&m_btnCandidates), static_cast<QWidget*>(&m_btnEditText),
                       static_cast<QWidget*>(&m_btnSave), static_cast<QWidget*>(&m_btnCancel)})
        w->setEnabled(false);
}

CMotionDlg::~CMotionDlg() = default;

QWidget* CMotionDlg::Control(int id) const {
    if (id == IDC_FRAME)
        return m_pFrame;
    return findChild<QWidget*>(QString::number(id));
}

void CMotionDlg::Inform(const QString& text) {
    ui::MessageBox(this, text, QString(), ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Compares the full text, so a type stored under a different wording gives -1. Callers that use
// the result as an index must test for that, as LoadMotion does.
int CMotionDlg::VoteTypeIndex(const QString& typeText) const {
    for (int i = 0; i < kVoteTypes; ++i)
        if (typeText == m_strTypes[i])
            return i;
    return -1;
}

// Gives the first row with that name, or -1. OnSave keeps names apart within a meeting, so the
// first match is enough there.
int CMotionDlg::RowOfName(const QString& name) const {
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 1) == name)
            return i;
    return -1;
}

void CMotionDlg::LoadForMeeting() {
    QString rel;
    MeetingDbPath(m_strMeetingName, &rel); // a refused name leaves the path empty: no rows
    // The path is set even when it is empty, so that the motions of the meeting shown before
    // cannot be listed or changed.
    m_rsOverture.SetDbPath(rel);
    RefreshList();
    // One past the last row, which means that no row is current.
    m_nCurRow = m_list.GetItemCount();
    m_strCurMotion.clear();
    // Comes after the list was rebuilt for the new meeting: the key and file names of a motion
    // from the other database must not reach a later delete or update.
    ClearMotion();
    EnableControlsInFrame(this, m_pFrame, false);
    m_list.setEnabled(true);
    m_btnNew.setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(&m_btnModify), static_cast<QWidget*>(&m_btnDelete),
                       static_cast<QWidget*>(&m_btnSave), static_cast<QWidget*>(&m_btnCancel),
                       static_cast<QWidget*>(&m_btnCandidates), static_cast<QWidget*>(&m_btnEditText)})
        w->setEnabled(false);
}

void CMotionDlg::RefreshList() {
    m_list.DeleteAllItems();
    // Rows of the previous meeting are gone already at this point, so a meeting without a path
    // shows an empty list.
    if (m_rsOverture.m_strDbPath.isEmpty())
        return;
    m_rsOverture.LoadList();
    for (int i = 0; i < m_rsOverture.m_listOveName.size(); ++i) {
        const int row = m_list.InsertItem(i, QString::number(i + 1));
        m_list.SetItemText(row, 1, m_rsOverture.m_listOveName[i]);
        // Type and state are read with value(i), which gives an empty string if one of these lists
        // is shorter than the list of names.
        m_list.SetItemText(row, 2, m_rsOverture.m_listOveType.value(i));
        m_list.SetItemText(row, 3, m_rsOverture.m_listVoteState.value(i));
    }
}

// The copies of no motion: nothing that a delete or an update could find.
void CMotionDlg::ClearMotion() {
    m_strVoteType.clear();
    m_strVoteBase.clear();
    m_strVoteAbet.clear();
    m_strTimeValue.clear();
    m_strInsertDate.clear();
    m_strRtf.clear();
    m_strCandidate.clear();
    m_strVoteState.clear();
    // Index 0 is the yes/no vote, for which HasCandidates is false, so no motion also means no
    // candidate button.
    m_nVoteType = 0;
}

void CMotionDlg::LoadMotion(const QString& name) {
    COvertureSet rs;
    rs.SetDbPath(m_rsOverture.m_strDbPath);
    if (rs.m_strDbPath.isEmpty() || !rs.Load(name)) {
        ClearMotion();
        return;
    }
    m_pName->setText(rs.m_strOveName);
    m_pName->setCursorPosition(0);
    m_strVoteType = rs.m_strOveType;
    m_nVoteType = VoteTypeIndex(m_strVoteType);
    m_strVoteBase = rs.m_strVoteBase;
    m_strVoteAbet = rs.m_strVoteAbet;
    m_pAbetValue->setText(rs.m_strVoteAbetValue);
    m_strInsertDate = rs.m_strinsertdate;
    m_strRtf = rs.m_strrtf;
    m_strCandidate = rs.m_strcandidate;
    m_pYtText->setText(rs.m_strytText);
    m_pYtText->setCursorPosition(0);
    if (rs.m_strVoteTimelRes == QLatin1String("1")) {
        m_pTimeCheck->setChecked(true);
        m_strTimeValue = rs.m_strVoteTimelValue;
        m_pTime->setEditText(m_strTimeValue);
    } else if (rs.m_strVoteTimelRes == QLatin1String("2")) {
        m_pTimeCheck->setChecked(false);
    }
    SetFlag(m_pUnit, rs.m_strUnit);
    SetFlag(m_pViewPer, rs.m_strViewPer);
    SetFlag(m_pVoteDll, rs.m_strVoteDll);
    SetFlag(m_pViewPass, rs.m_strViewPass);
    if (m_nVoteType >= 0)
        m_pType->setCurrentIndex(m_nVoteType);
    if (m_strVoteBase == m_strBaseOne)
        m_pBase->setCurrentIndex(0);
    else if (m_strVoteBase == m_strBaseTwo)
        m_pBase->setCurrentIndex(1);
    if (m_strVoteAbet == m_strAbetOne)
        m_pAbet->setCurrentIndex(0);
    else if (m_strVoteAbet == m_strAbetTwo)
        m_pAbet->setCurrentIndex(1);
}

// The buttons of browsing with the current motion chosen.
void CMotionDlg::EnableForCurrent() {
    // A motion that has been voted on can no longer be modified, but it can still be deleted and
    // its text opened. m_strVoteState and m_nVoteType must be up to date before this runs.
    m_btnModify.setEnabled(m_strVoteState != m_strDataYes);
    m_btnNew.setEnabled(true);
    m_btnDelete.setEnabled(true);
    m_btnEditText.setEnabled(true);
    m_btnSave.setEnabled(false);
    m_btnCancel.setEnabled(false);
    m_btnCandidates.setEnabled(HasCandidates(m_nVoteType));
}

void CMotionDlg::ChooseRow(int row) {
    m_nCurRow = row;
    m_list.SelectItem(row);
    m_strCurMotion = m_list.GetItemText(row, 1);
    m_pName->setText(m_strCurMotion);
    m_pName->setCursorPosition(0);
    m_strVoteState = m_list.GetItemText(row, 3);
    LoadMotion(m_strCurMotion);
    EnableForCurrent();
}

void CMotionDlg::OnListClick() {
    const int sel = m_list.GetFirstSelectedItem();
    // New stays as it is, since it needs no chosen motion. The copies of the last motion are kept
    // too, but the buttons that use them are off.
    if (sel < 0) {
        m_btnModify.setEnabled(false);
        m_btnDelete.setEnabled(false);
        m_btnCandidates.setEnabled(false);
        m_btnEditText.setEnabled(false);
        return;
    }
    ChooseRow(sel);
}

// Opens the fields that apply to the type. Index 0 opens all of them, index 6 the base, the
// percentage and the dynamic display, and another index none of these; the time box follows its
// check in each case. With modify set, the percentage check is open for any type. The frame must
// be enabled beforehand, as the name, the type and the time check are not handled here.
void CMotionDlg::EnableByType(int typeIndex, bool modify) {
    const bool yesNo = typeIndex == kYesNo;
    const bool poll = typeIndex == kSatisfaction;
    m_pBase->setEnabled(yesNo || poll);
    m_pAbet->setEnabled(yesNo);
    m_pAbetValue->setEnabled(yesNo);
    m_pViewPer->setEnabled(yesNo || poll || modify);
    m_pViewPass->setEnabled(yesNo);
    m_pUnit->setEnabled(yesNo);
    m_pVoteDll->setEnabled(yesNo || poll);
    m_pTime->setEnabled(m_pTimeCheck->isChecked());
}

void CMotionDlg::OnTypeChange() {
    m_strVoteType = m_pType->currentText();
    m_nVoteType = VoteTypeIndex(m_strVoteType);
    // Passes false for a modified motion as well, so after a change of type the percentage check
    // follows the type alone.
    EnableByType(m_nVoteType, false);
}

void CMotionDlg::OnTimeCheck() {
    m_pTime->setEnabled(m_pTimeCheck->isChecked());
}

void CMotionDlg::OnNew() {
    for (QWidget* w : {static_cast<QWidget*>(&m_btnNew), static_cast<QWidget*>(&m_btnModify),
                       static_cast<QWidget*>(&m_btnDelete), static_cast<QWidget*>(&m_btnEditText),
                       static_cast<QWidget*>(&m_btnCandidates)})
        w->setEnabled(false);
    m_btnSave.setEnabled(true);
    m_btnCancel.setEnabled(true);
    EnableControlsInFrame(this, m_pFrame, true);
    // Locked so that the current motion cannot change while the fields belong to a new one.
    m_list.setEnabled(false);
    m_bNewMotion = 1;
    // m_strCurMotion is kept, so that OnCancel can load the earlier motion again.
    m_pName->clear();
    m_strRtf.clear();
    m_strCandidate.clear();
    m_pType->setCurrentIndex(0);
    m_strVoteType = m_strTypes[0];
    // Set by hand along with the text, because setCurrentIndex does not run OnTypeChange.
    m_nVoteType = 0;
    m_pBase->setCurrentIndex(0);
    m_pAbet->setCurrentIndex(0);
    m_pAbetValue->setText(QStringLiteral("50"));
    m_pTimeCheck->setChecked(false);
    m_pTime->setEnabled(false);
    // Has to come after EnableControlsInFrame, which enabled the whole frame, and after the time
    // check was cleared, since it reads that check for the time box.
    EnableByType(0, false);
}

void CMotionDlg::OnModify() {
    m_list.setEnabled(false);
    EnableControlsInFrame(this, m_pFrame, true);
    // Narrows the frame to the fields of the stored type; in the opposite order the call above
    // would open them again.
    EnableByType(m_nVoteType, true);
    m_btnSave.setEnabled(true);
    m_btnCancel.setEnabled(true);
    m_btnNew.setEnabled(false);
    m_btnModify.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_bNewMotion = 0;
}

// Fills the columns that come from the fields; name, key, mark and vote state are up to OnSave.
// Columns that do not apply get an empty text or "0". A satisfaction poll, for example, stores its
// base, an empty abstention text, "0" as its value, "2" for Unit, "0" for ViewPass and its own two
// display flags.
void CMotionDlg::StoreColumns(COvertureSet& rs) const {
    const int type = VoteTypeIndex(m_pType->currentText());
    const bool yesNo = type == kYesNo;
    const bool poll = type == kSatisfaction;
    const QString zero = QStringLiteral("0");
    const QString timeText = m_pTime->currentText();
    rs.m_strOveType = m_pType->currentText();
    rs.m_strVoteBase = yesNo || poll ? m_pBase->currentText() : QString();
    rs.m_strVoteAbet = yesNo ? m_pAbet->currentText() : QString();
    // The trip through a number removes leading zeros: "050" is stored as "50".
    rs.m_strVoteAbetValue = yesNo ? QString::number(text::WToI(m_pAbetValue->text())) : zero;
    rs.m_strVoteTimelRes = Flag(m_pTimeCheck);
    // A yes/no vote keeps the time text even when the check is off. Other types store it with the
    // check set and "0" without.
    rs.m_strVoteTimelValue = yesNo || m_pTimeCheck->isChecked() ? timeText : zero;
    rs.m_strUnit = yesNo ? Flag(m_pUnit) : poll ? QStringLiteral("2") : zero;
    rs.m_strViewPass = yesNo ? Flag(m_pViewPass) : zero;
    rs.m_strViewPer = yesNo || poll ? Flag(m_pViewPer) : zero;
    rs.m_strVoteDll = yesNo || poll ? Flag(m_pVoteDll) : zero;
    rs.m_strytText = m_pYtText->text();
}

QString CMotionDlg::NewInsertDate() {
    const QString db = m_rsOverture.m_strDbPath;
    return FreeInsertDate(PrepNow(), [db](const QString& key) {
        CDbConnection conn;
        conn.Open(db);
        const Presence taken =
            PresenceOf(conn.Query(QStringLiteral("select id from Overture where insertdate = ?"), {key}));
        conn.Close();
        return taken;
    });
}

void CMotionDlg::OnSave() {
    const QString name = m_pName->text();
    if (name.isEmpty()) {
        Inform(ReadUiText("FrmMeeMat", "MsgClewNew2"));
        return;
    }
    if (m_rsOverture.m_strDbPath.isEmpty())
        return; // no meeting database to write to
    // One save, at most one database message: a failed step ends the save.
    DbOneMessage once;
    if (m_bNewMotion || name != m_strCurMotion) {
        switch (m_rsOverture.Exists(name)) {
        case Presence::Yes:
            Inform(ReadUiText("FrmMeeMat", "MsgClewNew3"));
            return;
        case Presence::Unknown:
            return; // the database has shown why; editing goes on, nothing written
        case Presence::No:
            break;
        }
    }
    const int type = VoteTypeIndex(m_pType->currentText());
    if (type == kYesNo && text::WToI(m_pAbetValue->text()) > 100) {
        Inform(ReadUiText("FrmMeeMat", "MsgClewAbet"));
        return;
    }
    if (m_pTimeCheck->isChecked() && text::WToI(m_pTime->currentText()) < 1) {
        Inform(ReadUiText("FrmMeeMat", "MsgClewTime"));
        return;
    }

    COvertureSet rs;
    rs.SetDbPath(m_rsOverture.m_strDbPath);
    rs.m_strOveName = name;
    StoreColumns(rs);
    if (m_bNewMotion) {
        rs.m_strmark = type == kYesNo ? QString() : m_strMark;
        rs.m_strVoteState = m_strDataNo;
        rs.m_strinsertdate = NewInsertDate();
        if (rs.m_strinsertdate.isEmpty() || !rs.Insert())
            return; // not saved (the connection said why): editing goes on
        m_strInsertDate = rs.m_strinsertdate;
        m_strVoteState = m_strDataNo;
        m_strRtf.clear();
        m_strCandidate.clear();
    } else {
        rs.m_strinsertdate = m_strInsertDate;
        int ok = 0;
        if (!m_strInsertDate.isEmpty())
            ok = rs.Update();
        else // a row without a key (made by another program): found by its name
            ok = rs.Execute(QStringLiteral("update Overture set OveName = ?, OveType = ?, VoteBase = ?, "
                                           "VoteAbet = ?, VoteAbetValue = ?, VoteTimelRes = ?, "
                                           "VoteTimelValue = ?, Unit = ?, ViewPer = ?, ViewPass = ?, "
                                           "VoteDll = ?, ytText = ? where OveName = ?"),
                            {rs.m_strOveName, rs.m_strOveType, rs.m_strVoteBase, rs.m_strVoteAbet,
                             rs.m_strVoteAbetValue, rs.m_strVoteTimelRes, rs.m_strVoteTimelValue,
                             rs.m_strUnit, rs.m_strViewPer, rs.m_strViewPass, rs.m_strVoteDll, rs.m_strytText,
                             m_strCurMotion});
        if (!ok)
            return;
    }
    m_strCurMotion = name;
    m_strVoteType = rs.m_strOveType;
    m_nVoteType = type;
    m_strVoteBase = rs.m_strVoteBase;
    m_strVoteAbet = rs.m_strVoteAbet;
    m_strTimeValue = rs.m_strVoteTimelValue;

    RefreshList();
    m_list.setFocus();
    m_list.setEnabled(true);
    // A new motion is the last row; a modified one keeps its place.
    const int row = m_bNewMotion ? m_list.GetItemCount() - 1 : RowOfName(name);
    m_list.SelectItem(row);
    m_nCurRow = row;
    EnableControlsInFrame(this, m_pFrame, false);
    EnableForCurrent();
}

void CMotionDlg::OnCancel() {
    // The fields show the current motion again (or nothing when there is none).
    if (!m_strCurMotion.isEmpty()) {
        // Reading the row again drops the edits and also restores the type index, which
        // OnTypeChange may have altered while the fields were open.
        LoadMotion(m_strCurMotion);
    } else {
        ClearMotion();
        m_pName->clear();
    }
    m_btnNew.setEnabled(true);
    // After a cancelled New, Modify and Delete stay off until a row is clicked. After a cancelled
    // Modify they come back, Modify under the same condition as in EnableForCurrent.
    m_btnModify.setEnabled(!m_bNewMotion && m_strVoteState != m_strDataYes);
    m_btnDelete.setEnabled(!m_bNewMotion);
    m_btnSave.setEnabled(false);
    m_btnCancel.setEnabled(false);
    EnableControlsInFrame(this, m_pFrame, false);
    m_list.setEnabled(true);
}

void CMotionDlg::OnDelete() {
    if (ui::MessageBox(this, ReadUiText("FrmMeeMat", "MsgClewDel1"), QString(),
                       ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDYES)
        return;
    DbOneMessage once; // the delete and the reads after it: one message at most
    // The motion chosen in the list, by its key; never the name in the field.
    const int ok = !m_strInsertDate.isEmpty()
                       ? m_rsOverture.Execute(QStringLiteral("delete from Overture where insertdate = ?"),
                                              {m_strInsertDate})
                       : m_rsOverture.Delete(m_strCurMotion);
    if (!ok)
        return;
    RefreshList();
    m_list.setFocus();
    const int rows = m_list.GetItemCount();
    if (rows > 0) {
        ChooseRow(std::min(m_nCurRow, rows - 1));
        return;
    }
    m_strCurMotion.clear();
    ClearMotion();
    m_pName->clear();
    m_nCurRow = 0;
    for (QWidget* w : {static_cast<QWidget*>(&m_btnModify), static_cast<QWidget*>(&m_btnDelete),
                       static_cast<QWidget*>(&m_btnCandidates), static_cast<QWidget*>(&m_btnEditText),
                       static_cast<QWidget*>(&m_btnSave), static_cast<QWidget*>(&m_btnCancel)})
        w->setEnabled(false);
    m_btnNew.setEnabled(true);
}

void CMotionDlg::OnCandidates() {
    CCandidateDlg dlg(this);
    // Uses the same comparison that keeps Modify off, so the candidate dialog is told when the
    // motion has been voted on.
    dlg.m_nVoted = m_strVoteState == m_strDataYes ? 1 : 0;
    dlg.m_nVoteType = VoteTypeIndex(m_strVoteType);
    dlg.m_strCandidate = m_strCandidate;
    // Unless the dialog was confirmed, the copy and the row keep the earlier candidates.
    if (dlg.exec() != ui::IDOK)
        return;
    m_strCandidate = dlg.m_strCandidate;
    if (!m_strCandidate.isEmpty())
        m_rsOverture.Execute(QStringLiteral("update Overture set candidate = ? where OveName = ?"),
                             {m_strCandidate, m_strCurMotion});
}

void CMotionDlg::OnEditText() {
    CRichTextEditDlg dlg(this);
    dlg.m_bBannerMode = 0;
    dlg.m_strTitle = m_strCurMotion;
    // The meeting's key names the folder and the motion's key the file in it, so both must belong
    // to the current choice.
    dlg.m_strFolder = m_strMeetingInsertDate;
    dlg.m_strLoadName = m_strRtf;
    dlg.m_strSaveStem = m_strInsertDate;
    dlg.m_nWidth = m_nScreenWidth;
    dlg.m_nHeight = m_nScreenHeight;
    dlg.m_crBack = m_crScreenBack;
    dlg.exec();
    // As the save flag is tested and not the result of exec(), the row is left alone when nothing
    // was saved.
    if (!dlg.m_bSaved)
        return;
    // Built from the same stem that was handed to the editor. The copy is updated along with the
    // row, so opening the text again loads the saved file without another list click.
    m_strRtf = m_strInsertDate + QStringLiteral(".rtf");
    m_rsOverture.Execute(QStringLiteral("update Overture set rtf = ? where insertdate = ?"),
                         {m_strRtf, m_strInsertDate});
}
