#include "meeting/KeyMonitorDlg.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "core/UnitDelegates.h"
#include "meeting/VoteCount.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

CKeyMonitorDlg::CKeyMonitorDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_listKeys(this), m_btnClose(this), m_timers(this, [this](int id) {
          if (id == TIMER_REFRESH)
              RefreshKeys();
      }) {
    setFixedSize(1024, 741);
    setFont(ui::MakeFont(QStringLiteral("Arial Narrow"), 9));
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    // Escape closes this window (it is a viewer, not a form).
    delete findChild<QObject*>(QStringLiteral("FilterDialogKeys"), Qt::FindDirectChildrenOnly);
    m_listKeys.setGeometry(0, 0, 1024, 630);
    m_listKeys.setAccessibleName(ReadUiText("FrmKeyMonitor", "DlgName"));
    m_btnClose.setGeometry(412, 650, 200, 30);
    m_btnClose.SetText(ReadUiText("FrmKeyMonitor", "IDC_CLOSE"));
    connect(&m_btnClose, &QAbstractButton::clicked, this, [this] { done(ui::IDCANCEL); });
}

CKeyMonitorDlg::~CKeyMonitorDlg() = default;

void CKeyMonitorDlg::showEvent(QShowEvent* event) {
    // Qt sends a show event at every show; the flag keeps column 0 from being inserted twice.
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    CSkinnedDialog::showEvent(event);
}

void CKeyMonitorDlg::OnInitDialog() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    setWindowTitle(ReadUiText("FrmKeyMonitor", "DlgName"));
    m_btnClose.SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
    m_btnClose.SetFlatFocus(1, 1);
    m_btnClose.SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);
    m_strHeading[0] = ReadUiText("FrmKeyMonitor", "LstText1");
    m_strHeading[1] = ReadUiText("FrmKeyMonitor", "LstText2");
    m_strHeading[2] = ReadUiText("FrmKeyMonitor", "LstText3");

    m_listKeys.SetRowHeight(25);
    m_listKeys.SetHeaderFontHW(16, 0);
    m_listKeys.SetHeaderBKColor(219, 219, 219, 2);
    m_listKeys.SetFontHW(16, 0);
    m_listKeys.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listKeys.InsertColumn(0, QString(), LVCFMT_LEFT, 0);
    EnsureColumns(kVisibleGroups);
    m_timers.SetTimer(TIMER_REFRESH, 1000);
}

// Adds columns but does not remove them, so it can run on every refresh. The col - 1 skips column
// 0: column 4 gives 3 % 3 = 0 and starts the second group with a number heading.
void CKeyMonitorDlg::EnsureColumns(int groups) {
    while (m_listKeys.GetColumnCount() < 1 + 3 * groups) {
        const int col = m_listKeys.GetColumnCount();
        switch ((col - 1) % 3) {
        case 0:
            m_listKeys.InsertColumn(col, m_strHeading[0], LVCFMT_CENTER, 50);
            break;
        case 1:
            m_listKeys.InsertColumn(col, m_strHeading[1], LVCFMT_LEFT, 80);
            break;
        default:
            m_listKeys.InsertColumn(col, m_strHeading[2], LVCFMT_CENTER, 60);
            break;
        }
    }
}

QString CKeyMonitorDlg::KeyText(int voteType, int keys) {
    switch (CVoteCount::KeyStateOf(voteType, keys)) {
    case KeyState::NotPressed:
        return QStringLiteral("----");
    case KeyState::Pressed:
        return ReadUiText("FrmKeyMonitor", "MsgPressed");
    default:
        return QString();
    }
}

void CKeyMonitorDlg::RefreshKeys() {
    const int units = std::clamp(int(theApp.m_nUnitCount), 0, MAX_UNITS);
    EnsureColumns(std::max(kVisibleGroups, (units + kRows - 1) / kRows));
    // The cells are rewritten in place: the view keeps its scroll position.
    const int rows = std::min(units, kRows);
    while (m_listKeys.GetItemCount() < rows)
        m_listKeys.InsertItem(m_listKeys.GetItemCount(), QString());
    while (m_listKeys.GetItemCount() > rows)
        m_listKeys.DeleteItem(m_listKeys.GetItemCount() - 1);
    for (int r = 0; r < m_listKeys.GetItemCount(); ++r)
        for (int c = 1; c < m_listKeys.GetColumnCount(); ++c)
            m_listKeys.SetItemText(r, c, QString());

    QString rel;
    MeetingDbPath(m_strMeetingName, &rel);
    CDbConnection conn;
    conn.Open(rel);
    // The delegate of each unit by the one rule of the program (core/UnitDelegates.h).
    delegates::UnitNames names;
    if (conn.IsOpen())
        delegates::ReadUnitNames(conn, &names);
    for (int u = 1; u <= units; ++u) {
        const QString number = QString::number(u);
        const int row = RowOfUnit(u);
        const int col = NumberColumnOfUnit(u);
        m_listKeys.SetItemText(row, col, number);
        m_listKeys.SetItemText(row, col + 1, names[size_t(u - 1)]);
        m_listKeys.SetItemText(row, col + 2, KeyText(m_nVoteType, theApp.m_units[size_t(u - 1)].keys));
    }
    conn.Close();
}
