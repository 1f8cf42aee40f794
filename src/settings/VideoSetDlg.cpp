#include "settings/VideoSetDlg.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>

#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "link/LinkMailbox.h"
#include "link/LinkProtocol.h"
#include "platform/capture/Capture.h"
#include "platform/codec/BitmapInfo.h"
#include "platform/profile/Profile.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {

using D = CVideoSetDlg;

const QString kDbPath = QStringLiteral("/System/SystemData.mdb");
// Section and key in the preset file that hold the chosen camera's index, counted from 0.
const QString kVidset = QStringLiteral("Vidset");
const QString kSetVid = QStringLiteral("SetVid");
// Units without a preset per line of the overview.
constexpr int kOverviewPerLine = 15;

// The statics: place, template caption, title font (15 pt) or label font (12 pt).
struct LabelPlace {
    int id;
    int x, y, w, h;
    // Decoded with QString::fromUtf8, so this source has to stay in UTF-8.
    const char* text;
    bool title;
};
constexpr LabelPlace kLabels[] = {
    {D::IDC_STATIC_SETVID, 12, 8, 220, 28, "选择摄象机", true},
    {D::IDC_STATIC_CLEWCELL, 255, 490, 120, 28, "单元号", false},
};

// The hold buttons: id, the word sent on press, template caption.
struct HoldKey {
    int id;
    int word;
    const char* text;
};
// Every id listed here needs its case in HoldButton: MakeControls and the destructor use the
// pointer it returns without testing it.
constexpr HoldKey kHoldKeys[D::kHoldButtons] = {
    {D::IDC_VIDICON_UP, LINK_CMD_CAM_UP, "上"},
    {D::IDC_VIDICON_LEFT, LINK_CMD_CAM_LEFT, "左"},
    {D::IDC_VIDICON_RIGHT, LINK_CMD_CAM_RIGHT, "右"},
    {D::IDC_VIDICON_DOWN, LINK_CMD_CAM_DOWN, "下"},
    {D::IDC_DRAW_NEAR, LINK_CMD_CAM_ZOOM_IN, "拉近"},
    {D::IDC_PUSH_FARNESS, LINK_CMD_CAM_ZOOM_OUT, "推远"},
    {D::IDC_APERTURE_ADD, LINK_CMD_CAM_IRIS_OPEN, "光圈+"},
    {D::IDC_APERTURE_DEC, LINK_CMD_CAM_IRIS_CLOSE, "光圈-"},
};

// The line and protocol radio buttons: id, caption (the same in every language), word.
struct RadioKey {
    int id;
    const char* text;
};
// The position counts: MakeControls puts the first two into the line group and the last two into
// the protocol group, and connects the handlers by index.
constexpr RadioKey kRadios[4] = {
    {D::IDC_RADIO_RS422, "RS422"},
    {D::IDC_RADIO_RS232, "RS232"},
    {D::IDC_RADIO_PELCOD, "PELCOD"},
    {D::IDC_RADIO_VISCA, "VISCA"},
};

