#include "prep/DelegateDlg.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "controls/DialogHelpers.h"
#include "core/DbConnection.h"
#include "core/DbError.h"
#include "core/DbTransaction.h"
#include "core/EmployeesSet.h"
#include "core/ExcelApplication.h"
#include "core/ExcelList.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/workbook/Sheet.h"

namespace {

const char* const kSection = "FrmManinfo";

// The nine edits: id, label id, label key, length limit.
struct Field {
    int id;
    const char* labelKey;
    int limit;
};
// The index of an entry is its meaning elsewhere: ShowDelegate and ReadFieldsInto address the
// fields by position, so a reordered table would put texts into the wrong columns. Entry 0 is the
// unit number, whose three characters are enough for 250.
const Field kFields[9] = {
    {1049, "IDC_STATIC_MAINNAME", 3},  {1050, "IDC_STATIC_NAMEINFO", 50},  {1051, "IDC_STATIC_FOLKINFO", 50},
    {1052, "IDC_STATIC_JOBUNIT", 50},  {1053, "IDC_STATIC_DUTYINFO", 50},  {1054, "IDC_STATIC_PHONEINFO", 50},
    {1055, "IDC_STATIC_DELEGACY", 50}, {1056, "IDC_STATIC_MDELEGACY", 50}, {1057, "IDC_STATIC_SEATINFO", 50},
};
// Rows of the field column, top to bottom: the unit number, the name, the sex list,
// then the other seven edits.
constexpr int kFieldTop = 22, kFieldStep = 36, kLabelX = 232, kLabelW = 110, kEditX = 345, kEditW = 300;

// The list columns: widths in the order CellNo .. SeatNo.
const int kColumnWidths[10] = {50, 110, 50, 50, 80, 80, 120, 120, 80, 60};

const ControlPlace kPlaces[] = {
    {CDelegateDlg::IDC_LIST, 0, 15, 215, 542},         {CDelegateDlg::IDC_FRAME, 0, 560, 215, 40},
    {CDelegateDlg::IDC_STATIC_SUN, 12, 568, 50, 24},   {CDelegateDlg::IDC_COUNT, 64, 568, 70, 24},
    {CDelegateDlg::IDC_STATIC_SUNP, 140, 568, 50, 24}, {CDelegateDlg::IDC_PHOTO, 665, 22, 130, 160},
    {CDelegateDlg::IDC_PHOTO_LOAD, 665, 190, 62, 30},  {CDelegateDlg::IDC_PHOTO_REMOVE, 733, 190, 62, 30},
    {CDelegateDlg::IDC_LOOK_GROUP, 232, 392, 563, 62}, {CDelegateDlg::IDC_LOOK_FIELD, 248, 414, 130, 26},
    {CDelegateDlg::IDC_LOOK_TEXT, 390, 414, 200, 26},  {CDelegateDlg::IDC_LOOKUP, 605, 411, 100, 32},
    {CDelegateDlg::IDC_NEW, 232, 474, 88, 36},         {CDelegateDlg::IDC_EDIT, 327, 474, 88, 36},
    {CDelegateDlg::IDC_DELETE, 422, 474, 88, 36},      {CDelegateDlg::IDC_CLEAR, 517, 474, 88, 36},
    {CDelegateDlg::IDC_IMPORT, 612, 474, 88, 36},      {CDelegateDlg::IDC_EXPORT, 707, 474, 88, 36},
    {CDelegateDlg::IDC_RELOAD, 232, 564, 44, 32},      {CDelegateDlg::IDC_FIRST, 284, 564, 44, 32},
    {CDelegateDlg::IDC_PREV, 336, 564, 44, 32},        {CDelegateDlg::IDC_NEXT, 388, 564, 44, 32},
    {CDelegateDlg::IDC_LAST, 440, 564, 44, 32},
};

// Only the digits 0 to 9 stay in a unit number.
QString DigitsOnly(const QString& s) {
    // Comparing with '0' and '9' also drops full-width and other Unicode digits, which
    // QChar::isDigit would accept. "1a2" becomes "12".
    QString out;
    for (const QChar c : s)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

} // namespace

// Builds the whole page but reads no delegates; the list stays empty until LoadForMeeting runs.
// Edit, delete and clear start disabled because there is nothing to act on yet.
CDelegateDlg::CDelegateDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_list(this), m_photo(this), m_btnNew(this), m_btnEdit(this),
      m_btnDelete(this), m_btnClear(this), m_btnImport(this), m_btnExport(this), m_btnPhotoLoad(this),
      m_btnPhotoRemove(this), m_btnLookup(this), m_btnReload(this), m_btnFirst(this), m_btnPrev(this),
      m_btnNext(this), m_btnLast(this) {
    setFixedSize(810, 655);
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE)); // 0xEEE9EB
    const QFont labelFont = ui::MakeFont(QStringLiteral("Arial"), 9);

    // The list and its count below it.
    m_list.setObjectName(QStringLiteral("delegates"));
    m_list.setGeometry(PlaceOf(kPlaces, IDC_LIST));
    m_list.SetRowHeight(25);
    m_list.SetHeaderFontHW(16, 0);
    m_list.SetHeaderBKColor(219, 219, 219, 2);
    m_list.SetFontHW(16, 0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < 10; ++c)
        m_list.InsertColumn(c, ReadUiText(kSection, "LstText" + QByteArray::number(c + 1)), LVCFMT_LEFT,
                            kColumnWidths[c]);
    m_list.setAccessibleName(ReadUiText(kSection, "ListName"));
    auto* frame = new QGroupBox(this);
    frame->setGeometry(PlaceOf(kPlaces, IDC_FRAME));
    frame->lower();
    AddLabel(PlaceOf(kPlaces, IDC_STATIC_SUN), ReadUiText(kSection, "IDC_STATIC_SUN"), labelFont, Qt::black,
             Qt::AlignRight | Qt::AlignVCenter);
    m_pCount = new QLineEdit(this);
    m_pCount->setObjectName(QStringLiteral("count"));
    m_pCount->setGeometry(PlaceOf(kPlaces, IDC_COUNT));
    m_pCount->setReadOnly(true);
    m_pCount->setAccessibleName(ReadUiText(kSection, "IDC_STATIC_SUN") + QStringLiteral(" ") +
                                ReadUiText(kSection, "IDC_STATIC_SUNP"));
    AddLabel(PlaceOf(kPlaces, IDC_STATIC_SUNP), ReadUiText(kSection, "IDC_STATIC_SUNP"), labelFont);

    // The editing fields, labelled; the sex list is the third row.
    for (int i = 0; i < 9; ++i) {
        // Skips row 2, which belongs to the sex list. Field 1 stays in row 1 at y 58, while field
        // 2 moves to row 3 at 22 + 3 * 36 = 130; the sex list stands between them at y 94.
        const int slot = i < 2 ? i : i + 1;
        const int y = kFieldTop + slot * kFieldStep;
        const QString label = ReadUiText(kSection, kFields[i].labelKey);
        QLabel* l = AddLabel({kLabelX, y, kLabelW, 26}, label, labelFont);
        m_pFields[i] = new QLineEdit(this);
        m_pFields[i]->setObjectName(QStringLiteral("field%1").arg(kFields[i].id));
        m_pFields[i]->setGeometry(kEditX, y, kEditW, 26);
        m_pFields[i]->setMaxLength(kFields[i].limit);
        m_pFields[i]->setAccessibleName(label);
        l->setBuddy(m_pFields[i]);
    }
    {
        const int y = kFieldTop + 2 * kFieldStep;
        const QString label = ReadUiText(kSection, "IDC_STATIC_SEXINFO");
        QLabel* l = AddLabel({kLabelX, y, kLabelW, 26}, label, labelFont);
        m_pSex = new QComboBox(this);
        m_pSex->setObjectName(QStringLiteral("sex"));
        m_pSex->setGeometry(kEditX, y, 120, 26);
        m_pSex->addItems({ReadUiText(kSection, "cbSex1"), ReadUiText(kSection, "cbSex2")});
        m_pSex->setCurrentIndex(0);
        m_pSex->setAccessibleName(label);
        l->setBuddy(m_pSex);
    }
    // The unit number keeps only its digits, on every change.
    connect(m_pFields[0], &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited is emitted for user input but not for setText, so the correction does not
        // call this again. Writing back just when something was removed leaves the cursor alone
        // during normal typing.
        const QString d = DigitsOnly(t);
        if (d != t)
            m_pFields[0]->setText(d);
    });

    m_photo.setObjectName(QStringLiteral("photo"));
    m_photo.setGeometry(PlaceOf(kPlaces, IDC_PHOTO));
    m_photo.setFrameShape(QFrame::Box);
    m_photo.setAccessibleName(ReadUiText(kSection, "IDC_STATIC_PHOTO"));

    // Search.
    auto* look = new QGroupBox(ReadUiText(kSection, "IDC_BUTTON_LOOKUP"), this);
    look->setGeometry(PlaceOf(kPlaces, IDC_LOOK_GROUP));
    look->lower();
    m_pLookField = new QComboBox(this);
    m_pLookField->setObjectName(QStringLiteral("lookField"));
    m_pLookField->setGeometry(PlaceOf(kPlaces, IDC_LOOK_FIELD));
    // OnSearch takes index 0 as the unit number, so the order of these two entries matters.
    m_pLookField->addItems({ReadUiText(kSection, "LstText1"), ReadUiText(kSection, "LstText2")});
    // No field is preselected; OnSearch asks for one when this is still empty.
    m_pLookField->setCurrentIndex(-1);
    m_pLookField->setAccessibleName(ReadUiText(kSection, "IDC_BUTTON_LOOKUP"));
    m_pLookText = new QLineEdit(this);
    m_pLookText->setObjectName(QStringLiteral("lookText"));
    m_pLookText->setGeometry(PlaceOf(kPlaces, IDC_LOOK_TEXT));
    m_pLookText->setMaxLength(10);
    m_pLookText->setAccessibleName(ReadUiText(kSection, "IDC_BUTTON_LOOKUP"));

    // The nine text buttons, with the look of the other pages.
    const struct {
        CRoundButton* button;
        int id;
        const char* key;
        void (CDelegateDlg::*handler)();
    } texts[] = {
        {&m_btnNew, IDC_NEW, "IDC_NEWINFO_BUTTON", &CDelegateDlg::OnAdd},
        {&m_btnEdit, IDC_EDIT, "IDC_EDITINFO_BUTTON", &CDelegateDlg::OnModify},
        {&m_btnDelete, IDC_DELETE, "IDC_DELETEINFO_BUTTON", &CDelegateDlg::OnDelete},
        {&m_btnClear, IDC_CLEAR, "IDC_CLEAR_MANINFO", &CDelegateDlg::OnClear},
        {&m_btnImport, IDC_IMPORT, "IDC_LEAD_BUTTON", &CDelegateDlg::OnImport},
        {&m_btnExport, IDC_EXPORT, "IDC_EDUCE_EXCEL", &CDelegateDlg::OnExport},
        {&m_btnPhotoLoad, IDC_PHOTO_LOAD, "IDC_ACCPHOTO_BUTTON", &CDelegateDlg::OnPhotoLoad},
        {&m_btnPhotoRemove, IDC_PHOTO_REMOVE, "IDC_CANPHOTO_BUTTON", &CDelegateDlg::OnPhotoRemove},
        {&m_btnLookup, IDC_LOOKUP, "IDC_BUTTON_LOOKUP", &CDelegateDlg::OnSearch},
    };
    for (const auto& t : texts) {
        t.button->setGeometry(PlaceOf(kPlaces, t.id));
        t.button->SetStandardLook(ReadUiText(kSection, t.key), 110);
        connect(t.button, &QAbstractButton::clicked, this, t.handler);
    }
    // The photo buttons say whose photo they act on.
    m_btnPhotoLoad.setAccessibleName(ReadUiText(kSection, "IDC_STATIC_PHOTO") + QStringLiteral(" ") +
                                     ReadUiText(kSection, "IDC_ACCPHOTO_BUTTON"));
    m_btnPhotoRemove.setAccessibleName(ReadUiText(kSection, "IDC_STATIC_PHOTO") + QStringLiteral(" ") +
                                       ReadUiText(kSection, "IDC_CANPHOTO_BUTTON"));

    // The five icon buttons; their names come from the language file.
    const struct {
        CGradientButton* button;
        int id, icon;
        const char* key;
        void (CDelegateDlg::*handler)();
    } icons[] = {
        {&m_btnReload, IDC_RELOAD, 253, "BtnReload", &CDelegateDlg::LoadForMeeting},
        {&m_btnFirst, IDC_FIRST, 251, "BtnFirst", &CDelegateDlg::OnFirst},
        {&m_btnPrev, IDC_PREV, 250, "BtnPrev", &CDelegateDlg::OnPrev},
        {&m_btnNext, IDC_NEXT, 249, "BtnNext", &CDelegateDlg::OnNext},
        {&m_btnLast, IDC_LAST, 252, "BtnLast", &CDelegateDlg::OnLast},
    };
    for (const auto& i : icons) {
        i.button->setGeometry(PlaceOf(kPlaces, i.id));
        i.button->SetShade(CGradientButton::SHS_HARDBUMP, 8, 100, 100, 0xEEE9EB);
        i.button->SetIcon(i.icon);
        i.button->SetFlatFocus(1);
        i.button->setAccessibleName(ReadUiText(kSection, i.key));
        i.button->setToolTip(ReadUiText(kSection, i.key));
        connect(i.button, &QAbstractButton::clicked, this, i.handler);
    }

    // The row in the signal is ignored; OnListClick asks the list for its selection, which also
    // covers a click that selects nothing.
    connect(&m_list, &CListCtrlCl::ListClick, this, [this](int) { OnListClick(); });
    m_btnEdit.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnClear.setEnabled(false);
    FilterDialogKeys(this);
}

