#include "screen/ResultDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/ColonList.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "screen/ScreenDlg.h"

namespace {

// A COLORREF keeps red in the low byte and blue in the high one, so 0xFF0000 is blue.
constexpr ui::COLORREF kBlue = 0xFF0000;
constexpr ui::COLORREF kWhite = 0xFFFFFF;

// Puts a colon after every item, the last one too, because the chart ignores text behind the last
// colon: A, B, C become "A:B:C:". An empty item still adds its colon, as in "A::C:", so the later
// labels keep their slots.
QString Items(std::initializer_list<QString> items) {
    QString list;
    for (const QString& item : items) {
        list += item;
        list += QChar(0x003A);
    }
    return list;
}

} // namespace

// Template 158 in pixels (780 x 520).
const ControlPlace CResultDlg::kPlaces[] = {
    {IDC_CHART, 10, 10, 480, 460},       {IDC_STATIC_NAME, 505, 10, 265, 24},
    {IDC_NAME, 505, 36, 265, 26},        {IDC_STATIC_TYPE, 505, 74, 92, 26},
    {IDC_TYPE, 600, 74, 170, 26},        {IDC_STATIC_CANDIDATE1, 505, 110, 92, 26},
    {IDC_CANDIDATE1, 600, 110, 170, 26}, {IDC_RADIO_TEXT, 520, 300, 240, 26},
    {IDC_RADIO_BAR, 520, 332, 240, 26},  {IDC_RADIO_PIE, 520, 364, 240, 26},
    {IDC_EXIT, 600, 472, 150, 34},
};

// The texts set here are placeholders that OnInitDialog replaces. The chart and the close button
// are members with this dialog as parent; they are destroyed before the base class deletes its
// remaining children, so they are not deleted twice. The controls made with new are left to that
// parent.
CResultDlg::CResultDlg(QWidget* parent) : CSkinnedDialog(parent), m_chart(this), m_btnExit(this) {
    setFixedSize(780, 520);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    // Escape closes the dialog, as its close button does (it edits nothing).
    delete findChild<QObject*>(QStringLiteral("FilterDialogKeys"), Qt::FindDirectChildrenOnly);

    auto label = [this](int id, const QString& text, int dy = 0) {
        return AddLabel(PlaceOf(kPlaces, id).translated(0, dy), text, font());
    };
    auto edit = [this](int id, int dy = 0) {
        auto* e = new QLineEdit(this);
        e->setGeometry(PlaceOf(kPlaces, id).translated(0, dy));
        e->setReadOnly(true);
        return e;
    };
    m_chart.setGeometry(PlaceOf(kPlaces, IDC_CHART));
    m_staticName = label(IDC_STATIC_NAME, QStringLiteral("提案的名称"));
    m_editName = edit(IDC_NAME);
    m_editName->setMaxLength(250);
    m_staticType = label(IDC_STATIC_TYPE, QStringLiteral("提案类型:"));
    m_editType = edit(IDC_TYPE);
    m_staticName->setBuddy(m_editName);
    m_staticType->setBuddy(m_editType);
    const char16_t* const defaults[] = {u"侯选人一：", u"侯选人二：", u"侯选人三：", u"侯选人四：",
                                        u"侯选人五："};
    for (int i = 0; i < 5; ++i) {
        // All five rows reuse the place of the first, 34 pixels apart: row 4 starts at 110 + 136 =
        // 246 and ends at 272, above the radio buttons at 300.
        m_staticCandidate[size_t(i)] = label(IDC_STATIC_CANDIDATE1, QString::fromUtf16(defaults[i]), 34 * i);
        m_editCandidate[size_t(i)] = edit(IDC_CANDIDATE1, 34 * i);
        m_staticCandidate[size_t(i)]->setBuddy(m_editCandidate[size_t(i)]);
    }
    m_radioText = new QRadioButton(QStringLiteral("文本查看"), this);
    m_radioBar = new QRadioButton(QStringLiteral("柱形图查看"), this);
    m_radioPie = new QRadioButton(QStringLiteral("饼图查看"), this);
    m_radioText->setGeometry(PlaceOf(kPlaces, IDC_RADIO_TEXT));
    m_radioBar->setGeometry(PlaceOf(kPlaces, IDC_RADIO_BAR));
    m_radioPie->setGeometry(PlaceOf(kPlaces, IDC_RADIO_PIE));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_EXIT));
    m_btnExit.SetText(QStringLiteral("关闭"));

    // A clicked signal comes from the user and not from setChecked, so checking the text button in
    // OnInitDialog draws nothing and the first view needs its own call there.
    connect(m_radioText, &QRadioButton::clicked, this, [this] { ShowResultView(CHART_TABLE); });
    connect(m_radioBar, &QRadioButton::clicked, this, [this] { ShowResultView(CHART_BAR); });
    connect(m_radioPie, &QRadioButton::clicked, this, [this] { ShowResultView(CHART_PIE); });
    connect(&m_btnExit, &QAbstractButton::clicked, this, [this] { done(ui::IDCANCEL); });
}

