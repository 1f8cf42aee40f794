#pragma once
// The voting page of the hold-meeting dialog: the motions of the open meeting, the
// vote settings of the selected one, and the vote itself with its live and final
// results on the page's own chart and on the secondary screen.
//
// The frame sets the host values, then Create; LoadMeetingCounts before it shows the
// page, LoadMotionList after the preparation dialog; while m_bVoteRunning is set it
// refuses page changes and its exit.
//
// A vote is a chain of one-shot timers of the page; every link word goes through the
// mailbox (RequestLinkWord), the keys arrive in theApp.m_units:
//   表决开始      begin word (mode 10), motion settings stored        TIMER_VOTE_START
//   1 s later     the start word of the vote type (mode 10)           TIMER_VOTE_OPEN
//   1 s later     the key poll (mode 11); count, show, store / 500 ms TIMER_VOTE_COUNT
//                 and with a time limit the countdown / 1 s           TIMER_VOTE_COUNTDOWN
//   表决结束      stop word (mode 12); the link polls every unit once  TIMER_VOTE_FINAL
//   poll done     final count, shown and stored; motion reloaded      TIMER_VOTE_CLOSE
//   500 ms later  end word (mode 15); the vote is over (m_bVoteRunning 0)
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"
#include "core/MottagSet.h"
#include "core/OvertureSet.h"
#include "meeting/LinkLossWatch.h"
#include "meeting/MessageOnce.h"
#include "meeting/VoteCount.h"
#include "platform/ui/Color.h"
#include "platform/ui/WindowTimers.h"
#include "screen/ResultChart.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class CCandidateDlg;
class CKeyMonitorDlg;
class CResultDlg;

class CVoteDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 140,
        IDC_MOTION_LIST = 1093,
        IDC_STATIC_BASE = 1512,
        IDC_COMBO_BASE = 1509,
        IDC_STATIC_ABET = 1511,
        IDC_COMBO_ABET = 1510,
        IDC_SLIDER_ABET = 1210,
        IDC_ABET_VALUE = 1211,
        IDC_ABET_PERCENT = 1287,
        IDC_CHECK_UNITE = 1100,
        IDC_CHECK_VIEWPRE = 1441,
        IDC_CHECK_VIEWPASS = 1443,
        IDC_SHOW_VERDICT = 1444,
        IDC_CHECK_DYNAMIC = 1460,
        IDC_VOTETIMEL_CHECK = 1474,
        IDC_COMBO_TIME = 1101,
        IDC_STATIC_SEC = 1502,
        IDC_RULE_FRAME = 1291,
        IDC_SETTINGS_FRAME = 1477,
        IDC_CHART = 1475,
        IDC_CANDIDATES = 1097,
        IDC_VOTE_START = 1102,
        IDC_VOTE_END = 1103,
        IDC_QUERY_RESULT = 1105,
        IDC_KEY_MONITOR = 1601,
        IDC_VOTE_STATIC1 = 1496,
        IDC_EXPECTED = 1499,
        IDC_VOTE_STATIC2 = 1497,
        IDC_SIGNED_IN = 1500,
    };
    enum : int {
        TIMER_VOTE_COUNTDOWN = 1,
        TIMER_VOTE_START = 2,
        TIMER_VOTE_OPEN = 3,
        TIMER_VOTE_COUNT = 4,
        TIMER_VOTE_FINAL = 5,
        TIMER_VOTE_CLOSE = 6,
        TIMER_VOTE_STORE_RETRY = 7, // a final result not yet stored: tried again / 1 s
    };
    // Where a vote stands.
    enum class Phase { Idle, Starting, Typed, Polling, Ending, Closing };
    enum class LoadMode { Select, AfterVote };

    explicit CVoteDlg(QWidget* parent = nullptr);
    ~CVoteDlg() override;

    // Host values, set by the frame before Create.
    QString m_strMeetingName, m_strMeetingDate, m_strScreenWidth, m_strScreenHeight;
    ui::COLORREF m_clrScreenBack = 0, m_clrScreenText = 0;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame);
    // Before the page is shown: the meeting's due and present counts.
    void LoadMeetingCounts();
    // After the preparation dialog: the motions again.
    void LoadMotionList();

    // 1 from 表决开始 until the end word of the vote has been requested.
    int32_t m_bVoteRunning = 0;

    // ---- handlers (the controls call them; tests may too) ----
    void OnMotionClick();
    void OnCandidates();
    void OnVoteStart();
    void OnVoteEnd();
    void OnShowResult();
    void OnKeyMonitor();
    void OnShowVerdict();
    void OnAbstainCheck();
    void OnPercentCheck();
    void OnVerdictCheck();
    void OnDynamicCheck();
    void OnTimeLimitCheck();
    void OnTimeChange();
    void OnBaseChange();
    void OnRuleChange();
    void OnHScroll();
    void OnTimer(int id);

    // One count, one computation, one store. A store that fails (shown in the page's
    // notice, the vote goes on) returns false; lockWaitMs is how long it waits for a
    // lock another program holds (the running stores wait only briefly: the next
    // count follows in 500 ms).
    void CountKeys();
    void ComputeResult();
    bool StoreResult(int lockWaitMs = -1);
    static constexpr int kRunningStoreWaitMs = 200;

    // The modal runs of the three dialogs the page opens (tests replace them).
    std::function<int(CCandidateDlg&)> m_runCandidateDlg;
    std::function<int(CResultDlg&)> m_runResultDlg;
    std::function<int(CKeyMonitorDlg&)> m_runKeyMonitorDlg;

    // ---- state ----
    Phase m_phase = Phase::Idle;
    CVoteCount m_count;            // vote type, E, S, scores, counts, result, verdict
    VoteMotion m_motion;           // the working copy of the selected motion
    bool m_bVoteTypeKnown = false; // the motion's type text is one of the seven
    bool m_bMotionLoaded = false;  // the selected motion's row was found
    QString m_strPollTime;
    int m_nCountdown = 0;
    QString m_strCountdown;
    int m_bLiveDisplay = 0;
    int m_bTimeLimit = 0;
    int m_bDynamic = 0;
    QString m_strMotionName;
    int m_nSelectedRow = -1;
    std::array<QString, 5> m_strCandidateName;
    QString m_strExpected, m_strSignedIn; // texts of 1499 and 1500
    bool m_bStoreMissReported = false;
    // Final results whose store failed (the database was locked, say): kept and
    // stored again every second until they are in (TIMER_VOTE_STORE_RETRY).
    struct PendingResult {
        QString key, result, pollTime;
    };
    QList<PendingResult> m_pendingResults;
    CMessageOnce m_storeErrors; // a failed store: one notice, the vote goes on
    QString m_strMsgStoreFail, m_strMsgSettingsFail, m_strMsgStoredLater;
    QString m_strDbPath; // the meeting database, relative to the program directory
    COvertureSet m_overture;
    CMottagSet m_mottag;

    // ---- texts, read once ----
    std::array<QString, VOTE_TYPE_COUNT> m_strVoteType;
    VoteTexts m_texts;
    QString m_strAbetTwo;
    std::array<QString, 4> m_strBtnStart, m_strBtnEnd;
    QString m_strMsgLogFirst, m_strMsgClew, m_strMsgBadType, m_strMsgNoMotion;
    QString m_strDateYes, m_strYD, m_strQD;
    QString m_strCountdownLabel; // the countdown's label ("倒计时:")
    std::array<QString, 4> m_strStaticVote;
    std::array<QString, 5> m_strStaticEle;
    std::array<QString, 2> m_strStaticScoring;
    std::array<QString, 5> m_strStatic; // Static4 .. Static8

    // ---- controls ----
    CListCtrlCl m_listMotions;
    CResultChart m_chart;
    QComboBox* m_comboBase = nullptr;
    QComboBox* m_comboRule = nullptr;
    QSlider* m_sliderAbet = nullptr;
    QLabel* m_staticAbetValue = nullptr;
    QCheckBox* m_checkUnit = nullptr;
    QCheckBox* m_checkViewPer = nullptr;
    QCheckBox* m_checkViewPass = nullptr;
    QCheckBox* m_checkDynamic = nullptr;
    QCheckBox* m_checkTimeLimit = nullptr;
    QComboBox* m_comboTime = nullptr;
    QGroupBox* m_frameRule = nullptr;
    QGroupBox* m_frameSettings = nullptr;
    QLabel* m_staticBase = nullptr;
    QLabel* m_staticAbet = nullptr;
    QLabel* m_staticPercent = nullptr;
    QLabel* m_staticSec = nullptr;
    QLabel* m_staticExpected = nullptr; // 1496
    QLabel* m_staticSignedIn = nullptr; // 1497
    QLabel* m_valueExpected = nullptr;  // 1499
    QLabel* m_valueSignedIn = nullptr;  // 1500
    QPushButton* m_btnShowVerdict = nullptr;
    CGradientButton m_btnCandidates;
    CGradientButton m_btnVoteStart;
    CGradientButton m_btnVoteEnd;
    CGradientButton m_btnShowResult;
    CGradientButton m_btnKeyMonitor;

    // ---- display operations ----
    void PrepareCharts();
    void PrepareScreenChart();
    void SetScreenTitle(const QString& text);
    void SetPageTitle(const QString& text);
    void SetScreenCaption(const QString& text);
    void SetPageCaption(const QString& text);
    void SetScreenData(const QString& data, const QString& labels, int mode, int kind);
    void SetPageData(const QString& data, const QString& labels, int mode, int kind);
    void ShowKeyLegend();
    void ShowCounting();
    void ShowResultOnScreen(const QString& result);
    void ShowResultOnPage(const QString& result);
    void ShowMotionText();

    // The result labels and the chart kind of the vote type.
    QString ResultLabels() const;
    int ResultKind() const;

    // The place of every control of the page.
    static const ControlPlace kPlaces[];
    static QRect Place(int id);

private:
    void OnInitDialog();
    void LoadTexts();
    void LoadMotion(LoadMode mode);
    void RefreshMotionRow();
    void FinishVote();
    void ShowControls();
    void UpdateCandidateButton();
    void SetButtonCaptions(int index);
    void SplitScores();
    CResultChart* ScreenChart() const;
    QSize ScreenSize() const;
    void ShowLive();

    ui::WindowTimers m_timers;
    // Whether the link failed while the vote ran, and who did not answer its end.
    CLinkLossWatch m_linkWatch{CLinkLossWatch::FinalPass::Vote};
    // What the live display showed last: it is drawn again only when one changed.
    QString m_strLiveShown;
    QSize m_liveScreenSize, m_livePageSize;
    bool m_bLiveShown = false;
};
