#pragma once
// The post-meeting module: the operator chooses one of the meetings of the system
// database, reads its record (address, dates, expected number; nothing typed here is
// stored) and switches between three views: the record itself, the sign-in query page
// and the vote-result query page. The main window runs it modally (construction
// initialises it); it ends with ui::IDCANCEL, from its exit button or its close box.
//
// Before a meeting is chosen the three view buttons are disabled; a choice enables the
// two query buttons. The button of the view on screen is disabled. Each query page is
// given the meeting's name, its expected count (DueNum) and its present count (SignIn)
// when it is shown. Choosing another meeting empties both pages' lists.
#include <QString>

#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/MottagSet.h"
#include "post/SignQueryDlg.h"
#include "post/VoteQueryDlg.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

class CPostMeetingDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 180,
        IDC_MOOTNOTE_BUTTON = 1238,
        IDC_REGQUE_BUTTON = 1239,
        IDC_VOTEPUT_BUTTON3 = 1240,
        IDC_EXIT = 2,
        IDC_MEETING_COMBO = 1241,
        IDC_ADDRESS = 1242,
        IDC_PARTICIPANTS = 1243,
        IDC_DATE_START = 1244,
        IDC_DATE_END = 1245,
        IDC_EXPECTED = 1246,
        IDC_FRAME = 1247,
        IDC_MDISPOSAL_SIGN = 1269,
        IDC_MDISPOSAL_SIGN1 = 1270,
        IDC_STATIC_MOOTNAME = 1336,
        IDC_STATIC_MOOTADDR = 1337,
        IDC_STATICP_ENLIST = 1338,
        IDC_STATIC_MOOTDATA = 1339,
        IDC_STATIC_MTIMELTO = 1423,
        IDC_STATIC_EXNUM = 1593,
        IDC_STATIC_PERSON = 1594, // the unit after the expected number
    };
    enum View { ViewRecord, ViewSignQuery, ViewVoteQuery };

    explicit CPostMeetingDlg(QWidget* parent = nullptr);
    ~CPostMeetingDlg() override;

    // Texts, buttons, pages, the meeting list (run by the constructor).
    void OnInitDialog();

    // The meeting chosen in the combo (by its index).
    void OnSelectMeeting(int index);
    void OnMeetingRecord();
    void OnSignQuery();
    void OnVoteQuery();
    // The return button of either page.
    void OnReturnFromPage();
    void OnExit();

    View CurrentView() const { return m_nView; }
    // A stored date as the pickers show it; invalid for a text that is no date.
    static QDate ParseDate(const QString& text);

    QString m_strBtnRecord, m_strBtnSignQuery, m_strBtnVoteQuery, m_strBtnExit;
    QString m_strTitleSignQuery, m_strTitleVoteQuery, m_strTitleRecord;
    CMottagSet m_meetingSet;
    QString m_strMeetingName;
    QString m_strExpected;
    QString m_strPresent;
    CSignQueryDlg m_signQueryPage;
    CVoteQueryDlg m_voteQueryPage;
    CRoundButton m_btnExit, m_btnVoteQuery, m_btnSignQuery, m_btnRecord;
    QLabel* m_staticViewTitle = nullptr;
    QLabel* m_staticHeading = nullptr;
    QComboBox* m_comboMeeting = nullptr;
    QLineEdit* m_pAddress = nullptr;
    QLineEdit* m_pParticipants = nullptr; // with its label: never shown
    QLabel* m_pParticipantsLabel = nullptr;
    QLineEdit* m_pExpected = nullptr;
    QDateEdit* m_pDateStart = nullptr;
    QDateEdit* m_pDateEnd = nullptr;
    QGroupBox* m_pFrame = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillMeetingCombo();
    // False (the one database message shown) when the record cannot be read.
    bool LoadMeeting(const QString& name);
    void ShowView(View view);
    void SetViewTitle(const QString& text);
    void SetDate(QDateEdit* picker, const QString& text);

    View m_nView = ViewRecord;
};
