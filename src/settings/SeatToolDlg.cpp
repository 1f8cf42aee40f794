#include "settings/SeatToolDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSaveFile>
#include <QSpinBox>

#include "controls/DialogHelpers.h"
#include "controls/SeatWindows.h"
#include "core/ConfApp.h"
#include "core/DbError.h"
#include "core/PageMessage.h"
#include "core/SeatTable.h"
#include "core/UiText.h"
#include "platform/text/SafeName.h"
#include "platform/text/TextNum.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "settings/SeatCanvasDlg.h"
#include "settings/SystemSetDlg.h"

namespace {

using D = CSeatToolDlg;
using C = CSeatCanvasDlg;

// Starts at y 590, directly below the canvas, with the same left edge and width.
constexpr QRect kToolRect(205, 590, 810, 106);
constexpr int kSkin = 194;
const QString kDbPath = QStringLiteral("/System/SystemData.mdb");
const QString kSection = QStringLiteral("Frmfound");
const QString kLayoutOn = QStringLiteral("yes");
const QString kLayoutOff = QStringLiteral("No");
// A copied picture moves in blocks of this size.
constexpr qint64 kCopyBlock = 10240;

// Positions are relative to the toolbar and looked up by id, so the order of rows is free.
constexpr ControlPlace kPlaces[] = {
    {D::IDC_STATIC_CUSTOM, 10, 6, 450, 92},  {D::IDC_STATIC_LIST, 18, 44, 56, 26},
    {D::IDC_SPIN_LIST, 76, 44, 62, 26},      {D::IDC_STATIC_ROWSPACE, 142, 44, 88, 26},
    {D::IDC_SPIN_ROWSPACE, 232, 44, 62, 26}, {D::IDC_STATIC_LSTSPACE, 298, 44, 80, 26},
    {D::IDC_SPIN_LSTSPACE, 380, 44, 70, 26}, {D::IDC_SEAT_CUSTOM, 470, 12, 162, 36},
    {D::IDC_SEAT_UPDATE, 640, 12, 162, 36},  {D::IDC_SEAT_BACKGROUND, 470, 58, 162, 36},
    {D::IDC_SEAT_MOVE, 640, 58, 162, 36},
};

// The three grid parameters: label, spin, range, start.
struct SpinPlace {
    int label, spin;
    int low, high, start;
    const char* key;
    const char* caption;
};
// Columns start at 1: a grid has at least one column.
constexpr SpinPlace kSpins[3] = {
    {D::IDC_STATIC_LIST, D::IDC_SPIN_LIST, SEAT_GRID_MIN_COLUMNS, SEAT_GRID_MAX_COLUMNS, 12,
     "IDC_STATIC_LIST", "列"},
    {D::IDC_STATIC_ROWSPACE, D::IDC_SPIN_ROWSPACE, 0, SEAT_GRID_MAX_GAP_X, 10, "IDC_STATIC_ROWSPACE",
     "排间隔"},
    {D::IDC_STATIC_LSTSPACE, D::IDC_SPIN_LSTSPACE, 0, SEAT_GRID_MAX_GAP_Y, 30, "IDC_STATIC_LSTSPACE",
     "列间隔"},
};

QString Text(const char* key) {
    return ReadUiText(kSection, QString::fromLatin1(key));
}

QString PhotoFolder() {
    return theApp.AppPath(QStringLiteral("/System/photo"));
}

} // namespace

