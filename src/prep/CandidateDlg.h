#pragma once
// The candidate list of an election: three names for the three-candidate vote types,
// five for the five-candidate ones. The caller sets the three inputs, runs it modally,
// and on ui::IDOK reads m_strCandidate (and writes it into the motion's row itself).
//
// The candidate string is a colon list (core/ColonList.h): "甲:乙:丙:" for vote type
// index 1 and 2, five names for index 3 and 4, every name followed by ':', a name may
// be empty. Other types have no candidates: OK gives the string back as it came.
// A colon cannot be typed into a name (it would split it); the full-width '：' can.
//
// OK (the default button, or Enter) ends with ui::IDOK; Cancel, Escape and the close
// box with ui::IDCANCEL, leaving m_strCandidate unchanged.
#include <QString>

#include "controls/GradientButton.h"
#include "controls/SkinnedDialog.h"

class QLineEdit;

class CCandidateDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 161,
        IDC_NAME_FIRST = 1043,  // 1043 .. 1047
        IDC_LABEL_FIRST = 1343, // 1343 .. 1347
    };
    static constexpr int kNames = 5;
    static constexpr int kNameLength = 13;

    explicit CCandidateDlg(QWidget* parent = nullptr);
    ~CCandidateDlg() override;

    int m_nVoted = 0;       // 1: the motion has been voted, every name is read-only
    int m_nVoteType = 0;    // vote type index 0..6
    QString m_strCandidate; // the motion's candidate string (in), the edited one (out)

    // Fills the fields from the inputs; runs by itself when the dialog is first shown.
    void OnInitDialog();
    void OnOK();

    // How many names the vote type takes (3, 5, or 0 for a type without candidates).
    static int NameCount(int voteType);

    QLineEdit* m_pNames[kNames] = {};
    CGradientButton m_btnOk, m_btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_bInitDone = false;
};
