#include "meeting/TimedProgressDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

#include "controls/ResPicture.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowPlacement.h"

namespace {
constexpr int kPictureId = 179;
constexpr int kWidth = 420;
constexpr int kPictureHeight = 150;
constexpr int kBarHeight = 16;
} // namespace

CTimedProgressDlg::CTimedProgressDlg(QWidget* parent)
    : CSkinnedDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_timers(this, [this](int id) { OnTimer(id); }) {
    setFixedSize(kWidth, kPictureHeight + kBarHeight);
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    auto* picture = new QLabel(this);
    picture->setGeometry(0, 0, kWidth, kPictureHeight);
    picture->setPixmap(QPixmap::fromImage(LoadResImage(kPictureId)));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("IDC_PROGRESS"));
    m_pProgress->setGeometry(0, kPictureHeight, kWidth, kBarHeight);
    m_pProgress->setTextVisible(false);
}

CTimedProgressDlg::~CTimedProgressDlg() = default;

int CTimedProgressDlg::exec() {
    // Done on every exec(), so a reused dialog starts from an empty bar with a period taken from
    // the current m_nUnits.
    OnInitDialog();
    return CSkinnedDialog::exec();
}

void CTimedProgressDlg::OnInitDialog() {
    ui::CentreInsideScreen(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_nPeriod = 2 * m_nUnits;
    m_timers.SetTimer(TIMER_PROGRESS, m_nPeriod);
}

void CTimedProgressDlg::OnTimer(int id) {
    if (id != TIMER_PROGRESS)
        return;
    // The bar's own value serves as the step counter, so it relies on the range 0 to 100 set in
    // OnInitDialog.
    const int position = m_pProgress->value() + kStep;
    m_pProgress->setValue(position);
    if (position >= 100) {
        // Stopped before the dialog ends, so that no further tick can call OnOK again.
        m_timers.KillTimer(TIMER_PROGRESS);
        OnOK();
    }
}

void CTimedProgressDlg::OnOK() {
    done(ui::IDOK);
}

int CTimedProgressDlg::Position() const {
    return m_pProgress->value();
}