CSeatToolDlg::CSeatToolDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_btnMove(this), m_btnBackground(this), m_btnUpdate(this),
      m_btnCustom(this) {
    setObjectName(QStringLiteral("CSeatToolDlg"));
    SetSkinPicture(kSkin, QColor(0xF0, 0xF0, 0xF0));
    const QFont font = ui::MakeFont(QStringLiteral("微软雅黑"), 10);
    m_pGroup = new QGroupBox(QStringLiteral("自定义"), this);
    m_pGroup->setObjectName(QStringLiteral("IDC_STATIC_CUSTOM"));
    m_pGroup->setGeometry(PlaceOf(kPlaces, IDC_STATIC_CUSTOM));
    m_pGroup->setFont(font);
    for (int i = 0; i < 3; ++i) {
        const SpinPlace& s = kSpins[i];
        m_pLabels[i] = AddLabel(PlaceOf(kPlaces, s.label), QString::fromUtf8(s.caption), font, Qt::black,
                                Qt::AlignRight | Qt::AlignVCenter);
        m_pLabels[i]->setObjectName(QString::fromLatin1(s.key));
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("IDC_") + QString::number(s.spin));
        spin->setGeometry(PlaceOf(kPlaces, s.spin));
        spin->setFont(font);
        spin->setRange(s.low, s.high);
        spin->setValue(s.start);
        // The buddy link lets a mnemonic in the label's text move the focus to the spin box.
        m_pLabels[i]->setBuddy(spin);
        m_pSpins[i] = spin;
        const int id = s.spin;
        // Connected after setValue, so the start value does not arrive through OnVScroll;
        // OnInitDialog copies the values into the strings.
        connect(spin, &QSpinBox::valueChanged, this, [this, id](int value) { OnVScroll(id, value); });
    }
    m_btnCustom.setObjectName(QStringLiteral("IDC_SEAT_CUSTOM"));
    m_btnUpdate.setObjectName(QStringLiteral("IDC_SEAT_UPDATE"));
    m_btnBackground.setObjectName(QStringLiteral("IDC_SEAT_BACKGROUND"));
    m_btnMove.setObjectName(QStringLiteral("IDC_SEAT_MOVE"));
    m_btnCustom.setGeometry(PlaceOf(kPlaces, IDC_SEAT_CUSTOM));
    m_btnUpdate.setGeometry(PlaceOf(kPlaces, IDC_SEAT_UPDATE));
    m_btnBackground.setGeometry(PlaceOf(kPlaces, IDC_SEAT_BACKGROUND));
    m_btnMove.setGeometry(PlaceOf(kPlaces, IDC_SEAT_MOVE));
    connect(&m_btnCustom, &QAbstractButton::clicked, this, &CSeatToolDlg::OnCustomToggle);
    connect(&m_btnUpdate, &QAbstractButton::clicked, this, &CSeatToolDlg::OnUpdateSeats);
    connect(&m_btnBackground, &QAbstractButton::clicked, this, &CSeatToolDlg::OnBackground);
    connect(&m_btnMove, &QAbstractButton::clicked, this, &CSeatToolDlg::OnMoveToggle);
    resize(kToolRect.size());
}

CSeatToolDlg::~CSeatToolDlg() = default;

// The parent must be set before OnInitDialog, which reaches the canvas through it. The canvas must
// already be in the same dialog, since the commands sent there make it look back for this toolbar.
void CSeatToolDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    setGeometry(kToolRect);
    OnInitDialog();
}

// Looked up on each call, so a canvas that is created later or destroyed is noticed. The result is
// nullptr when the parent is another kind of widget.
CSeatCanvasDlg* CSeatToolDlg::Canvas() const {
    auto* frame = qobject_cast<CSystemSetDlg*>(parentWidget());
    return frame ? qobject_cast<CSeatCanvasDlg*>(frame->m_hSeatCanvas.data()) : nullptr;
}

void CSeatToolDlg::Send(int command) {
    SendPageMessage(Canvas(), WM_SEAT_LAYOUT_CMD, command, 0);
}

int CSeatToolDlg::Ask(const QString& question) {
    return ui::MessageBox(this, question, m_strMsgCaption, ui::MB_YESNO | ui::MB_ICONINFORMATION);
}

QSpinBox* CSeatToolDlg::Spin(int id) const {
    for (int i = 0; i < 3; ++i)
        if (kSpins[i].spin == id)
            return m_pSpins[i];
    return nullptr;
}