// Coordinates are relative to the page. The left column runs from 12 to 232: the cross uses three
// columns of 70 with gaps of 5, the pairs below two of 107 with a gap of 6.
constexpr ControlPlace kPlaces[] = {
    // Camera choice.
    {D::IDC_COMBO_CAMERA, 12, 42, 132, 30},
    {D::IDC_ELEVID_OK, 152, 42, 80, 30},
    {D::IDC_AFF_PAN, 12, 82, 220, 32},
    // Steering: the cross of the four moves, then zoom, iris and speed in pairs.
    {D::IDC_VIDICON_UP, 87, 128, 70, 34},
    {D::IDC_VIDICON_LEFT, 12, 168, 70, 34},
    {D::IDC_VIDICON_RIGHT, 162, 168, 70, 34},
    {D::IDC_VIDICON_DOWN, 87, 208, 70, 34},
    {D::IDC_DRAW_NEAR, 12, 254, 107, 34},
    {D::IDC_PUSH_FARNESS, 125, 254, 107, 34},
    {D::IDC_APERTURE_ADD, 12, 294, 107, 34},
    {D::IDC_APERTURE_DEC, 125, 294, 107, 34},
    {D::IDC_PACE_ADD, 12, 334, 107, 34},
    {D::IDC_PACE_DEC, 125, 334, 107, 34},
    // Camera line and protocol.
    {D::IDC_RADIO_RS422, 20, 390, 100, 24},
    {D::IDC_RADIO_RS232, 130, 390, 100, 24},
    {D::IDC_RADIO_PELCOD, 20, 418, 100, 24},
    {D::IDC_RADIO_VISCA, 130, 418, 100, 24},
    // Presets, below the capture window.
    {D::IDC_CHECK_PREP, 255, 452, 400, 28},
    {D::IDC_EDIT_CELL, 380, 490, 90, 28},
    {D::IDC_OPEN_PREP, 255, 532, 260, 32},
    {D::IDC_SAVE_ADDRE, 525, 532, 260, 32},
    {D::IDC_DEL_PREP, 255, 574, 260, 32},
    {D::IDC_ADDRE_VIEW, 525, 574, 260, 32},
};

// Null for an id that is not a hold button; HoldWord turns that into the word 0.
const HoldKey* FindHoldKey(int id) {
    for (const HoldKey& k : kHoldKeys)
        if (k.id == id)
            return &k;
    return nullptr;
}

// The section of a camera's presets.
QString PresetSection(const QString& camera) {
    // Camera "3" gives "VID3". Saving, listing and clearing all build the name here, so they keep
    // meeting in the same section.
    return QStringLiteral("VID") + camera;
}

// Unit 12 gives "cell12", without leading zeros; the key is written by OnSavePreset and looked up
// again by PresetLists.
QString CellKey(int unit) {
    return QStringLiteral("cell") + QString::number(unit);
}

// A stored camera index: exactly "0" to "7" (blanks around it allowed); -1 otherwise.
int StoredCamera(const QString& text) {
    const QString t = text.trimmed();
    // The size test comes first, so an empty text is rejected before its first character is read.
    // " 3 " passes as 3, while "8", "12" and "-1" all give -1.
    if (t.size() != 1 || t[0] < u'0' || t[0] >= QChar(u'0' + D::kCameras))
        return -1;
    return text::WToI(t);
}

// The palette is copied, changed and set again, because palette() hands out a read-only reference.
void MakeBlackText(QWidget* w, const QFont& font) {
    w->setFont(font);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
}

} // namespace

CVideoSetDlg::CVideoSetDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_btnOverview(this), m_btnClear(this), m_btnSave(this),
      m_btnOpenUnit(this), m_btnPanorama(this), m_btnSelect(this), m_comboCamera(this), m_btnUp(this),
      m_btnLeft(this), m_btnRight(this), m_btnDown(this), m_btnZoomIn(this), m_btnZoomOut(this),
      m_btnIrisOpen(this), m_btnIrisClose(this), m_lineGroup(this), m_protocolGroup(this) {
    setObjectName(QStringLiteral("CVideoSetDlg"));
    SetSkinPicture(191, QColor(0xEE, 0xF1, 0xF6));
    MakeControls();
}

// The stop word is otherwise sent when the button is released, and that signal no longer arrives
// once the page is gone. The preview is stopped here as well, because after this destructor a hide
// event no longer reaches this class's hideEvent.
CVideoSetDlg::~CVideoSetDlg() {
    // A camera still moving under a held button is stopped before the page goes.
    for (const HoldKey& k : kHoldKeys)
        if (HoldButton(k.id)->IsHeld())
            PostLinkCommand(LINK_CMD_CAM_STOP);
    StopPreview();
}

// Qt hides a widget when its parent changes, so the owner has to show the page afterwards. The
// flags are passed again because setParent would otherwise reset them.
void CVideoSetDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

