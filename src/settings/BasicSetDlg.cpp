#include "settings/BasicSetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "controls/DialogHelpers.h"
#include "core/ColonList.h"
#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/Password.h"
#include "core/ScreenSize.h"
#include "core/UiText.h"
#include "platform/serial/SerialPorts.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "screen/ScreenDlg.h"

namespace {

using D = CBasicSetDlg;

const QString kDbPath = QStringLiteral("/System/SystemData.mdb");
const QString kDefaultSize = QStringLiteral("1024*768");
const QString kSizes[] = {QStringLiteral("1024*768"), QStringLiteral("1280*720"), QStringLiteral("1366*768"),
                          QStringLiteral("1920*1080")};
constexpr int kDefaultScores[5] = {0, 25, 50, 75, 100};
// The port fields take two digits, as comlow and comHigh keep them: ports 1 to 99, all of
// which the serial layer has.
constexpr int kPortDigits = 2;
constexpr int kHighestPort = 99;
static_assert(kHighestPort <= serial::MAX_PORT);

// The static texts: group titles (15 pt) and the other labels (12 pt), with the
// template's captions (the language file replaces most of them).
struct StaticPlace {
    int id;
    int x, y, w, h;
    bool title;
    const char* text;
};
// OnInitDialog uses the labels found by these ids without a null check, so removing a row also
// means removing its setText there. An id must occur once, as Label stops at the first match.
constexpr StaticPlace kStatics[] = {
    {D::IDC_TITLE_UNITS, 14, 12, 400, 22, true, "单元数设置"},
    {D::IDC_LABEL_UNITS, 20, 48, 130, 24, false, "System Number:"},
    {D::IDC_LABEL_VOTEONLY, 20, 84, 130, 24, false, "纯表决单元数:"},
    {D::IDC_TITLE_CHAIRS, 454, 12, 340, 22, true, "主席数目:"},
    {D::IDC_TITLE_PORTS, 14, 115, 400, 22, true, "串口范围设置"},
    {D::IDC_LABEL_TO, 86, 152, 40, 24, false, "到"},
    {D::IDC_TITLE_SCREEN, 14, 210, 400, 22, true, "副屏幕设置"},
    {D::IDC_LABEL_SIZE, 20, 245, 168, 24, false, "屏幕尺寸设置"},
    {D::IDC_LABEL_BACK, 20, 280, 168, 24, false, "屏幕背景颜色设置"},
    {D::IDC_LABEL_TEXT, 20, 315, 168, 24, false, "屏幕字体颜色设置"},
    {D::IDC_LABEL_PREVIEW, 380, 245, 78, 24, false, "预览："},
    {D::IDC_TITLE_PASS, 14, 400, 400, 22, true, "密码设置"},
    {D::IDC_LABEL_OLDPASS, 20, 430, 118, 24, false, "旧密码："},
    {D::IDC_LABEL_NEWPASS, 20, 459, 118, 24, false, "新密码："},
    {D::IDC_LABEL_CONFIRMPASS, 20, 488, 118, 24, false, "确认新密码："},
    {D::IDC_TITLE_VOTE, 14, 520, 400, 22, true, "投票设置"},
    {D::IDC_LABEL_KEY1, 20, 557, 64, 24, false, "1号按"},
    {D::IDC_LABEL_KEY2, 168, 557, 64, 24, false, "2号按"},
    {D::IDC_LABEL_KEY3, 316, 557, 64, 24, false, "3号按"},
    {D::IDC_LABEL_KEY4, 464, 557, 64, 24, false, "4号按"},
    {D::IDC_LABEL_KEY5, 612, 557, 64, 24, false, "5号按"},
};

// The edit fields: place, longest text, digits only, masked.
struct EditPlace {
    int id;
    int x, y, w, h;
    int maxLength; // 0: no limit
    bool digits;
    bool password;
    int buddy; // the label that names it, 0 for none
};
constexpr EditPlace kEdits[] = {
    {D::IDC_UNIT_COUNT, 150, 46, 80, 27, 3, true, false, D::IDC_LABEL_UNITS},
    {D::IDC_VOTEONLY_COUNT, 150, 82, 80, 27, 3, true, false, D::IDC_LABEL_VOTEONLY},
    {D::IDC_CHAIR_COUNT, 510, 46, 100, 27, 3, true, false, D::IDC_TITLE_CHAIRS},
    {D::IDC_COM_LOW, 20, 150, 60, 27, kPortDigits, true, false, D::IDC_TITLE_PORTS},
    {D::IDC_COM_HIGH, 130, 150, 60, 27, kPortDigits, true, false, D::IDC_LABEL_TO},
    {D::IDC_OLD_PASS, 140, 428, 200, 26, 50, false, true, D::IDC_LABEL_OLDPASS},
    {D::IDC_NEW_PASS, 140, 457, 200, 26, 50, false, true, D::IDC_LABEL_NEWPASS},
    {D::IDC_CONFIRM_PASS, 140, 486, 200, 26, 50, false, true, D::IDC_LABEL_CONFIRMPASS},
    {D::IDC_SCORE1, 86, 555, 60, 27, 0, false, false, D::IDC_LABEL_KEY1},
    {D::IDC_SCORE2, 234, 555, 60, 27, 0, false, false, D::IDC_LABEL_KEY2},
    {D::IDC_SCORE3, 382, 555, 60, 27, 0, false, false, D::IDC_LABEL_KEY3},
    {D::IDC_SCORE4, 530, 555, 60, 27, 0, false, false, D::IDC_LABEL_KEY4},
    {D::IDC_SCORE5, 678, 555, 60, 27, 0, false, false, D::IDC_LABEL_KEY5},
};
// In the same order as the pointers in ScoreMember: position i here and index i there must mean
// the same score.
constexpr int kScoreIds[5] = {D::IDC_SCORE1, D::IDC_SCORE2, D::IDC_SCORE3, D::IDC_SCORE4, D::IDC_SCORE5};

// Buttons, combos, check boxes and the preview. The unit-count confirm has a second
// place for the systems without voting-only units.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_UNIT_OK, 250, 82, 150, 27},         {D::IDC_CHAIR_OK, 626, 46, 134, 27},
    {D::IDC_PORT_OK, 250, 150, 150, 27},        {D::IDC_SCREEN_SIZE, 190, 244, 160, 26},
    {D::IDC_BACK_COLOR, 190, 279, 160, 26},     {D::IDC_TEXT_COLOR, 190, 314, 160, 26},
    {D::IDC_PREVIEW, 460, 244, 300, 146},       {D::IDC_SCREEN_TOGGLE, 190, 352, 160, 30},
    {D::IDC_PASS_OK, 360, 457, 110, 26},        {D::IDC_PASS_CANCEL, 490, 457, 110, 26},
    {D::IDC_SHOW_PERCENT, 20, 592, 200, 24},    {D::IDC_SHOW_PASS, 230, 592, 400, 24},
    {D::IDC_SCORES_OK, 410, 622, 110, 27},      {D::IDC_SCORES_CANCEL, 530, 622, 110, 27},
    {D::IDC_SCORES_DEFAULT, 650, 622, 110, 27},
};
constexpr ControlPlace kUnitOkWithoutVoteOnly = {D::IDC_UNIT_OK, 350, 68, 150, 27};

