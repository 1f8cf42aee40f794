#pragma once
// Shown when no serial port answered: four lines of help, OK (search again allowed)
// and go-on (work without the central unit). Both end it with ui::IDOK; m_bGoOn tells
// them apart. The close box ends it with ui::IDCANCEL.
#include "controls/SkinnedDialog.h"

class QLabel;
class QPushButton;

class CLinkErrorDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDOK_ = 1, IDC_PICTURE = 277, IDC_ERRCLEW1 = 1582, IDC_ERROR_JUMP = 1590 };

    explicit CLinkErrorDlg(QWidget* parent = nullptr);
    ~CLinkErrorDlg() override;

    void OnGoOn();

    int m_bGoOn = 0;
    QLabel* m_pLines[4] = {};
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pGoOn = nullptr;

private:
    void PlaceLines();

    QLabel* m_pPicture = nullptr;
};
