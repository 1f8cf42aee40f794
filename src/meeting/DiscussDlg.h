#pragma once
// The discussion page of the hold-meeting dialog (systems of type "0" and "2"): the
// operator controls the delegates' microphones through the central unit (speaking
// mode and number of speakers, open or close one unit's microphone, close all, forbid
// or allow a unit), sees every unit's state on the live seat map, and may show the
// name of the current speaker on the secondary screen.
//
// Calling order: the frame sets the host values, Create(frame) makes the page its
// child and initialises it (texts, controls, seat map, settings row), InitForMeeting()
// loads the meeting's delegates; HideSideWindows() whenever another page is shown.
//
// Every microphone word is a request in the link mailbox with LINK_MODE_MIC
// (RequestLinkWord). Close-all, the speaking modes and forbid/allow also write their
// expected effect into theApp.m_units at once, so the seat map follows before the next
// poll. Without a custom seat layout (SeatYesORNo not "yes") every control of the
// page is disabled.
//
// The seat map and the camera pad tell the page through WM_DISCUSS_NOTIFY
// (core/PageMessage.h): wParam 0 puts the clicked seat's unit number (lParam) into
// the unit field; wParam 2 with lParam 2 says the pad was closed by its own button.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "controls/GradientButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"
#include "meeting/SeatMapDlg.h"
#include "platform/ui/Color.h"
#include "platform/ui/WindowTimers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

class CDiscussDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum {
        IDD = 155,
        IDC_MODE = 1189,
        IDC_UNIT = 1192,
        IDC_OPEN_MIC = 1193,
        IDC_CLOSE_MIC = 1194,
        IDC_CAMERA = 1195,
        IDC_CLOSE_ALL = 1196,
        IDC_NAME_PROMPT = 1207,
        IDC_CONTROL_FRAME = 1285,
        IDC_MODE_LABEL = 1369,
        IDC_LEGEND_CLOSED = 1372,
        IDC_LEGEND_OPEN = 1373,
        IDC_LEGEND_OFFLINE = 1374,
        IDC_LEGEND_REQUEST = 1375,
        IDC_LEGEND_FORBIDDEN = 1376, // the template's fifth legend text has no id of its own
        IDC_UNIT_LABEL = 1424,
        IDC_COUNT_LABEL = 1595,
        IDC_COUNT = 1596,
        IDC_SHOW_NUMBERS = 1598,
        IDC_SHOW_NAMES = 1599,
        IDC_FORBID = 1602,
        IDC_ALLOW = 1603,
    };
    // The legend pictures beside the legend texts.
    enum {
        PIC_LEGEND_CLOSED = 288,
        PIC_LEGEND_OFFLINE = 289,
        PIC_LEGEND_OPEN = 290,
        PIC_LEGEND_REQUEST = 291,
        PIC_LEGEND_FORBIDDEN = 293
    };
    enum { TIMER_SPEAKER_PROMPT = 3 };
    static constexpr int kPromptMs = 200;
    // The notifications of WM_DISCUSS_NOTIFY (wParam).
    enum { NOTIFY_SEAT_CLICKED = 0, NOTIFY_CAMERA_PAD = 2 };
    static constexpr int kCameraPadClosed = 2; // lParam with NOTIFY_CAMERA_PAD

    explicit CDiscussDlg(QWidget* parent = nullptr);
    ~CDiscussDlg() override;

    // Host values, set by the frame before Create.
    QString m_strMeetingName;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame);
    // After creation: with a custom seat layout, the meeting's delegates.
    void InitForMeeting();
    // When another page is chosen: the camera pad stops its preview and hides.
    void HideSideWindows();

    // ---- handlers ----
    void OnSpeakModeChange();
    void OnSpeakerCountChange();
    void OnOpenMic();
    void OnCloseMic();
    void OnCloseAllMics();
    void OnForbid();
    void OnAllow();
    void OnCameraToggle();
    void OnNamePrompt();
    void OnShowNumbers();
    void OnShowNames();
    void OnDiscussNotify(intptr_t wParam, intptr_t lParam);
    void OnTimer(int id);

    // The delegates of the meeting database, in Employees order.
    void LoadDelegates();
    // The seat labels show the delegates' unit numbers (true) or names.
    void ShowSeatLabels(bool numbers);
    // The name of the delegate at that unit (by the unit number of the delegate rows),
    // or an empty text.
    QString NameOfUnit(int unit) const;

    // Data exchange: controls -> members (false after the unit field failed its range
    // check; the members keep their values) or members -> controls.
    bool UpdateData(bool saveAndValidate = true);

    // ---- members ----
    int m_nUnitNumber = 0;
    int m_nModeByte = 0;
    int32_t m_bNamePrompt = 0;
    std::vector<int> m_speakerQueue;
    int m_nPromptUnit = 0;
    QStringList m_strCellNos, m_strNames;
    CSeatMapDlg m_seatMap;
    // The camera pad, a window of the settings module; none until it is in the build
    // (the camera button stays disabled without it). See CreateCameraPad.
    QPointer<QWidget> m_pCameraPad;
    CSysBasicSet m_basicSet;
    QString m_strMsgMode1, m_strMsgMode2, m_strMsgMode3, m_strBtnOpenvid, m_strBtnClosevid, m_strMsgClewErr,
        m_strMsgClew, m_strMsgRangeErr;

    // ---- controls ----
    CGradientButton m_btnOpenMic, m_btnCloseMic, m_btnCloseAll, m_btnForbid, m_btnAllow, m_btnCamera;
    QComboBox* m_pMode = nullptr;
    QComboBox* m_pCount = nullptr;
    QLineEdit* m_pUnit = nullptr;
    QCheckBox* m_pNamePrompt = nullptr;
    QRadioButton* m_pShowNumbers = nullptr;
    QRadioButton* m_pShowNames = nullptr;
    QWidget* m_pControlFrame = nullptr;
    ui::WindowTimers m_timers;

protected:
    bool event(QEvent* event) override;

private:
    void OnInitDialog();
    // The camera pad, created hidden with the page. Plugging the pad in: return
    // `new CCameraPadDlg(this)` here (settings/CameraPadDlg.h).
    QWidget* CreateCameraPad();
    // The seat map's background: the picture named by ico under System/photo.
    void LoadSeatBackground();
    // A unit command: the word for the unit of the field when it is 1 .. m_nUnitCount;
    // otherwise the message MsgClewErr. Returns the unit, or 0 when nothing was sent.
    int SendUnitWord(int baseWord);
    // micOpen := 0 for units first .. m_nUnitCount.
    static void CloseMicsFrom(int first);
    void PrepareScreenChart();
    void ShowSpeakerPrompt(const QString& name);
    void SpeakerPromptTick();
};
