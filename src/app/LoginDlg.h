#pragma once
// The login: the operator's password before anything else happens. It ends normally
// only with a correct password (ui::IDOK); its exit button and close command end the
// process.
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"

class QLabel;
class QLineEdit;

class CLoginDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum { IDC_PROMPT = 1377, IDC_PASSWORD = 1002, IDC_LOGIN = 1000, IDC_EXIT = 1001 };

    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    void OnLogin();
    void OnExit();

    QString m_strPassword;
    CSysBasicSet m_sysSet;
    CRoundButton m_btnLogin;
    CRoundButton m_btnExit;
    QString m_strPassErr, m_strClew, m_strBtnOk, m_strBtnExit;

    QLabel* m_pPrompt = nullptr;
    QLineEdit* m_pPassword = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