void CSeatToolDlg::OnInitDialog() {
    // 1. Texts.
    m_pGroup->setTitle(Text("IDC_STATIC_CUSTOM"));
    for (int i = 0; i < 3; ++i)
        m_pLabels[i]->setText(Text(kSpins[i].key));
    NameFieldsByLabels(this);
    m_strBtnNew = Text("BtnClewNew");
    m_strBtnDel = Text("BtnClewDel");
    m_strBtnImport = Text("BtnClewlead");
    m_strBtnBmpDel = Text("BtnClewBmp");
    m_strBtnMove = Text("BtnClewMove");
    m_strBtnFix = Text("BtnClewrivet");
    m_strBtnUpdate = Text("BtnClewUpdate");
    m_strMsgNewSeat = Text("MsgNewSeatClew");
    m_strMsgDelSeat = Text("MsgDelSeatClew");
    m_strMsgDelBmp = Text("MsgDelBmpClew");
    m_strMsgCaption = Text("Msgclew");
    m_strMsgOwnBmp = Text("MsgOwnBmpClew");
    m_strMsgCopyErr = Text("MsgCopyBmpErr");

    // 2. Buttons; the custom and picture buttons take the caption of their state below.
    m_btnMove.SetStandardLook(m_strBtnMove, 110);
    m_btnUpdate.SetStandardLook(m_strBtnUpdate, 110);
    m_btnCustom.SetStandardLook(m_strBtnNew, 110);
    m_btnBackground.SetStandardLook(m_strBtnImport, 110);

    // 3. The grid parameters at their start values.
    for (int i = 0; i < 3; ++i)
        m_pSpins[i]->setValue(kSpins[i].start);
    m_strColumns = QString::number(m_pSpins[0]->value());
    m_strGapX = QString::number(m_pSpins[1]->value());
    m_strGapY = QString::number(m_pSpins[2]->value());

    // 4. The settings row.
    m_settings.SetDbPath(kDbPath);
    m_settings.Load();
    m_strCellNum = m_settings.m_strcellnum;
    m_strSeatYesOrNo = m_settings.m_strSeatYesORNo;
    m_strPicture = m_settings.m_strico;
    if (CSeatCanvasDlg* canvas = Canvas())
        canvas->m_nSeatTarget = text::WToI(m_strCellNum);

    m_bCustomLayout = m_strSeatYesOrNo == kLayoutOn;
    if (m_bCustomLayout) {
        // 5. The picture and the seats of the file.
        if (LoadPicture()) {
            m_bHasBackground = 1;
            Send(C::SEATCMD_SET_BACKGROUND);
            m_btnBackground.SetText(m_strBtnBmpDel);
        } else {
            m_btnBackground.SetText(m_strBtnImport);
        }
        m_btnCustom.SetText(m_strBtnDel);
        Send(C::SEATCMD_LOAD);
    } else {
        // 6. No layout.
        m_btnBackground.SetText(m_strBtnImport);
        m_btnCustom.SetText(m_strBtnNew);
    }
    m_btnUpdate.setEnabled(m_bCustomLayout);
    m_btnMove.setEnabled(m_bCustomLayout);
}

// Runs before a grid is built, so that the canvas gets the seat count now stored. The picture name
// is not taken over here and stays as it is in memory.
void CSeatToolDlg::ReloadSettings() {
    m_settings.SetDbPath(kDbPath);
    m_settings.Load();
    m_strCellNum = m_settings.m_strcellnum;
    m_strSeatYesOrNo = m_settings.m_strSeatYesORNo;
    if (CSeatCanvasDlg* canvas = Canvas())
        canvas->m_nSeatTarget = text::WToI(m_strCellNum);
}

// SQL cannot bind a column name, so column becomes part of the statement and must be a fixed name;
// the value and the tag are bound. With "ico" the statement reads "update sysbasicset set ico = ?
// where Tag = ?". True means that Execute returned exactly 1.
bool CSeatToolDlg::WriteSetting(const QString& column, const QString& value) {
    m_settings.SetDbPath(kDbPath);
    return m_settings.Execute(QStringLiteral("update sysbasicset set ") + column +
                                  QStringLiteral(" = ? where Tag = ?"),
                              {value, QStringLiteral("tag")}) == 1;
}

