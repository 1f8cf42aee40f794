/*
 * Lists the stored results of one meeting's motions in four lists that share one place on the
 * page, and passes the listed rows to a workbook export or to result-sheet printing. m_nResultKind
 * steers the flow: OnSelectKind sets it, ShowForMeeting puts it back to KindNone, and filling,
 * exporting and printing return at once in that state. Fill queries the database and has RowCells
 * turn each motion into cells; export and print then read those cells from the list, not from the
 * database. Create has to run first, because it loads the kind, vote-type and voted texts that
 * later calls compare with.
 */
#include "post/VoteQueryDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include "controls/ResPicture.h"
#include "core/ColonList.h"
#include "core/DbConnection.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "post/QueryExport.h"
#include "post/VotePrint.h"

namespace {

using D = CVoteQueryDlg;
constexpr char kSection[] = "FrmVoteput";
constexpr int kStrip = 194;
// The strip begins where the lists end: kListPlace has top 10 and height 540, so y is 550. Change
// the two together.
constexpr QPoint kStripAt(0, 550);
constexpr QRect kListPlace(5, 10, 800, 540);

// The y values, 563 and 605, lie below the strip's top edge at 550, so these controls stand on the
// painted strip; as child widgets they are drawn over it.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_STATIC_SETOVETYPE, 10, 563, 120, 26}, {D::IDC_KIND_COMBO, 135, 563, 180, 26},
    {D::IDC_VIEWALL_BUTTON, 20, 605, 110, 30},    {D::IDC_VIEWVOTE_BUTTON, 145, 605, 110, 30},
    {D::IDC_EXPORTEXC_BUTTON, 270, 605, 110, 30}, {D::IDC_BUTTON_PRINT, 420, 605, 110, 30},
    {D::IDC_VOTEPUT_RETURN, 690, 605, 110, 30},
};

// A column: heading (section, key), width, alignment.
struct Column {
    const char* section;
    const char* key;
    int width;
    int format;
};
constexpr char kVote[] = "FrmVoteput";
// Just the strYD and strQD headings come from this section; the other headings are read from
// kVote.
constexpr char kMeeVote[] = "FrmMeeVote";

// The column order must match the cells RowCells returns for KindVote, since Fill copies cell c
// into column c. There are ten of each: strYD takes slot 1, strQD slot 2, MsgVote6 the not-voted
// count and MsgVote7 slot 10.
constexpr Column kVoteColumns[] = {
    {kVote, "MsgVote1", 40, LVCFMT_LEFT},   {kVote, "MsgVote2", 320, LVCFMT_LEFT},
    {kMeeVote, "strYD", 50, LVCFMT_CENTER}, {kMeeVote, "strQD", 50, LVCFMT_CENTER},
    {kVote, "MsgVote3", 50, LVCFMT_LEFT},   {kVote, "MsgVote4", 50, LVCFMT_LEFT},
    {kVote, "MsgVote5", 50, LVCFMT_LEFT},   {kVote, "MsgVote6", 50, LVCFMT_LEFT},
    {kVote, "MsgVote7", 100, LVCFMT_LEFT},  {kVote, "MsgVote8", 150, LVCFMT_LEFT},
};
// Thirteen columns for RowCells' election row: number, motion name, five pairs of candidate and
// count, and the poll time.
constexpr Column kElectionColumns[] = {
    {kVote, "MsgVote1", 50, LVCFMT_LEFT},  {kVote, "MsgVote2", 280, LVCFMT_LEFT},
    {kVote, "MsgEle1", 80, LVCFMT_LEFT},   {kVote, "MsgEle2", 70, LVCFMT_LEFT},
    {kVote, "MsgEle3", 80, LVCFMT_LEFT},   {kVote, "MsgEle4", 70, LVCFMT_LEFT},
    {kVote, "MsgEle5", 80, LVCFMT_LEFT},   {kVote, "MsgEle6", 70, LVCFMT_LEFT},
    {kVote, "MsgEle7", 80, LVCFMT_LEFT},   {kVote, "MsgEle8", 70, LVCFMT_LEFT},
    {kVote, "MsgEle9", 80, LVCFMT_LEFT},   {kVote, "MsgEle10", 70, LVCFMT_LEFT},
    {kVote, "MsgEle11", 150, LVCFMT_LEFT},
};
// The MsgGrade2 column receives a blank cell from RowCells, which keeps the poll time in the fifth
// column.
constexpr Column kScoreColumns[] = {
    {kVote, "MsgVote1", 40, LVCFMT_LEFT},   {kVote, "MsgVote2", 480, LVCFMT_LEFT},
    {kVote, "MsgGrade1", 55, LVCFMT_LEFT},  {kVote, "MsgGrade2", 55, LVCFMT_LEFT},
    {kVote, "MsgGrade3", 150, LVCFMT_LEFT},
};
// Nine columns: slots 1 to 5 fill strYD to MsgPingyi3, MsgPingyi4 takes the not-voted count and
// MsgPingyi5 the poll time.
constexpr Column kPollColumns[] = {
    {kVote, "MsgVote1", 40, LVCFMT_LEFT},    {kVote, "MsgVote2", 320, LVCFMT_LEFT},
    {kMeeVote, "strYD", 80, LVCFMT_CENTER},  {kMeeVote, "strQD", 80, LVCFMT_CENTER},
    {kVote, "MsgPingyi1", 80, LVCFMT_LEFT},  {kVote, "MsgPingyi2", 80, LVCFMT_LEFT},
    {kVote, "MsgPingyi3", 80, LVCFMT_LEFT},  {kVote, "MsgPingyi4", 80, LVCFMT_LEFT},
    {kVote, "MsgPingyi5", 150, LVCFMT_LEFT},
};