// The bands behind the group titles: (left, top)-(right, bottom) as (x, y, width, height).
constexpr QRect kBands[] = {QRect(10, 12, 410, 22),  QRect(450, 12, 350, 22), QRect(10, 115, 790, 22),
                            QRect(10, 210, 790, 22), QRect(10, 400, 790, 22), QRect(10, 520, 790, 22)};
const QColor kBandColor(0xED, 0xED, 0xED);

// A score as typed: blanks, an optional sign and digits, nothing else.
bool ReadScore(const QString& typed, int* score) {
    // Blanks count only at the two ends: " +25 " becomes "+25" and is accepted, while "2 5" fails
    // in the digit loop below.
    const QString t = typed.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    // Refuses a text without digits, such as "" or "+", and one with more than four characters
    // after the sign. The number therefore stays within -9999 to 9999 and cannot overflow an int.
    // The permitted range is the caller's check.
    if (i == t.size() || t.size() - i > 4)
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    *score = text::WToI(t);
    return true;
}

} // namespace

// The buttons and combos are members that also have the page as Qt parent. Members are destroyed
// before the QWidget base, and each then leaves its parent's child list, so the base does not
// delete them again. The controls made with new in MakeControls are deleted by the parent.
CBasicSetDlg::CBasicSetDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_btnScoresCancel(this), m_btnScoresOk(this),
      m_btnPassCancel(this), m_btnPassOk(this), m_btnScreen(this), m_btnPortOk(this), m_btnChairOk(this),
      m_btnUnitOk(this), m_comboTextColor(this), m_comboBackColor(this), m_comboScreenSize(this) {
    setObjectName(QStringLiteral("CBasicSetDlg"));
    SetSkinFill(Qt::white);
    MakeControls();
}

CBasicSetDlg::~CBasicSetDlg() = default;

