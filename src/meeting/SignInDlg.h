#pragma once
// The sign-in page of the hold-meeting dialog. The operator runs the delegates'
// sign-in through the central unit: every step is a request in the link mailbox
// (RequestLinkWord), spaced by the page's one-shot timers; the answers come back only
// through theApp.m_units, which the page reads on its timers.
//
// Calling order: the frame sets the host values, then Create(frame) makes the page its
// child and initialises it (texts, list, the meeting's row and delegates).
//
// The procedure: idle -> opening (begin word, then the start or supplement word) ->
// polling (the link polls unit after unit; list and counts every second; optional
// countdown) -> ending (stop word, waiting for theApp.m_bSignInPollDone after the
// final pass) -> storing (SignIn rows, Employees.sign and Mottag.SignIn, all or
// nothing) -> closing (end word) -> finished. m_bSignInRunning is 1 from opening to
// closing and makes the frame refuse page changes and the exit; theApp.m_bSignInDone
// is 0 from opening to ending, which the voting page requires to be 1.
//
// What the audience sees: the prompts and the counts on the secondary screen's chart
// while a sign-in runs; after one, the present and absent names, 24 a page, on its
// name grid.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"
#include "core/ConfApp.h"
#include "meeting/LinkLossWatch.h"
#include "meeting/MessageOnce.h"
#include "platform/ui/Color.h"
#include "platform/ui/WindowTimers.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

class CSignInDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum {
        IDD = 138,
        IDC_LIST = 1081,
        IDC_START = 1082,
        IDC_END = 1083,
        IDC_SUPPLEMENT = 1084,
        IDC_UNIT_EDIT = 1088,
        IDC_SECONDS_EDIT = 1089,
        IDC_UNIT_OK = 1090,
        IDC_LEGAL_OK = 1091,
        IDC_DUE_LABEL = 1147,
        IDC_ABSENT_LABEL = 1148,
        IDC_SIGNED_LABEL = 1149,
        IDC_DUE_UNIT = 1150,
        IDC_ABSENT_UNIT = 1151,
        IDC_SIGNED_UNIT = 1152,
        IDC_DUE = 1153,
        IDC_ABSENT = 1154,
        IDC_SIGNED = 1155,
        IDC_TIMED_CHECK = 1264,
        IDC_STATUS_FRAME = 1361,
        IDC_TIMED_FRAME = 1442,
        IDC_SECONDS_UNIT = 1443,
        IDC_COUNTDOWN = 1594,
        IDC_PRESENT_LIST = 1605,
        IDC_PRESENT_UP = 1606,
        IDC_PRESENT_DOWN = 1607,
        IDC_ABSENT_LIST = 1608,
        IDC_ABSENT_UP = 1609,
        IDC_ABSENT_DOWN = 1610,
    };
    // The page's timers (ids and periods in milliseconds).
    enum {
        TIMER_SIGNIN_OPEN = 1,
        TIMER_SIGNIN_REFRESH = 2,
        TIMER_SIGNIN_UNIT = 3,
        TIMER_SIGNIN_START = 5,
        TIMER_SIGNIN_SUPPLEMENT = 6,
        TIMER_SIGNIN_CLOSE = 7,
        TIMER_SIGNIN_FINAL = 8,
        TIMER_SIGNIN_COUNTDOWN = 10,
    };
    static constexpr int kStartMs = 1000, kOpenMs = 2000, kRefreshMs = 1000, kCountdownMs = 1000,
                         kFinalMs = 1000, kCloseMs = 500, kUnitMs = 100;

    explicit CSignInDlg(QWidget* parent = nullptr);
    ~CSignInDlg() override;

    // Host values, set by the frame before Create.
    QString m_strMeetingName, m_strScreenWidth, m_strScreenHeight;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame);
    // After the preparation dialog: the meeting's row and delegates again.
    void ReloadMeeting();

    int32_t m_bSignInRunning = 0;

    // ---- the procedure ----
    void OnSignInStart();
    void OnSupplement();
    void OnSignInEnd();
    void OnSignOneUnit();
    void OnTimedCheck();
    void OnTimer(int id);
    void LoadMeeting();
    void LoadDelegateNames();
    // The counts on the page (and, withScreen, on the secondary screen); once a
    // sign-in has ended also the count of the Mottag row (unless storeCount is false:
    // the store has written it already).
    void UpdateCounts(bool withScreen, bool storeCount = true);

    // ---- lists and display ----
    // Without readNames the names of the last read stay.
    void FillStatusList(bool readNames = true);
    void ShowScreenPrompt(int mode);
    void ShowScreenCounts(const QString& signedIn, const QString& absent, const QString& expected,
                          const QString& quorumText, int timed, const QString& countdownTitle);
    void RefreshStatusFrame();
    void DisableNameListButtons();
    void BuildNameLists();
    void ShowNamePage(const QStringList& list, int count, int first);
    void ShowNameGrid(const QString& title);
    void OnPresentList();
    void OnPresentUp();
    void OnPresentDown();
    void OnAbsentList();
    void OnAbsentUp();
    void OnAbsentDown();

    void PrepareScreenChart();
    void SetScreenTitle(const QString& text);
    void SetScreenCaption(const QString& text);
    void SetScreenLines(const QString& first, const QString& third);
    void SetScreenTable(const QString& values, const QString& labels);

    // Texts of FrmManChe and FrmScrText.
    QString m_strStart, m_strEnd, m_strFill, m_strDueOk, m_strViewLeg, m_strLegalOk, m_strYDao, m_strWDao,
        m_strYJDao, m_strYDaoR, m_strWDaoR, m_strYJDaoR, m_strMsgClew1, m_strMsgClew2, m_strMsgClew3,
        m_strMsgClew4, m_strMsgScrView5, m_strMsgScrView6, m_strMsgScrView9, m_strMsgScrView10, m_strMsgClew,
        m_strMsgStoreErr;
    std::array<QString, 5> m_strScrText;

    std::array<QString, MAX_UNITS> m_strUnitName;
    QStringList m_presentNames, m_absentNames;
    int m_nPresentPage = 0, m_nAbsentPage = 0;
    int m_nUnits = 0;
    int m_nSignedCount = 0;
    QString m_strSignedCount, m_strAbsentCount;
    QString m_strDueNum, m_strSetLimit, m_strLimit;
    QString m_strQuorumText;
    int m_nCountdown = 0;
    int32_t m_bSignInEnded = 0;
    bool m_bTimed = false;
    // The unit of a single-unit sign-in, taken at the click.
    int m_nPendingUnit = 0;

    CListCtrlCl m_listStatus;
    CGradientButton m_btnStart, m_btnEnd, m_btnSupplement, m_btnUnitOk, m_btnLegalOk, m_btnPresentList,
        m_btnPresentUp, m_btnPresentDown, m_btnAbsentList, m_btnAbsentUp, m_btnAbsentDown;
    QLineEdit* m_pUnitEdit = nullptr;
    QLineEdit* m_pSecondsEdit = nullptr;
    QCheckBox* m_pTimedCheck = nullptr;
    QLabel* m_pDue = nullptr;
    QLabel* m_pAbsent = nullptr;
    QLabel* m_pSigned = nullptr;
    QLabel* m_pCountdown = nullptr;
    QWidget* m_pStatusFrame = nullptr;
    QWidget* m_pTimedFrame = nullptr;
    ui::WindowTimers m_timers;

private:
    void OnInitDialog();
    // Enables the timed sign-in's controls; the seconds edit only with the check on.
    void EnableTimedControls(bool enable);
    // The final store: the rows, the signs and the count, all or nothing; false when
    // it failed.
    bool StoreResult();
    QStringList Signs() const;

    // Whether the link failed while the sign-in ran, and who did not answer its end.
    CLinkLossWatch m_linkWatch{CLinkLossWatch::FinalPass::SignIn};
    // The first database error of each run of the procedure (the refresh reads the
    // meeting database every second).
    CMessageOnce m_refreshErrors;
    CMessageOnce m_storeErrors; // a failed store: one notice, the procedure goes on
};