CDelegateDlg::~CDelegateDlg() = default;

// Returns the button pressed, which OnClear compares with ui::IDYES.
int CDelegateDlg::Message(const char* key, unsigned flags) {
    return ui::MessageBox(this, ReadUiText(kSection, key), ReadUiText(kSection, "clew"), flags);
}

// The same ten texts head the list, go out with an export and are demanded in row 1 by an import.
// A sheet with headings in another language is therefore refused.
QStringList CDelegateDlg::Titles() const {
    QStringList titles;
    for (int c = 1; c <= 10; ++c)
        titles << ReadUiText(kSection, "LstText" + QByteArray::number(c));
    return titles;
}

// Brings a typed unit number to its stored form: " 007 " gives "7", while "12a" and blank text
// give an empty string. "000" gives "0", which callers have to reject themselves. Nine digits at
// most are converted, which fits a 32-bit int.
QString CDelegateDlg::CellNoValue(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || DigitsOnly(t) != t)
        return QString();
    return QString::number(text::WToI(t.right(9))); // more digits than 9 cannot be 1..250 anyway
}

// Shows the stored count, so callers set m_nRowCount first. A search does not touch it: the field
// goes on showing the meeting's total while the list holds the hits.
void CDelegateDlg::ShowCount() {
    m_pCount->setText(QString::number(m_nRowCount));
}

