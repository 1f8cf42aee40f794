#pragma once
// The go-to-page dialog of the print preview: an edit with a wrapping spin of the pages
// 1 to m_nPageCount. Leaving the edit clamps its number into the pages; OK reads it once
// (an integer of 1 to 9999, else a message) and clamps it into m_nChosenPage. Enter,
// Escape and the close box do nothing: only the two buttons close it.
//
//     CGoToPageDlg dlg(parent);
//     dlg.m_nPageCount = last; dlg.m_nCurrentPage = current;
//     if (dlg.DoModal() == ui::IDOK) current = dlg.m_nChosenPage;   // cancelled: 0
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CGoToPageDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 260,
        IDC_EDIT_PAGE = 1401,
        IDC_SPIN_PAGE = 1402,
        IDC_BTN_OK = 1403,
        IDC_BTN_CANCEL = 1404,
        IDC_PAGE_NUMBER = 1411,
    };

    explicit CGoToPageDlg(QWidget* parent = nullptr);
    ~CGoToPageDlg() override;
    int DoModal();

    void OnOK();
    void OnCancel();
    // The edit lost the focus.
    void OnKillFocusEdit();

    int m_nPageCount = 1;
    int m_nChosenPage = 1;
    int m_nCurrentPage = 1;
    int m_nPageNumber = 0;

    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QSpinBox* m_pSpin = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;

    void reject() override {}
    void accept() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void ShowNumber(int n);
    int Clamp(int n) const;
};
