#pragma once
// The result of one motion in a modal dialog: its name, vote type and candidates, and
// the result drawn in the dialog's own chart as a table, bars or a pie. Every view
// chosen here is drawn on the secondary screen's chart at the same time (blue
// background, white texts), and the screen keeps the last view after the dialog closes.
//
//     CResultDlg dlg(this);
//     dlg.m_strMotionName = ...; dlg.m_nVoteType = ...; dlg.m_strCandidates = ...;
//     dlg.m_strResult = ...; dlg.m_nPercentLayout = ...;
//     dlg.m_strScreenWidth = ...; dlg.m_strScreenHeight = ...;
//     dlg.exec();
//
// Labels come from the split candidate names; a scoring result always shows the table.
// An empty result draws no data (only the caption).
#include <QString>
#include <array>

#include "controls/GradientButton.h"
#include "controls/SkinnedDialog.h"
#include "screen/ResultChart.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class CResultDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 158,
        IDC_CHART = 1213,
        IDC_STATIC_NAME = 1368,
        IDC_NAME = 1214,
        IDC_STATIC_TYPE = 1580,
        IDC_TYPE = 1216,
        IDC_STATIC_CANDIDATE1 = 1363, // .. 1367
        IDC_CANDIDATE1 = 1217,        // .. 1221
        IDC_RADIO_TEXT = 1222,
        IDC_RADIO_BAR = 1223,
        IDC_RADIO_PIE = 1224,
        IDC_EXIT = 1226,
    };

    explicit CResultDlg(QWidget* parent = nullptr);
    ~CResultDlg() override;

    // Set by the voting page before exec.
    QString m_strMotionName;
    int m_nVoteType = 0;
    QString m_strCandidates;
    QString m_strResult;
    int m_nPercentLayout = 0;
    QString m_strScreenWidth, m_strScreenHeight;

    // Both charts in the view (CHART_TABLE, CHART_BAR or CHART_PIE).
    void ShowResultView(int mode);
    // The labels and the chart kind of the vote type.
    QString Labels() const;
    int Kind() const;

    CResultChart m_chart;
    QString m_strTypeName;
    std::array<QString, 5> m_strCandidateName;
    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editType = nullptr;
    std::array<QLineEdit*, 5> m_editCandidate{};
    QRadioButton* m_radioText = nullptr;
    QRadioButton* m_radioBar = nullptr;
    QRadioButton* m_radioPie = nullptr;
    CGradientButton m_btnExit;

    // Texts.
    std::array<QString, 4> m_strMsgVote;
    QString m_strMsgClewNokey, m_strMsgClewMark, m_strYD, m_strQD;
    std::array<QString, 7> m_strVoteType;

    static const ControlPlace kPlaces[];

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void ShowMembers();
    bool m_bInitDone = false;
    std::array<QLabel*, 5> m_staticCandidate{};
    QLabel* m_staticName = nullptr;
    QLabel* m_staticType = nullptr;
};
