#pragma once
// The video and camera page of the settings dialog. The PC steers the conference
// cameras only through the central unit: every button here posts one camera word in
// the link mailbox (PostLinkCommand), which the next link tick sends. The page keeps
// no camera state of its own beyond the preset list System/Vidaddr.ini: the camera
// last confirmed (Vidset/SetVid, "0" to "7") and, per camera k-1, the units that have
// a preset on it (section "VID" + index, key "cell" + unit, value the unit).
//
//     CVideoSetDlg page;
//     page.Create(frame);   // child of the settings dialog, texts and controls set up
//     page.LoadSettings();  // each time the frame shows the page
//
// - Camera list: the eight camera names sorted by text; each entry carries its camera
//   index (0 to 7) as item data, so the stored SetVid selects the right camera however
//   the names sort. A SetVid that is not an index 0 to 7 counts as missing: the first
//   entry is selected and no camera is current (presets then go to section "VID").
// - Hold buttons (move, zoom, iris): the move word when pressed, LINK_CMD_CAM_STOP when
//   the press ends, however it ends (released, the button hidden or disabled, the
//   window deactivated).
// - Presets: preset mode on enables open, clear and overview; "open" sends the
//   microphone word of the unit in the field and enables save; save sends the save
//   word, lists the unit under the current camera and advances the field by one.
// - The capture window (the top right of the page) previews capture driver 0 while
//   the page is on screen; without a capture device it stays empty and nothing is said.
// - A preset list that cannot be written is reported (caption MsgClew0); the words
//   have gone out all the same.
#include <QButtonGroup>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <vector>

#include "controls/HoldButton.h"
#include "controls/RoundButton.h"
#include "controls/SkinnedDialog.h"
#include "core/SysBasicSet.h"
#include "settings/CameraWords.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CVideoSetDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 143,
        IDC_CAPTURE = 1,
        IDC_STATIC_SETVID = 1320,
        IDC_COMBO_CAMERA = 1111,
        IDC_ELEVID_OK = 1139,
        IDC_AFF_PAN = 1112,
        IDC_VIDICON_UP = 1113,
        IDC_VIDICON_LEFT = 1114,
        IDC_VIDICON_RIGHT = 1115,
        IDC_VIDICON_DOWN = 1116,
        IDC_DRAW_NEAR = 1117,
        IDC_PUSH_FARNESS = 1118,
        IDC_APERTURE_ADD = 1119,
        IDC_APERTURE_DEC = 1120,
        IDC_PACE_ADD = 1121,
        IDC_PACE_DEC = 1122,
        IDC_CHECK_PREP = 1125,
        IDC_EDIT_CELL = 1126,
        IDC_OPEN_PREP = 1127,
        IDC_DEL_PREP = 1128,
        IDC_SAVE_ADDRE = 1129,
        IDC_ADDRE_VIEW = 1130,
        IDC_STATIC_CLEWCELL = 1360,
        IDC_RADIO_RS422 = 1586,
        IDC_RADIO_RS232 = 1587,
        IDC_RADIO_PELCOD = 1588,
        IDC_RADIO_VISCA = 1589,
    };
    static constexpr int kCameras = 8;
    static constexpr int kHoldButtons = 8;
    // The unit field takes 0 to this; a unit to open must also be within the unit count.
    static constexpr int kMaxUnitField = 250;
    // The capture window of the page: place and title.
    static constexpr int kCaptureX = 245, kCaptureY = 5, kCaptureW = 550, kCaptureH = 428;
    // The format the page asks of the capture driver: 640 x 480, 24 bits, uncompressed.
    static constexpr int kVideoWidth = 640, kVideoHeight = 480;

    explicit CVideoSetDlg(QWidget* parent = nullptr);
    ~CVideoSetDlg() override;

    // Makes the page a child window of the settings dialog (or a window of its own for
    // none) and initialises it.
    void Create(QWidget* frame);
    // Texts, buttons, the camera list, the preset buttons disabled, the capture window.
    void OnInitDialog();
    // Each time the settings dialog shows the page: the unit count of the settings row
    // and the camera last confirmed.
    void LoadSettings();

    // The handlers of the buttons (a click runs the same).
    void OnSelectCamera();
    void OnPanorama();
    // A hold button's report (HOLDBTN_DOWN / HOLDBTN_UP); other codes do nothing.
    void OnCommand(int id, int code);
    void OnSpeedUp();
    void OnSpeedDown();
    void OnLineRs422();
    void OnLineRs232();
    void OnProtocolPelcoD();
    void OnProtocolVisca();
    void OnPresetMode();
    void OnOpenPresetUnit();
    void OnSavePreset();
    void OnClearPresets();
    void OnPresetOverview();

    // The word a hold button sends when pressed (0 for another id).
    static int HoldWord(int id);
    // Full path of the preset list.
    static QString PresetFile();
    // The units with and without a preset in the overview's form: "3:7:" and
    // "1 :2 :4 :..." with a line break before the 15th, 30th, ... unit without one.
    static void PresetLists(const QString& file, const QString& camera, int units, QString* with,
                            QString* without);

    // Controls by id (null for an id the page does not have).
    QAbstractButton* Button(int id);
    CHoldButton* HoldButton(int id);
    QLabel* Label(int id) const;
    QLineEdit* UnitEdit() const { return m_pUnitEdit; }
    QCheckBox* PresetModeBox() const { return m_pPresetMode; }
    QComboBox& CameraList() { return m_comboCamera; }

    CSysBasicSet m_settings;
    int m_nUnits = 0;
    QString m_strMsgCaption;
    QString m_strCameraNames[kCameras];
    QString m_strMsgUnitRange, m_strMsgClearAsk, m_strMsgSaveAsk;
    QString m_strMsgWithPreset, m_strMsgPreviewTitle, m_strMsgWithoutPreset;
    // The field check's refusal and the report of a preset list that was not written.
    QString m_strMsgUnitField, m_strMsgWriteErr;
    // The camera index as text ("0" ... "7"); empty while no camera is current.
    QString m_strCamera;
    QPointer<QWidget> m_hCapture;
    QString m_strBtnSelect, m_strBtnPanorama, m_strBtnOpenUnit, m_strBtnSave, m_strBtnClear, m_strBtnOverview;
    CRoundButton m_btnOverview, m_btnClear, m_btnSave, m_btnOpenUnit, m_btnPanorama, m_btnSelect;
    QComboBox m_comboCamera;
    int m_bPresetMode = 0;
    int m_nPresetUnit = 0;
    CHoldButton m_btnUp, m_btnLeft, m_btnRight, m_btnDown, m_btnZoomIn, m_btnZoomOut, m_btnIrisOpen,
        m_btnIrisClose;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CCameraWords m_camera{this}; // the move and stop words of the hold buttons
    struct LabelEntry {
        int id;
        QLabel* label;
    };

    void MakeControls();
    // The unit field into m_nPresetUnit; false (after the refusal) for anything but an
    // integer 0 to 250.
    bool ReadUnitField();
    void ShowUnitField();
    void SetPresetButtons(bool open, bool save, bool clear, bool overview);
    // A preset list write that failed: the operator is told.
    void CheckWritten(bool written);
    void StartPreview();
    void StopPreview();

    QPushButton* m_pSpeedUp = nullptr;
    QPushButton* m_pSpeedDown = nullptr;
    QCheckBox* m_pPresetMode = nullptr;
    QLineEdit* m_pUnitEdit = nullptr;
    QRadioButton* m_pRadio[4] = {};
    QButtonGroup m_lineGroup, m_protocolGroup;
    std::vector<LabelEntry> m_labels;
};