void CSeatToolDlg::OnCustomToggle() {
    if (!m_bCustomLayout) {
        if (Ask(m_strMsgNewSeat) != ui::IDYES)
            return;
        // No unit count, no grid: a read that fails builds nothing and writes nothing.
        DbOneMessage once;
        ReloadSettings();
        if (once.Failed())
            return;
        Send(C::SEATCMD_BUILD);
        m_btnCustom.SetText(m_strBtnDel);
        m_bCustomLayout = true;
        m_btnUpdate.setEnabled(true);
        m_btnMove.setEnabled(true);
        Send(C::SEATCMD_SAVE);
        m_strSeatYesOrNo = kLayoutOn;
        WriteSetting(QStringLiteral("SeatYesORNo"), kLayoutOn);
    } else {
        if (Ask(m_strMsgDelSeat) != ui::IDYES)
            return;
        // Move mode belongs to the layout: it ends (with its save) before the seats go,
        // so the settings dialog can be left again.
        if (m_bMoveMode)
            LeaveMoveMode();
        Send(C::SEATCMD_CLEAR);
        m_btnCustom.SetText(m_strBtnNew);
        m_bCustomLayout = false;
        m_btnUpdate.setEnabled(false);
        m_btnMove.setEnabled(false);
        m_strSeatYesOrNo = kLayoutOff;
        WriteSetting(QStringLiteral("SeatYesORNo"), kLayoutOff);
    }
}

void CSeatToolDlg::OnUpdateSeats() {
    // The seats follow the stored unit count, so a read that fails changes none.
    DbOneMessage once;
    ReloadSettings();
    if (once.Failed())
        return;
    Send(C::SEATCMD_RESET);
}

void CSeatToolDlg::OnMoveToggle() {
    if (!m_bMoveMode) {
        m_btnMove.SetText(m_strBtnFix);
        Send(C::SEATCMD_MOVE_ON);
        m_bMoveMode = 1;
    } else {
        LeaveMoveMode();
    }
}

// The mode goes off before the save, so the seats are written where they stand, including one
// still picked.
void CSeatToolDlg::LeaveMoveMode() {
    m_btnMove.SetText(m_strBtnMove);
    Send(C::SEATCMD_MOVE_OFF);
    Send(C::SEATCMD_SAVE);
    m_bMoveMode = 0;
}

// An existing layout is rebuilt for the new count at once. Without one, OnCustomToggle asks first
// whether to create it, and a refusal leaves things as they are.
void CSeatToolDlg::OnUnitCountChanged() {
    if (m_bCustomLayout)
        OnUpdateSeats();
    else
        OnCustomToggle();
}

// Only notes the value as text. The seats stay in place until the next build or reset, when the
// canvas copies the three strings.
void CSeatToolDlg::OnVScroll(int id, int position) {
    const QString value = QString::number(position);
    if (id == IDC_SPIN_LIST)
        m_strColumns = value;
    else if (id == IDC_SPIN_ROWSPACE)
        m_strGapX = value;
    else if (id == IDC_SPIN_LSTSPACE)
        m_strGapY = value;
}