CResultDlg::~CResultDlg() = default;

// Initialisation waits for the first show because the caller sets the public fields after the
// constructor has run. The flag keeps a later show from repeating it, so candidates assigned after
// the first show are not split again.
void CResultDlg::showEvent(QShowEvent* event) {
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
    CSkinnedDialog::showEvent(event);
}

void CResultDlg::OnInitDialog() {
    // 1. Texts.
    m_staticName->setText(ReadUiText("FrmResult", "IDC_VOTE_NAME"));
    m_staticType->setText(ReadUiText("FrmResult", "IDC_STATIC_VOTETYPE"));
    const QString candidates[] = {
        ReadUiText("FrmResult", "IDC_STATIC_CANDIDATE1"), ReadUiText("FrmResult", "IDC_STATIC_CANDIDATE2"),
        ReadUiText("FrmResult", "IDC_STATIC_CANDIDATE3"), ReadUiText("FrmResult", "IDC_STATIC_CANDIDATE4"),
        ReadUiText("FrmResult", "IDC_STATIC_CANDIDATE5")};
    for (int i = 0; i < 5; ++i)
        m_staticCandidate[size_t(i)]->setText(candidates[i]);
    m_btnExit.SetText(ReadUiText("FrmResult", "IDC_RESULT_EXIT"));
    m_radioText->setText(ReadUiText("FrmResult", "IDC_RADIO_TEXTDRAW"));
    m_radioBar->setText(ReadUiText("FrmResult", "IDC_RADIO_HISTDRAW"));
    m_radioPie->setText(ReadUiText("FrmResult", "IDC_RADIO_FANDRAW"));
    // Labels() builds the chart labels from these texts, so they have to be read before the
    // ShowResultView call at the end.
    m_strMsgVote = {ReadUiText("FrmResult", "MsgVote1"), ReadUiText("FrmResult", "MsgVote2"),
                    ReadUiText("FrmResult", "MsgVote3"), ReadUiText("FrmResult", "MsgVote4")};
    m_strMsgClewNokey = ReadUiText("FrmResult", "MsgClewNokey");
    m_strMsgClewMark = ReadUiText("FrmResult", "MsgClewMark");
    m_strVoteType = {ReadUiText("Public", "VoteType1"), ReadUiText("Public", "VoteType2"),
                     ReadUiText("Public", "VoteType3"), ReadUiText("Public", "VoteType4"),
                     ReadUiText("Public", "VoteType5"), ReadUiText("Public", "VoteType6"),
                     ReadUiText("Public", "VoteType7")};
    m_strYD = ReadUiText("FrmMeeVote", "strYD");
    m_strQD = ReadUiText("FrmMeeVote", "strQD");
    setWindowTitle(ReadUiText("Public", "VoteTitle"));

    // 2. The close button.
    m_btnExit.SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
    m_btnExit.SetIcon(212);
    m_btnExit.SetFlatFocus(1, 1);
    m_btnExit.SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);

    // 3. The table view.
    m_radioText->setChecked(true);

    // 4. The secondary screen's chart, and both charts blue.
    if (CScreenDlg* screen = theApp.m_pScreenWnd) {
        // The panel gets its size before any data arrives, since bar heights and slot width are
        // computed once, from the size at that moment.
        screen->ShowChartPanel(text::WToI(m_strScreenWidth), text::WToI(m_strScreenHeight));
        screen->m_wndChart.SetBackColors(kBlue, kBlue);
    }
    m_chart.SetBackColors(kBlue, kBlue);

    // 5. The candidate names.
    m_strCandidateName.fill(QString());
    // The split must come before the first view, because Labels() takes the candidate labels from
    // these slots. They were emptied just above, so a short list leaves blank names.
    colonlist::SplitInto(m_strCandidates, m_strCandidateName.data(), 5);
    ShowMembers();

    // 6.
    ShowResultView(CHART_TABLE);
}