// Serves the owner and the reload button alike; a reload also brings back the full list after a
// search.
void CDelegateDlg::LoadForMeeting() {
    QString rel;
    m_strDbPath = MeetingDbPath(m_strMeetingName, &rel) ? rel : QString();
    RefreshList();
    m_nRowCount = m_list.GetItemCount();
    ShowCount();
    m_btnEdit.setEnabled(false);
    m_btnDelete.setEnabled(false);
    // One past the last row means that no row is current. OnPrev and OnNext recognise this state
    // by m_nCurRow >= rows.
    m_nCurRow = m_list.GetItemCount();
    m_btnClear.setEnabled(m_list.GetItemCount() > 0);
    // Removing the last delegate turned the photo buttons off; a reload brings them back.
    m_btnPhotoLoad.setEnabled(true);
    m_btnPhotoRemove.setEnabled(true);
}

// Rebuilds the rows and sets the clear button, but restores neither the selection nor the count
// nor the other buttons; callers do that afterwards. Without a database the list ends up empty.
void CDelegateDlg::RefreshList() {
    m_list.DeleteAllItems();
    if (HaveDb()) {
        CEmployeesSet set;
        set.SetDbPath(m_strDbPath);
        set.LoadAll();
        // The pointers follow the column order, so column c is taken from lists[c]. The unit
        // numbers decide how many rows there are, and a shorter list yields blank cells.
        const QStringList* lists[10] = {&set.m_listCellNo,       &set.m_listEmpName,  &set.m_listEmpSex,
                                        &set.m_listNationality,  &set.m_listUnit,     &set.m_listTitle,
                                        &set.m_listOffice_phone, &set.m_listdelegacy, &set.m_listpresidium,
                                        &set.m_listSeatNo};
        for (int r = 0; r < set.m_listCellNo.size(); ++r) {
            const int row = m_list.InsertItem(r, set.m_listCellNo[r]);
            for (int c = 1; c < 10; ++c)
                m_list.SetItemText(row, c, r < lists[c]->size() ? (*lists[c])[r] : QString());
        }
    }
    m_btnClear.setEnabled(m_list.GetItemCount() > 0);
}

