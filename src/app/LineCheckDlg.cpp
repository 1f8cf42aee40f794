#include "app/LineCheckDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {
constexpr int TIMER_POLL = 1;  // one-shot: start the poll
constexpr int TIMER_WATCH = 2; // progress and refresh while the poll runs
constexpr int TIMER_END = 3;   // one-shot: end of the operation

constexpr ControlPlace kPlaces[] = {
    {CLineCheckDlg::IDC_LIST, 20, 82, 984, 566},    {CLineCheckDlg::IDC_STATIC_ONLINE, 36, 682, 60, 26},
    {CLineCheckDlg::IDC_ONLINE, 102, 682, 70, 26},  {CLineCheckDlg::IDC_STATIC_BEOUT, 206, 682, 60, 26},
    {CLineCheckDlg::IDC_OFFLINE, 272, 682, 70, 26}, {CLineCheckDlg::IDC_STATIC_POOL, 376, 682, 60, 26},
    {CLineCheckDlg::IDC_TOTAL, 442, 682, 70, 26},   {CLineCheckDlg::IDC_PROGRESS, 560, 686, 170, 18},
    {CLineCheckDlg::IDC_CHECK, 752, 678, 120, 34},  {CLineCheckDlg::IDC_EXIT, 884, 678, 110, 34},
};
} // namespace

CLineCheckDlg::CLineCheckDlg(QWidget* owner, std::function<void(int)> setTickPeriod)
    : CSkinnedDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_btnExit(this), m_btnCheck(this), m_list(this), m_timers(this, [this](int id) { OnTimer(id); }),
      m_setTickPeriod(std::move(setTickPeriod)) {
    // Qt deletes the object after an accepted close, so it must be created with new, as
    // CMainDlg::OnLineCheck does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(1024, 741);
    setWindowTitle(QStringLiteral("线路检测"));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinPicture(192, QColor(0xEB, 0xE9, 0xEE));

    m_list.setGeometry(PlaceOf(kPlaces, IDC_LIST));
    const char* defaults[] = {"在线", "不在线", "共有"};
    const int labels[] = {IDC_STATIC_ONLINE, IDC_STATIC_BEOUT, IDC_STATIC_POOL};
    const int fields[] = {IDC_ONLINE, IDC_OFFLINE, IDC_TOTAL};
    // Addresses of the member pointers, so that the loop can fill them. Index i ties together the
    // default text, label, field and member, so the four arrays must keep the same order.
    QLineEdit** edits[] = {&m_pOnline, &m_pOffline, &m_pTotal};
    const QFont labelFont = ui::MakeFont(QStringLiteral("微软雅黑"), 11);
    for (int i = 0; i < 3; ++i) {
        m_pLabels[i] = AddLabel(PlaceOf(kPlaces, labels[i]), QString::fromUtf8(defaults[i]), labelFont,
                                Qt::black, Qt::AlignRight | Qt::AlignVCenter);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setGeometry(PlaceOf(kPlaces, fields[i]));
        (*edits[i])->setReadOnly(true);
        (*edits[i])->setAlignment(Qt::AlignCenter);
        m_pLabels[i]->setBuddy(*edits[i]);
    }
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(PlaceOf(kPlaces, IDC_PROGRESS));
    m_pProgress->setTextVisible(false);
    m_btnCheck.setGeometry(PlaceOf(kPlaces, IDC_CHECK));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_EXIT));

    // Texts.
    m_strTitle = ReadUiText("FrmLink", "DlgName");
    m_strExit = ReadUiText("FrmLink", "IDC_SYSSET_EXIT");
    m_pLabels[0]->setText(ReadUiText("FrmLink", "IDC_STATIC_ONLINE"));
    m_pLabels[1]->setText(ReadUiText("FrmLink", "IDC_STATIC_BEOUT"));
    m_pLabels[2]->setText(ReadUiText("FrmLink", "IDC_STATIC_POOL"));
    m_strColUnit = ReadUiText("FrmLink", "MsgClew1");
    m_strColState = ReadUiText("FrmLink", "MsgClew2");
    m_strOnline = ReadUiText("FrmLink", "MsgClew4");
    setWindowTitle(m_strTitle);

    m_btnExit.SetStandardLook(m_strExit, 130);
    m_btnCheck.SetStandardLook(m_strTitle, 130);

    m_list.SetRowHeight(25);
    m_list.SetHeaderFontHW(16, 0);
    m_list.SetHeaderBKColor(219, 219, 219, 2);
    m_list.SetFontHW(16, 0);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // Column 0 has no width and only holds the row's own text. The visible pairs start at column
    // 1, which UnitColumnOfUnit relies on; 9 pairs of 30 rows have room for 270 units.
    m_list.InsertColumn(0, QString(), LVCFMT_LEFT, 0);
    for (int pair = 0; pair < kPairs; ++pair) {
        m_list.InsertColumn(1 + 2 * pair, m_strColUnit, LVCFMT_CENTER, 50);
        m_list.InsertColumn(2 + 2 * pair, m_strColState, LVCFMT_CENTER, 80);
    }

    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    // The count is taken once here, and Refresh works with this copy. Until the first Refresh the
    // online and offline fields both show 0.
    m_nTotal = m_nUnits = theApp.m_nUnitCount;
    ShowCounts();

    connect(&m_btnCheck, &QAbstractButton::clicked, this, &CLineCheckDlg::OnCheck);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CLineCheckDlg::OnExit);
}

