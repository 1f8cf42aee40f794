#include "meeting/MeetingSelectDlg.h"

#include <QLabel>

#include "core/ConfApp.h"
#include "core/MeetingDb.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kSkinId = 223;
constexpr ControlPlace kPlaces[] = {
    {CMeetingSelectDlg::IDC_PROMPT, 30, 18, 480, 32},
    {CMeetingSelectDlg::IDC_LIST, 30, 58, 480, 282},
    {ui::IDOK, 70, 360, 180, 36},
    {ui::IDCANCEL, 290, 360, 180, 36},
};

void SetUpButton(CGradientButton& b, const QRect& place, const QString& caption) {
    b.setGeometry(place);
    b.SetText(caption);
    b.SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
    b.SetFlatFocus(1);
}

} // namespace

CMeetingSelectDlg::CMeetingSelectDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_listMeetings(this), m_btnOk(this), m_btnCancel(this) {
    setFixedSize(540, 420);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    setWindowTitle(QStringLiteral("大会选择"));
    SetSkinPicture(kSkinId, QColor(0xEB, 0xE9, 0xEE));
    m_pPrompt = AddLabel(PlaceOf(kPlaces, IDC_PROMPT), QString(), ui::MakeFont(QStringLiteral("Arial"), 16));
    m_listMeetings.setObjectName(QStringLiteral("IDC_LIST"));
    m_listMeetings.setGeometry(PlaceOf(kPlaces, IDC_LIST));
    // The signal's argument is dropped; OnListClick asks the list for its selection instead.
    connect(&m_listMeetings, &CListCtrlCl::ListClick, this, [this](int) { OnListClick(); });
    connect(&m_btnOk, &QAbstractButton::clicked, this, &CMeetingSelectDlg::OnOK);
    connect(&m_btnCancel, &QAbstractButton::clicked, this, &CMeetingSelectDlg::OnCancel);
    OnInitDialog();
}

CMeetingSelectDlg::~CMeetingSelectDlg() = default;

void CMeetingSelectDlg::OnInitDialog() {
    // Texts.
    setWindowTitle(ReadUiText("FrmMeestart", "DlgName"));
    m_pPrompt->setText(ReadUiText("FrmMeestart", "IDC_STATIC_SETMEECLEW"));
    SetUpButton(m_btnOk, PlaceOf(kPlaces, ui::IDOK), ReadUiText("FrmMeestart", "IDOK"));
    SetUpButton(m_btnCancel, PlaceOf(kPlaces, ui::IDCANCEL), ReadUiText("FrmMeestart", "IDCANCEL"));
    m_strColName = ReadUiText("FrmMeestart", "MsgClew2");
    m_strColDate = ReadUiText("FrmMeestart", "MsgClew3");

    // The list.
    m_listMeetings.SetRowHeight(25);
    m_listMeetings.SetHeaderFontHW(16, 0);
    m_listMeetings.SetHeaderBKColor(219, 219, 219, 2);
    m_listMeetings.SetFontHW(16, 0);
    m_listMeetings.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_listMeetings.InsertColumn(0, QStringLiteral("ID"), LVCFMT_LEFT, 30);
    m_listMeetings.InsertColumn(1, m_strColName, LVCFMT_LEFT, 320);
    m_listMeetings.InsertColumn(2, m_strColDate, LVCFMT_LEFT, 80);

    // Enabled by the first click on a row, so OK cannot be pressed before a meeting has been read.
    m_btnOk.setEnabled(false);

    // The meetings in ID order, numbered from 1 whatever their IDs.
    m_meetings.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    m_meetings.LoadList();
    for (int i = 0; i < m_meetings.m_listMeeName.size(); ++i) {
        const int row = m_listMeetings.InsertItem(m_listMeetings.GetItemCount(), QString::number(i + 1));
        m_listMeetings.SetItemText(row, 1, m_meetings.m_listMeeName[i]);
        // The name list sets the number of rows; value(i) gives an empty date where the date list
        // is shorter, instead of an index error.
        m_listMeetings.SetItemText(row, 2, m_meetings.m_listDateStart.value(i));
    }
}

void CMeetingSelectDlg::OnListClick() {
    const int row = m_listMeetings.GetFirstSelectedItem();
    if (row < 0)
        return;
    m_strMeetingName = m_listMeetings.GetItemText(row, 1);
    // A fresh record: a row gone since the list was read leaves no earlier values.
    CMottagSet meeting;
    meeting.SetDbPath(m_meetings.m_strDbPath);
    const bool found = meeting.Load(m_strMeetingName);
    m_strMeetingDate = meeting.m_strinsertdate;
    m_strBannerPath = meeting.m_strbannerPath;
    // A row that cannot be read (the connection said why) or is gone is no pick.
    m_btnOk.setEnabled(found);
}

bool CMeetingSelectDlg::MeetingDatabaseUsable() {
    QString relative;
    if (!MeetingDbPath(m_strMeetingName, &relative)) {
        ui::MessageBox(this, MeetingNameRefusal(m_strMeetingName), QString(), ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    // One message: why the file cannot be opened, or what it lacks.
    return IsMeetingDatabase(theApp.AppPath(relative), this, ui::ApplicationTitle());
}

void CMeetingSelectDlg::OnOK() {
    // A meeting is held only on its own database; without it the choice stays open.
    if (!m_btnOk.isEnabled() || !MeetingDatabaseUsable())
        return;
    done(ui::IDOK);
}

// The fields of the last click stay filled after a cancel, so the caller has to go by the result.
void CMeetingSelectDlg::OnCancel() {
    done(ui::IDCANCEL);
}