// Types 0 and 6 share kind 1, the one m_nPercentLayout applies to; types 1 to 5 give the type plus
// one.
int CResultDlg::Kind() const {
    switch (m_nVoteType) {
    case 0:
    case 6:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    default:
        return 0;
    }
}

QString CResultDlg::Labels() const {
    const auto& c = m_strCandidateName;
    switch (m_nVoteType) {
    case 0:
        return Items({m_strYD, m_strQD, m_strMsgVote[0], m_strMsgVote[1], m_strMsgVote[2], m_strMsgVote[3]});
    case 1:
        return Items({c[0], c[1], c[2], m_strMsgClewNokey});
    case 2:
        return Items({c[0], c[1], c[2]});
    case 3:
    case 4:
        return Items({c[0], c[1], c[2], c[3], c[4]});
    case 5: {
        // The label is one item: its colon is added when the text has none at its end.
        QString label = m_strMsgClewMark;
        if (!label.endsWith(QChar(0x003A)))
            label += QChar(0x003A);
        return label;
    }
    case 6:
        return Items({m_strYD, m_strQD, ReadUiText("Screen", "Satisfied"),
                      ReadUiText("Screen", "FairlySatisfied"), ReadUiText("Screen", "Dissatisfied"),
                      m_strMsgVote[3]});
    default:
        return QString();
    }
}

void CResultDlg::ShowResultView(int mode) {
    CResultChart* screenChart = theApp.m_pScreenWnd ? &theApp.m_pScreenWnd->m_wndChart : nullptr;
    CResultChart* charts[] = {screenChart, &m_chart};
    for (CResultChart* chart : charts)
        if (chart)
            chart->SetCaption(ReadUiText("Screen", "ResultCaption"), kWhite);

    if (m_nVoteType >= 0 && m_nVoteType <= 6) {
        m_strTypeName = m_strVoteType[size_t(m_nVoteType)];
        const int drawMode = m_nVoteType == 5 ? CHART_TABLE : mode;
        const QString labels = Labels();
        for (CResultChart* chart : charts) {
            if (!chart)
                continue;
            chart->m_nPercentLayout = m_nPercentLayout;
            if (m_strResult.isEmpty()) {
                // Nothing was counted: no table, bars or pie of the chart's leftovers.
                chart->SetDrawMode(CHART_NONE, Kind());
                continue;
            }
            chart->SetDrawMode(drawMode, Kind());
            chart->SetVoteData(m_strResult, labels, kWhite);
        }
        if (drawMode == CHART_BAR || drawMode == CHART_PIE)
            for (CResultChart* chart : charts)
                if (chart)
                    chart->SetCaption(QString(), kWhite);
    }
    ShowMembers();
}

void CResultDlg::ShowMembers() {
    m_editName->setText(m_strMotionName.left(250));
    m_editName->setCursorPosition(0);
    m_editType->setText(m_strTypeName);
    m_editType->setCursorPosition(0);
    // Names shown from their beginning, not scrolled to their end.
    for (int i = 0; i < 5; ++i) {
        m_editCandidate[size_t(i)]->setText(m_strCandidateName[size_t(i)]);
        m_editCandidate[size_t(i)]->setCursorPosition(0);
    }
}
