#include "post/PostMeetingDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>

#include "controls/DialogHelpers.h"
#include "core/DbError.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"

namespace {

using D = CPostMeetingDlg;
constexpr char kSection[] = "FrmMdisposal";
constexpr int kSkin = 190;

// Positions in the dialog by control id, as x, y, width and height. The heading's place ends at 20
// + 170 = 190 and the view title starts at 205, so a heading kept within its place cannot run
// under the title.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_MOOTNOTE_BUTTON, 20, 60, 150, 50},  {D::IDC_REGQUE_BUTTON, 20, 160, 150, 50},
    {D::IDC_VOTEPUT_BUTTON3, 20, 260, 150, 50}, {D::IDC_EXIT, 20, 550, 150, 50},
    {D::IDC_MDISPOSAL_SIGN1, 20, 5, 170, 30},   {D::IDC_MDISPOSAL_SIGN, 205, 5, 810, 30},
    {D::IDC_FRAME, 205, 55, 810, 350},          {D::IDC_STATIC_MOOTNAME, 225, 90, 120, 26},
    {D::IDC_MEETING_COMBO, 350, 90, 400, 26},   {D::IDC_STATIC_MOOTADDR, 225, 150, 120, 26},
    {D::IDC_ADDRESS, 350, 150, 400, 26},        {D::IDC_STATIC_MOOTDATA, 225, 210, 120, 26},
    {D::IDC_DATE_START, 350, 210, 180, 26},     {D::IDC_STATIC_MTIMELTO, 535, 210, 30, 26},
    {D::IDC_DATE_END, 570, 210, 180, 26},       {D::IDC_STATIC_EXNUM, 225, 270, 120, 26},
    {D::IDC_EXPECTED, 350, 270, 100, 26},       {D::IDC_STATIC_PERSON, 455, 270, 60, 26},
    {D::IDC_STATICP_ENLIST, 225, 330, 120, 26}, {D::IDC_PARTICIPANTS, 350, 330, 400, 26},
};
// Both query pages lie over the record view.
constexpr QRect kPagePlace(200, 40, 816, 655);

} // namespace

// The buttons are members and also children of this dialog. Members are destroyed before the
// QWidget base, so each button leaves the child list before the base deletes the remaining
// children, which are the controls made with new.
CPostMeetingDlg::CPostMeetingDlg(QWidget* parent)
    : CSkinnedDialog(parent), m_btnExit(this), m_btnVoteQuery(this), m_btnSignQuery(this), m_btnRecord(this) {
    setObjectName(QStringLiteral("CPostMeetingDlg"));
    setWindowTitle(QStringLiteral("会后处理"));
    setFixedSize(1024, 741);
    SetSkinPicture(kSkin, QColor(0xEB, 0xE9, 0xEE));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));

    m_btnRecord.setObjectName(QStringLiteral("IDC_MOOTNOTE_BUTTON"));
    m_btnSignQuery.setObjectName(QStringLiteral("IDC_REGQUE_BUTTON"));
    m_btnVoteQuery.setObjectName(QStringLiteral("IDC_VOTEPUT_BUTTON3"));
    m_btnExit.setObjectName(QStringLiteral("IDCANCEL"));
    connect(&m_btnRecord, &QAbstractButton::clicked, this, &CPostMeetingDlg::OnMeetingRecord);
    connect(&m_btnSignQuery, &QAbstractButton::clicked, this, &CPostMeetingDlg::OnSignQuery);
    connect(&m_btnVoteQuery, &QAbstractButton::clicked, this, &CPostMeetingDlg::OnVoteQuery);
    connect(&m_btnExit, &QAbstractButton::clicked, this, &CPostMeetingDlg::OnExit);
    connect(&m_signQueryPage, &CSignQueryDlg::ReturnRequested, this, &CPostMeetingDlg::OnReturnFromPage);
    connect(&m_voteQueryPage, &CVoteQueryDlg::ReturnRequested, this, &CPostMeetingDlg::OnReturnFromPage);

    OnInitDialog();
}

CPostMeetingDlg::~CPostMeetingDlg() = default;