// Runs once, from the constructor, so Label, Edit and Button find their controls before Create is
// called. The labels must come first, because the edits and combos attach themselves to them as
// buddies.
void CBasicSetDlg::MakeControls() {
    const QFont titleFont = ui::MakeFont(QStringLiteral("黑体"), 15);
    const QFont labelFont = ui::MakeFont(QStringLiteral("黑体"), 12);
    for (const StaticPlace& s : kStatics) {
        QLabel* label =
            AddLabel(QRect(s.x, s.y, s.w, s.h), QString::fromUtf8(s.text), s.title ? titleFont : labelFont);
        label->setObjectName(QStringLiteral("IDC_%1").arg(s.id));
        m_statics.push_back({s.id, label});
    }
    for (const EditPlace& e : kEdits) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("IDC_%1").arg(e.id));
        edit->setGeometry(e.x, e.y, e.w, e.h);
        if (e.maxLength > 0)
            edit->setMaxLength(e.maxLength);
        if (e.password)
            edit->setEchoMode(QLineEdit::Password);
        // The filter runs on every text change, so it also covers pasted text and text set by the
        // program, not just key presses.
        if (e.digits)
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { KeepDigits(edit); });
        // A buddy id of 0 matches no label, so Label returns null and the edit stays without one.
        if (QLabel* buddy = Label(e.buddy))
            buddy->setBuddy(edit);
        m_edits.push_back({e.id, edit});
    }

    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(QStringLiteral("IDC_PREVIEW"));
    m_pPreview->setGeometry(PlaceOf(kPlaces, IDC_PREVIEW));
    m_pPreview->setFont(titleFont);
    m_pPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPreview->setWordWrap(true);
    m_pPreview->setMargin(4);
    // Without this the label would not paint its Window colour, and RefreshPreview could show only
    // the text colour.
    m_pPreview->setAutoFillBackground(true);
    // Shown until OnInitDialog replaces it with the text of the language file.
    m_pPreview->setText(QStringLiteral("表决开始，请按表决键!"));

    m_comboScreenSize.setObjectName(QStringLiteral("IDC_SCREEN_SIZE"));
    m_comboScreenSize.setGeometry(PlaceOf(kPlaces, IDC_SCREEN_SIZE));
    m_comboBackColor.setObjectName(QStringLiteral("IDC_BACK_COLOR"));
    m_comboBackColor.setGeometry(PlaceOf(kPlaces, IDC_BACK_COLOR));
    m_comboTextColor.setObjectName(QStringLiteral("IDC_TEXT_COLOR"));
    m_comboTextColor.setGeometry(PlaceOf(kPlaces, IDC_TEXT_COLOR));
    Label(IDC_LABEL_SIZE)->setBuddy(&m_comboScreenSize);
    Label(IDC_LABEL_BACK)->setBuddy(&m_comboBackColor);
    Label(IDC_LABEL_TEXT)->setBuddy(&m_comboTextColor);

    m_pShowPercent = new QCheckBox(QStringLiteral("显示百分比"), this);
    m_pShowPass = new QCheckBox(QStringLiteral("自动显示表决是否通过"), this);
    m_pShowPercent->setObjectName(QStringLiteral("IDC_SHOW_PERCENT"));
    m_pShowPass->setObjectName(QStringLiteral("IDC_SHOW_PASS"));
    m_pShowPercent->setGeometry(PlaceOf(kPlaces, IDC_SHOW_PERCENT));
    m_pShowPass->setGeometry(PlaceOf(kPlaces, IDC_SHOW_PASS));
    for (QCheckBox* box : {m_pShowPercent, m_pShowPass}) {
        box->setFont(labelFont);
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(pal);
    }

    m_pScoresDefault = new QPushButton(QStringLiteral("默认值"), this);
    m_pScoresDefault->setObjectName(QStringLiteral("IDC_SCORES_DEFAULT"));
    m_pScoresDefault->setGeometry(PlaceOf(kPlaces, IDC_SCORES_DEFAULT));

    // Button returns null for an id missing from its switch, so a new round button needs a case
    // there and a row in kPlaces before it is added to this list.
    for (int id : {int(IDC_SCORES_CANCEL), int(IDC_SCORES_OK), int(IDC_PASS_CANCEL), int(IDC_PASS_OK),
                   int(IDC_SCREEN_TOGGLE), int(IDC_PORT_OK), int(IDC_CHAIR_OK), int(IDC_UNIT_OK)}) {
        Button(id)->setObjectName(QStringLiteral("IDC_%1").arg(id));
        Button(id)->setGeometry(PlaceOf(kPlaces, id));
    }

    connect(&m_btnUnitOk, &QAbstractButton::clicked, this, &CBasicSetDlg::OnUnitCountOk);
    connect(&m_btnChairOk, &QAbstractButton::clicked, this, &CBasicSetDlg::OnChairCountOk);
    connect(&m_btnPortOk, &QAbstractButton::clicked, this, &CBasicSetDlg::OnPortRangeOk);
    // QComboBox sends activated only for a choice by the user. LoadValues and the handlers can
    // therefore set the current entry from code without starting another database write.
    connect(&m_comboScreenSize, &QComboBox::activated, this, &CBasicSetDlg::OnScreenSize);
    connect(&m_comboBackColor, &QComboBox::activated, this, &CBasicSetDlg::OnBackColor);
    connect(&m_comboTextColor, &QComboBox::activated, this, &CBasicSetDlg::OnTextColor);
    connect(&m_btnScreen, &QAbstractButton::clicked, this, &CBasicSetDlg::OnScreenToggle);
    connect(&m_btnPassOk, &QAbstractButton::clicked, this, &CBasicSetDlg::OnPasswordOk);
    connect(&m_btnPassCancel, &QAbstractButton::clicked, this, &CBasicSetDlg::OnPasswordCancel);
    connect(&m_btnScoresOk, &QAbstractButton::clicked, this, &CBasicSetDlg::OnScoresOk);
    connect(&m_btnScoresCancel, &QAbstractButton::clicked, this, &CBasicSetDlg::OnScoresCancel);
    connect(m_pScoresDefault, &QAbstractButton::clicked, this, &CBasicSetDlg::OnScoresDefault);
}

