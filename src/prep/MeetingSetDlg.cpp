#include "prep/MeetingSetDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "controls/DialogHelpers.h"
#include "core/ConfApp.h"
#include "core/DbConnection.h"
#include "core/DbError.h"
#include "core/MeetingDb.h"
#include "core/MeetingPaths.h"
#include "core/ScreenSize.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "prep/FieldFilter.h"
#include "prep/InsertDate.h"
#include "prep/RichTextEditDlg.h"

namespace {

// Shared by the record sets, LoadMeeting and the key look-up in NewInsertDate, so that they work
// on the same Mottag table.
const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");
// The value at the end of the line is the same colour in COLORREF order, with blue in the high
// byte: 0xEEE9EB is red EB, green E9, blue EE.
const QColor kPageColour(0xEB, 0xE9, 0xEE); // 0xEEE9EB
const QColor kLabelColour(0, 0, 255);       // 0xFF0000

// Where each control of the page sits.
const ControlPlace kPlaces[] = {
    {CMeetingSetDlg::IDC_LIST, 0, 15, 810, 420},
    {CMeetingSetDlg::IDC_MEE_FRAME, 0, 445, 810, 135},
    {CMeetingSetDlg::IDC_STATIC_MEENAME, 12, 462, 90, 26},
    {CMeetingSetDlg::IDC_MEE_NAME, 104, 462, 300, 26},
    {CMeetingSetDlg::IDC_STATIC_MEEADDR, 420, 462, 90, 26},
    {CMeetingSetDlg::IDC_MEE_ADDR, 512, 462, 286, 26},
    {CMeetingSetDlg::IDC_STATIC_MEETEMI, 12, 500, 90, 26},
    {CMeetingSetDlg::IDC_MEE_DATESTART, 104, 500, 135, 26},
    {CMeetingSetDlg::IDC_STATIC_MEETO, 242, 500, 24, 26},
    {CMeetingSetDlg::IDC_MEE_DATEEND, 269, 500, 135, 26},
    {CMeetingSetDlg::IDC_STATIC_MEENUM, 420, 500, 90, 26},
    {CMeetingSetDlg::IDC_MEE_DUENUM, 512, 500, 80, 26},
    {CMeetingSetDlg::IDC_MEE_VIEWLEG, 104, 540, 250, 26},
    {CMeetingSetDlg::IDC_MEE_LIMIT, 356, 540, 60, 26},
    {CMeetingSetDlg::IDC_NEWMOOT_BUTTON, 10, 600, 125, 38},
    {CMeetingSetDlg::IDC_EDITMOOT_BUTTON, 144, 600, 125, 38},
    {CMeetingSetDlg::IDC_DELMOOT_BUTTON, 278, 600, 125, 38},
    {CMeetingSetDlg::IDC_MEEBANNER_BUTTON, 412, 600, 125, 38},
    {CMeetingSetDlg::IDC_SAVEMEE_BUTTON, 546, 600, 125, 38},
    {CMeetingSetDlg::IDC_CANVMEE_BUTTON, 680, 600, 125, 38},
};

// A banner file name the page made: the meeting's insertdate and ".rtf".
bool IsBannerName(const QString& name) {
    // A match has 18 characters: 14 digits and the 4 of ".rtf". The bare name ".rtf" leaves an
    // empty stem, which IsInsertDate refuses by its length. The comparison of the ending is
    // case-sensitive, so ".RTF" does not match.
    return name.endsWith(QLatin1String(".rtf")) && IsInsertDate(name.left(name.size() - 4));
}

// Whether anything (a file, a folder, a dangling link) has that name.
bool PathTaken(const QString& path) {
    // exists() follows a link and answers false when its target is gone, so the link itself has to
    // be asked for separately.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The static inside the function is built at first use and shared by all dialogs of the class. The
// reference lets SetRenameFileHook assign to it.
CMeetingSetDlg::RenameFileHook& RenameHook() {
    static CMeetingSetDlg::RenameFileHook hook;
    return hook;
}

// Moves the file to a name that is free; never replaces a file already there.
bool RenameNoReplace(const QString& from, const QString& to) {
    // A hook stands in for the whole move, including the move back that SaveModified makes after a
    // failed update.
    if (RenameHook())
        return RenameHook()(from, to);
    // The system calls take bytes in the encoding of file names. Both arrays must stay alive until
    // the last call, as constData() points into them.
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    // The kernel tests the target and moves the file in one step, so a file that appears after the
    // caller's PathTaken test is still not overwritten.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean that the file system or the kernel does not offer this call, and the
    // hard link below is tried. Other errors, such as EEXIST for a taken name, are the real answer
    // and end the move here.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the no-replace rename: a hard link fails on an existing
    // name, then the old name goes.
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    // Between link and unlink both names lead to the same file, so its content is at no moment
    // without a name.
    return ::unlink(a.constData()) == 0;
}

// Removes a folder with its contents; a link in its place is removed as a link.
void RemoveFolder(const QString& path) {
    // The link test must come before isDir(), which follows links: a link to a folder would
    // otherwise have the contents of its target removed. A missing path or a plain file matches
    // neither branch and is left alone.
    const QFileInfo info(path);
    if (info.isSymLink())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

} // namespace

void CMeetingSetDlg::SetRenameFileHook(RenameFileHook hook) {
    RenameHook() = std::move(hook);
}

// Month and day are padded to two digits, so stored texts with four-digit years sort by date. An
// invalid date gives an empty string.
QString CMeetingSetDlg::DateText(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Spaces around the text are dropped, and one-digit months and days are accepted: "2030/1/5" gives
// the fifth of January 2030. Text of another form gives a null date, and "2030-13-01" fits the
// pattern but gives an invalid one. Callers therefore test isValid() before they use the result.
QDate CMeetingSetDlg::ParseDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return {};
    return QDate(text::WToI(m.captured(1)), text::WToI(m.captured(2)), text::WToI(m.captured(3)));
}

// The list and the buttons are members as well as children of the dialog. Members are destroyed
// before the QWidget base deletes its children, and a destroyed child leaves its parent, so they
// are not deleted twice.
CMeetingSetDlg::CMeetingSetDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_list(this), m_btnNew(this), m_btnModify(this), m_btnDelete(this),
      m_btnBanner(this), m_btnSave(this), m_btnCancel(this) {
    setFixedSize(810, 655);
    SetSkinFill(kPageColour);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));

