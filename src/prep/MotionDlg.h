#pragma once
// The motion page of the preparation dialog: the motions of one meeting (table Overture
// of its database) in a list, and the fields of one motion below it.
//
// The preparation dialog sets m_strMeetingName and m_strMeetingInsertDate, then calls
// LoadForMeeting. Browsing and editing alternate as on the meeting page. What a save
// stores depends on the vote type (the index of the type text among VoteType1 ..
// VoteType7 of section Public): the yes/no vote (index 0) keeps every setting, the
// satisfaction poll (index 6) its base, time, percentages and dynamic display, the
// elections and the scoring vote only their time limit. New motions of any type but
// the first get the key scores (mark) of the settings row, all of them the state
// DataNo and a unique insertdate.
//
// A voted motion (state DataYes) cannot be modified; its candidates open read-only.
// Delete removes the current motion by its insertdate; its text file stays on disk.
#include <QString>

#include "controls/ListCtrlCl.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/OvertureSet.h"
#include "platform/ui/Color.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

class CMotionDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 159,
        IDC_LIST = 1025,
        IDC_NAME = 1034,
        IDC_ABETVALUE = 1035,
        IDC_NEWOVE_BUTTON = 1036,
        IDC_EDIT_OVER = 1037,
        IDC_DELE_OVER = 1038,
        IDC_SELENAN_BUTT = 1040,
        IDC_EDITFMT_BUTTON = 1041,
        IDC_STATIC_OVERNAME = 1341,
        IDC_VOTEDLL_CHECK = 1460,
        IDC_VOTETYPE = 1463,
        IDC_VOTEBASE = 1464,
        IDC_VOTEABET = 1465,
        IDC_UNITE_CHECK = 1466,
        IDC_VIEWPER_CHECK = 1467,
        IDC_VIEWPASS_CHECK = 1468,
        IDC_TIMERSE_CHECK = 1469,
        IDC_FRAME = 1470,
        IDC_TIMEVALUE = 1471,
        IDC_SAVEVOTE_BNT = 1472,
        IDC_CANVOTE_BNT = 1473,
        IDC_STATIC_VTYPE = 1538,
        IDC_STATIC_VBASE = 1539,
        IDC_STATIC_VABET = 1540,
        IDC_STATIC_VSETABET = 1541,
        IDC_YTTEXT = 1566,
        IDC_STATIC_YTTEXT = 1567,
    };
    static constexpr int kVoteTypes = 7;

    explicit CMotionDlg(QWidget* parent = nullptr);
    ~CMotionDlg() override;

    // The vote type index 0..6 of a type text, -1 for a text that is none of them.
    int VoteTypeIndex(const QString& typeText) const;

    void LoadForMeeting();
    void RefreshList();
    void LoadMotion(const QString& name);
    void OnListClick();
    void OnNew();
    void OnModify();
    void OnDelete();
    void OnSave();
    void OnCancel();
    void OnCandidates();
    void OnEditText();
    void OnTypeChange();
    void OnTimeCheck();

    QWidget* Control(int id) const;

    QString m_strMeetingName;
    QString m_strMeetingInsertDate;
    QString m_strCurMotion;
    // The current motion's columns.
    QString m_strVoteType, m_strVoteBase, m_strVoteAbet, m_strTimeValue, m_strInsertDate, m_strRtf,
        m_strCandidate, m_strVoteState;
    int m_nVoteType = 0;
    int m_bNewMotion = 0;
    int m_nCurRow = 0;
    QString m_strMark;
    int m_nScreenWidth = 1024;
    int m_nScreenHeight = 768;
    ui::COLORREF m_crScreenBack = 0;

    // Texts of the lists and states.
    QString m_strTypes[kVoteTypes];
    QString m_strBaseOne, m_strBaseTwo, m_strAbetOne, m_strAbetTwo, m_strDataYes, m_strDataNo;

    CListCtrlCl m_list;
    CRoundButton m_btnNew, m_btnModify, m_btnDelete, m_btnCandidates, m_btnEditText, m_btnSave, m_btnCancel;
    QLineEdit* m_pName = nullptr;
    QComboBox* m_pType = nullptr;
    QComboBox* m_pBase = nullptr;
    QComboBox* m_pAbet = nullptr;
    QLineEdit* m_pAbetValue = nullptr;
    QCheckBox* m_pTimeCheck = nullptr;
    QComboBox* m_pTime = nullptr;
    QCheckBox* m_pUnit = nullptr;
    QCheckBox* m_pViewPass = nullptr;
    QCheckBox* m_pViewPer = nullptr;
    QCheckBox* m_pVoteDll = nullptr;
    QLineEdit* m_pYtText = nullptr;
    QFrame* m_pFrame = nullptr;

    COvertureSet m_rsOverture;

private:
    void Inform(const QString& text);
    void EnableByType(int typeIndex, bool modify);
    void EnableForCurrent();
    void ChooseRow(int row);
    void ClearMotion();
    void StoreColumns(COvertureSet& rs) const;
    QString NewInsertDate();
    int RowOfName(const QString& name) const;
};
