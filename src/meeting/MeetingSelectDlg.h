#pragma once
// The choice of the meeting to hold: the meetings of the system database in ID order.
// ui::IDOK means a meeting was picked (m_strMeetingName, m_strMeetingDate and
// m_strBannerPath hold it) whose database is a meeting's database; ui::IDCANCEL (button 2, the close command)
// means none. The list is read once, when the dialog is made.
#include <QString>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"
#include "core/MottagSet.h"

class QLabel;

class CMeetingSelectDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDD = 139, IDC_LIST = 1092, IDC_PROMPT = 1380 };

    explicit CMeetingSelectDlg(QWidget* parent = nullptr);
    ~CMeetingSelectDlg() override;

    // A click on the list: the first selected row becomes the pick (no row selected:
    // an earlier pick stays).
    void OnListClick();
    // Holds the pick only when its database is a meeting's database; otherwise one
    // message says why and the dialog stays open.
    void OnOK();
    void OnCancel();

    QString m_strMeetingName;
    QString m_strMeetingDate;
    QString m_strBannerPath;
    QString m_strColName, m_strColDate;

    CMottagSet m_meetings;
    CListCtrlCl m_listMeetings;
    CGradientButton m_btnOk, m_btnCancel;
    QLabel* m_pPrompt = nullptr;

private:
    void OnInitDialog();
    bool MeetingDatabaseUsable();
};