void CVideoSetDlg::MakeControls() {
    const QFont titleFont = ui::MakeFont(QStringLiteral("黑体"), 15);
    const QFont labelFont = ui::MakeFont(QStringLiteral("黑体"), 12);
    const QFont buttonFont = ui::MakeFont(QStringLiteral("微软雅黑"), 11);
    for (const LabelPlace& l : kLabels) {
        QLabel* label =
            AddLabel(QRect(l.x, l.y, l.w, l.h), QString::fromUtf8(l.text), l.title ? titleFont : labelFont);
        label->setObjectName(QStringLiteral("IDC_%1").arg(l.id));
        m_labels.push_back({l.id, label});
    }

    m_comboCamera.setObjectName(QStringLiteral("IDC_COMBO_CAMERA"));
    m_comboCamera.setGeometry(PlaceOf(kPlaces, IDC_COMBO_CAMERA));
    m_comboCamera.setFont(buttonFont);
    Label(IDC_STATIC_SETVID)->setBuddy(&m_comboCamera);

    const struct {
        CRoundButton* button;
        int id;
        const char* text;
    } rounds[] = {
        {&m_btnSelect, IDC_ELEVID_OK, "确定"},
        {&m_btnPanorama, IDC_AFF_PAN, "设置为全景位"},
        {&m_btnOpenUnit, IDC_OPEN_PREP, "开启预置位单元"},
        {&m_btnSave, IDC_SAVE_ADDRE, "保存预置点"},
        {&m_btnClear, IDC_DEL_PREP, "消除所有预置位"},
        {&m_btnOverview, IDC_ADDRE_VIEW, "地址预览"},
    };
    for (const auto& r : rounds) {
        r.button->setObjectName(QStringLiteral("IDC_%1").arg(r.id));
        r.button->setGeometry(PlaceOf(kPlaces, r.id));
        r.button->SetStandardLook(QString::fromUtf8(r.text), 110);
    }
    connect(&m_btnSelect, &QAbstractButton::clicked, this, &CVideoSetDlg::OnSelectCamera);
    connect(&m_btnPanorama, &QAbstractButton::clicked, this, &CVideoSetDlg::OnPanorama);
    connect(&m_btnOpenUnit, &QAbstractButton::clicked, this, &CVideoSetDlg::OnOpenPresetUnit);
    connect(&m_btnSave, &QAbstractButton::clicked, this, &CVideoSetDlg::OnSavePreset);
    connect(&m_btnClear, &QAbstractButton::clicked, this, &CVideoSetDlg::OnClearPresets);
    connect(&m_btnOverview, &QAbstractButton::clicked, this, &CVideoSetDlg::OnPresetOverview);

    for (const HoldKey& k : kHoldKeys) {
        CHoldButton* b = HoldButton(k.id);
        b->setObjectName(QStringLiteral("IDC_%1").arg(k.id));
        b->setGeometry(PlaceOf(kPlaces, k.id));
        b->setFont(buttonFont);
        b->setText(QString::fromUtf8(k.text));
        const int id = k.id;
        connect(b, &CHoldButton::Notify, this, [this, id](int code) { OnCommand(id, code); });
    }

    m_pSpeedUp = new QPushButton(QStringLiteral("速度+"), this);
    m_pSpeedDown = new QPushButton(QStringLiteral("速度-"), this);
    m_pSpeedUp->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_PACE_ADD)));
    m_pSpeedDown->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_PACE_DEC)));
    m_pSpeedUp->setGeometry(PlaceOf(kPlaces, IDC_PACE_ADD));
    m_pSpeedDown->setGeometry(PlaceOf(kPlaces, IDC_PACE_DEC));
    for (QPushButton* b : {m_pSpeedUp, m_pSpeedDown}) {
        b->setFont(buttonFont);
        b->setAutoDefault(false);
    }
    connect(m_pSpeedUp, &QAbstractButton::clicked, this, &CVideoSetDlg::OnSpeedUp);
    connect(m_pSpeedDown, &QAbstractButton::clicked, this, &CVideoSetDlg::OnSpeedDown);

    // Two groups of two; none is checked when the page opens (the page does not know
    // what the central unit uses).
    for (int i = 0; i < 4; ++i) {
        m_pRadio[i] = new QRadioButton(QString::fromLatin1(kRadios[i].text), this);
        m_pRadio[i]->setObjectName(QStringLiteral("IDC_%1").arg(kRadios[i].id));
        m_pRadio[i]->setGeometry(PlaceOf(kPlaces, kRadios[i].id));
        MakeBlackText(m_pRadio[i], labelFont);
        (i < 2 ? m_lineGroup : m_protocolGroup).addButton(m_pRadio[i]);
    }
    connect(m_pRadio[0], &QAbstractButton::clicked, this, &CVideoSetDlg::OnLineRs422);
    connect(m_pRadio[1], &QAbstractButton::clicked, this, &CVideoSetDlg::OnLineRs232);
    connect(m_pRadio[2], &QAbstractButton::clicked, this, &CVideoSetDlg::OnProtocolPelcoD);
    connect(m_pRadio[3], &QAbstractButton::clicked, this, &CVideoSetDlg::OnProtocolVisca);

    m_pPresetMode = new QCheckBox(QStringLiteral("设置预置点"), this);
    m_pPresetMode->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_CHECK_PREP)));
    m_pPresetMode->setGeometry(PlaceOf(kPlaces, IDC_CHECK_PREP));
    MakeBlackText(m_pPresetMode, labelFont);
    connect(m_pPresetMode, &QAbstractButton::clicked, this, &CVideoSetDlg::OnPresetMode);

    m_pUnitEdit = new QLineEdit(this);
    m_pUnitEdit->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_EDIT_CELL)));
    m_pUnitEdit->setGeometry(PlaceOf(kPlaces, IDC_EDIT_CELL));
    m_pUnitEdit->setFont(labelFont);
    m_pUnitEdit->setMaxLength(3);
    m_pUnitEdit->setValidator(new QIntValidator(0, 999, m_pUnitEdit));
    Label(IDC_STATIC_CLEWCELL)->setBuddy(m_pUnitEdit);
    ShowUnitField();
}

