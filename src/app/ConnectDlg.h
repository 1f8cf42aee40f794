#pragma once
// The picture with a running progress bar that stands on screen while the link
// searches the serial ports and polls the units for the first time.
#include <functional>

#include "controls/HoverButton.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/WindowTimers.h"

class QLabel;
class QProgressBar;
class CLinkErrorDlg;

class CConnectDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDD = 146, IDOK_ = 1, IDCANCEL_ = 2, IDC_REFRESH = 1236, IDC_PROGRESS = 1132, IDC_STATUS = 1378 };

    explicit CConnectDlg(QWidget* parent = nullptr);
    ~CConnectDlg() override;

    // Creates and shows the dialog, centred on its owner, and starts the watch.
    void Start();
    void OnTimer(int id);
    void OnRefresh();
    void OnCancel();

    // The link-failure dialog is run through this; tests replace it.
    std::function<int(CLinkErrorDlg&)> m_runLinkError;

    CHoverButton m_btnOk;
    CHoverButton m_btnRefresh;
    CHoverButton m_btnCancel;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pTitle = nullptr; // the program's title on the title band
    ui::WindowTimers m_timers;

protected:
    void closeEvent(QCloseEvent* event) override;
};
