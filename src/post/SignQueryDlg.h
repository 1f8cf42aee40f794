#pragma once
// The sign-in query page of the post-meeting dialog: the delegates of one meeting, all
// of them (expected), those signed in (present) or those not (absent), with the
// expected and present counts stored in the meeting record, and the list on screen
// exported to a workbook.
//
// Present and absent are not counted here: the sign-in wrote a language text into the
// column sign of every delegate, and the page lists the rows whose sign equals its own
// texts MsgClew17 (present) or MsgClew18 (absent), so rows written under another
// language file are listed only as expected.
//
//     CSignQueryDlg page;
//     page.Create(dialog);                       // child of the dialog, texts loaded
//     page.m_strMeetingName = name;  page.m_strExpected = dueNum;  page.m_strPresent = signIn;
//     page.UpdateData(FALSE);                    // the counts into their fields
//     connect(&page, &CSignQueryDlg::ReturnRequested, ...);   // the return button
//
// Showing the page does not refill the list; the owner empties it (ClearList) when
// another meeting is chosen, so a list never stands under another meeting's name.
#include <QImage>
#include <QString>
#include <QVariant>

#include "controls/GradientButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/SkinnedDialog.h"

class QLineEdit;

class CSignQueryDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 181,
        IDC_LIST = 1257,
        IDC_DUE_PSL = 1258,
        IDC_ESSE_PSL = 1259,
        IDC_LACK_PSL = 1260,
        IDC_EXPORT_PSL = 1262,
        IDC_REGQUE_RETURN = 1263,
        IDC_EXPECTED = 1408,
        IDC_PRESENT = 1409,
        IDC_STATIC_YDRS = 1417,
        IDC_STATIC_SDRS = 1418,
        IDC_STATIC_SDRSP = 1419,
        IDC_STATIC_YDRSP = 1420,
    };
    static constexpr int kColumns = 10;

    explicit CSignQueryDlg(QWidget* parent = nullptr);
    ~CSignQueryDlg() override;

    // Makes the page a hidden child of the dialog and initialises it.
    void Create(QWidget* dialog);
    // Texts, buttons, the list and its columns, the member values into the fields.
    void OnInitDialog();
    // FALSE: the count members into their fields; TRUE: the fields into the members.
    void UpdateData(bool saveAndValidate);

    void OnShowExpected();
    void OnShowPresent();
    void OnShowAbsent();
    void OnExportExcel();
    void OnReturn();
    // Deletes every row of the list.
    void ClearList();

    // The column headings (MsgClew1 ... MsgClew10), row 1 of the export.
    QStringList Titles() const;

    QString m_strText[18];
    QString m_strMeetingName;
    CListCtrlCl m_listDelegates;
    QString m_strExpected;
    QString m_strPresent;
    CGradientButton m_btnExpected, m_btnPresent, m_btnAbsent, m_btnExport, m_btnReturn;
    QLineEdit* m_pExpected = nullptr;
    QLineEdit* m_pPresent = nullptr;

signals:
    // The return button: the owner shows its meeting-record view.
    void ReturnRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Fills the list from the query (the sign text, if any, as its parameter).
    void FillDelegateList(const QString& sql, const QVariantList& params);

    mutable bool m_bFirstPaint = true;
    QImage m_skin;
};