// The vote-type name (index into VoteType1 ... VoteType7) whose motions a kind lists;
// elections list several types and are chosen row by row.
int VoteTypeOfKind(int kind) {
    // The index is zero-based, so 5 means VoteType6. The -1 for elections makes Fill query without
    // a type condition.
    switch (kind) {
    case D::KindVote:
        return 0;
    case D::KindScore:
        return 5;
    case D::KindPoll:
        return 6;
    default:
        return -1;
    }
}

} // namespace

// Names and connects the controls only; texts, places and columns wait for OnInitDialog. The print
// function has to be set here, because OnInitDialog reads it to decide whether the print button is
// enabled.
CVoteQueryDlg::CVoteQueryDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_listVotes(this), m_listElections(this), m_listScores(this),
      m_listPolls(this), m_btnShowAll(this), m_btnShowVoted(this), m_btnExport(this), m_btnReturn(this),
      m_btnPrint(this) {
    setObjectName(QStringLiteral("CVoteQueryDlg"));
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    m_listVotes.setObjectName(QStringLiteral("IDC_VOTES_LIST"));
    m_listElections.setObjectName(QStringLiteral("IDC_ELECTIONS_LIST"));
    m_listScores.setObjectName(QStringLiteral("IDC_SCORES_LIST"));
    m_listPolls.setObjectName(QStringLiteral("IDC_POLLS_LIST"));
    m_btnShowAll.setObjectName(QStringLiteral("IDC_VIEWALL_BUTTON"));
    m_btnShowVoted.setObjectName(QStringLiteral("IDC_VIEWVOTE_BUTTON"));
    m_btnExport.setObjectName(QStringLiteral("IDC_EXPORTEXC_BUTTON"));
    m_btnReturn.setObjectName(QStringLiteral("IDC_VOTEPUT_RETURN"));
    m_btnPrint.setObjectName(QStringLiteral("IDC_BUTTON_PRINT"));
    connect(&m_btnShowAll, &QAbstractButton::clicked, this, &CVoteQueryDlg::OnShowAll);
    connect(&m_btnShowVoted, &QAbstractButton::clicked, this, &CVoteQueryDlg::OnShowVoted);
    connect(&m_btnExport, &QAbstractButton::clicked, this, &CVoteQueryDlg::OnExportExcel);
    connect(&m_btnReturn, &QAbstractButton::clicked, this, &CVoteQueryDlg::OnReturn);
    connect(&m_btnPrint, &QAbstractButton::clicked, this, &CVoteQueryDlg::OnPrint);
    // The result sheets: a preview, then the default printer.
    m_fnPrintVoteResult = PrintVoteResult;
}

CVoteQueryDlg::~CVoteQueryDlg() = default;

// The window flags are passed again because Qt's setParent without flags would reset them.
void CVoteQueryDlg::Create(QWidget* dialog) {
    setParent(dialog, PageFlags());
    // An explicit hide stops Qt from showing this child together with its parent; the owner shows
    // the page when it is wanted.
    hide();
    OnInitDialog();
}

