#pragma once
// The meeting page of the preparation dialog: the meetings of the system database
// (table Mottag) in a list, and the fields of one meeting below it.
//
// Browsing (list on, fields off) and editing (list off, fields, Save and Cancel on)
// alternate. A click in the list makes a meeting current (m_strCurMeeting,
// m_strInsertDate) and asks the preparation dialog to enable its motion and delegate
// buttons (PageButtonsEnabled); New, Save and Delete ask it to disable them again.
//
// What the page keeps on disk for a meeting:
//   - the Mottag row, key insertdate (14 digits, unique: a taken second steps on);
//   - "/Data/<name>.mdb", the meeting's database (CreateMeetingDatabase), renamed
//     with the meeting (never over an existing file);
//   - "/MeeFile/<insertdate>", the folder of its motion texts;
//   - "/MeeFile/Meebanner/<insertdate>.rtf", its banner, written by the editor.
// Delete removes all four; a folder or banner name that is not of that form is never
// removed. Names go through core/MeetingPaths.h: a name that cannot be a file name is
// refused (MeetingNameRefusal: MsgNameLong names the limit) before anything is written.
#include <QString>
#include <functional>

#include "controls/ListCtrlCl.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/MottagSet.h"
#include "core/SysBasicSet.h"
#include "platform/ui/Color.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;

class CMeetingSetDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 158,
        IDC_LIST = 1014,
        IDC_NEWMOOT_BUTTON = 1015,
        IDC_EDITMOOT_BUTTON = 1016,
        IDC_DELMOOT_BUTTON = 1017,
        IDC_MEEBANNER_BUTTON = 1234,
        IDC_SAVEMEE_BUTTON = 1453,
        IDC_CANVMEE_BUTTON = 1454,
        IDC_MEE_NAME = 1455,
        IDC_MEE_ADDR = 1456,
        IDC_MEE_DATESTART = 1457,
        IDC_MEE_DATEEND = 1458,
        IDC_MEE_DUENUM = 1459,
        IDC_MEE_VIEWLEG = 1460,
        IDC_MEE_LIMIT = 1461,
        IDC_MEE_FRAME = 1462,
        IDC_STATIC_MEENAME = 1533,
        IDC_STATIC_MEEADDR = 1534,
        IDC_STATIC_MEENUM = 1535,
        IDC_STATIC_MEETEMI = 1536,
        IDC_STATIC_MEETO = 1537,
    };
    // The stored date form; LoadMeeting also reads "yyyy/M/d" and "yyyy-M-d".
    static QString DateText(const QDate& date);
    static QDate ParseDate(const QString& text);

    // The file move of a rename, for tests that make it fail (an empty function: the
    // real move, which never replaces a file).
    using RenameFileHook = std::function<bool(const QString& from, const QString& to)>;
    static void SetRenameFileHook(RenameFileHook hook);

    explicit CMeetingSetDlg(QWidget* parent = nullptr);
    ~CMeetingSetDlg() override;

    void RefreshList();
    void LoadMeeting(const QString& name);
    void OnListClick();
    void OnNew();
    void OnModify();
    void OnDelete();
    void OnBanner();
    void OnSave();
    void OnCancel();
    void OnQuorumCheck();

    // The control with that id (buttons, fields, labels, list, frame).
    QWidget* Control(int id) const;

    QString m_strCurMeeting;
    QString m_strInsertDate;
    QString m_strBannerPath;
    int m_bNewMeeting = 0;
    // The secondary screen, for the banner editor.
    int m_nScreenWidth = 1024;
    int m_nScreenHeight = 768;
    ui::COLORREF m_crScreenBack = 0;

    CListCtrlCl m_list;
    CRoundButton m_btnNew, m_btnModify, m_btnDelete, m_btnBanner, m_btnSave, m_btnCancel;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pAddr = nullptr;
    QDateEdit* m_pDateStart = nullptr;
    QDateEdit* m_pDateEnd = nullptr;
    QLineEdit* m_pDueNum = nullptr;
    QCheckBox* m_pQuorum = nullptr;
    QLineEdit* m_pLimit = nullptr;
    QFrame* m_pFrame = nullptr;

    CMottagSet m_rsMottag;
    CSysBasicSet m_rsBasic;

signals:
    // On: a meeting was clicked (motions and delegates can be prepared for it);
    // off: no meeting is chosen any more.
    void PageButtonsEnabled(bool on);

private:
    void Inform(const QString& text);
    void SetBrowsing(bool browsing);
    bool SaveNew(const QString& name, const QString& dbRel);
    bool SaveModified(const QString& name, const QString& dbRel);
    void FillRecord(const QString& name);
    bool CreateMeetingFolder(const QString& insertDate, bool* made);
    QString NewInsertDate();
    QString m_strCaption;
};