// Qt hides a widget when setParent changes its parent, so the caller has to show the page
// afterwards.
void CBasicSetDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

void CBasicSetDlg::OnInitDialog() {
    // 1. Texts.
    Label(IDC_TITLE_UNITS)->setText(ReadUiText("Frmbasicset", "IDC_CELLNUM_STATIC"));
    Label(IDC_TITLE_CHAIRS)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_CIN"));
    // The two count labels of the template are in one language only: they read from the
    // language file too, so they match the rest of the page.
    Label(IDC_LABEL_UNITS)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_UNITNUM"));
    Label(IDC_LABEL_VOTEONLY)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_VOTEONLY"));
    Label(IDC_TITLE_VOTE)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_BLT"));
    Label(IDC_TITLE_PORTS)->setText(ReadUiText("Frmbasicset", "IDC_COMSET_STATIC"));
    Label(IDC_LABEL_TO)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_TO"));
    Label(IDC_TITLE_SCREEN)->setText(ReadUiText("Frmbasicset", "IDC_SCRSET_STATIC"));
    Label(IDC_LABEL_SIZE)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_SCRSIZE"));
    Label(IDC_LABEL_BACK)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_SCRBCKSET"));
    Label(IDC_LABEL_TEXT)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_SCRTEXTSET"));
    Label(IDC_LABEL_PREVIEW)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_PREVIEW"));
    m_pPreview->setText(QStringLiteral("\n\n") + ReadUiText("Frmbasicset", "IDC_STATIC_COLOR"));
    m_strBtnOpenScreen = ReadUiText("Frmbasicset", "BtnClew1");
    m_strBtnCloseScreen = ReadUiText("Frmbasicset", "BtnClew2");
    Label(IDC_TITLE_PASS)->setText(ReadUiText("Frmbasicset", "IDC_PASSSET_STATIC"));
    Label(IDC_LABEL_OLDPASS)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_PAST"));
    Label(IDC_LABEL_NEWPASS)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_NEWPASS"));
    Label(IDC_LABEL_CONFIRMPASS)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_NEWPASSOK"));
    Label(IDC_LABEL_KEY1)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_KEY1"));
    Label(IDC_LABEL_KEY2)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_KEY2"));
    Label(IDC_LABEL_KEY3)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_KEY3"));
    Label(IDC_LABEL_KEY4)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_KEY4"));
    Label(IDC_LABEL_KEY5)->setText(ReadUiText("Frmbasicset", "IDC_STATIC_KEY5"));
    m_pScoresDefault->setText(ReadUiText("Frmbasicset", "IDC_SETMARK_DEF"));
    m_pShowPercent->setText(ReadUiText("Frmbasicset", "IDC_DEFVPRE_CHECK"));
    m_pShowPass->setText(ReadUiText("Frmbasicset", "IDC_DEFVPASS_CHECK"));
    m_strBtnOk = ReadUiText("Frmbasicset", "BtnOk");
    m_strBtnCancel = ReadUiText("Frmbasicset", "BtnCancel");
    m_strMsgCaption = ReadUiText("Frmbasicset", "clew");
    m_strMsgUnitRange = ReadUiText("Frmbasicset", "Setcell_Clew");
    m_strMsgPortOrder = ReadUiText("Frmbasicset", "Setcom_clew");
    m_strMsgPortEmpty = ReadUiText("Frmbasicset", "Setcom_empty");
    m_strMsgPortRange = ReadUiText("Frmbasicset", "Setcom_range").arg(kHighestPort);
    m_strMsgPassDiffer = ReadUiText("Frmbasicset", "SetPass_clew");
    m_strMsgPassWrong = ReadUiText("Frmbasicset", "SetPass_cell1");
    m_strMsgPassChanged = ReadUiText("Frmbasicset", "SetPass_cell2");
    m_strMsgPassEmpty = ReadUiText("Frmbasicset", "SetPass_cell3");
    m_strMsgUnitOk = ReadUiText("Frmbasicset", "Set_OK");
    m_strMsgMarkErr = ReadUiText("Frmbasicset", "SetMarkErr");
    m_strMsgChairLow = ReadUiText("Frmbasicset", "SetCin_clew1");
    m_strMsgChairHigh = ReadUiText("Frmbasicset", "SetCin_clew2");
    // Every field and list is named by its label; the highest port's label ("到") names
    // it only with its group.
    NameFieldsByLabels(this);
    Edit(IDC_COM_HIGH)
        ->setAccessibleName(
            NameInGroup(LabelAsName(Label(IDC_LABEL_TO)->text()), Label(IDC_TITLE_PORTS)->text()));

    // 2. The eight round buttons.
    m_btnScoresCancel.SetStandardLook(m_strBtnCancel, 110);
    m_btnPassCancel.SetStandardLook(m_strBtnCancel, 110);
    for (CRoundButton* b : {&m_btnScoresOk, &m_btnPassOk, &m_btnPortOk, &m_btnChairOk, &m_btnUnitOk})
        b->SetStandardLook(m_strBtnOk, 110);
    m_btnScreen.SetStandardLook(m_strBtnOpenScreen, 110);
    m_bScreenOpen = false;
    // Six buttons read "确定" and two "取消": each is named with the group it confirms.
    const std::pair<CRoundButton*, int> groups[] = {
        {&m_btnScoresOk, IDC_TITLE_VOTE}, {&m_btnScoresCancel, IDC_TITLE_VOTE},
        {&m_btnPassOk, IDC_TITLE_PASS},   {&m_btnPassCancel, IDC_TITLE_PASS},
        {&m_btnPortOk, IDC_TITLE_PORTS},  {&m_btnChairOk, IDC_TITLE_CHAIRS},
        {&m_btnUnitOk, IDC_TITLE_UNITS},
    };
    for (const auto& [button, title] : groups)
        button->setAccessibleName(NameInGroup(button->GetText(), Label(title)->text()));

    // 3. The screen sizes.
    m_comboScreenSize.clear();
    for (const QString& s : kSizes)
        m_comboScreenSize.addItem(s);

    // 4. The settings row.
    LoadValues();

    // 5. Only systems of types 2 and 3 have voting-only units.
    const int type = text::WToI(theApp.m_strSystemType);
    const bool voteOnly = type == 2 || type == 3;
    Label(IDC_LABEL_VOTEONLY)->setVisible(voteOnly);
    Edit(IDC_VOTEONLY_COUNT)->setVisible(voteOnly);
    m_btnUnitOk.setGeometry(voteOnly ? PlaceOf(kPlaces, IDC_UNIT_OK) : kUnitOkWithoutVoteOnly.Rect());

    // 6. The secondary screen starts right of the primary screen; the preview's colours.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        m_nScreenX = primary->geometry().width();
    RefreshPreview();
}