    // The frame first, so that the fields lie over it.
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setGeometry(PlaceOf(kPlaces, IDC_MEE_FRAME));
    // The list and the buttons were made in the initialiser list and exist already, so creation
    // order alone would leave the frame above them; lower() puts it beneath.
    m_pFrame->lower();

    const QFont labelFont = ui::MakeFont(QStringLiteral("微软雅黑"), 10);
    // The id becomes the object name, by which Control() finds the label later. Some of the keys
    // passed in end with a space, which is part of the text handed to ReadUiText; keep it when a
    // key is copied or tidied.
    const auto label = [&](int id, const char* key) {
        QLabel* l = AddLabel(PlaceOf(kPlaces, id), ReadUiText("FrmMeeset", key), labelFont, kLabelColour,
                             Qt::AlignRight | Qt::AlignVCenter);
        l->setObjectName(QString::number(id));
        return l;
    };
    // The length limit also bounds the numbers: with 3 characters and the digit filter below, the
    // attendance and limit fields hold at most 999.
    const auto edit = [&](int id, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        e->setGeometry(PlaceOf(kPlaces, id));
        e->setMaxLength(maxLength);
        return e;
    };
    const auto dateEdit = [&](int id) {
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::number(id));
        d->setGeometry(PlaceOf(kPlaces, id));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };

    QLabel* lName = label(IDC_STATIC_MEENAME, "IDC_STATIC_MEENAME ");
    m_pName = edit(IDC_MEE_NAME, 250);
    QLabel* lAddr = label(IDC_STATIC_MEEADDR, "IDC_STATIC_MEEADDR ");
    m_pAddr = edit(IDC_MEE_ADDR, 250);
    QLabel* lTime = label(IDC_STATIC_MEETEMI, "IDC_STATIC_MEETEMI ");
    m_pDateStart = dateEdit(IDC_MEE_DATESTART);
    QLabel* lTo = label(IDC_STATIC_MEETO, "IDC_STATIC_MEETO ");
    // The shared helper aligns to the right, for labels in front of a field. This one stands
    // between the two dates and is centred instead.
    lTo->setAlignment(Qt::AlignCenter);
    m_pDateEnd = dateEdit(IDC_MEE_DATEEND);
    QLabel* lNum = label(IDC_STATIC_MEENUM, "IDC_STATIC_MEENUM ");
    m_pDueNum = edit(IDC_MEE_DUENUM, 3);
    m_pQuorum = new QCheckBox(ReadUiText("FrmMeeset", "IDC_MEE_VIEWLEG "), this);
    m_pQuorum->setObjectName(QString::number(IDC_MEE_VIEWLEG));
    m_pQuorum->setGeometry(PlaceOf(kPlaces, IDC_MEE_VIEWLEG));
    m_pQuorum->setLayoutDirection(Qt::RightToLeft); // the caption before the box, as the field follows
    m_pLimit = edit(IDC_MEE_LIMIT, 3);
    // The limit field has no label of its own, so it borrows the caption of its check box for
    // screen readers.
    m_pLimit->setAccessibleName(m_pQuorum->text());
    lName->setBuddy(m_pName);
    lAddr->setBuddy(m_pAddr);
    lTime->setBuddy(m_pDateStart);
    lTo->setBuddy(m_pDateEnd);
    lNum->setBuddy(m_pDueNum);

    FilterField(m_pName, IsQuoteChar);
    FilterField(m_pAddr, IsQuoteChar);
    FilterField(m_pDueNum, IsNotDigitChar);
    FilterField(m_pLimit, IsNotDigitChar);

    struct Button {
        CRoundButton* button;
        int id;
        const char* key;
        void (CMeetingSetDlg::*handler)();
    };
    // Id, caption key and handler of a button stand together in one row. A further button also
    // needs its id in kPlaces, as the loop asks PlaceOf for its position.
    const Button buttons[] = {
        {&m_btnNew, IDC_NEWMOOT_BUTTON, "IDC_NEWMOOT_BUTTON", &CMeetingSetDlg::OnNew},
        {&m_btnModify, IDC_EDITMOOT_BUTTON, "IDC_EDITMOOT_BUTTON", &CMeetingSetDlg::OnModify},
        {&m_btnDelete, IDC_DELMOOT_BUTTON, "IDC_DELMOOT_BUTTON", &CMeetingSetDlg::OnDelete},
        {&m_btnBanner, IDC_MEEBANNER_BUTTON, "IDC_MEEBANNER_BUTTON ", &CMeetingSetDlg::OnBanner},
        {&m_btnSave, IDC_SAVEMEE_BUTTON, "IDC_SAVEMEE_BUTTON ", &CMeetingSetDlg::OnSave},
        {&m_btnCancel, IDC_CANVMEE_BUTTON, "IDC_CANVMEE_BUTTON", &CMeetingSetDlg::OnCancel},
    };
    for (const Button& b : buttons) {
        b.button->setObjectName(QString::number(b.id));
        b.button->setGeometry(PlaceOf(kPlaces, b.id));
        b.button->SetStandardLook(ReadUiText("FrmMeeset", b.key), 110);
        connect(b.button, &QAbstractButton::clicked, this, b.handler);
    }
    // clicked is sent for the user's own clicks and not for setChecked(). With toggled instead,
    // LoadMeeting and OnNew would also run OnQuorumCheck, which writes 50 or 0 into the limit
    // field.
    connect(m_pQuorum, &QAbstractButton::clicked, this, &CMeetingSetDlg::OnQuorumCheck);
    m_strCaption = ReadUiText("FrmMeeset", "MsgClew");

    // The list.
    m_list.setObjectName(QString::number(IDC_LIST));
    m_list.setGeometry(PlaceOf(kPlaces, IDC_LIST));
    m_list.SetRowHeight(25);
    m_list.SetHeaderHeight(1.5f);
    m_list.SetHeaderFontHW(16, 0);
    m_list.SetHeaderTextColor(0x000000);
    m_list.SetHeaderBKColor(219, 219, 219, 1);
    m_list.SetFontHW(16, 0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    // Column 0 carries the running number and column 1 the name, which OnListClick reads back to
    // find the row in the database. Moving the name column means changing that index too.
    m_list.InsertColumn(0, QString(), LVCFMT_LEFT, 25);
    m_list.InsertColumn(1, ReadUiText("FrmMeeset", "MsgClewName"), LVCFMT_LEFT, 650);
    m_list.InsertColumn(2, ReadUiText("FrmMeeset", "MsgClewTimel"), LVCFMT_LEFT, 100);
    connect(&m_list, &CListCtrlCl::ListClick, this, [this](int) { OnListClick(); });

    // Until a meeting is clicked there is nothing to modify, delete or save, so New and the list
    // are what remains usable.
    for (QWidget* w : {static_cast<QWidget*>(&m_btnModify), static_cast<QWidget*>(&m_btnDelete),
                       static_cast<QWidget*>(&m_btnBanner), static_cast<QWidget*>(&m_btnSave),
                       static_cast<QWidget*>(&m_btnCancel)})
        w->setEnabled(false);
    EnableControlsInFrame(this, m_pFrame, false);

    // The path has to be set before RefreshList, which loads through this record set.
    m_rsMottag.SetDbPath(kSystemDb);
    RefreshList();
    m_rsBasic.SetDbPath(kSystemDb);
    m_rsBasic.Load();
    const ScreenSize size = ParseScrSize(m_rsBasic.m_strScrSize);
    m_nScreenWidth = size.width;
    m_nScreenHeight = size.height;
    // The mask keeps the three colour bytes and drops anything above them; a stored -1, for
    // example, becomes 0xFFFFFF.
    m_crScreenBack = ui::COLORREF(text::WToI(m_rsBasic.m_strScrColor)) & 0xFFFFFF;
}