// Case is ignored because on Windows "mainbmp.BMP" and "MainBmp.bmp" name the same file. The
// configured name may be empty and is then skipped, so that an empty name never matches.
bool CSeatToolDlg::IsProgramPicture(const QString& name) {
    const QString own[] = {QStringLiteral("MainBmp.bmp"), QStringLiteral("LumarBmp.bmp"),
                           theApp.m_strMainBitmap};
    for (const QString& o : own)
        if (!o.isEmpty() && name.compare(o, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The old picture and size are cleared first, so a failure leaves neither behind. m_bHasBackground
// is left to the callers, which set it when they take the picture into use.
bool CSeatToolDlg::LoadPicture() {
    m_hBackground = QImage();
    m_nFileSize = 0;
    const QString path = text::PathInFolder(PhotoFolder(), m_strPicture);
    // An empty path means that m_strPicture gave no usable name inside the photo folder.
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_nFileSize = file.size();
    file.close();
    // A BMP of a sound size becomes the picture; other data count as loaded, unshown.
    m_hBackground = ReadSeatBackground(m_strPicture);
    return true;
}

// Copies the chosen file into the photo folder under its own name and makes it the background.
// Each failure returns before m_strPicture is touched, so the previous name stays in force.
bool CSeatToolDlg::ImportPicture(const QString& chosen) {
    const QFileInfo source(chosen);
    const QString name = source.fileName();
    const QString target = text::PathInFolder(PhotoFolder(), name);
    auto fail = [&](const QString& reason) {
        ui::MessageBox(this,
                       m_strMsgCopyErr + QStringLiteral("\n\n") + chosen + QStringLiteral("\n") + reason,
                       m_strMsgCaption, ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    };
    if (target.isEmpty())
        return fail(QString());
    const QFileInfo existing(target);
    // A file chosen from System/photo itself is used as it stands (a copy onto itself
    // would empty it).
    const bool same = existing.exists() && source.canonicalFilePath() == existing.canonicalFilePath();
    if (!same) {
        // Tested only when copying: a program picture already in the folder may be chosen as
        // background, but another file may not overwrite it.
        if (IsProgramPicture(name)) {
            ui::MessageBox(this, m_strMsgOwnBmp + QStringLiteral("\n\n") + name, m_strMsgCaption,
                           ui::MB_OK | ui::MB_ICONWARNING);
            return false;
        }
        QFile in(chosen);
        if (!in.open(QIODevice::ReadOnly))
            return fail(in.errorString());
        QDir().mkpath(PhotoFolder());
        // QSaveFile collects the data in a temporary file and replaces the target at commit.
        // Leaving early drops the temporary file.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return fail(out.errorString());
        // A file of 25000 bytes goes over in blocks of 10240, 10240 and 4520.
        while (!in.atEnd()) {
            const QByteArray block = in.read(kCopyBlock);
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                return fail(in.errorString()); // the old file of that name stays
            if (out.write(block) != block.size())
                return fail(out.errorString());
        }
        if (!out.commit())
            return fail(out.errorString());
    }
    // The order matters: LoadPicture reads m_strPicture, and the canvas copies m_hBackground when
    // the command arrives.
    m_strPicture = name;
    LoadPicture();
    m_bHasBackground = 1;
    m_btnBackground.SetText(m_strBtnBmpDel);
    Send(C::SEATCMD_SET_BACKGROUND);
    return true;
}

void CSeatToolDlg::OnBackground() {
    if (!m_bHasBackground) {
        const QString chosen =
            ui::GetOpenFileName(this, QString(), QString(),
                                QStringLiteral("%1 (*.bmp *.BMP)").arg(ReadUiText("Texts", "FilterBmp")));
        if (chosen.isEmpty())
            m_strPicture.clear();
        else if (!ImportPicture(chosen))
            return; // told; nothing changed
    } else {
        if (Ask(m_strMsgDelBmp) != ui::IDYES)
            return;
        const QString path = text::PathInFolder(PhotoFolder(), m_strPicture);
        if (!path.isEmpty() && !IsProgramPicture(m_strPicture)) {
            QFile::remove(path);
            if (QFile::exists(path))
                QFile::remove(path);
        }
        m_strPicture.clear();
        m_hBackground = QImage();
        m_nFileSize = 0;
        m_bHasBackground = 0;
        Send(C::SEATCMD_CLEAR_BACKGROUND);
        m_btnBackground.SetText(m_strBtnImport);
    }
    WriteSetting(QStringLiteral("ico"), m_strPicture);
}