// Overwrites the page's members and then its fields, so numbers typed but not confirmed are lost.
// It needs the size list filled beforehand, or the stored size would not be found.
void CBasicSetDlg::LoadValues() {
    m_settings.SetDbPath(kDbPath);
    m_settings.Load();
    m_strUnitCount = m_settings.m_strcellnum;
    m_strChairCount = m_settings.m_strcinnum;
    m_strComLow = m_settings.m_strcomlow;
    m_strComHigh = m_settings.m_strcomHigh;
    // Only the exact text "1" means on. OnScoresOk writes 2 for off, and an empty or other value
    // also reads as off.
    m_bShowPass = m_settings.m_strPass == QLatin1String("1");
    m_bShowPercent = m_settings.m_strper == QLatin1String("1");
    const QString size = m_settings.m_strScrSize.isEmpty() ? kDefaultSize : m_settings.m_strScrSize;

    // Starts from the current scores because ParseMarkScores changes only the items it finds. With
    // a stored "10:20:" the first two become 10 and 20 and the last three stay as they were.
    int scores[5] = {m_nScore1, m_nScore2, m_nScore3, m_nScore4, m_nScore5};
    ParseMarkScores(m_settings.m_strmark, scores);
    for (int i = 0; i < 5; ++i)
        *ScoreMember(i) = scores[i];

    // A size that is not in the list gives -1, which leaves the combo without a selection. The
    // index is kept so that OnScreenSize can return to it when a write fails.
    m_nSizeIndex = m_comboScreenSize.findText(size, Qt::MatchExactly);
    m_comboScreenSize.setCurrentIndex(m_nSizeIndex);

    // The mask keeps the three colour bytes and drops the top one, so a stored -1 becomes
    // 0xFFFFFF, white.
    m_crScreenBack = ui::COLORREF(text::WToI(m_settings.m_strScrColor)) & 0xFFFFFF;
    m_comboBackColor.SelectColor(m_crScreenBack);
    m_crScreenText = ui::COLORREF(text::WToI(m_settings.m_strScrTextColor)) & 0xFFFFFF;
    m_comboTextColor.SelectColor(m_crScreenText);

    // A malformed stored size stands for the default one.
    const ScreenSize parsed = ParseScrSize(size);
    // The width and height come from the text and not from the combo entry, so a well-formed size
    // outside the list still sets the screen window's size.
    m_strScreenWidth = parsed.widthText;
    m_strScreenHeight = parsed.heightText;

    ShowValues();
}

// The array size is part of the parameter type, so only an array of exactly five ints can be
// passed. The limit of 5 given to SplitInto matches the size of items.
void CBasicSetDlg::ParseMarkScores(const QString& mark, int (&scores)[5]) {
    QString items[5];
    const int n = colonlist::SplitInto(mark, items, 5);
    for (int i = 0; i < n; ++i)
        scores[i] = text::WToI(items[i]);
}