void CVideoSetDlg::OnInitDialog() {
    m_strMsgCaption = ReadUiText("FrmVid", "MsgClew0");
    m_strCameraNames[0] = ReadUiText("FrmVid", "MsgClew1");
    m_strCameraNames[1] = ReadUiText("FrmVid", "MsgClew2");
    m_strCameraNames[2] = ReadUiText("FrmVid", "MsgClew3");
    m_strCameraNames[3] = ReadUiText("FrmVid", "MsgClew4");
    m_strCameraNames[4] = ReadUiText("FrmVid", "MsgClew5");
    m_strCameraNames[5] = ReadUiText("FrmVid", "MsgClew6");
    m_strCameraNames[6] = ReadUiText("FrmVid", "MsgClew7");
    m_strCameraNames[7] = ReadUiText("FrmVid", "MsgClew8");
    m_strMsgUnitRange = ReadUiText("FrmVid", "MsgClew9");
    m_strMsgClearAsk = ReadUiText("FrmVid", "MsgClew10");
    m_strMsgSaveAsk = ReadUiText("FrmVid", "MsgClew11");
    m_strMsgWithPreset = ReadUiText("FrmVid", "MsgClew12");
    m_strMsgPreviewTitle = ReadUiText("FrmVid", "MsgClew13");
    m_strMsgWithoutPreset = ReadUiText("FrmVid", "MsgClew14");
    m_strMsgUnitField = ReadUiText("FrmVid", "MsgUnitField");
    m_strMsgWriteErr = ReadUiText("FrmVid", "MsgWriteErr");

    Label(IDC_STATIC_SETVID)->setText(ReadUiText("FrmVid", "IDC_STATIC_SETVID"));
    Label(IDC_STATIC_CLEWCELL)->setText(ReadUiText("FrmVid", "IDC_STATIC_CLEWCELL"));
    NameFieldsByLabels(this);
    m_btnUp.setText(ReadUiText("FrmVid", "IDC_VIDICON_UP"));
    m_btnLeft.setText(ReadUiText("FrmVid", "IDC_VIDICON_LEFT"));
    m_btnRight.setText(ReadUiText("FrmVid", "IDC_VIDICON_RIGHT"));
    m_btnDown.setText(ReadUiText("FrmVid", "IDC_VIDICON_DOWN"));
    m_btnZoomIn.setText(ReadUiText("FrmVid", "IDC_DRAW_NEAR"));
    m_btnZoomOut.setText(ReadUiText("FrmVid", "IDC_PUSH_FARNESS"));
    m_btnIrisOpen.setText(ReadUiText("FrmVid", "IDC_APERTURE_ADD"));
    m_btnIrisClose.setText(ReadUiText("FrmVid", "IDC_APERTURE_DEC"));
    m_pSpeedUp->setText(ReadUiText("FrmVid", "IDC_PACE_ADD"));
    m_pSpeedDown->setText(ReadUiText("FrmVid", "IDC_PACE_DEC"));
    m_pPresetMode->setText(ReadUiText("FrmVid", "IDC_CHECK_PREP"));

    m_strBtnSelect = ReadUiText("FrmVid", "IDC_ELEVID_OK");
    m_strBtnPanorama = ReadUiText("FrmVid", "IDC_AFF_PAN");
    m_strBtnOpenUnit = ReadUiText("FrmVid", "IDC_OPEN_PREP");
    m_strBtnSave = ReadUiText("FrmVid", "IDC_SAVE_ADDRE");
    m_strBtnClear = ReadUiText("FrmVid", "IDC_DEL_PREP");
    m_strBtnOverview = ReadUiText("FrmVid", "IDC_ADDRE_VIEW");
    m_btnOverview.SetStandardLook(m_strBtnOverview, 110);
    m_btnClear.SetStandardLook(m_strBtnClear, 110);
    m_btnSave.SetStandardLook(m_strBtnSave, 110);
    m_btnOpenUnit.SetStandardLook(m_strBtnOpenUnit, 110);
    m_btnPanorama.SetStandardLook(m_strBtnPanorama, 110);
    m_btnSelect.SetStandardLook(m_strBtnSelect, 110);

    // The camera list, sorted by name; each entry knows its camera.
    m_comboCamera.clear();
    int order[kCameras];
    for (int k = 0; k < kCameras; ++k)
        order[k] = k;
    std::stable_sort(std::begin(order), std::end(order),
                     [this](int a, int b) { return m_strCameraNames[a] < m_strCameraNames[b]; });
    for (int k : order)
        m_comboCamera.addItem(m_strCameraNames[k], k);

    SetPresetButtons(false, false, false, false);

    if (!m_hCapture) {
        m_hCapture = capture::CreateCaptureWindow(QStringLiteral("Capture Window"), this, kCaptureX,
                                                  kCaptureY, kCaptureW, kCaptureH);
        m_hCapture->setObjectName(QStringLiteral("IDC_%1").arg(int(IDC_CAPTURE)));
        m_hCapture->setAccessibleName(ReadUiText("FrmVid", "IDC_CAPTURE"));
    }
    if (isVisible())
        StartPreview();
}

