#pragma once
// The program's main window and the home of the conference link. It logs the operator
// in, loads the settings row, shows the connect dialog and starts the link; then it
// offers the seven module buttons. Hide and show go through the request flags and the
// link tick, never directly from the buttons.
//
// The four modal modules are one table (kModules in MainDlg.cpp): each entry names the
// button, the runner that runs the module's dialog and returns its result, and the
// result with which that module ends normally; then the main window comes back. A
// module not in this build has no runner, and its button stays dimmed and disabled.
// Results follow one convention: ui::IDOK and ui::IDCANCEL; QDialog::Rejected (0), the
// toolkit's result of a dialog closed some other way, counts as ui::IDCANCEL.
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/ConnectDlg.h"
#include "controls/HoverButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"
#include "link/ConferenceLink.h"
#include "link/LinkHost.h"
#include "platform/instance/SingleInstance.h"
#include "platform/ui/MessageBox.h"

class QLabel;
class CLineCheckDlg;
class CLinkDownMark;

class CMainDlg : public CSkinnedDialog, public ILinkHost {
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
    // The first steps of OnInitDialog: hidden at (0, 0), texts, the seven buttons.
    void SetUpWindow();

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
    // The operator is told when the port goes and when it is back (after the tick has
    // returned, over whatever window is in front); the mark shows while it is down.
    void LinkStateChanged(bool down) override;

    // Runs a module's dialog modally and returns its result.
    using ModuleRunner = std::function<int()>;
    // The module of the button: its runner (empty: not in this build) and the result
    // with which it ends normally.
    struct Module {
        int button;
        int normalEnd;
        ModuleRunner run;
    };
    const Module* ModuleOf(int button) const;
    // Replaces the runner of a module button (a module plugged in, or a test's stand-in)
    // and enables the button, or dims and disables it for an empty runner.
    void SetModuleRunner(int button, ModuleRunner run);
    // A module button: hide the main window (next tick), run the module, judge its result.
    void RunModule(int button);
    // Result of a modal module and whether it brings the main window back.
    void ModuleReturned(int button, int result);
    // ui::IDOK, ui::IDCANCEL, ...; QDialog::Rejected becomes ui::IDCANCEL.
    static int NormalisedResult(int result);

    CSysBasicSet m_sysBasicSet;
    QString m_strMsgCaption, m_strMsgExit, m_strTitle, m_strMsgScreenSize;
    CConnectDlg m_connectDlg;
    CHoverButton m_btnLineCheck, m_btnPreMeeting, m_btnHoldMeeting, m_btnPostMeeting, m_btnSettings,
        m_btnExit, m_btnHelp;
    QLabel* m_pLabels[7] = {};
    QPointer<CLineCheckDlg> m_hLineCheckWnd;
    CLinkDownMark* m_pLinkDownMark = nullptr;
    QString m_strMsgLinkLost, m_strMsgLinkBack;
    std::unique_ptr<ui::Notice> m_pLinkNotice; // the port lost / back again

    CConferenceLink m_link;
    instance::WindowProperty m_property;

    // Module buttons in their set-up order, with their labels.
    CHoverButton* Button(int id);
    QLabel* Label(int id);

private:
    void EnableModuleButton(int button, bool enable);
    std::vector<Module> m_modules;
};
