#pragma once
// The start-up progress window of the discussion layout: a picture with a bar along its
// bottom edge that fills in 50 steps of 2 × m_nUnits milliseconds each (100 × m_nUnits
// ms in all: 25 seconds for 250 units); then the window ends by itself with ui::IDOK.
// The caller sets m_nUnits before exec().
#include "controls/SkinnedDialog.h"
#include "platform/ui/WindowTimers.h"

class QProgressBar;

class CTimedProgressDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDD = 178, IDC_PROGRESS = 1237, TIMER_PROGRESS = 1 };
    static constexpr int kStep = 2;

    explicit CTimedProgressDlg(QWidget* parent = nullptr);
    ~CTimedProgressDlg() override;

    int exec() override;
    // Centres the window, empties the bar and arms the timer.
    void OnInitDialog();
    // One step of the bar; the last one ends the dialog.
    void OnTimer(int id);
    void OnOK();

    int Position() const;

    int m_nUnits = 0;
    int m_nPeriod = 0;
    QProgressBar* m_pProgress = nullptr;
    ui::WindowTimers m_timers;
};