// Meant to run once: it creates the controls with new, so a second run would lay another set over
// the first. The texts are read before the controls and buttons that use them.
void CPostMeetingDlg::OnInitDialog() {
    // 2. Texts.
    m_strBtnRecord = ReadUiText(kSection, "IDC_MOOTNOTE_BUTTON");
    m_strBtnSignQuery = ReadUiText(kSection, "IDC_REGQUE_BUTTON");
    m_strBtnVoteQuery = ReadUiText(kSection, "IDC_VOTEPUT_BUTTON3");
    m_strBtnExit = ReadUiText(kSection, "IDCANCEL");
    m_strTitleSignQuery = ReadUiText(kSection, "MsgClew1");
    m_strTitleVoteQuery = ReadUiText(kSection, "MsgClew2");
    m_strTitleRecord = ReadUiText(kSection, "MsgClew3");
    setWindowTitle(ReadUiText(kSection, "DlgName"));

    // The frame first, so the controls over it stay above it.
    m_pFrame = new QGroupBox(this);
    m_pFrame->setObjectName(QStringLiteral("IDC_FRAME"));
    m_pFrame->setGeometry(PlaceOf(kPlaces, IDC_FRAME));

    const QFont captionFont = ui::MakeFont(QStringLiteral("Arial"), 18);
    m_staticHeading = new QLabel(this);
    m_staticViewTitle = new QLabel(this);
    m_staticHeading->setObjectName(QStringLiteral("IDC_MDISPOSAL_SIGN1"));
    m_staticViewTitle->setObjectName(QStringLiteral("IDC_MDISPOSAL_SIGN"));
    m_staticHeading->setGeometry(PlaceOf(kPlaces, IDC_MDISPOSAL_SIGN1));
    m_staticViewTitle->setGeometry(PlaceOf(kPlaces, IDC_MDISPOSAL_SIGN));
    for (QLabel* l : {m_staticHeading, m_staticViewTitle}) {
        l->setFont(captionFont);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background-color: #D80101; }"));
    }
    // Fits the label to its text plus 8 pixels, so a text 100 pixels wide gets 108, and an empty
    // text gets width 0, which leaves no red strip. The font must be set before, as it is used for
    // measuring.
    const auto setCaption = [](QLabel* label, const QString& text) {
        label->setText(text);
        const int width = text.isEmpty() ? 0 : QFontMetrics(label->font()).horizontalAdvance(text) + 8;
        label->resize(width, label->height());
    };
    setCaption(m_staticHeading, ReadUiText(kSection, "IDC_MDISPOSAL_SIGN1"));
    // The heading ends before the view title begins.
    m_staticHeading->resize(qMin(m_staticHeading->width(), PlaceOf(kPlaces, IDC_MDISPOSAL_SIGN1).width()),
                            m_staticHeading->height());
    setCaption(m_staticViewTitle, ReadUiText(kSection, "IDC_MDISPOSAL_SIGN"));

    // The record view: labels, the meeting combo, the fields.
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    // The object name is built from the numeric id, so IDC_STATIC_MOOTNAME becomes "IDC_1336",
    // unlike the combo and the buttons, which carry the resource name in words.
    const auto label = [&](int id, const QString& text,
                           Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
        QLabel* l = AddLabel(PlaceOf(kPlaces, id), text, font, Qt::black, align);
        l->setObjectName(QStringLiteral("IDC_%1").arg(id));
        return l;
    };
    const QString nameLabel = ReadUiText(kSection, "IDC_STATIC_MOOTNAME");
    const QString addressLabel = ReadUiText(kSection, "IDC_STATIC_MOOTADDR");
    const QString dateLabel = ReadUiText(kSection, "IDC_STATIC_MOOTDATA");
    const QString toLabel = ReadUiText(kSection, "IDC_STATIC_MTIMELTO");
    const QString expectedLabel = ReadUiText(kSection, "IDC_STATIC_EXNUM");
    const QString participantsLabel = ReadUiText(kSection, "IDC_STATICP_ENLIST");
    label(IDC_STATIC_MOOTNAME, nameLabel);
    label(IDC_STATIC_MOOTADDR, addressLabel);
    label(IDC_STATIC_MOOTDATA, dateLabel);
    label(IDC_STATIC_MTIMELTO, toLabel, Qt::AlignCenter);
    label(IDC_STATIC_EXNUM, expectedLabel);
    // The unit after the expected number reads as the sign-in page's unit.
    label(IDC_STATIC_PERSON, ReadUiText("FrmRegque", "IDC_STATIC_YDRSP"), Qt::AlignLeft | Qt::AlignVCenter);
    // This label is kept in a member because ShowView has to hide it again together with its edit.
    m_pParticipantsLabel = label(IDC_STATICP_ENLIST, participantsLabel);

    m_comboMeeting = new QComboBox(this);
    m_comboMeeting->setObjectName(QStringLiteral("IDC_MEETING_COMBO"));
    m_comboMeeting->setGeometry(PlaceOf(kPlaces, IDC_MEETING_COMBO));
    m_comboMeeting->setAccessibleName(nameLabel);
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the combo
    // loads no meeting. It also fires when the same item is picked again, which rereads the
    // record.
    connect(m_comboMeeting, &QComboBox::activated, this, &CPostMeetingDlg::OnSelectMeeting);

    const auto edit = [&](int id, const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("IDC_%1").arg(id));
        e->setGeometry(PlaceOf(kPlaces, id));
        e->setAccessibleName(name);
        return e;
    };
    m_pAddress = edit(IDC_ADDRESS, addressLabel);
    m_pExpected = edit(IDC_EXPECTED, expectedLabel);
    m_pParticipants = edit(IDC_PARTICIPANTS, participantsLabel);
    const auto picker = [&](int id, const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QStringLiteral("IDC_%1").arg(id));
        d->setGeometry(PlaceOf(kPlaces, id));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        // A stored text that is no date shows as an empty picker.
        d->setMinimumDate(QDate(1752, 9, 14));
        // Qt shows the special text whenever the date equals the minimum, which is how SetDate
        // displays an empty picker. It is a blank and not an empty string, because an empty string
        // turns the feature off.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(QDate::currentDate());
        d->setAccessibleName(name);
        return d;
    };
    m_pDateStart = picker(IDC_DATE_START, dateLabel);
    // The visible label before this picker is only the connecting word, so the accessible name
    // adds the date label to it.
    m_pDateEnd = picker(IDC_DATE_END, dateLabel + QStringLiteral(" ") + toLabel);

    // 3, 4. The buttons.
    m_btnRecord.SetStandardLook(m_strBtnRecord, 130);
    m_btnSignQuery.SetStandardLook(m_strBtnSignQuery, 130);
    m_btnVoteQuery.SetStandardLook(m_strBtnVoteQuery, 130);
    m_btnExit.SetStandardLook(m_strBtnExit, 130);
    m_btnRecord.setGeometry(PlaceOf(kPlaces, IDC_MOOTNOTE_BUTTON));
    m_btnSignQuery.setGeometry(PlaceOf(kPlaces, IDC_REGQUE_BUTTON));
    m_btnVoteQuery.setGeometry(PlaceOf(kPlaces, IDC_VOTEPUT_BUTTON3));
    m_btnExit.setGeometry(PlaceOf(kPlaces, IDC_EXIT));

    // 5. The pages, hidden, over the record view.
    m_signQueryPage.Create(this);
    m_voteQueryPage.Create(this);
    // The page area starts at y 40, below the title row that ends at 35, and at x 200, right of
    // the side buttons that end at 170. The title and the buttons therefore stay in reach while a
    // page covers the record.
    m_signQueryPage.setGeometry(kPagePlace);
    m_voteQueryPage.setGeometry(kPagePlace);
    m_signQueryPage.hide();
    m_voteQueryPage.hide();

    // 6. The meetings in ID order.
    FillMeetingCombo();

    // 7. The record view, no meeting chosen.
    m_pParticipants->hide();
    m_pParticipantsLabel->hide();
    // The record is already the view on screen, so this button stays disabled even after a meeting
    // is chosen, until ShowView switches to a page.
    m_btnRecord.setEnabled(false);
    m_btnSignQuery.setEnabled(false);
    m_btnVoteQuery.setEnabled(false);
}