// Drops the bytes together with the picture. They must go together, or the bytes of one delegate
// could be stored with another.
void CDelegateDlg::FreePhoto() {
    m_pPhotoData.clear();
    m_hPhoto = QImage();
    m_photo.SetBitmap(QPixmap());
    m_photo.update();
}

// The sex list is no edit and keeps its choice.
void CDelegateDlg::ClearFields() {
    for (QLineEdit* f : m_pFields)
        f->clear();
}

// Gives a null image for anything that cannot be shown. The callers keep the raw bytes in
// m_pPhotoData in either case.
QImage CDelegateDlg::DecodePhoto(const QByteArray& bytes) {
    // Only a Windows bitmap file is shown: "BM", the info header at byte 14.
    if (bytes.size() < 26 || !bytes.startsWith("BM"))
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The size comes from the header, before any pixels are decoded. At the limit, 8000 by 8000
    // pixels of four bytes need 256 million bytes.
    const QSize size = reader.size();
    // A header may claim any size: refuse what no photo is before memory is taken.
    if (!size.isValid() || size.width() > 8000 || size.height() > 8000)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

void CDelegateDlg::ShowDelegate(const QString& group, const QString& cellNo) {
    FreePhoto();
    m_strSelCellNo = cellNo;
    if (!HaveDb())
        return;
    DbOneMessage once; // the fields and the photo: one read failure, one message
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    if (set.LoadOne(cellNo)) {
        const QString values[9] = {set.m_strCellNo,   set.m_strEmpName,   set.m_strNationality,
                                   set.m_strUnit,     set.m_strTitle,     set.m_strOffice_phone,
                                   set.m_strdelegacy, set.m_strpresidium, set.m_strSeatNo};
        for (int i = 0; i < 9; ++i) {
            m_pFields[i]->setText(values[i]);
            m_pFields[i]->setCursorPosition(0);
        }
        if (set.m_strEmpSex == m_pSex->itemText(0))
            m_pSex->setCurrentIndex(0);
        else if (set.m_strEmpSex == m_pSex->itemText(1))
            m_pSex->setCurrentIndex(1);
    }
    if (once.Failed())
        return;
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(
        QStringLiteral("select Photo from Employees where ifnull(Grouping, '') = ? and CellNo = ?"),
        {QVariant(group.isNull() ? QStringLiteral("") : group), QVariant(cellNo)});
    if (!rs.IsEOF()) {
        const QVariant v = rs.Field(QStringLiteral("Photo"));
        if (v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty()) {
            m_pPhotoData = v.toByteArray();
            m_hPhoto = DecodePhoto(m_pPhotoData);
            m_photo.SetBitmap(m_hPhoto);
        }
    }
    conn.Close();
}

void CDelegateDlg::OnListClick() {
    const int sel = m_list.GetFirstSelectedItem();
    // A click can leave nothing selected, for example beside the rows. The form keeps its
    // contents, but the buttons that change data are turned off.
    if (sel < 0) {
        Message("MsgClewSet", ui::MB_OK | ui::MB_ICONINFORMATION);
        m_btnEdit.setEnabled(false);
        m_btnDelete.setEnabled(false);
        m_btnClear.setEnabled(false);
        return;
    }
    m_nCurRow = sel;
    // Column 0 holds the unit number, which is the key to the delegate. That works after a search
    // too, where the other cells may be blank.
    ShowDelegate(m_strGroup, m_list.GetItemText(sel, 0));
    m_btnEdit.setEnabled(true);
    m_btnDelete.setEnabled(true);
    m_btnClear.setEnabled(true);
}

// Hands back the normalised unit number and judges it together with the name. "000" or a missing
// name gives Empty, "251" gives TooBig and "007" gives Ok with "7".
CDelegateDlg::Check CDelegateDlg::CheckFields(QString* cellNo) const {
    *cellNo = CellNoValue(m_pFields[0]->text());
    if (cellNo->isEmpty() || *cellNo == u"0" || m_pFields[1]->text().isEmpty())
        return Check::Empty;
    if (text::WToI(*cellNo) > 250)
        return Check::TooBig;
    return Check::Ok;
}

// The counterpart of ShowDelegate, with the same field positions. The photo is not included;
// StorePhoto writes it separately.
void CDelegateDlg::ReadFieldsInto(CEmployeesSet& set, const QString& cellNo) const {
    set.m_strCellNo = cellNo;
    set.m_strEmpName = m_pFields[1]->text();
    set.m_strEmpSex = m_pSex->currentText();
    set.m_strNationality = m_pFields[2]->text();
    set.m_strUnit = m_pFields[3]->text();
    set.m_strTitle = m_pFields[4]->text();
    set.m_strOffice_phone = m_pFields[5]->text();
    set.m_strdelegacy = m_pFields[6]->text();
    set.m_strpresidium = m_pFields[7]->text();
    set.m_strSeatNo = m_pFields[8]->text();
    set.m_strGrouping = m_strGroup;
}

// Updates an existing row, so it has to follow the insert or update and be given the number the
// row has by then.
bool CDelegateDlg::StorePhoto(const QString& cellNo) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    const int ok = conn.Execute(
        QStringLiteral("update Employees set Photo = ? where CellNo = ? and ifnull(Grouping, '') = ?"),
        {QVariant(m_pPhotoData), QVariant(cellNo),
         QVariant(m_strGroup.isNull() ? QStringLiteral("") : m_strGroup)});
    conn.Close();
    return ok != 0;
}