CMeetingSetDlg::~CMeetingSetDlg() = default;

// The frame was given no object name, so it is returned from its member. The other controls carry
// their id as object name; an unknown id gives null.
QWidget* CMeetingSetDlg::Control(int id) const {
    if (id == IDC_MEE_FRAME)
        return m_pFrame;
    return findChild<QWidget*>(QString::number(id));
}

void CMeetingSetDlg::Inform(const QString& text) {
    ui::MessageBox(this, text, m_strCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Reloads the names and start dates and rebuilds the rows. The current meeting and the state of
// the buttons are not touched here, so callers that change them must set them themselves. A
// missing start date shows as an empty cell, because value(i) returns an empty string past the
// end.
void CMeetingSetDlg::RefreshList() {
    m_list.DeleteAllItems();
    m_rsMottag.LoadList();
    for (int i = 0; i < m_rsMottag.m_listMeeName.size(); ++i) {
        const int row = m_list.InsertItem(i, QString::number(i + 1));
        m_list.SetItemText(row, 1, m_rsMottag.m_listMeeName[i]);
        m_list.SetItemText(row, 2, m_rsMottag.m_listDateStart.value(i));
    }
}

void CMeetingSetDlg::OnListClick() {
    const int sel = m_list.GetFirstSelectedItem();
    if (sel < 0) {
        m_btnModify.setEnabled(false);
        m_btnDelete.setEnabled(false);
        m_btnBanner.setEnabled(false);
        return;
    }
    const QString name = m_list.GetItemText(sel, 1);
    m_pName->setText(name);
    m_pName->setCursorPosition(0);
    m_strCurMeeting = name;
    LoadMeeting(name);
    m_btnNew.setEnabled(true);
    m_btnModify.setEnabled(true);
    m_btnDelete.setEnabled(true);
    m_btnBanner.setEnabled(true);
    m_btnSave.setEnabled(false);
    m_btnCancel.setEnabled(false);
    emit PageButtonsEnabled(true);
}

void CMeetingSetDlg::LoadMeeting(const QString& name) {
    CMottagSet rs;
    rs.SetDbPath(kSystemDb);
    if (!rs.Load(name)) {
        // The row is gone (another program removed it): no folder or banner of
        // another meeting may stay current.
        m_strInsertDate.clear();
        m_strBannerPath.clear();
        return;
    }
    m_pName->setText(rs.m_strMeeName);
    m_pName->setCursorPosition(0);
    m_pAddr->setText(rs.m_strMeeAddr);
    m_pAddr->setCursorPosition(0);
    m_pDueNum->setText(rs.m_strDueNum);
    const QDate start = ParseDate(rs.m_strDateStart);
    if (start.isValid())
        m_pDateStart->setDate(start);
    const QDate end = ParseDate(rs.m_strDateEnd);
    if (end.isValid())
        m_pDateEnd->setDate(end);
    m_strInsertDate = rs.m_strinsertdate;
    m_strBannerPath = rs.m_strbannerPath;
    if (rs.m_strbSetLimit == QLatin1String("1")) {
        m_pQuorum->setChecked(true);
        m_pLimit->setText(rs.m_strlimit);
    } else if (rs.m_strbSetLimit == QLatin1String("2")) {
        m_pQuorum->setChecked(false);
        m_pLimit->setText(QStringLiteral("0"));
    }
}

// Locking the list during editing keeps the current meeting from changing under the fields.
// Modify, Delete and Banner are left to the callers, because they also depend on whether a meeting
// is chosen.
void CMeetingSetDlg::SetBrowsing(bool browsing) {
    m_btnNew.setEnabled(browsing);
    m_btnSave.setEnabled(!browsing);
    m_btnCancel.setEnabled(!browsing);
    EnableControlsInFrame(this, m_pFrame, !browsing);
    m_list.setEnabled(browsing);
}

// m_strCurMeeting and m_strInsertDate still name the meeting chosen before; SaveNew replaces them
// once the row is in. The date fields keep the dates last shown.
void CMeetingSetDlg::OnNew() {
    SetBrowsing(false);
    m_btnModify.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnBanner.setEnabled(false);
    m_pName->clear();
    m_pAddr->clear();
    m_pDueNum->clear();
    m_pLimit->clear();
    m_strBannerPath.clear();
    m_pQuorum->setChecked(false);
    // Must follow SetBrowsing(false), which enables the controls in the frame, this field among
    // them.
    m_pLimit->setEnabled(false);
    emit PageButtonsEnabled(false);
    m_bNewMeeting = 1;
}

void CMeetingSetDlg::OnModify() {
    SetBrowsing(false);
    m_btnModify.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnBanner.setEnabled(false);
    // SetBrowsing has just enabled the whole frame, so the limit field is set back to follow its
    // check box.
    m_pLimit->setEnabled(m_pQuorum->isChecked());
    m_bNewMeeting = 0;
}

void CMeetingSetDlg::OnQuorumCheck() {
    const bool on = m_pQuorum->isChecked();
    // A newly set check starts from 50. The 0 shown without it is the same value that FillRecord
    // stores for a meeting without a limit.
    m_pLimit->setText(on ? QStringLiteral("50") : QStringLiteral("0"));
    m_pLimit->setEnabled(on);
}

void CMeetingSetDlg::OnCancel() {
    m_btnNew.setEnabled(true);
    // After a cancelled New the fields show no stored meeting, so Modify and Delete wait for the
    // next list click. After a cancelled Modify the current meeting can be worked on at once.
    // Banner waits for a click in both cases.
    m_btnModify.setEnabled(!m_bNewMeeting);
    m_btnDelete.setEnabled(!m_bNewMeeting);
    m_btnBanner.setEnabled(false);
    m_btnSave.setEnabled(false);
    m_btnCancel.setEnabled(false);
    EnableControlsInFrame(this, m_pFrame, false);
    m_list.setEnabled(true);
}

// Fills the columns that come from the fields. The key is not among them: SaveNew and SaveModified
// must set m_strinsertdate themselves before they write.
void CMeetingSetDlg::FillRecord(const QString& name) {
    const bool quorum = m_pQuorum->isChecked();
    m_rsMottag.m_strMeeName = name;
    m_rsMottag.m_strMeeAddr = m_pAddr->text();
    m_rsMottag.m_strDateStart = DateText(m_pDateStart->date());
    m_rsMottag.m_strDateEnd = DateText(m_pDateEnd->date());
    m_rsMottag.m_strDueNum = m_pDueNum->text();
    m_rsMottag.m_strbSetLimit = quorum ? QStringLiteral("1") : QStringLiteral("2");
    m_rsMottag.m_strlimit = quorum ? m_pLimit->text() : QStringLiteral("0");
}

QString CMeetingSetDlg::NewInsertDate() {
    return FreeInsertDate(PrepNow(), [](const QString& key) {
        CDbConnection conn;
        conn.Open(kSystemDb);
        const Presence row =
            PresenceOf(conn.Query(QStringLiteral("select ID from Mottag where insertdate = ?"), {key}));
        conn.Close();
        if (row != Presence::No)
            return row;
        QString folder, banner;
        MeetingFolderPath(key, &folder);
        MeetingBannerPath(key + QStringLiteral(".rtf"), &banner);
        return PathTaken(theApp.AppPath(folder)) || PathTaken(theApp.AppPath(banner)) ? Presence::Yes
                                                                                      : Presence::No;
    });
}

// made is true only when this call created the folder. One that was there already counts as
// success with made false, so that SaveNew does not remove it when it undoes a save. mkdir makes a
// single level, so the parent folder must exist.
bool CMeetingSetDlg::CreateMeetingFolder(const QString& insertDate, bool* made) {
    *made = false;
    QString rel;
    const bool plain = MeetingFolderPath(insertDate, &rel);
    const QString path = theApp.AppPath(plain ? rel : QStringLiteral("/MeeFile/") + insertDate);
    if (plain && QFileInfo(path).isDir())
        return true;
    if (plain && QDir().mkdir(path)) {
        *made = true;
        return true;
    }
    Inform(ReadUiText("FrmMeeset", "MsgClew3") + QStringLiteral("\"") + path + QStringLiteral("\"") +
           ReadUiText("FrmMeeset", "MsgClew4"));
    return false;
}

bool CMeetingSetDlg::SaveNew(const QString& name, const QString& dbRel) {
    // Only a certain No goes on: a file of that name may be a listed meeting's
    // database, which is never replaced on a guess.
    switch (m_rsMottag.Exists(name)) {
    case Presence::Yes:
        Inform(ReadUiText("FrmMeeset", "MsgClew2"));
        return false;
    case Presence::Unknown:
        return false; // the connection has shown why; nothing was touched
    case Presence::No:
        break;
    }
    // The key is settled before anything is made.
    const QString insertDate = NewInsertDate();
    if (insertDate.isEmpty())
        return false;
    // The database first: the meeting's row is written only once its database is
    // settled (made, or an existing meeting database kept), so a meeting never lists
    // without one.
    const MeetingDbResult made = CreateMeetingDatabase(name, this);
    if (!MeetingHasDatabase(made))
        return false; // the operator was told; nothing was made
    FillRecord(name);
    m_rsMottag.m_strinsertdate = insertDate;
    if (!m_rsMottag.Insert()) {
        // The connection has shown why. A database made for this save goes again.
        if (made == MeetingDbResult::Created)
            QFile::remove(theApp.AppPath(dbRel));
        return false;
    }
    m_strInsertDate = insertDate;
    m_strCurMeeting = name;
    m_strBannerPath.clear();
    RefreshList();
    m_list.setFocus();
    m_list.SelectItem(m_list.GetItemCount() - 1);

    bool madeFolder = false;
    CreateMeetingFolder(insertDate, &madeFolder);
    return true;
}

bool CMeetingSetDlg::SaveModified(const QString& name, const QString& dbRel) {
    QString movedFrom;
    if (name != m_strCurMeeting) {
        switch (m_rsMottag.Exists(name)) {
        case Presence::Yes:
            Inform(ReadUiText("FrmMeeset", "MsgClew2"));
            return false;
        case Presence::Unknown:
            return false; // the connection has shown why; no file was moved
        case Presence::No:
            break;
        }
        const QString target = theApp.AppPath(dbRel);
        if (PathTaken(target)) {
            Inform(ReadUiText("FrmMeeset", "MsgRenameExists") + QStringLiteral("\n") + target);
            return false;
        }
        QString oldRel;
        if (MeetingDbPath(m_strCurMeeting, &oldRel) && PathTaken(theApp.AppPath(oldRel))) {
            if (!RenameNoReplace(theApp.AppPath(oldRel), target)) {
                Inform(ReadUiText("FrmMeeset", "MsgRenameErr") + QStringLiteral("\n") +
                       theApp.AppPath(oldRel));
                return false;
            }
            movedFrom = theApp.AppPath(oldRel);
        }
    }
    FillRecord(name);
    m_rsMottag.m_strinsertdate = m_strInsertDate;
    int ok = 0;
    if (!m_strInsertDate.isEmpty())
        ok = m_rsMottag.Update();
    else // a row without a key (made by another program): found by its name
        ok = m_rsMottag.Execute(
            QStringLiteral("update Mottag set MeeName = ?, MeeAddr = ?, DateStart = ?, DateEnd = ?, "
                           "DueNum = ?, bSetLimit = ?, \"limit\" = ? where MeeName = ?"),
            {m_rsMottag.m_strMeeName, m_rsMottag.m_strMeeAddr, m_rsMottag.m_strDateStart,
             m_rsMottag.m_strDateEnd, m_rsMottag.m_strDueNum, m_rsMottag.m_strbSetLimit,
             m_rsMottag.m_strlimit, m_strCurMeeting});
    if (!ok) {
        // The row keeps the old name, so the file goes back to it.
        if (!movedFrom.isEmpty())
            RenameNoReplace(theApp.AppPath(dbRel), movedFrom);
        return false;
    }
    m_strCurMeeting = name;
    RefreshList();
    return true;
}

void CMeetingSetDlg::OnSave() {
    const QString name = m_pName->text();
    if (name.isEmpty()) {
        Inform(ReadUiText("FrmMeeset", "MsgClew1"));
        return;
    }
    if (m_pDueNum->text().isEmpty() || text::WToI(m_pDueNum->text()) == 0) {
        Inform(ReadUiText("FrmMeeset", "MsgDueNum"));
        return;
    }
    // One save, at most one database message: a failed step ends the save.
    DbOneMessage once;
    QString dbRel;
    const bool renamed = m_bNewMeeting || name != m_strCurMeeting;
    if (!MeetingDbPath(name, &dbRel) && renamed) {
        Inform(MeetingNameRefusal(name));
        return;
    }
    const bool saved = m_bNewMeeting ? SaveNew(name, dbRel) : SaveModified(name, dbRel);
    if (!saved)
        return;
    SetBrowsing(true);
    m_btnModify.setEnabled(true);
    m_btnDelete.setEnabled(true);
    m_btnBanner.setEnabled(true);
    emit PageButtonsEnabled(false);
}

void CMeetingSetDlg::OnDelete() {
    if (ui::MessageBox(this, ReadUiText("FrmMeeset", "MsgDelinfo"), m_strCaption,
                       ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDYES)
        return;
    if (!m_rsMottag.Delete(m_strCurMeeting))
        return; // the row is still there (the connection said why): its files stay too
    RefreshList();
    m_btnModify.setEnabled(false);
    m_btnDelete.setEnabled(false);
    m_btnBanner.setEnabled(false);

    // The meeting's files. Only names this page makes are removed: a folder or banner
    // name of another form (or none) removes nothing, so an empty insertdate never
    // takes MeeFile itself.
    QString rel;
    // rel is reused for the three paths. Each removal depends on its own path call succeeding, so
    // a refused name cannot act on the path left from the step before.
    if (MeetingDbPath(m_strCurMeeting, &rel))
        QFile::remove(theApp.AppPath(rel));
    if (IsInsertDate(m_strInsertDate) && MeetingFolderPath(m_strInsertDate, &rel))
        RemoveFolder(theApp.AppPath(rel));
    if (IsBannerName(m_strBannerPath) && MeetingBannerPath(m_strBannerPath, &rel))
        QFile::remove(theApp.AppPath(rel));

    // The copies are cleared last, because the paths above are built from them.
    m_pName->clear();
    m_pAddr->clear();
    m_pDueNum->clear();
    m_pLimit->clear();
    m_strBannerPath.clear();
    m_strCurMeeting.clear();
    m_strInsertDate.clear();
    emit PageButtonsEnabled(false);
}

void CMeetingSetDlg::OnBanner() {
    CRichTextEditDlg dlg(this);
    dlg.m_bBannerMode = 1;
    // The key is the stem of the file to save, while the stored name, possibly empty, is the file
    // to load.
    dlg.m_strSaveStem = m_strInsertDate;
    dlg.m_strLoadName = m_strBannerPath;
    dlg.m_strTitle = m_strCurMeeting;
    dlg.m_nWidth = m_nScreenWidth;
    dlg.m_nHeight = m_nScreenHeight;
    dlg.m_crBack = m_crScreenBack;
    dlg.exec();
    // The editor's own flag decides, not the result of exec(), so the row is updated after a save
    // however the window was closed.
    if (!dlg.m_bSaved)
        return;
    // Key and ".rtf" is the form that IsBannerName accepts, which is what lets OnDelete remove the
    // file later.
    m_strBannerPath = m_strInsertDate + QStringLiteral(".rtf");
    m_rsMottag.Execute(QStringLiteral("update Mottag set bannerPath = ? where insertdate = ?"),
                       {m_strBannerPath, m_strInsertDate});
}