// Loads the names through m_meetingSet, the same object that later holds the chosen record.
// LoadMeeting replaces that object, so later code takes the name from the combo item and not from
// m_listMeeName.
void CPostMeetingDlg::FillMeetingCombo() {
    m_comboMeeting->clear();
    m_meetingSet.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    m_meetingSet.LoadList();
    for (int i = 0; i < m_meetingSet.m_listMeeName.size(); ++i)
        m_comboMeeting->insertItem(i, m_meetingSet.m_listMeeName[i]);
    // Qt makes the first item added to an empty combo the current one; -1 undoes that, so no
    // meeting looks chosen while the fields are empty.
    m_comboMeeting->setCurrentIndex(-1);
}

// "2024/3/5 09:30" gives 5 March 2024: the three captures are converted and the time is dropped. A
// text of another form returns a null date.
QDate CPostMeetingDlg::ParseDate(const QString& text) {
    // The stored form "yyyy-MM-dd"; "yyyy/M/d" too, and either followed by a time.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T].*)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape: "2024-02-30" matches, and QDate then makes an invalid
    // date of it, so callers test isValid.
    return QDate(text::WToI(m.captured(1)), text::WToI(m.captured(2)), text::WToI(m.captured(3)));
}

void CPostMeetingDlg::SetDate(QDateEdit* picker, const QString& text) {
    const QDate date = ParseDate(text);
    // The minimum date stands for "no date" here, as the picker shows its special text for it.
    picker->setDate(date.isValid() ? date : picker->minimumDate());
}

void CPostMeetingDlg::OnSelectMeeting(int index) {
    if (index < 0)
        return;
    if (!LoadMeeting(m_comboMeeting->itemText(index)))
        return;
    m_btnSignQuery.setEnabled(true);
    m_btnVoteQuery.setEnabled(true);
}