void CDelegateDlg::OnAdd() {
    if (!HaveDb())
        return;
    QString cellNo;
    switch (CheckFields(&cellNo)) {
    case Check::Empty:
        Message("MsgClewNew1", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    case Check::TooBig:
        Message("MsgClewNew2", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    case Check::Ok:
        break;
    }
    // One press, at most one database message: the first failure ends the add.
    DbOneMessage once;
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    switch (set.Exists(cellNo)) {
    case Presence::Yes:
        Message("MsgClewNew3", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    case Presence::Unknown:
        return; // the database has shown why; a unit number is never given twice on a guess
    case Presence::No:
        break;
    }
    ReadFieldsInto(set, cellNo);
    if (!set.Insert())
        return; // the database has shown its error; nothing was added
    if (!m_pPhotoData.isEmpty() && !StorePhoto(cellNo)) {
        // The delegate is in without his photo: the list shows him, the fields and the
        // photo stay, and nothing is reported as added.
        RefreshList();
        m_nRowCount = m_list.GetItemCount();
        ShowCount();
        return;
    }
    RefreshList();
    if (once.Failed())
        return;
    Message("MsgClewNew4", ui::MB_OK | ui::MB_ICONINFORMATION);
    ClearFields();
    FreePhoto();
    m_nRowCount = m_list.GetItemCount();
    ShowCount();
    m_btnEdit.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnPhotoLoad.setEnabled(true);
    m_btnPhotoRemove.setEnabled(true);
}

void CDelegateDlg::OnModify() {
    if (!HaveDb())
        return;
    QString cellNo;
    switch (CheckFields(&cellNo)) {
    case Check::Empty:
        Message("MsgClewNew1", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    case Check::TooBig:
        Message("MsgClewNew2", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    case Check::Ok:
        break;
    }
    // One press, at most one database message: the first failure ends the save.
    DbOneMessage once;
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    if (cellNo != m_strSelCellNo) {
        switch (set.Exists(cellNo)) {
        case Presence::Yes:
            Message("MsgClewNew3", ui::MB_OK | ui::MB_ICONINFORMATION);
            return;
        case Presence::Unknown:
            return; // the database has shown why; nothing was written
        case Presence::No:
            break;
        }
    }
    // The delegate on view may have gone meanwhile (a clear, an import): then nothing
    // changes and nothing is reported as saved.
    const Presence present = set.Exists(m_strSelCellNo);
    if (present == Presence::Unknown)
        return;
    ReadFieldsInto(set, cellNo);
    const bool updated = present == Presence::Yes && set.Update(m_strSelCellNo);
    if (once.Failed())
        return;
    if (updated && !m_pPhotoData.isEmpty())
        StorePhoto(cellNo);
    RefreshList();
    if (!updated || once.Failed())
        return;
    m_strSelCellNo = cellNo;
    // The selection follows the delegate, also when his unit number changed.
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        if (m_list.GetItemText(r, 0) == cellNo) {
            m_nCurRow = r;
            m_list.SelectItem(r);
            break;
        }
    }
    ui::AfxMessageBox(ReadUiText(kSection, "MsgClewEdit"));
}

void CDelegateDlg::OnDelete() {
    if (!HaveDb() || m_strSelCellNo.isEmpty())
        return;
    DbOneMessage once;
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    if (!set.Delete(m_strSelCellNo)) // the delegate on view, whatever the field now says
        return;                      // still there (the database said why)
    RefreshList();
    m_list.setFocus();
    const int rows = m_list.GetItemCount();
    m_nRowCount = rows;
    ShowCount();
    if (rows > 0) {
        const int row = std::clamp(m_nCurRow, 0, rows - 1);
        m_nCurRow = row;
        m_list.SelectItem(row);
        ShowDelegate(m_strGroup, m_list.GetItemText(row, 0));
        return;
    }
    m_btnPhotoLoad.setEnabled(false);
    m_btnPhotoRemove.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnEdit.setEnabled(false);
    ClearFields();
    FreePhoto();
    m_strSelCellNo.clear();
    m_nCurRow = 0;
}

void CDelegateDlg::OnClear() {
    if (!HaveDb())
        return;
    if (Message("MsgClewDel1", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    DbOneMessage once;
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    if (!set.DeleteAll())
        return; // every delegate is still there (the database said why)
    RefreshList();
    ClearFields();
    FreePhoto();
    m_strSelCellNo.clear();
    m_btnEdit.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_nRowCount = m_list.GetItemCount();
    m_nCurRow = m_nRowCount;
    ShowCount();
}

// Replaces the list's rows by the hits; the reload button brings the full list back.
void CDelegateDlg::OnSearch() {
    const QString field = m_pLookField->currentText();
    const QString key = m_pLookText->text();
    if (field.isEmpty()) {
        Message("MsgClewLook", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (key.isEmpty()) {
        Message("MsgClewLook1", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (!HaveDb())
        return;
    const bool byCellNo = m_pLookField->currentIndex() == 0;
    CEmployeesSet set;
    set.SetDbPath(m_strDbPath);
    // Unit numbers are stored as their value: "007" finds unit 7.
    const QString value = byCellNo ? CellNoValue(key) : QString();
    // A key that is no plain number, such as "1a", is passed on as typed even when searching by
    // unit number.
    set.Find(byCellNo && !value.isEmpty() ? value : key, byCellNo);
    // A hit gets just number, name and sex; the other seven cells stay blank. OnExport reads the
    // list, so it would pass on these shortened rows.
    m_list.DeleteAllItems();
    for (int r = 0; r < set.m_listCellNo.size(); ++r) {
        const int row = m_list.InsertItem(r, set.m_listCellNo[r]);
        m_list.SetItemText(row, 1, set.m_listEmpName.value(r));
        m_list.SetItemText(row, 2, set.m_listEmpSex.value(r));
    }
    m_btnClear.setEnabled(m_list.GetItemCount() > 0);
}

void CDelegateDlg::OnPhotoLoad() {
    const QString path =
        ui::GetOpenFileName(window(), QString(), QString(),
                            QStringLiteral("%1 (*.bmp);;%2 (*)")
                                .arg(ReadUiText("Texts", "FilterBmp"), ReadUiText("Texts", "FilterAll")));
    if (path.isEmpty())
        return;
    QFile f(path);
    QByteArray bytes;
    const bool ok = f.open(QIODevice::ReadOnly) && f.size() <= kMaxPhotoBytes &&
                    (bytes = f.read(kMaxPhotoBytes + 1)).size() == f.size() && !bytes.isEmpty();
    if (!ok) {
        Message("MsgPhotoErr", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    FreePhoto();
    m_pPhotoData = bytes;
    m_hPhoto = DecodePhoto(m_pPhotoData);
    m_photo.SetBitmap(m_hPhoto);
}

void CDelegateDlg::OnPhotoRemove() {
    FreePhoto();
}

// Expects a row within the list, which its callers check. It sets the current row, selection, form
// and buttons itself, so the state matches that after a click on the row.
void CDelegateDlg::Goto(int row) {
    m_list.setFocus();
    m_nCurRow = row;
    m_list.SelectItem(row);
    m_list.EnsureVisible(row);
    ShowDelegate(m_strGroup, m_list.GetItemText(row, 0));
    m_btnEdit.setEnabled(true);
    m_btnDelete.setEnabled(true);
}

void CDelegateDlg::OnFirst() {
    if (m_list.GetItemCount() > 0)
        Goto(0);
}

void CDelegateDlg::OnPrev() {
    const int rows = m_list.GetItemCount();
    if (rows == 0)
        return;
    // Right after loading no row is current: the step lands on the second row from the end.
    const int target = m_nCurRow >= rows ? rows - 2 : m_nCurRow - 1;
    // With one row just loaded, the target is 1 - 2 = -1, so this message appears. The -1 stored
    // below tells OnNext that the step went above the list; repeated calls keep it at -1.
    if (target < 0) {
        m_list.setFocus();
        m_nCurRow = -1;
        Message("MsgUp", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    Goto(target);
}

void CDelegateDlg::OnNext() {
    const int rows = m_list.GetItemCount();
    if (rows == 0)
        return;
    // Three starting states: with five rows, 5 leads to row 4, -1 to row 1, and 2 to row 3.
    // Stepping up from row 0 leaves that delegate on view, so going on from -1 means row 1.
    int target;
    if (m_nCurRow >= rows)
        target = rows - 1; // right after loading: the last row
    else if (m_nCurRow < 0)
        target = 1; // after stepping above the first row
    else
        target = m_nCurRow + 1;
    // m_nCurRow stays as it is here, so after the message OnPrev goes on from the last row.
    if (target > rows - 1) {
        m_list.setFocus();
        Message("MsgNext", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    Goto(target);
}

void CDelegateDlg::OnLast() {
    if (m_list.GetItemCount() > 0)
        Goto(m_list.GetItemCount() - 1);
}

// Takes the rows from the list, so after a search the export holds just the hits.
void CDelegateDlg::OnExport() {
    QList<QStringList> rows;
    for (int r = 0; r < m_list.GetItemCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 10; ++c)
            row << m_list.GetItemText(r, c);
        rows << row;
    }
    ExportList(this, Titles(), rows, 10);
}

int CDelegateDlg::StoredCount() const {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    db::Recordset& rs = conn.Query(QStringLiteral("select count(*) as n from Employees"));
    const int n = !rs.IsOpen() || rs.IsEOF() ? -1 : rs.Field(QStringLiteral("n")).toInt();
    conn.Close();
    return n;
}

bool CDelegateDlg::StoreImported(const QList<QStringList>& rows) {
    CDbConnection conn;
    conn.Open(m_strDbPath);
    CDbTransaction trans(conn);
    if (!trans.IsActive())
        return false;
    // The photos go with the old rows; those of units the workbook keeps are put back.
    // A unit is matched by its value ("07" is unit 7); of two old rows of one unit the
    // first with a photo gives it.
    bool ok = conn.Execute(QStringLiteral("drop table if exists temp.ImportPhotos")) &&
              conn.Execute(QStringLiteral("create temp table ImportPhotos (unit integer, Photo blob)")) &&
              conn.Execute(QStringLiteral(
                  "insert into temp.ImportPhotos (unit, Photo) "
                  "select cast(trim(CellNo) as integer), Photo from Employees "
                  "where length(Photo) > 0 and trim(CellNo) <> '' and trim(CellNo) not glob '*[^0-9]*' "
                  "order by ID")) &&
              conn.Execute(QStringLiteral("delete from Employees"));
    for (int i = 0; ok && i < rows.size(); ++i) {
        const QStringList& t = rows[i];
        QVariantList values;
        for (int c = 0; c < 10; ++c)
            values << QVariant(t.value(c).isNull() ? QStringLiteral("") : t.value(c));
        values << QVariant(m_strGroup.isNull() ? QStringLiteral("") : m_strGroup);
        ok = conn.Execute(QStringLiteral("insert into Employees (CellNo, EmpName, EmpSex, Nationality, Unit, "
                                         "Title, Office_phone, delegacy, presidium, SeatNo, Grouping) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
    }
    ok = ok &&
         conn.Execute(
             QStringLiteral("update Employees set Photo = (select p.Photo from temp.ImportPhotos p "
                            "where p.unit = cast(Employees.CellNo as integer) order by p.rowid limit 1) "
                            "where cast(CellNo as integer) in (select unit from temp.ImportPhotos)")) &&
         conn.Execute(QStringLiteral("drop table temp.ImportPhotos"));
    // A failure is shown and rolled back; the old delegates and photos stay.
    return ok && trans.Commit();
}

void CDelegateDlg::OnImport() {
    if (!HaveDb())
        return;
    QWidget* owner = window();
    const QString path =
        ui::GetOpenFileName(owner, QString(), QString(),
                            QStringLiteral("%1 (*.xls *.xlsx);;%2 (*.xlsx)")
                                .arg(ReadUiText("Texts", "FilterExcel"), ReadUiText("Texts", "FilterXlsx")));
    if (path.isEmpty())
        return;
    const auto formatError = [owner](const QString& detail) {
        ui::MessageBox(owner,
                       ExcelFormatText() + (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail),
                       QStringLiteral("Error"), ui::MB_OK | ui::MB_ICONERROR);
    };
    CExcelApplication app;
    if (!app.CreateDispatch(QStringLiteral("Excel.Application"))) {
        ui::MessageBox(owner, ExcelStartFailedText(), QStringLiteral("ERROR"), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    QList<QStringList> rows;
    QString problem; // the workbook's layout is wrong ("-": without a detail)
    QString refusal; // a row cannot be imported: which, where and why
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor); // a long file takes a while
        CExcelWorkbooks books = app.GetWorkbooks();
        CExcelWorkbook book = books.Add(path);
        const CExcelWorksheet sheet = book.GetWorksheets().GetItem(QStringLiteral("Sheet1"));
        QStringList texts;
        if (!sheet.IsValid()) {
            problem = book.LastError().isEmpty() ? QStringLiteral("-") : book.LastError();
        } else if (!ReadRow(sheet, 1, 1, 10, &texts)) {
            problem = QStringLiteral("-");
        } else if (texts != Titles()) {
            // The first title that differs: where, what it must read and what it reads.
            const QStringList titles = Titles();
            int c = 0;
            while (c < titles.size() && texts.value(c) == titles[c])
                ++c;
            problem = ReadUiText("FrmManinfo", "MsgImpTitle")
                          .arg(workbook::ColumnName(c + 1), titles.value(c), texts.value(c));
        } else {
            const int used = sheet.GetUsedRange().GetRows().GetCount();
            QHash<QString, int> units; // unit number -> the row that holds it
            for (int r = 2; r <= used && refusal.isEmpty(); ++r) {
                ReadRow(sheet, r, 1, 10, &texts);
                bool empty = true;
                for (const QString& t : texts)
                    empty = empty && t.trimmed().isEmpty();
                if (empty)
                    continue; // a blank line of the sheet
                // One delegate per unit, 1 to 250, stored as its value.
                const QString typed = texts.value(0);
                const QString cellNo = CellNoValue(typed);
                QString reason;
                if (typed.trimmed().isEmpty())
                    reason = ReadUiText("FrmManinfo", "MsgImpUnitEmpty");
                else if (cellNo.isEmpty() || cellNo == u"0" || text::WToI(cellNo) > 250)
                    reason = ReadUiText("FrmManinfo", "MsgImpUnitBad").arg(typed);
                else if (units.contains(cellNo))
                    reason = ReadUiText("FrmManinfo", "MsgImpUnitTwice")
                                 .arg(cellNo, QString::number(units.value(cellNo)));
                if (!reason.isEmpty()) {
                    refusal = ReadUiText("FrmManinfo", "MsgImpRow")
                                  .arg(QString::number(r), Titles().value(0), reason) +
                              QStringLiteral("\n") + ReadUiText("FrmManinfo", "MsgImpKept");
                    break;
                }
                units.insert(cellNo, r);
                texts[0] = cellNo;
                rows << texts;
            }
        }
        book.Close(0, 0, 0);
        books.Close();
        app.Quit();
        QGuiApplication::restoreOverrideCursor();
    }
    if (!problem.isEmpty()) {
        formatError(problem == u"-" ? QString() : problem);
        return; // the list and the database are unchanged
    }
    if (!refusal.isEmpty()) {
        ui::MessageBox(owner, refusal, ReadUiText("FrmManinfo", "clew"), ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (rows.isEmpty()) {
        // Only the title row: nothing to put in place of the meeting's delegates.
        Message("MsgImpNoRows", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    // The workbook's rows replace the meeting's delegates, all or nothing, once the
    // operator has agreed to lose the ones there are.
    DbOneMessage once;
    const int existing = StoredCount();
    if (existing < 0)
        return; // cannot tell whether delegates would be lost (the database said why)
    if (existing > 0 &&
        ui::MessageBox(owner,
                       ReadUiText("FrmManinfo", "MsgImpReplace")
                           .arg(QString::number(rows.size()), QString::number(existing)),
                       ReadUiText("FrmManinfo", "clew"), ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    if (!StoreImported(rows))
        return; // the old delegates are all still there
    RefreshList();
    m_nRowCount = m_list.GetItemCount();
    m_nCurRow = m_nRowCount;
    ShowCount();
    m_btnEdit.setEnabled(false);
    m_btnDelete.setEnabled(false);
}