// The counterpart of ParseMarkScores: what this writes must read back as the same five numbers.
// The scores 0, 25, 50, 75, 100 become "0:25:50:75:100:".
QString CBasicSetDlg::MarkText(const int (&scores)[5]) {
    QStringList items;
    for (int s : scores)
        items << QString::number(s);
    return colonlist::Join(items);
}

QLabel* CBasicSetDlg::Label(int id) const {
    for (const StaticEntry& s : m_statics)
        if (s.id == id)
            return s.label;
    return nullptr;
}

QLineEdit* CBasicSetDlg::Edit(int id) const {
    for (const EditEntry& e : m_edits)
        if (e.id == id)
            return e.edit;
    return nullptr;
}

// The pointer refers to a member of the page, so it is valid as long as the page is and must not
// be deleted.
CRoundButton* CBasicSetDlg::Button(int id) {
    switch (id) {
    case IDC_SCORES_CANCEL:
        return &m_btnScoresCancel;
    case IDC_SCORES_OK:
        return &m_btnScoresOk;
    case IDC_PASS_CANCEL:
        return &m_btnPassCancel;
    case IDC_PASS_OK:
        return &m_btnPassOk;
    case IDC_SCREEN_TOGGLE:
        return &m_btnScreen;
    case IDC_PORT_OK:
        return &m_btnPortOk;
    case IDC_CHAIR_OK:
        return &m_btnChairOk;
    case IDC_UNIT_OK:
        return &m_btnUnitOk;
    default:
        return nullptr;
    }
}

// Lets loops reach the five separate members by index. i must be 0 to 4; it is not checked.
int* CBasicSetDlg::ScoreMember(int i) {
    int* const members[5] = {&m_nScore1, &m_nScore2, &m_nScore3, &m_nScore4, &m_nScore5};
    return members[i];
}

// Builds the text again from its digits and counts how many of them stood before the cursor. With
// "1a2" and the cursor after the a, the text becomes "12" and the cursor goes to 1, between the
// two digits.
void CBasicSetDlg::KeepDigits(QLineEdit* edit) {
    const QString typed = edit->text();
    QString digits;
    int cursor = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i] < u'0' || typed[i] > u'9')
            continue;
        digits += typed[i];
        if (i < edit->cursorPosition())
            ++cursor;
    }
    // setText below sends textChanged and so calls this method again. That inner call finds only
    // digits and returns here, which ends the recursion.
    if (digits == typed)
        return;
    edit->setText(digits);
    // setText moves the cursor to the end, so the position has to be set after it. Otherwise a
    // wrong key in the middle of a number would throw the cursor to its end.
    edit->setCursorPosition(cursor);
}

void CBasicSetDlg::ShowValues() {
    Edit(IDC_UNIT_COUNT)->setText(m_strUnitCount);
    Edit(IDC_VOTEONLY_COUNT)->setText(m_strVoteOnlyCount);
    Edit(IDC_CHAIR_COUNT)->setText(m_strChairCount);
    Edit(IDC_COM_LOW)->setText(m_strComLow);
    Edit(IDC_COM_HIGH)->setText(m_strComHigh);
    Edit(IDC_OLD_PASS)->setText(m_strOldPass);
    Edit(IDC_NEW_PASS)->setText(m_strNewPass);
    Edit(IDC_CONFIRM_PASS)->setText(m_strConfirmPass);
    ShowScores();
    ShowVoteFlags();
}

void CBasicSetDlg::ShowScores() {
    for (int i = 0; i < 5; ++i)
        Edit(kScoreIds[i])->setText(QString::number(*ScoreMember(i)));
}

// The check boxes have no handler of their own: their state is read when the scores are confirmed.
void CBasicSetDlg::ShowVoteFlags() {
    m_pShowPercent->setChecked(m_bShowPercent);
    m_pShowPass->setChecked(m_bShowPass);
}

// Reads the two colour members, so callers must set them first.
void CBasicSetDlg::RefreshPreview() {
    QPalette pal = m_pPreview->palette();
    pal.setColor(QPalette::Window, ui::ToQColor(m_crScreenBack));
    pal.setColor(QPalette::WindowText, ui::ToQColor(m_crScreenText));
    m_pPreview->setPalette(pal);
    m_pPreview->update();
}

// The assignments become part of the SQL text, so callers pass fixed column names with a ? for
// each value and give the values in the same order. The result is true only when Execute returns
// 1: an update that matched no row counts as failed.
bool CBasicSetDlg::WriteSettings(const QString& assignments, QVariantList params) {
    // The placeholder of the where clause is the last in the statement, so its value has to be
    // appended after the caller's. params is a copy, so the caller's list does not change.
    params << QStringLiteral("tag");
    m_settings.SetDbPath(kDbPath);
    return m_settings.Execute(QStringLiteral("update sysbasicset set ") + assignments +
                                  QStringLiteral(" where Tag = ?"),
                              params) == 1;
}

