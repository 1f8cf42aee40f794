#pragma once
// The toolbar half of the seat layout editor, under the canvas (SeatCanvasDlg.h) in the
// settings dialog. It switches the custom seat layout on and off (SeatYesORNo of the
// settings row, "yes" or "No"), rebuilds the seats as a grid of the unit count, switches
// move mode (leaving it saves the seat file), imports and removes the background
// picture (a file of System/photo named by ico) and holds the grid's columns and gaps
// in three spin boxes. It reaches the canvas through the settings dialog's
// m_hSeatCanvas with WM_SEAT_LAYOUT_CMD and writes the canvas's m_nSeatTarget.
//
//     CSeatToolDlg tool;
//     tool.Create(frame);      // after the canvas: texts, settings row, seats loaded
//
// Each setting is written at once with one UPDATE of the row; a failed statement is
// reported by the connection and the windows keep their new state. The questions
// (custom layout on, off, picture removal) are message boxes with Yes and No under the
// caption Msgclew; No changes nothing.
//
// Pictures: only a plain file name inside System/photo is used. An imported file is
// copied there under its own name (replacing a file of that name, written whole
// through a temporary file); a file chosen from that very place is used as it stands.
// The program's own pictures there (the main window's and the login's) are neither
// replaced by an import nor deleted when the background is removed.
#include <QImage>
#include <QString>
#include <cstdint>

#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"

class CSeatCanvasDlg;
class QGroupBox;
class QLabel;
class QSpinBox;

class CSeatToolDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 151,
        IDC_STATIC_CUSTOM = 1321,
        IDC_STATIC_LIST = 1414,
        IDC_SPIN_LIST = 1184, // columns (its field 1183)
        IDC_STATIC_ROWSPACE = 1322,
        IDC_SPIN_ROWSPACE = 1186, // gap between the seats of a row (its field 1185)
        IDC_STATIC_LSTSPACE = 1323,
        IDC_SPIN_LSTSPACE = 1188, // gap between rows (its field 1180)
        IDC_SEAT_CUSTOM = 1174,
        IDC_SEAT_UPDATE = 1175,
        IDC_SEAT_BACKGROUND = 1283,
        IDC_SEAT_MOVE = 1284,
    };

    explicit CSeatToolDlg(QWidget* parent = nullptr);
    ~CSeatToolDlg() override;

    // Makes the toolbar a child window of the settings dialog and initialises it; the
    // canvas must already be in the dialog's m_hSeatCanvas.
    void Create(QWidget* frame);
    // Texts, buttons, spins, the settings row; with the custom layout on the seat file
    // is loaded onto the canvas and the background picture shown.
    void OnInitDialog();

    // 1174: custom layout on (after the question: a new grid, saved) or off (after the
    // question: the seats go, move mode ends with a save, the seat file stays).
    void OnCustomToggle();
    // 1175: a new grid of the stored unit count, saved at once; no question.
    void OnUpdateSeats();
    // 1283: import a picture (file chooser) or remove it (after the question).
    void OnBackground();
    // 1284: move mode on, or off with a save of the seat file.
    void OnMoveToggle();
    // A spin box moved: its value into the member of its grid parameter.
    void OnVScroll(int id, int position);
    // After the basic page changed the unit count: rebuild the layout or offer to.
    void OnUnitCountChanged();

    // The spin box of a grid parameter, by its id.
    QSpinBox* Spin(int id) const;
    // The custom layout is on (the seats of the file or of the last build are shown).
    bool CustomLayout() const { return m_bCustomLayout; }

    QString m_strBtnDel, m_strBtnBmpDel, m_strBtnNew, m_strBtnMove, m_strBtnFix, m_strBtnImport,
        m_strBtnUpdate;
    QString m_strMsgDelBmp, m_strMsgCaption, m_strMsgDelSeat, m_strMsgNewSeat;
    QImage m_hBackground;
    int m_bHasBackground = 0;
    // The size of the picture file as last read.
    int64_t m_nFileSize = 0;
    // Seats are being moved: the settings dialog refuses to leave the seat pages.
    int32_t m_bMoveMode = 0;
    QString m_strPicture;
    QString m_strCellNum, m_strSeatYesOrNo;
    QString m_strColumns = QStringLiteral("12"), m_strGapX = QStringLiteral("10"),
            m_strGapY = QStringLiteral("30");
    CSysBasicSet m_settings;
    CRoundButton m_btnMove, m_btnBackground, m_btnUpdate, m_btnCustom;

    // Whether the picture of that name belongs to the program (compared ignoring case).
    static bool IsProgramPicture(const QString& name);

private:
    CSeatCanvasDlg* Canvas() const;
    void Send(int command);
    int Ask(const QString& question);
    // The settings row again; the canvas gets the stored unit count.
    void ReloadSettings();
    bool WriteSetting(const QString& column, const QString& value);
    // m_strPicture's file: true when it can be opened (a picture only when it is a BMP).
    bool LoadPicture();
    // Copies the chosen file into System/photo and makes it the picture; false (told)
    // when it cannot be used.
    bool ImportPicture(const QString& chosen);
    void LeaveMoveMode();

    bool m_bCustomLayout = false;
    QString m_strMsgOwnBmp, m_strMsgCopyErr;
    QGroupBox* m_pGroup = nullptr;
    QLabel* m_pLabels[3] = {};
    QSpinBox* m_pSpins[3] = {};
};