// The settings dialog calls this before each showing of the page, so a unit count changed on the
// basic page is picked up.
void CVideoSetDlg::LoadSettings() {
    m_settings.SetDbPath(kDbPath);
    m_settings.Load();
    // A count outside the range is pulled to its nearest end, so -5 becomes 0. This is the upper
    // limit for opening a unit and for the overview.
    m_nUnits = std::clamp(text::WToI(m_settings.m_strcellnum), 0, kMaxUnitField);
    const int camera = StoredCamera(profile::GetString(PresetFile(), kVidset, kSetVid));
    // With no usable stored index the list offers its first row, but m_strCamera stays empty until
    // OnSelectCamera confirms a choice.
    if (camera < 0) {
        m_strCamera.clear();
        m_comboCamera.setCurrentIndex(m_comboCamera.count() > 0 ? 0 : -1);
    } else {
        m_strCamera = QString::number(camera);
        m_comboCamera.setCurrentIndex(m_comboCamera.findData(camera));
    }
}

// ---- camera words ----------------------------------------------------------------

void CVideoSetDlg::OnSelectCamera() {
    // The file counts cameras from 0 and the link from 1: the entry with data 2 is posted as
    // camera 3 and stored as "2". With no entry selected nothing is posted, and the former value
    // is written back.
    const QVariant data = m_comboCamera.currentData();
    if (data.isValid()) {
        const int index = data.toInt();
        PostLinkCommand(LinkCameraSelectWord(index + 1));
        m_strCamera = QString::number(index);
    }
    CheckWritten(profile::WriteString(PresetFile(), kVidset, kSetVid, m_strCamera));
}

