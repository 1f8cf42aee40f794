#pragma once
// The basic-settings page: the first page of the settings dialog and the only one of
// voting-only systems. It edits the settings row of the system database: unit and chair
// counts, the serial port range, the secondary screen's size and colours, the operator
// password, the key scores and two display defaults of votes.
//
// Every group has its own confirm, and each confirm writes its columns at once with one
// UPDATE; a running value (the unit and chair counts, the secondary screen) and a success
// message follow only when that UPDATE succeeded. Refusals are message boxes with the
// caption `clew` and the information icon.
//
//     CBasicSetDlg page;
//     page.Create(frame);              // child of the frame, texts and values loaded
//     page.m_fnUnitCountChanged = ...; // the frame: show the seat pages after a new count
#include <QComboBox>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "controls/ColorCombo.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"
#include "platform/ui/Color.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CBasicSetDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 149,
        // Unit count, chair count.
        IDC_TITLE_UNITS = 1490,
        IDC_LABEL_UNITS = 1494,
        IDC_UNIT_COUNT = 1141,
        IDC_LABEL_VOTEONLY = 1495,
        IDC_VOTEONLY_COUNT = 1450,
        IDC_UNIT_OK = 1140,
        IDC_TITLE_CHAIRS = 1548,
        IDC_CHAIR_COUNT = 1549,
        IDC_CHAIR_OK = 1550,
        // Serial ports.
        IDC_TITLE_PORTS = 1491,
        IDC_COM_LOW = 1197,
        IDC_LABEL_TO = 1311,
        IDC_COM_HIGH = 1198,
        IDC_PORT_OK = 1199,
        // Secondary screen.
        IDC_TITLE_SCREEN = 1492,
        IDC_LABEL_SIZE = 1313,
        IDC_SCREEN_SIZE = 1142,
        IDC_LABEL_BACK = 1314,
        IDC_BACK_COLOR = 1143,
        IDC_LABEL_TEXT = 1315,
        IDC_TEXT_COLOR = 1290,
        IDC_LABEL_PREVIEW = 1410,
        IDC_PREVIEW = 1387,
        IDC_SCREEN_TOGGLE = 1146,
        // Password.
        IDC_TITLE_PASS = 1493,
        IDC_LABEL_OLDPASS = 1317,
        IDC_OLD_PASS = 1200,
        IDC_LABEL_NEWPASS = 1318,
        IDC_NEW_PASS = 1201,
        IDC_LABEL_CONFIRMPASS = 1319,
        IDC_CONFIRM_PASS = 1202,
        IDC_PASS_OK = 1203,
        IDC_PASS_CANCEL = 1204,
        // Vote settings.
        IDC_TITLE_VOTE = 1553,
        IDC_LABEL_KEY1 = 1427,
        IDC_LABEL_KEY2 = 1429,
        IDC_LABEL_KEY3 = 1430,
        IDC_LABEL_KEY4 = 1431,
        IDC_LABEL_KEY5 = 1432,
        IDC_SCORE1 = 1428,
        IDC_SCORE2 = 1433,
        IDC_SCORE3 = 1434,
        IDC_SCORE4 = 1435,
        IDC_SCORE5 = 1436,
        IDC_SHOW_PERCENT = 1460,
        IDC_SHOW_PASS = 1516,
        IDC_SCORES_OK = 1437,
        IDC_SCORES_CANCEL = 1438,
        IDC_SCORES_DEFAULT = 1439,
    };
    static constexpr int kMaxUnits = 250;
    static constexpr int kMaxScore = 100;

    explicit CBasicSetDlg(QWidget* parent = nullptr);
    ~CBasicSetDlg() override;

    // Makes the page a child window of the frame (or a window of its own for none) and
    // initialises it.
    void Create(QWidget* frame);
    // Texts, buttons, the size list, the settings row, the layout of the system type.
    void OnInitDialog();
    // Reads the settings row into the page and shows it.
    void LoadValues();

    void OnUnitCountOk();
    void OnChairCountOk();
    void OnPortRangeOk();
    void OnScreenSize(int index);
    void OnBackColor(int index);
    void OnTextColor(int index);
    void OnScreenToggle();
    void OnPasswordOk();
    void OnPasswordCancel();
    void OnScoresOk();
    void OnScoresCancel();
    void OnScoresDefault();

    // The five key scores of a stored `mark` ("0:25:50:75:100:"): each item up to its
    // colon read as a number; items the text does not reach keep their value in scores.
    static void ParseMarkScores(const QString& mark, int (&scores)[5]);
    // The stored form of five scores, "%d:%d:%d:%d:%d:".
    static QString MarkText(const int (&scores)[5]);

    // Called after a unit count was stored (the frame shows the seat pages).
    std::function<void()> m_fnUnitCountChanged;

    // Controls by id (null for an id the page does not have).
    QLabel* Label(int id) const;
    QLineEdit* Edit(int id) const;
    CRoundButton* Button(int id);

    QString m_strBtnOk, m_strBtnCancel;
    CSysBasicSet m_settings;
    int m_nScreenX = 1024;
    ui::COLORREF m_crScreenBack = 0, m_crScreenText = 0;
    QString m_strScreenWidth, m_strScreenHeight;
    QString m_strMsgMarkErr, m_strMsgCaption, m_strMsgUnitRange, m_strMsgPortOrder, m_strMsgPortEmpty,
        m_strMsgPortRange;
    QString m_strMsgPassDiffer, m_strMsgPassWrong, m_strMsgPassChanged, m_strMsgPassEmpty;
    QString m_strMsgUnitOk, m_strMsgChairLow, m_strMsgChairHigh;
    QString m_strBtnOpenScreen, m_strBtnCloseScreen;
    CRoundButton m_btnScoresCancel, m_btnScoresOk, m_btnPassCancel, m_btnPassOk, m_btnScreen, m_btnPortOk,
        m_btnChairOk, m_btnUnitOk;
    QLabel* m_pPreview = nullptr;
    CColorCombo m_comboTextColor, m_comboBackColor;
    QComboBox m_comboScreenSize;
    QString m_strOldPass, m_strNewPass, m_strConfirmPass;
    int m_nScore1 = 0, m_nScore2 = 0, m_nScore3 = 0, m_nScore4 = 0, m_nScore5 = 0;
    QString m_strUnitCount, m_strVoteOnlyCount, m_strComLow, m_strComHigh;
    int m_bShowPass = 0;
    int m_bShowPercent = 0;
    QString m_strChairCount;

    QCheckBox* m_pShowPercent = nullptr;
    QCheckBox* m_pShowPass = nullptr;
    QPushButton* m_pScoresDefault = nullptr;
    // The screen toggle's state: true while its caption offers to close the screen.
    bool m_bScreenOpen = false;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct StaticEntry {
        int id;
        QLabel* label;
    };
    struct EditEntry {
        int id;
        QLineEdit* edit;
    };

    void MakeControls();
    // Keeps only the digits 0 to 9 of an edit's text (the cursor stays where it was).
    void KeepDigits(QLineEdit* edit);
    // The members into the controls.
    void ShowValues();
    void ShowScores();
    void ShowVoteFlags();
    void RefreshPreview();
    // One UPDATE of the settings row ("update sysbasicset set <assignments> where Tag = ?").
    bool WriteSettings(const QString& assignments, QVariantList params);
    // A message box of the page: caption `clew`, the information icon.
    void Tell(const QString& text);
    void ClearPasswords(bool oldToo);
    int* ScoreMember(int i);

    std::vector<StaticEntry> m_statics;
    std::vector<EditEntry> m_edits;
    // The entries of the combos as last stored, to return to when a write fails.
    int m_nSizeIndex = -1;
};
