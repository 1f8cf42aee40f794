#pragma once
// The program's main window and the home of the conference link. It logs the operator
// in, loads the settings row, shows the connect dialog and starts the link; then it
// offers the seven module buttons. Hide and show go through the request flags and the
// link tick, never directly from the buttons.
#include <QDialog>
#include <QImage>
#include <QPointer>

#include "controls/HoverButton.h"
#include "core/SysBasicSet.h"
#include "link/ConferenceLink.h"
#include "link/ConnectDlg.h"
#include "link/LinkHost.h"
#include "platform/instance/SingleInstance.h"

class QLabel;
class CLineCheckDlg;

class CMainDlg : public QDialog, public ILinkHost {
    Q_OBJECT
public:
    enum {
        IDD = 102,
        IDC_LINECHECK = 1003,
        IDC_PREMEETING = 1004,
        IDC_HOLDMEETING = 1005,
        IDC_POSTMEETING = 1006,
        IDC_SYSTEMSET = 1007,
        IDC_EXIT = 1008,
        IDC_HELP = 1307,
    };

    explicit CMainDlg(QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Initialises (login, settings, connect dialog, link) and runs until the window
    // ends; the window itself stays hidden until the link shows it.
    int DoModal();
    void OnInitDialog();

    void OnLineCheck();
    void OnPreMeeting();
    void OnHoldMeeting();
    void OnPostMeeting();
    void OnSystemSet();
    void OnHelp();
    void OnExit();
    void ShowCentered();
    // The same on a screen of the given geometry; where the window lands on it.
    void ShowCenteredOn(const QRect& screen);
    static QPoint CenteredPosition(const QRect& screen);
    void SetTickPeriod(int flag) { m_link.SetTickPeriod(flag); }

    // ILinkHost: what the link tick does to windows.
    void HideConnectDialog() override;
    void HideMain() override;
    // Runs after the tick has returned: the narrow-screen warning is modal, and the
    // link must keep ticking while it is open.
    void ShowMainCentered() override;

    // Result of a modal module and whether it brings the main window back.
    void ModuleReturned(int button, int result);

    CSysBasicSet m_sysBasicSet;
    QString m_strMsgCaption, m_strMsgExit, m_strTitle, m_strMsgScreenSize;
    CConnectDlg m_connectDlg;
    CHoverButton m_btnLineCheck, m_btnPreMeeting, m_btnHoldMeeting, m_btnPostMeeting, m_btnSettings,
        m_btnExit, m_btnHelp;
    QLabel* m_pLabels[7] = {};
    QPointer<CLineCheckDlg> m_hLineCheckWnd;

    CConferenceLink m_link;
    instance::WindowProperty m_property;

    // Module buttons in their set-up order, with their labels.
    CHoverButton* Button(int id);
    QLabel* Label(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bmpBack;
    int m_bFirstPaint = 1;
};