CLineCheckDlg::~CLineCheckDlg() = default;

void CLineCheckDlg::OnCheck() {
    // The slow tick stays on after the pass has ended; only closeEvent sets it back.
    if (m_setTickPeriod)
        m_setTickPeriod(1);
    // Marks left from an earlier pass would otherwise be counted as answers of this one.
    for (UnitState& u : theApp.m_units)
        u.online = 0;
    // Stays disabled until TIMER_END, so two passes cannot overlap.
    m_btnCheck.setEnabled(false);
    m_pProgress->setValue(0);
    m_list.DeleteAllItems();
    // A zero or negative count gives an empty table, and a count above MAX_UNITS is cut to it.
    const int units = std::clamp(static_cast<int>(theApp.m_nUnitCount), 0, MAX_UNITS);
    for (int n = 1; n <= units; ++n) {
        // Only the first 30 units add a row; later ones fill further columns of rows that exist
        // already, which is why n must ascend. Unit 31 goes to row 0, column 3, with its state in
        // column 4; unit 95 goes to row 4, columns 7 and 8.
        if (n <= kRows)
            m_list.InsertItem(m_list.GetItemCount(), QString::number(n));
        m_list.SetItemText(RowOfUnit(n), UnitColumnOfUnit(n), QString::number(n));
        m_list.SetItemText(RowOfUnit(n), UnitColumnOfUnit(n) + 1, QString());
    }
    // Leaves half a second between the begin word, sent just below, and the poll request. The
    // timer cannot fire before this method returns to the event loop.
    m_timers.SetTimer(TIMER_POLL, 500);
    RequestLinkWord(LINK_CMD_BEGIN, LINK_MODE_COMMAND);
}

void CLineCheckDlg::OnTimer(int id) {
    switch (id) {
    case TIMER_POLL:
        m_timers.KillTimer(TIMER_POLL);
        RequestLinkWord(0, LINK_MODE_CHECK_POLL);
        theApp.m_bCheckPollDone = 0;
        m_timers.SetTimer(TIMER_WATCH, 500);
        break;
    case TIMER_WATCH: {
        int pos = m_pProgress->value() + 10;
        m_pProgress->setValue(pos >= 100 ? 0 : pos);
        if (theApp.m_bCheckPollDone) {
            theApp.m_bCheckPollDone = 0;
            m_timers.KillTimer(TIMER_WATCH);
            m_pProgress->setValue(0);
            m_timers.SetTimer(TIMER_END, 1000);
            Refresh();
            // A whole pass without a single reply: the central unit is not reached.
            if (m_nOnline == 0)
                ui::MessageBox(this, ReadUiText("LinkState", "MsgCheckNoReply"), m_strTitle,
                               ui::MB_OK | ui::MB_ICONWARNING);
            break;
        }
        Refresh();
        break;
    }
    case TIMER_END:
        m_timers.KillTimer(TIMER_END);
        RequestLinkWord(LINK_CMD_END, LINK_MODE_COMMAND);
        m_btnCheck.setEnabled(true);
        break;
    default:
        break;
    }
}

void CLineCheckDlg::Refresh() {
    const int units = std::clamp(m_nUnits, 0, MAX_UNITS);
    m_nOnline = 0;
    for (int n = 1; n <= units; ++n) {
        const bool online = theApp.m_units[n - 1].online != 0;
        if (online)
            ++m_nOnline;
        m_list.SetItemText(RowOfUnit(n), UnitColumnOfUnit(n) + 1,
                           theApp.m_units[n - 1].online == 1 ? m_strOnline : QStringLiteral("-----"));
    }
    // Derived rather than counted: with 40 units in total and 37 online, 3 are offline. m_nOnline
    // starts again from 0 on each call, so repeated refreshes do not add up.
    m_nOffline = m_nTotal - m_nOnline;
    ShowCounts();
}

void CLineCheckDlg::ShowCounts() {
    m_pOnline->setText(QString::number(m_nOnline));
    m_pOffline->setText(QString::number(m_nOffline));
    m_pTotal->setText(QString::number(m_nTotal));
}

void CLineCheckDlg::OnExit() {
    // Goes through closeEvent, so the button and the title bar's close box share one clean-up.
    close();
}

void CLineCheckDlg::closeEvent(QCloseEvent* event) {
    // The clean-up runs once, even if a second close event arrives.
    if (!m_bClosing) {
        m_bClosing = true;
        // Closed while a check runs: the operation is ended as the end of a pass ends
        // it (the end word also ends the link's poll), so the central unit is not left
        // after its begin word without the end word.
        const bool checking =
            m_timers.IsActive(TIMER_POLL) || m_timers.IsActive(TIMER_WATCH) || m_timers.IsActive(TIMER_END);
        // Comes after the IsActive tests, which would find no timer running once all are stopped.
        m_timers.KillAll();
        if (checking)
            RequestLinkWord(LINK_CMD_END, LINK_MODE_COMMAND);
        if (m_setTickPeriod)
            m_setTickPeriod(0);
        // CMainDlg::OnLineCheck asked for the main window to be hidden; this asks for it back.
        theApp.m_bShowMain = 1;
    }
    QDialog::closeEvent(event);
}
