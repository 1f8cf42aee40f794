/*
 * Lists the delegates of one meeting from its database and passes the rows on screen to
 * ExportQueryList. Create has to run first, as it loads the texts used both as column headings and
 * as the sign values in the queries. The owner then sets the meeting name and the two counts and
 * calls UpdateData. The three list buttons meet in FillDelegateList, which opens the database for
 * the fill and closes it afterwards.
 */
#include "post/SignQueryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "controls/ResPicture.h"
#include "core/DbConnection.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/ui/Font.h"
#include "post/QueryExport.h"

namespace {

using D = CSignQueryDlg;
constexpr char kSection[] = "FrmRegque";
constexpr int kStrip = 194;
constexpr QPoint kStripAt(0, 550);

// The list ends at 10 + 540 = 550, exactly where the picture strip begins; the count fields and
// buttons stand on the strip.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_LIST, 5, 10, 800, 540},          {D::IDC_STATIC_YDRS, 10, 562, 110, 24},
    {D::IDC_EXPECTED, 125, 562, 70, 24},     {D::IDC_STATIC_YDRSP, 200, 562, 60, 24},
    {D::IDC_STATIC_SDRS, 260, 562, 110, 24}, {D::IDC_PRESENT, 375, 562, 70, 24},
    {D::IDC_STATIC_SDRSP, 450, 562, 60, 24}, {D::IDC_DUE_PSL, 20, 605, 110, 30},
    {D::IDC_ESSE_PSL, 145, 605, 110, 30},    {D::IDC_LACK_PSL, 270, 605, 110, 30},
    {D::IDC_EXPORT_PSL, 420, 605, 110, 30},  {D::IDC_REGQUE_RETURN, 690, 605, 110, 30},
};

// Column widths of the ten columns (CellNo ... SeatNo).
constexpr int kWidths[D::kColumns] = {60, 80, 50, 50, 80, 80, 120, 120, 80, 60};
// Field names of the Employees table. One column index serves this array, kWidths and the first
// ten texts, so a change of order must be made in all three.
const char* const kFields[D::kColumns] = {"CellNo", "EmpName",      "EmpSex",   "Nationality", "Unit",
                                          "Title",  "Office_phone", "delegacy", "presidium",   "SeatNo"};

} // namespace

CSignQueryDlg::CSignQueryDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_listDelegates(this), m_btnExpected(this), m_btnPresent(this),
      m_btnAbsent(this), m_btnExport(this), m_btnReturn(this) {
    setObjectName(QStringLiteral("CSignQueryDlg"));
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    m_listDelegates.setObjectName(QStringLiteral("IDC_LIST"));
    m_btnExpected.setObjectName(QStringLiteral("IDC_DUE_PSL"));
    m_btnPresent.setObjectName(QStringLiteral("IDC_ESSE_PSL"));
    m_btnAbsent.setObjectName(QStringLiteral("IDC_LACK_PSL"));
    m_btnExport.setObjectName(QStringLiteral("IDC_EXPORT_PSL"));
    m_btnReturn.setObjectName(QStringLiteral("IDC_REGQUE_RETURN"));
    connect(&m_btnExpected, &QAbstractButton::clicked, this, &CSignQueryDlg::OnShowExpected);
    connect(&m_btnPresent, &QAbstractButton::clicked, this, &CSignQueryDlg::OnShowPresent);
    connect(&m_btnAbsent, &QAbstractButton::clicked, this, &CSignQueryDlg::OnShowAbsent);
    connect(&m_btnExport, &QAbstractButton::clicked, this, &CSignQueryDlg::OnExportExcel);
    connect(&m_btnReturn, &QAbstractButton::clicked, this, &CSignQueryDlg::OnReturn);
}

CSignQueryDlg::~CSignQueryDlg() = default;

void CSignQueryDlg::Create(QWidget* dialog) {
    // setParent replaces the window flags, so the page's own flags are passed again.
    setParent(dialog, PageFlags());
    hide();
    OnInitDialog();
}