// Meant to run once per page: a second run would create another combo over the first and connect
// it as well.
void CVoteQueryDlg::OnInitDialog() {
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    setFont(font);

    // Texts.
    for (int i = 0; i < 4; ++i)
        m_strResultName[i] = ReadUiText(kSection, "MsgResult" + QByteArray::number(i + 1));
    m_strDateYes = ReadUiText(kSection, "DateYes");
    m_strVoteType.clear();
    for (int i = 1; i <= 7; ++i)
        m_strVoteType << ReadUiText("Public", "VoteType" + QByteArray::number(i));
    m_strTag.clear();
    for (int i = 1; i <= 17; ++i)
        m_strTag << ReadUiText(kSection, "szTag" + QByteArray::number(i));

    const QString kindLabel = ReadUiText(kSection, "IDC_STATIC_SETOVETYPE");
    AddLabel(PlaceOf(kPlaces, IDC_STATIC_SETOVETYPE), kindLabel, font, Qt::black,
             Qt::AlignRight | Qt::AlignVCenter);

    // Buttons.
    const struct {
        CGradientButton* button;
        int id;
        const char* key;
    } buttons[] = {
        {&m_btnShowAll, IDC_VIEWALL_BUTTON, "IDC_VIEWALL_BUTTON"},
        {&m_btnShowVoted, IDC_VIEWVOTE_BUTTON, "IDC_VIEWVOTE_BUTTON"},
        {&m_btnExport, IDC_EXPORTEXC_BUTTON, "IDC_EXPORTEXC_BUTTON"},
        {&m_btnReturn, IDC_VOTEPUT_RETURN, "IDC_VOTEPUT_RETURN"},
        {&m_btnPrint, IDC_BUTTON_PRINT, "IDC_BUTTON_PRINT"},
    };
    for (const auto& b : buttons) {
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        b.button->SetText(ReadUiText(kSection, b.key));
        b.button->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b.button->SetFlatFocus(1, 1);
        if (b.button != &m_btnPrint)
            b.button->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0, 1);
    }
    // The button may be enabled while no kind is chosen yet; OnPrint tests the kind itself and
    // returns. OnSelectKind later narrows the state to the two printable kinds.
    m_btnPrint.setEnabled(bool(m_fnPrintVoteResult));

    // The four lists.
    const auto setUp = [&](CListCtrlCl& list, int kind, const Column* columns, int count) {
        list.setGeometry(kListPlace);
        list.SetRowHeight(25);
        list.SetHeaderFontHW(16, 0);
        list.SetHeaderBKColor(219, 219, 219, 2);
        list.SetFontHW(16, 0);
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        // Indexed by kind, so entry 0 stays empty and entries 1 to 4 belong to the lists.
        m_headings[kind].clear();
        for (int c = 0; c < count; ++c) {
            const QString heading = ReadUiText(columns[c].section, columns[c].key);
            // The headings are kept beside the list because OnExportExcel takes both its title row
            // and its column count from them.
            m_headings[kind] << heading;
            list.InsertColumn(c, heading, columns[c].format, columns[c].width);
        }
        // Kinds start at 1 but the names at 0: KindPoll, 4, uses m_strResultName[3].
        list.setAccessibleName(m_strResultName[kind - 1]);
        list.hide();
    };
    setUp(m_listVotes, KindVote, kVoteColumns, int(std::size(kVoteColumns)));
    setUp(m_listElections, KindElection, kElectionColumns, int(std::size(kElectionColumns)));
    setUp(m_listScores, KindScore, kScoreColumns, int(std::size(kScoreColumns)));
    setUp(m_listPolls, KindPoll, kPollColumns, int(std::size(kPollColumns)));
    m_listVotes.show();

    // The kind combo, its entries sorted.
    m_pComboKind = new QComboBox(this);
    m_pComboKind->setObjectName(QStringLiteral("IDC_KIND_COMBO"));
    m_pComboKind->setGeometry(PlaceOf(kPlaces, IDC_KIND_COMBO));
    m_pComboKind->setAccessibleName(kindLabel);
    for (const QString& name : m_strResultName)
        m_pComboKind->addItem(name);
    // Sorting breaks any link between entry position and kind, which is why OnSelectKind compares
    // texts and not indexes.
    m_pComboKind->model()->sort(0);
    // Qt makes the first entry added to an empty combo current, so the choice has to be taken
    // back.
    m_pComboKind->setCurrentIndex(-1);
    // textActivated comes from a user's choice, not from setCurrentIndex; resetting the combo in
    // ShowForMeeting therefore does not select a kind.
    connect(m_pComboKind, &QComboBox::textActivated, this, &CVoteQueryDlg::OnSelectKind);
}