void CBasicSetDlg::Tell(const QString& text) {
    ui::MessageBox(this, text, m_strMsgCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
}

void CBasicSetDlg::OnUnitCountOk() {
    m_strUnitCount = Edit(IDC_UNIT_COUNT)->text();
    const int n = text::WToI(m_strUnitCount);
    if (n < 1 || n > kMaxUnits) {
        Tell(m_strMsgUnitRange);
        return;
    }
    // The write and the seat pages' reads and writes that follow it: one message at most.
    DbOneMessage once;
    // A stored chair count above the new unit count comes down to it in the same
    // statement: the stored chairs are never more than the stored units.
    if (!WriteSettings(QStringLiteral("cellnum = ?, cinnum = case when cast(cinnum as integer) > ? then ? "
                                      "else cinnum end"),
                       {n, n, n}))
        return; // the connection has told the operator; the running count stays
    // The link's polls and every page's unit loops follow from now on.
    theApp.SetUnitCounts(n, theApp.m_nChairCount);
    if (text::WToI(Edit(IDC_CHAIR_COUNT)->text()) > n) {
        m_strChairCount = QString::number(n);
        Edit(IDC_CHAIR_COUNT)->setText(m_strChairCount);
    }
    Tell(m_strMsgUnitOk);
    if (m_fnUnitCountChanged)
        m_fnUnitCountChanged();
}

void CBasicSetDlg::OnChairCountOk() {
    m_strChairCount = Edit(IDC_CHAIR_COUNT)->text();
    const int c = text::WToI(m_strChairCount);
    if (c <= 0) {
        Tell(m_strMsgChairLow);
        return;
    }
    // Against the count the program runs with, not a number typed but not confirmed.
    if (c > theApp.m_nUnitCount) {
        Tell(m_strMsgChairHigh);
        return;
    }
    if (!WriteSettings(QStringLiteral("cinnum = ?"), {c}))
        return;
    theApp.SetUnitCounts(theApp.m_nUnitCount, c);
}

void CBasicSetDlg::OnPortRangeOk() {
    m_strComLow = Edit(IDC_COM_LOW)->text();
    m_strComHigh = Edit(IDC_COM_HIGH)->text();
    if (m_strComLow.isEmpty() || m_strComHigh.isEmpty()) {
        Tell(m_strMsgPortEmpty);
        return;
    }
    // Only ports 1 to 99 (the fields' two digits; "0" and "00" are no port); a refusal
    // leaves the fields as typed, so a second OK cannot store anything the first one refused.
    const int low = text::WToI(m_strComLow);
    const int high = text::WToI(m_strComHigh);
    if (low < 1 || high < 1 || low > kHighestPort || high > kHighestPort) {
        Tell(m_strMsgPortRange);
        return;
    }
    if (high < low) {
        Tell(m_strMsgPortOrder);
        return;
    }
    // The main window reads the range when the program starts.
    WriteSettings(QStringLiteral("comlow = ?, comHigh = ?"), {low, high});
}

void CBasicSetDlg::OnScreenSize(int index) {
    // An index of -1 means no entry, so there is no text to store.
    if (index < 0)
        return;
    // The text is stored, not its index, so reordering kSizes does not change the meaning of a
    // stored setting.
    const QString text = m_comboScreenSize.itemText(index);
    if (!WriteSettings(QStringLiteral("ScrSize = ?"), {text})) {
        // Returns to the entry last loaded or stored, so the list does not show a size that the
        // database lacks.
        m_comboScreenSize.setCurrentIndex(m_nSizeIndex);
        return;
    }
    m_nSizeIndex = index;
    const ScreenSize size = ParseScrSize(text);
    m_strScreenWidth = size.widthText;
    m_strScreenHeight = size.heightText;
    // Moved whether it is shown or not: the next open shows it at this size.
    if (CScreenDlg* screen = theApp.m_pScreenWnd)
        screen->PlaceOnSecondMonitor(size.width, size.height);
}

// The colour comes from the combo itself, so the index is not needed. It is stored as a decimal
// number, which LoadValues reads back: white, 0xFFFFFF, is written as 16777215.
void CBasicSetDlg::OnBackColor(int) {
    const ui::COLORREF colour = m_comboBackColor.GetSelectedColor();
    if (!WriteSettings(QStringLiteral("ScrColor = ?"), {QString::number(colour)})) {
        // m_crScreenBack still has the earlier colour here, because it is assigned only after a
        // successful write.
        m_comboBackColor.SelectColor(m_crScreenBack);
        return;
    }
    m_crScreenBack = colour;
    if (CScreenDlg* screen = theApp.m_pScreenWnd)
        screen->SetTextBackColor(colour);
    RefreshPreview();
}

void CBasicSetDlg::OnTextColor(int) {
    const ui::COLORREF colour = m_comboTextColor.GetSelectedColor();
    if (!WriteSettings(QStringLiteral("ScrTextColor = ?"), {QString::number(colour)})) {
        m_comboTextColor.SelectColor(m_crScreenText);
        return;
    }
    // Only the preview: the meeting dialogs colour the screen's texts themselves.
    m_crScreenText = colour;
    RefreshPreview();
}

// The flag and the caption change even when there is no screen window; only the window calls are
// skipped.
void CBasicSetDlg::OnScreenToggle() {
    CScreenDlg* screen = theApp.m_pScreenWnd;
    if (!m_bScreenOpen) {
        m_bScreenOpen = true;
        m_btnScreen.SetText(m_strBtnCloseScreen);
        if (screen) {
            // Placed and coloured before show, so that the audience does not see the window at an
            // old position or in an old colour.
            screen->PlaceOnSecondMonitor(text::WToI(m_strScreenWidth), text::WToI(m_strScreenHeight));
            screen->SetTextBackColor(m_crScreenBack);
            screen->show();
        }
    } else {
        m_bScreenOpen = false;
        m_btnScreen.SetText(m_strBtnOpenScreen);
        if (screen)
            screen->hide();
    }
}

// Clears the members together with the fields: ShowValues copies the members into the fields, so a
// password left in one would appear again at the next load.
void CBasicSetDlg::ClearPasswords(bool oldToo) {
    if (oldToo) {
        m_strOldPass.clear();
        Edit(IDC_OLD_PASS)->clear();
    }
    m_strNewPass.clear();
    m_strConfirmPass.clear();
    Edit(IDC_NEW_PASS)->clear();
    Edit(IDC_CONFIRM_PASS)->clear();
}

void CBasicSetDlg::OnPasswordOk() {
    m_strOldPass = Edit(IDC_OLD_PASS)->text();
    m_strNewPass = Edit(IDC_NEW_PASS)->text();
    m_strConfirmPass = Edit(IDC_CONFIRM_PASS)->text();
    // The old password may be empty (a database with no password yet): only the check
    // against the stored one judges it.
    if (m_strNewPass.isEmpty() || m_strConfirmPass.isEmpty()) {
        m_strOldPass.clear();
        m_strNewPass.clear();
        m_strConfirmPass.clear();
        Tell(m_strMsgPassEmpty);
        return;
    }
    if (m_strNewPass != m_strConfirmPass) {
        ClearPasswords(false);
        m_strOldPass.clear();
        Tell(m_strMsgPassDiffer);
        return;
    }
    // A settings row that cannot be read says nothing about the old password: the one
    // database message, the fields stay as typed and nothing is stored.
    DbOneMessage once;
    m_settings.SetDbPath(kDbPath);
    const bool found = m_settings.Load();
    if (once.Failed())
        return;
    const password::Check check =
        found ? password::Verify(m_strOldPass, m_settings.m_strUserPass) : password::Check::Wrong;
    if (check == password::Check::Wrong) {
        ClearPasswords(true);
        Tell(m_strMsgPassWrong);
        return;
    }
    const bool stored = m_settings.StorePassword(m_strNewPass) == 1;
    ClearPasswords(true);
    if (stored)
        Tell(m_strMsgPassChanged);
}

void CBasicSetDlg::OnPasswordCancel() {
    ClearPasswords(true);
}

void CBasicSetDlg::OnScoresOk() {
    // The scores are collected in a local array and reach the members only after all five are
    // valid and stored. One bad field refuses the whole group and leaves members and database as
    // they were.
    int scores[5] = {};
    for (int i = 0; i < 5; ++i) {
        // ReadScore accepts a sign and up to four digits, so the range is checked here: "+25"
        // counts as 25, while "-5" and "101" are refused.
        if (!ReadScore(Edit(kScoreIds[i])->text(), &scores[i]) || scores[i] < 0 || scores[i] > kMaxScore) {
            Tell(m_strMsgMarkErr);
            return;
        }
    }
    const bool percent = m_pShowPercent->isChecked();
    const bool pass = m_pShowPass->isChecked();
    // One UPDATE carries both flags and the scores, so they are stored together or not at all. The
    // values must follow the order of the placeholders: per, Pass, mark. On is written as 1 and
    // off as 2.
    if (!WriteSettings(QStringLiteral("per = ?, Pass = ?, mark = ?"),
                       {percent ? 1 : 2, pass ? 1 : 2, MarkText(scores)}))
        return;
    for (int i = 0; i < 5; ++i)
        *ScoreMember(i) = scores[i];
    m_bShowPercent = percent;
    m_bShowPass = pass;
}

// Writes the members back into the controls, which drops what was typed or ticked since. The
// database is not read.
void CBasicSetDlg::OnScoresCancel() {
    ShowScores();
    ShowVoteFlags();
}

// Changes the five scores in the members and fields but not the two check boxes. Nothing is
// written to the database until OnScoresOk.
void CBasicSetDlg::OnScoresDefault() {
    for (int i = 0; i < 5; ++i)
        *ScoreMember(i) = kDefaultScores[i];
    ShowScores();
}

void CBasicSetDlg::paintEvent(QPaintEvent* event) {
    // The base class paints first, or its background would cover the bands. The titles are child
    // labels, which Qt paints after their parent, so they appear on top of the bands.
    CSkinnedDialog::paintEvent(event);
    QPainter p(this);
    for (const QRect& band : kBands)
        p.fillRect(band, kBandColor);
}