void CVideoSetDlg::OnPanorama() {
    PostLinkCommand(LINK_CMD_CAM_PANORAMA);
}

// Returns 0 for an id that is not a hold button, which OnCommand takes as nothing to send; a hold
// button's word must therefore not be 0.
int CVideoSetDlg::HoldWord(int id) {
    const HoldKey* k = FindHoldKey(id);
    return k ? k->word : 0;
}

void CVideoSetDlg::OnCommand(int id, int code) {
    const int word = HoldWord(id);
    if (word == 0)
        return;
    if (code == HOLDBTN_DOWN)
        m_camera.Move(word);
    else if (code == HOLDBTN_UP)
        m_camera.Stop();
}

// Speed changes by one word per click and, unlike the hold buttons, needs no stop word.
void CVideoSetDlg::OnSpeedUp() {
    PostLinkCommand(LINK_CMD_CAM_SPEED_UP);
}

void CVideoSetDlg::OnSpeedDown() {
    PostLinkCommand(LINK_CMD_CAM_SPEED_DOWN);
}

// The line and protocol choices are only posted; the page stores neither, so the buttons start
// unchecked when it is next built.
void CVideoSetDlg::OnLineRs422() {
    PostLinkCommand(LINK_CMD_CAM_RS422);
}

void CVideoSetDlg::OnLineRs232() {
    PostLinkCommand(LINK_CMD_CAM_RS232);
}

void CVideoSetDlg::OnProtocolPelcoD() {
    PostLinkCommand(LINK_CMD_CAM_PELCO_D);
}

void CVideoSetDlg::OnProtocolVisca() {
    PostLinkCommand(LINK_CMD_CAM_VISCA);
}

// ---- presets ---------------------------------------------------------------------

QString CVideoSetDlg::PresetFile() {
    // One file holds both the chosen camera and the preset sections of all cameras.
    return theApp.AppPath(QStringLiteral("/System/Vidaddr.ini"));
}

// Ticking the box leaves Save as it was, and since unticking disables it, Save becomes available
// only after OnOpenPresetUnit has opened a unit.
void CVideoSetDlg::OnPresetMode() {
    m_bPresetMode = m_pPresetMode->isChecked() ? 1 : 0;
    if (m_bPresetMode)
        SetPresetButtons(true, m_btnSave.isEnabled(), true, true);
    else
        SetPresetButtons(false, false, false, false);
}