// Fill and OnExportExcel use the nullptr for KindNone as their guard. ShowList and ClearLists loop
// from KindVote to KindPoll and call it without a check.
CListCtrlCl* CVoteQueryDlg::ListOf(int kind) {
    switch (kind) {
    case KindVote:
        return &m_listVotes;
    case KindElection:
        return &m_listElections;
    case KindScore:
        return &m_listScores;
    case KindPoll:
        return &m_listPolls;
    default:
        return nullptr;
    }
}

// The lists lie on the same rectangle, so the three others must be hidden or one could cover the
// chosen one.
void CVoteQueryDlg::ShowList(int kind) {
    for (int k = KindVote; k <= KindPoll; ++k) {
        CListCtrlCl* list = ListOf(k);
        if (k == kind) {
            list->setGeometry(kListPlace);
            list->show();
        } else {
            list->hide();
        }
    }
}

// The yes/no list is visible although the kind is KindNone. The user therefore has to pick an
// entry, even for yes/no votes, before a show button does anything.
void CVoteQueryDlg::ShowForMeeting() {
    ShowList(KindVote);
    m_nResultKind = KindNone;
    // No kind is chosen now: the combo shows none, so it never names a kind the show
    // and export buttons do not act on.
    if (m_pComboKind)
        m_pComboKind->setCurrentIndex(-1);
    QString rel;
    // When no path is found the member becomes empty, and Fill then leaves its list empty instead
    // of opening a database.
    m_strDbPath = MeetingDbPath(m_strMeetingName, &rel) ? rel : QString();
}

// Switches list and kind but reads no motions; the rows come with OnShowAll or OnShowVoted. A text
// that matches no name leaves everything as it was.
void CVoteQueryDlg::OnSelectKind(const QString& text) {
    // The names in the order the page compares them.
    static constexpr int kOrder[] = {KindVote, KindScore, KindElection, KindPoll};
    // The first match wins, so the order matters if two kinds have the same name: equal names for
    // scores and elections would select scores.
    for (int kind : kOrder) {
        if (text != m_strResultName[kind - 1])
            continue;
        ShowList(kind);
        m_nResultKind = kind;
        m_btnPrint.setEnabled(m_fnPrintVoteResult && (kind == KindVote || kind == KindElection));
        return;
    }
}

void CVoteQueryDlg::OnShowAll() {
    Fill(true);
}

void CVoteQueryDlg::OnShowVoted() {
    Fill(false);
}

// Slot use depends on the kind. In yes/no votes and polls slot 0 is a flag and the counts start at
// slot 1; in elections slots 0 to 4 are the candidates' counts; for scores slot 0 is the value
// shown.
QStringList CVoteQueryDlg::RowCells(int kind, int n, const Motion& motion, const QStringList& voteTypes) {
    QString slot[kResultSlots];
    colonlist::SplitInto(motion.result, slot, kResultSlots);
    const QString number = QString::number(n);
    // The not-voted count is no count when the not-voted were counted as abstentions.
    const QString notVoted = slot[0] == QStringLiteral("1") ? QString() : slot[6];
    // notVoted goes into the vote and poll rows alone. In the other kinds slot 0 is a displayed
    // number, so a "1" there says nothing about abstentions.
    switch (kind) {
    case KindVote:
        return {number,  motion.name, slot[1],  slot[2],  slot[3],
                slot[4], slot[5],     notVoted, slot[10], motion.pollTime};
    case KindElection: {
        // A type not among the names gives -1, hence no candidates and an empty row, which Fill
        // skips.
        const int type = voteTypes.indexOf(motion.type);
        const int candidates = (type == 1 || type == 2) ? 3 : (type == 3 || type == 4) ? 5 : 0;
        if (candidates == 0)
            return {};
        QString name[kCandidateSlots];
        colonlist::SplitInto(motion.candidate, name, kCandidateSlots);
        QStringList cells{number, motion.name};
        // All five pairs are written so that the poll time stays in the last column. With three
        // candidates, names "甲:乙:丙:" and counts 5, 3 and 2, the cells are 甲, 5, 乙, 3, 丙, 2 and
        // then four blanks.
        for (int c = 0; c < kCandidateSlots; ++c)
            cells << (c < candidates ? name[c] : QString()) << (c < candidates ? slot[c] : QString());
        cells << motion.pollTime;
        return cells;
    }
    case KindScore:
        return {number, motion.name, slot[0], QString(), motion.pollTime};
    case KindPoll:
        return {number, motion.name, slot[1], slot[2], slot[3], slot[4], slot[5], notVoted, motion.pollTime};
    default:
        return {};
    }
}