void CSignQueryDlg::OnInitDialog() {
    // 1, 2. Texts.
    for (int i = 0; i < 18; ++i)
        m_strText[i] = ReadUiText(kSection, "MsgClew" + QByteArray::number(i + 1));
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    setFont(font);
    const struct {
        int id;
        const char* key;
        Qt::Alignment align;
    } labels[] = {
        {IDC_STATIC_YDRS, "IDC_STATIC_YDRS", Qt::AlignRight | Qt::AlignVCenter},
        {IDC_STATIC_YDRSP, "IDC_STATIC_YDRSP", Qt::AlignLeft | Qt::AlignVCenter},
        {IDC_STATIC_SDRS, "IDC_STATIC_SDRS", Qt::AlignRight | Qt::AlignVCenter},
        {IDC_STATIC_SDRSP, "IDC_STATIC_SDRSP", Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const auto& l : labels)
        AddLabel(PlaceOf(kPlaces, l.id), ReadUiText(kSection, l.key), font, Qt::black, l.align);
    // Makes a read-only field that borrows its label's text as accessible name. The object name
    // holds the number, such as IDC_1408 for the expected count.
    const auto countField = [&](int id, const char* labelKey) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("IDC_%1").arg(id));
        edit->setGeometry(PlaceOf(kPlaces, id));
        edit->setReadOnly(true);
        edit->setAccessibleName(ReadUiText(kSection, labelKey));
        return edit;
    };
    m_pExpected = countField(IDC_EXPECTED, "IDC_STATIC_YDRS");
    m_pPresent = countField(IDC_PRESENT, "IDC_STATIC_SDRS");

    // 3. Buttons.
    const struct {
        CGradientButton* button;
        int id;
        const char* key;
    } buttons[] = {
        {&m_btnExpected, IDC_DUE_PSL, "IDC_DUE_PSL"},
        {&m_btnPresent, IDC_ESSE_PSL, "IDC_ESSE_PSL"},
        {&m_btnAbsent, IDC_LACK_PSL, "IDC_LACK_PSL"},
        {&m_btnExport, IDC_EXPORT_PSL, "IDC_EXPORT_PSL"},
        {&m_btnReturn, IDC_REGQUE_RETURN, "IDC_REGQUE_RETURN"},
    };
    for (const auto& b : buttons) {
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        b.button->SetText(ReadUiText(kSection, b.key));
        b.button->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
        b.button->SetFlatFocus(1, 1);
        // The return button gets an icon, the other four a text colour.
        if (b.button == &m_btnReturn)
            b.button->SetIcon(212, 0);
        else
            b.button->SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0, 1);
    }

    // 4. The list.
    m_listDelegates.setGeometry(PlaceOf(kPlaces, IDC_LIST));
    m_listDelegates.SetRowHeight(20);
    m_listDelegates.SetHeaderBKColor(219, 219, 219, 2);
    m_listDelegates.SetFontHW(15, 0);
    m_listDelegates.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The texts are numbered from 1 but stored from 0, so column 0 is headed by MsgClew1 and
    // column 9 by MsgClew10.
    for (int c = 0; c < kColumns; ++c)
        m_listDelegates.InsertColumn(c, m_strText[c], LVCFMT_LEFT, kWidths[c]);
    // This name comes from another section of the language texts than the rest of the page.
    m_listDelegates.setAccessibleName(ReadUiText("FrmMdisposal", "MsgClew1"));

    // 5. The member values into the fields.
    UpdateData(false);
}

void CSignQueryDlg::UpdateData(bool saveAndValidate) {
    // Before OnInitDialog there are no fields and the call does nothing; counts set that early are
    // still shown, because OnInitDialog ends with UpdateData(false). Both fields are made
    // together, so testing one is enough.
    if (!m_pExpected)
        return;
    if (saveAndValidate) {
        m_strExpected = m_pExpected->text();
        m_strPresent = m_pPresent->text();
    } else {
        m_pExpected->setText(m_strExpected);
        m_pPresent->setText(m_strPresent);
    }
}

QStringList CSignQueryDlg::Titles() const {
    QStringList titles;
    for (int c = 0; c < kColumns; ++c)
        titles << m_strText[c];
    return titles;
}

void CSignQueryDlg::ClearList() {
    m_listDelegates.DeleteAllItems();
}

// The lists come in ID order, the selections by sign too, so each list keeps the order
// of the expected one.
void CSignQueryDlg::OnShowExpected() {
    FillDelegateList(QStringLiteral("select * from Employees order by ID"), {});
}

void CSignQueryDlg::OnShowPresent() {
    // Index 16 holds MsgClew17, the text for present. It is bound as a parameter, so a quote in a
    // language text cannot break the statement.
    FillDelegateList(QStringLiteral("select * from Employees where sign = ? order by ID"), {m_strText[16]});
}

void CSignQueryDlg::OnShowAbsent() {
    // Index 17 holds MsgClew18, the text for absent.
    FillDelegateList(QStringLiteral("select * from Employees where sign = ? order by ID"), {m_strText[17]});
}

void CSignQueryDlg::FillDelegateList(const QString& sql, const QVariantList& params) {
    // Emptied before the path is looked up, so a meeting without a database path leaves an empty
    // list and not the rows of the last query.
    m_listDelegates.DeleteAllItems();
    QString dbPath;
    if (!MeetingDbPath(m_strMeetingName, &dbPath))
        return;
    CDbConnection conn;
    conn.Open(dbPath);
    // The recordset is only a reference, so its rows are read to the end before the connection
    // closes.
    db::Recordset& rs = conn.Query(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Inserting at the item count appends the row and fills column 0; the loop therefore
        // starts at column 1 and uses the returned row.
        const int row = m_listDelegates.InsertItem(m_listDelegates.GetItemCount(), rs.Text(kFields[0]));
        for (int c = 1; c < kColumns; ++c)
            m_listDelegates.SetItemText(row, c, rs.Text(kFields[c]));
    }
    conn.Close();
}

void CSignQueryDlg::OnExportExcel() {
    QList<QStringList> rows;
    // Reads the cells back from the list instead of querying again, so the workbook matches the
    // screen even if the database has changed since.
    for (int r = 0; r < m_listDelegates.GetItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << m_listDelegates.GetItemText(r, c);
        rows << cells;
    }
    ExportQueryList(this, Titles(), rows, kColumns);
}

void CSignQueryDlg::OnReturn() {
    emit ReturnRequested();
}

void CSignQueryDlg::paintEvent(QPaintEvent* event) {
    CSkinnedDialog::paintEvent(event);
    // The strip is loaded at the first paint. The flag drops before the load, so a picture that
    // fails to load is not tried again and the page simply goes without it.
    if (m_bFirstPaint) {
        m_bFirstPaint = false;
        m_skin = LoadResImage(kStrip);
    }
    if (!m_skin.isNull()) {
        // Drawn after the base class has painted, otherwise the skin fill would cover the strip.
        QPainter p(this);
        p.drawImage(kStripAt, m_skin);
    }
}