void CVideoSetDlg::OnOpenPresetUnit() {
    if (!ReadUnitField())
        return;
    // ReadUnitField accepts 0 and numbers beyond the system's units, so the real range is tested
    // here: with 40 units, 0 and 41 are refused. With a unit count of 0 every number is refused.
    if (m_nPresetUnit < 1 || m_nPresetUnit > m_nUnits) {
        ui::MessageBox(this, m_strMsgUnitRange, m_strMsgCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    PostLinkCommand(LinkUnitWord(LINK_CMD_MIC_OPEN, m_nPresetUnit));
    // Save is enabled only now, when a unit has been opened for the position about to be stored.
    m_btnSave.setEnabled(true);
}

void CVideoSetDlg::OnSavePreset() {
    if (ui::MessageBox(this, m_strMsgSaveAsk, m_strMsgCaption, ui::MB_YESNO | ui::MB_ICONINFORMATION) !=
        ui::IDYES)
        return;
    PostLinkCommand(LINK_CMD_CAM_SAVE_PRESET);
    // For camera "2" and unit 5 this writes cell5=5 into the section VID2. The value repeats the
    // unit number, because the overview prints values and not keys.
    const QString unit = QString::number(m_nPresetUnit);
    const bool written =
        profile::WriteString(PresetFile(), PresetSection(m_strCamera), CellKey(m_nPresetUnit), unit);
    // Moves on to the next unit, so units can be worked through in turn. Save is switched off
    // below because that next unit has not been opened yet.
    m_nPresetUnit += 1;
    ShowUnitField();
    m_btnSave.setEnabled(false);
    CheckWritten(written);
}

void CVideoSetDlg::OnClearPresets() {
    if (ui::MessageBox(this, m_strMsgClearAsk, m_strMsgCaption, ui::MB_YESNO | ui::MB_ICONINFORMATION) !=
        ui::IDYES)
        return;
    PostLinkCommand(LINK_CMD_CAM_CLEAR_PRESETS);
    // Removes the whole section of the current camera; the sections of other cameras and the
    // stored camera choice remain.
    CheckWritten(profile::DeleteSection(PresetFile(), PresetSection(m_strCamera)));
}

void CVideoSetDlg::PresetLists(const QString& file, const QString& camera, int units, QString* with,
                               QString* without) {
    // Both results are cleared first, so earlier content is lost and a unit count of 0 leaves them
    // empty. With 3 units and only cell2=2 stored, the results are "2:" and "1 :3 :".
    with->clear();
    without->clear();
    const QString section = PresetSection(camera);
    int missing = 0;
    for (int j = 1; j <= units; ++j) {
        const QString value = profile::GetString(file, section, CellKey(j));
        if (!value.isEmpty()) {
            *with += value + QStringLiteral(":");
        } else {
            if (++missing % kOverviewPerLine == 0)
                *without += QStringLiteral("\n");
            *without += QString::number(j) + QStringLiteral(" :");
        }
    }
}

// Works with the unit count of the last LoadSettings but reads the presets from the file at each
// click, so presets just saved or cleared are reflected.
void CVideoSetDlg::OnPresetOverview() {
    QString with, without;
    PresetLists(PresetFile(), m_strCamera, m_nUnits, &with, &without);
    const QString text = m_strMsgWithPreset + QStringLiteral("\n") + with + QStringLiteral("\n") +
                         m_strMsgWithoutPreset + QStringLiteral("\n") + without;
    ui::MessageBox(this, text, m_strMsgPreviewTitle, ui::MB_OK);
}

bool CVideoSetDlg::ReadUnitField() {
    const QString typed = m_pUnitEdit->text().trimmed();
    bool digits = !typed.isEmpty();
    // Only the ASCII digits count, so "-5", "+5" and "12a" fail along with an empty field, while
    // "007" passes as 7.
    for (QChar c : typed)
        digits = digits && c >= u'0' && c <= u'9';
    const int n = digits ? text::WToI(typed) : -1;
    // Bad text has become -1 and so shares this refusal with numbers that are too large.
    // m_nPresetUnit keeps its former value, and the text is selected so that typing replaces it.
    if (n < 0 || n > kMaxUnitField) {
        ui::AfxMessageBox(m_strMsgUnitField, ui::MB_OK | ui::MB_ICONWARNING);
        m_pUnitEdit->setFocus();
        m_pUnitEdit->selectAll();
        return false;
    }
    m_nPresetUnit = n;
    return true;
}

void CVideoSetDlg::ShowUnitField() {
    m_pUnitEdit->setText(QString::number(m_nPresetUnit));
}

void CVideoSetDlg::SetPresetButtons(bool open, bool save, bool clear, bool overview) {
    m_btnOpenUnit.setEnabled(open);
    m_btnSave.setEnabled(save);
    m_btnClear.setEnabled(clear);
    m_btnOverview.setEnabled(overview);
}

// Silent on success; on failure the message names the file so the user can see which one could not
// be written.
void CVideoSetDlg::CheckWritten(bool written) {
    if (!written)
        ui::MessageBox(this, m_strMsgWriteErr + QStringLiteral("\n") + PresetFile(), m_strMsgCaption,
                       ui::MB_OK | ui::MB_ICONWARNING);
}

// ---- controls --------------------------------------------------------------------

QAbstractButton* CVideoSetDlg::Button(int id) {
    // Searches in three steps: the single buttons here, then the radio buttons by their table
    // index, then the hold buttons. An unknown id falls through all three and gives null.
    switch (id) {
    case IDC_ELEVID_OK:
        return &m_btnSelect;
    case IDC_AFF_PAN:
        return &m_btnPanorama;
    case IDC_OPEN_PREP:
        return &m_btnOpenUnit;
    case IDC_SAVE_ADDRE:
        return &m_btnSave;
    case IDC_DEL_PREP:
        return &m_btnClear;
    case IDC_ADDRE_VIEW:
        return &m_btnOverview;
    case IDC_PACE_ADD:
        return m_pSpeedUp;
    case IDC_PACE_DEC:
        return m_pSpeedDown;
    case IDC_CHECK_PREP:
        return m_pPresetMode;
    default:
        break;
    }
    for (int i = 0; i < 4; ++i)
        if (kRadios[i].id == id)
            return m_pRadio[i];
    return HoldButton(id);
}

// The cases must match the ids of kHoldKeys; any other id gives null.
CHoldButton* CVideoSetDlg::HoldButton(int id) {
    switch (id) {
    case IDC_VIDICON_UP:
        return &m_btnUp;
    case IDC_VIDICON_LEFT:
        return &m_btnLeft;
    case IDC_VIDICON_RIGHT:
        return &m_btnRight;
    case IDC_VIDICON_DOWN:
        return &m_btnDown;
    case IDC_DRAW_NEAR:
        return &m_btnZoomIn;
    case IDC_PUSH_FARNESS:
        return &m_btnZoomOut;
    case IDC_APERTURE_ADD:
        return &m_btnIrisOpen;
    case IDC_APERTURE_DEC:
        return &m_btnIrisClose;
    default:
        return nullptr;
    }
}

// Knows only the labels entered by MakeControls and returns null for any other id.
QLabel* CVideoSetDlg::Label(int id) const {
    for (const LabelEntry& e : m_labels)
        if (e.id == id)
            return e.label;
    return nullptr;
}

// ---- the capture window ----------------------------------------------------------

void CVideoSetDlg::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    StartPreview();
}

void CVideoSetDlg::hideEvent(QHideEvent* event) {
    // Disconnects the capture driver while another page is on screen; the next show event connects
    // it again.
    StopPreview();
    CSkinnedDialog::hideEvent(event);
}

void CVideoSetDlg::StartPreview() {
    // Without a capture device the connect fails and the window stays empty.
    if (!capture::IsCaptureWindow(m_hCapture) || !capture::DriverConnect(m_hCapture, 0))
        return;
    // Zeroed first, so everything outside the header filled in next has a defined value.
    codec::BitmapInfo format{};
    format.bmiHeader = codec::Rgb24Header(kVideoWidth, kVideoHeight);
    // Format, rate and scaling are set before the preview is switched on, so they are in place
    // when it starts.
    capture::SetVideoFormat(m_hCapture, &format, int(sizeof format));
    capture::PreviewRate(m_hCapture, 66);
    capture::PreviewScale(m_hCapture, true);
    capture::Preview(m_hCapture, true);
}

// Undoes StartPreview in reverse order, preview off before the driver is disconnected. It is
// reached from both hideEvent and the destructor, so it can run when the preview has already been
// stopped or never started.
void CVideoSetDlg::StopPreview() {
    if (!capture::IsCaptureWindow(m_hCapture))
        return;
    capture::Preview(m_hCapture, false);
    capture::DriverDisconnect(m_hCapture);
}