// Refills the list of the current kind. With all false, just the motions whose VoteState equals
// the DateYes text are read.
void CVoteQueryDlg::Fill(bool all) {
    CListCtrlCl* list = ListOf(m_nResultKind);
    if (!list)
        return;
    // Emptied before the path is tested, so a meeting without a database shows no rows left from
    // an earlier fill.
    list->DeleteAllItems();
    if (m_strDbPath.isEmpty())
        return;

    // Every query lists its motions in ID order, the order they were entered in.
    QString sql;
    QVariantList params;
    // For elections this is -1: motions of all types are read and RowCells rejects those that are
    // no election.
    const int type = VoteTypeOfKind(m_nResultKind);
    if (type >= 0) {
        sql = all ? QStringLiteral("select * from Overture where OveType = ? order by ID")
                  : QStringLiteral("select * from Overture where OveType = ? and VoteState = ? order by ID");
        // Must be added before the state text below, since the parameters fill the question marks
        // from left to right.
        params << m_strVoteType.value(type);
    } else {
        sql = all ? QStringLiteral("select * from Overture order by ID")
                  : QStringLiteral("select * from Overture where VoteState = ? order by ID");
    }
    if (!all)
        params << m_strDateYes;

    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(sql, params);
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Motion motion;
        motion.name = rs.Text(QStringLiteral("OveName"));
        motion.result = rs.Text(QStringLiteral("result"));
        motion.pollTime = rs.Text(QStringLiteral("PollTimel"));
        if (m_nResultKind == KindElection) {
            motion.type = rs.Text(QStringLiteral("OveType"));
            motion.candidate = rs.Text(QStringLiteral("candidate"));
        }
        // The number is passed as n + 1 but counted only once the row is accepted, so numbering
        // has no gaps: if the second of three motions is rejected, the others become 1 and 2.
        const QStringList cells = RowCells(m_nResultKind, n + 1, motion, m_strVoteType);
        if (cells.isEmpty())
            continue;
        ++n;
        const int row = list->InsertItem(list->GetItemCount(), cells[0]);
        for (int c = 1; c < cells.size(); ++c)
            list->SetItemText(row, c, cells[c]);
    }
    conn.Close();
}

// Exports what the list holds at this moment, so a list filled with voted motions exports just
// those.
void CVoteQueryDlg::OnExportExcel() {
    CListCtrlCl* list = ListOf(m_nResultKind);
    if (!list)
        return;
    const int columns = int(m_headings[m_nResultKind].size());
    QList<QStringList> rows;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << list->GetItemText(r, c);
        rows << cells;
    }
    ExportQueryList(this, m_headings[m_nResultKind], rows, columns);
}

void CVoteQueryDlg::OnPrint() {
    // Result sheets exist for yes/no votes and elections.
    if (m_nResultKind != KindVote && m_nResultKind != KindElection)
        return;
    const CListCtrlCl* list = ListOf(m_nResultKind);
    if (!m_fnPrintVoteResult || list->GetItemCount() == 0)
        return;
    // The job points to this page and its list without owning them, so both must exist for as long
    // as the printing uses the pointers.
    VoteQueryPrintJob job;
    job.nResultKind = m_nResultKind;
    job.list = list;
    job.title = m_strMeetingName;
    job.labels = m_strTag;
    job.owner = this;
    m_fnPrintVoteResult(job);
}

void CVoteQueryDlg::OnReturn() {
    emit ReturnRequested();
}

// Leaves the kind and database path alone, so a show button can refill the current list straight
// away.
void CVoteQueryDlg::ClearLists() {
    for (int k = KindVote; k <= KindPoll; ++k)
        ListOf(k)->DeleteAllItems();
}

// The base class paints first; the strip drawn before it could be covered by the background.
void CVoteQueryDlg::paintEvent(QPaintEvent* event) {
    CSkinnedDialog::paintEvent(event);
    if (m_bFirstPaint) {
        // Cleared before loading, so the image is requested once; if it comes back null, later
        // paints skip the strip without trying again.
        m_bFirstPaint = false;
        m_skin = LoadResImage(kStrip);
    }
    if (!m_skin.isNull()) {
        QPainter p(this);
        p.drawImage(kStripAt, m_skin);
    }
}