bool CPostMeetingDlg::LoadMeeting(const QString& name) {
    // The record is read afresh: a meeting without a row shows empty fields, never
    // the values of the meeting before it.
    CMottagSet record;
    record.SetDbPath(QStringLiteral("/System/SystemData.mdb"));
    {
        DbOneMessage once;
        record.Load(name);
        if (once.Failed()) {
            // Told once; the dialog stays with the meeting it showed.
            m_comboMeeting->setCurrentIndex(
                m_strMeetingName.isEmpty() ? -1
                                           : m_comboMeeting->findText(m_strMeetingName, Qt::MatchExactly));
            return false;
        }
    }
    // Another meeting: the pages' lists belonged to the one before, so they go.
    if (name != m_strMeetingName) {
        m_signQueryPage.ClearList();
        m_voteQueryPage.ClearLists();
    }
    m_strMeetingName = name;
    m_meetingSet = record;
    m_pAddress->setText(m_meetingSet.m_strMeeAddr);
    m_pAddress->setCursorPosition(0);
    SetDate(m_pDateStart, m_meetingSet.m_strDateStart);
    SetDate(m_pDateEnd, m_meetingSet.m_strDateEnd);
    m_pExpected->setText(m_meetingSet.m_strDueNum);
    m_strExpected = m_meetingSet.m_strDueNum;
    m_strPresent = m_meetingSet.m_strSignIn;
    return true;
}

void CPostMeetingDlg::SetViewTitle(const QString& text) {
    m_staticViewTitle->setText(text);
    const int width =
        text.isEmpty() ? 0 : QFontMetrics(m_staticViewTitle->font()).horizontalAdvance(text) + 8;
    m_staticViewTitle->resize(width, m_staticViewTitle->height());
    // repaint draws the new title at once instead of on return to the event loop, so it is up to
    // date before OnVoteQuery goes on to fill its page.
    m_staticViewTitle->repaint();
}

// Every change of view comes through here, so the visible controls, the title and the buttons
// cannot drift apart. The button of the new view is disabled and the other two are enabled.
void CPostMeetingDlg::ShowView(View view) {
    m_nView = view;
    // The pages lie over the frame and are caught by it: they are set after it.
    ShowControlsInFrame(this, m_pFrame, view == ViewRecord ? SW_SHOW : SW_HIDE);
    // The participants edit and its label lie inside the frame, so showing the frame's controls
    // would bring them up too; they are hidden again after that call, whatever the view.
    m_pParticipants->hide();
    m_pParticipantsLabel->hide();
    m_signQueryPage.setVisible(view == ViewSignQuery);
    m_voteQueryPage.setVisible(view == ViewVoteQuery);
    // Indexed by the View value, so the order must match the enum: record 0, sign-in query 1, vote
    // query 2.
    const QString* titles[] = {&m_strTitleRecord, &m_strTitleSignQuery, &m_strTitleVoteQuery};
    SetViewTitle(*titles[view]);
    m_btnRecord.setEnabled(view != ViewRecord);
    m_btnSignQuery.setEnabled(view != ViewSignQuery);
    m_btnVoteQuery.setEnabled(view != ViewVoteQuery);
}

void CPostMeetingDlg::OnMeetingRecord() {
    ShowView(ViewRecord);
}

void CPostMeetingDlg::OnSignQuery() {
    m_signQueryPage.m_strMeetingName = m_strMeetingName;
    m_signQueryPage.m_strExpected = m_strExpected;
    m_signQueryPage.m_strPresent = m_strPresent;
    // Called after all three fields are set and before the page is shown, so the page does not
    // appear with the previous meeting's values.
    m_signQueryPage.UpdateData(false);
    ShowView(ViewSignQuery);
}

void CPostMeetingDlg::OnVoteQuery() {
    ShowView(ViewVoteQuery);
    // The name is set before ShowForMeeting, which takes no argument. Unlike the sign-in page,
    // this one is already on screen when it is filled.
    m_voteQueryPage.m_strMeetingName = m_strMeetingName;
    m_voteQueryPage.ShowForMeeting();
}

void CPostMeetingDlg::OnReturnFromPage() {
    // The pages are only hidden, and their lists stay until another meeting is loaded.
    ShowView(ViewRecord);
}

void CPostMeetingDlg::OnExit() {
    done(ui::IDCANCEL);
}

void CPostMeetingDlg::showEvent(QShowEvent* event) {
    CSkinnedDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example after minimising; skipping it
    // keeps the dialog where the user moved it.
    if (event->spontaneous())
        return;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Adding g.x() and g.y() keeps the dialog on its own screen. In an available area of 1920
        // x 1040 at 0, 0 the 1024 x 741 dialog goes to 448, 149.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}
