#include "prep/RichTextEditDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "core/ConfApp.h"
#include "core/MeetingPaths.h"
#include "core/UiText.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowPlacement.h"

namespace {

struct ToolButton {
    int id;
    const char* key; // its tooltip, a key of section FrmEditVote
};

// The buttons in order, 0 for a separator; one picture per button in strip 176.
const int kButtons[] = {
    CRichTextEditDlg::ID_FILE_SAVE,
    0,
    CRichTextEditDlg::ID_EDIT_CUT,
    CRichTextEditDlg::ID_EDIT_COPY,
    CRichTextEditDlg::ID_EDIT_PASTE,
    CRichTextEditDlg::ID_BUTTON32772,
    0,
    CRichTextEditDlg::ID_EDIT_UNDO,
    0,
    CRichTextEditDlg::ID_FILE_PRINT,
    CRichTextEditDlg::ID_APP_ABOUT,
    0,
    CRichTextEditDlg::ID_TEXT_BOLD,
    CRichTextEditDlg::ID_TEXT_ITALIC,
    CRichTextEditDlg::ID_TEXT_UNDERLINE,
    CRichTextEditDlg::ID_TEXT_COLOR,
    0,
    CRichTextEditDlg::ID_TEXT_FONT,
    0,
    CRichTextEditDlg::ID_ALIGN_LEFT,
    CRichTextEditDlg::ID_ALIGN_CENTER,
    CRichTextEditDlg::ID_ALIGN_RIGHT,
    CRichTextEditDlg::ID_TEXT_BULLETS,
    0,
    CRichTextEditDlg::ID_INSERT_PICTURE,
};

const ToolButton kTexts[] = {
    {CRichTextEditDlg::ID_FILE_SAVE, "ID_FILE_SAVE"},
    {CRichTextEditDlg::ID_EDIT_CUT, "ID_EDIT_CUT"},
    {CRichTextEditDlg::ID_EDIT_COPY, "ID_EDIT_COPY"},
    {CRichTextEditDlg::ID_EDIT_PASTE, "ID_EDIT_PASTE"},
    {CRichTextEditDlg::ID_BUTTON32772, "ID_BUTTON32772"},
    {CRichTextEditDlg::ID_EDIT_UNDO, "ID_EDIT_UNDO"},
    {CRichTextEditDlg::ID_FILE_PRINT, "ID_FILE_PRINT"},
    {CRichTextEditDlg::ID_APP_ABOUT, "ID_APP_ABOUT"},
    {CRichTextEditDlg::ID_TEXT_BOLD, "ID_TEXT_BOLD"},
    {CRichTextEditDlg::ID_TEXT_ITALIC, "ID_TEXT_ITALIC"},
    {CRichTextEditDlg::ID_TEXT_UNDERLINE, "ID_TEXT_UNDERLINE"},
    {CRichTextEditDlg::ID_TEXT_COLOR, "ID_TEXT_COLOR"},
    {CRichTextEditDlg::ID_TEXT_FONT, "ID_TEXT_FONT"},
    {CRichTextEditDlg::ID_ALIGN_LEFT, "ID_ALIGN_LEFT"},
    {CRichTextEditDlg::ID_ALIGN_CENTER, "ID_ALIGN_CENTER"},
    {CRichTextEditDlg::ID_ALIGN_RIGHT, "ID_ALIGN_RIGHT"},
    {CRichTextEditDlg::ID_TEXT_BULLETS, "ID_TEXT_BULLETS"},
    {CRichTextEditDlg::ID_INSERT_PICTURE, "ID_INSERT_PICTURE"},
};

} // namespace

// Sets only what does not depend on the inputs. Size, background and names are assigned by the
// caller after construction, so everything built from them waits for OnInitDialog.
CRichTextEditDlg::CRichTextEditDlg(QWidget* parent)
    : CSkinnedDialog(parent, DialogFlags(), DialogKeys::Default), m_toolBar(this), m_edit(this) {
    SetSkinFill(QColor(0xEB, 0xE9, 0xEE));
    setFont(ui::MakeFont(QStringLiteral("Arial"), 9));
    m_edit.setObjectName(QStringLiteral("richedit"));
    m_toolBar.setObjectName(QStringLiteral("toolbar"));
}

CRichTextEditDlg::~CRichTextEditDlg() = default;

void CRichTextEditDlg::showEvent(QShowEvent* event) {
    if (!m_bInitDone)
        OnInitDialog();
    CSkinnedDialog::showEvent(event);
    // Once shown the window's frame is known: the frame too stays inside the area.
    PlaceInsideAvailableArea(frameGeometry().size() - size());
}

// The window's size (the secondary screen's size with the toolbar above it, no larger than
// the main screen's available area less the frame) and its place, centred on that area.
void CRichTextEditDlg::PlaceInsideAvailableArea(const QSize& frame) {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = ui::AvailableArea(screen);
    int width = std::max(m_nWidth, 1);
    int height = std::max(m_nHeight, 1);
    if (!area.isEmpty()) {
        width = std::max(1, std::min(width, area.width() - frame.width()));
        height = std::max(1, std::min(height, area.height() - frame.height() - kToolBarHeight));
    }
    if (size() != QSize(width, height + kToolBarHeight))
        setFixedSize(width, height + kToolBarHeight);
    // A field narrower than the screen keeps the screen's line width and scrolls.
    if (width < m_nWidth) {
        m_edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
        m_edit.setLineWrapColumnOrWidth(m_nWidth);
    }
    m_toolBar.setGeometry(0, 0, width, kToolBarHeight);
    m_edit.setGeometry(0, kToolBarHeight, width, height);
    ui::CentreInsideScreen(this, screen);
}

void CRichTextEditDlg::OnInitDialog() {
    if (m_bInitDone)
        return;
    m_bInitDone = true;

    m_strCaption = ReadUiText("Public", "DlgEditVote");
    m_edit.m_strMenuUndo = ReadUiText("Public", "RiceUndo");
    m_edit.m_strMenuCut = ReadUiText("Public", "RiceCut");
    m_edit.m_strMenuCopy = ReadUiText("Public", "RiceCopy");
    m_edit.m_strMenuPaste = ReadUiText("Public", "RicePaste");
    m_edit.m_strMenuClear = ReadUiText("Public", "RiceClear");
    m_edit.m_strMenuSelectAll = ReadUiText("Public", "RiceSele");
    m_edit.m_strMenuFont = ReadUiText("Public", "RiceSetFont");
    m_strMsgClose = ReadUiText("Public", "MsgCloseClew");
    m_strMsgCaption = ReadUiText("Public", "MsgClew");
    setWindowTitle(m_strCaption);
    m_edit.setAccessibleName(m_strCaption);

    SetUpToolBar();
    // The secondary screen's size, with the toolbar above it, centred on the screen of
    // the owner (the main screen), inside its available area.
    PlaceInsideAvailableArea(QSize());
    m_edit.SetBackgroundColor(m_crBack);

    LoadText();
}

void CRichTextEditDlg::SetUpToolBar() {
    m_toolBar.LoadToolBar(IDR_TOOLBAR, std::vector<int>(std::begin(kButtons), std::end(kButtons)));
    // Status text and tooltip, in the interface language.
    for (const ToolButton& b : kTexts) {
        const QString tip = ReadUiText("FrmEditVote", b.key);
        m_toolBar.SetButtonText(b.id, tip + QStringLiteral("\n") + tip);
    }
    for (int id : {ID_FILE_SAVE, ID_BUTTON32772, ID_EDIT_UNDO, ID_TEXT_COLOR})
        m_toolBar.SetSeparatorWidthAfter(id, 5);
    for (int id : {ID_TEXT_BOLD, ID_TEXT_ITALIC, ID_TEXT_UNDERLINE, ID_TEXT_BULLETS})
        m_toolBar.SetCheckStyle(id);

    m_toolBar.OnCommand(ID_FILE_SAVE, [this] { OnSave(); });
    m_toolBar.OnCommand(ID_TEXT_BOLD, [this] { m_edit.ToggleBold(); });
    m_toolBar.OnCommand(ID_TEXT_ITALIC, [this] { m_edit.ToggleItalic(); });
    m_toolBar.OnCommand(ID_TEXT_UNDERLINE, [this] { m_edit.ToggleUnderline(); });
    m_toolBar.OnCommand(ID_TEXT_COLOR, [this] { m_edit.SetSelColor(); });
    m_toolBar.OnCommand(ID_TEXT_FONT, [this] { m_edit.OnSetFont(); });
    m_toolBar.OnCommand(ID_ALIGN_LEFT, [this] { m_edit.AlignLeft(); });
    // Each alignment button does what its tooltip says.
    m_toolBar.OnCommand(ID_ALIGN_CENTER, [this] { m_edit.AlignCenter(); });
    m_toolBar.OnCommand(ID_ALIGN_RIGHT, [this] { m_edit.AlignRight(); });
    m_toolBar.OnCommand(ID_TEXT_BULLETS, [this] { m_edit.ToggleBullets(); });
    m_toolBar.OnCommand(ID_INSERT_PICTURE, [this] { OnInsertPicture(); });
    m_toolBar.UpdateCommandUI();
}

// Takes the load name as it stands, extension included. An empty result means the path helper
// refused the name, which LoadText handles like an unreadable file.
QString CRichTextEditDlg::LoadPath() const {
    QString rel;
    const bool ok = m_bBannerMode ? MeetingBannerPath(m_strLoadName, &rel)
                                  : MotionTextPath(m_strFolder, m_strLoadName, &rel);
    return ok ? rel : QString();
}

QString CRichTextEditDlg::SavePath() const {
    // Without this test an empty stem would turn into the file name ".rtf".
    if (m_strSaveStem.isEmpty())
        return {};
    const QString name = m_strSaveStem + QStringLiteral(".rtf");
    QString rel;
    const bool ok = m_bBannerMode ? MeetingBannerPath(name, &rel) : MotionTextPath(m_strFolder, name, &rel);
    return ok ? rel : QString();
}

void CRichTextEditDlg::NewDocument() {
    m_edit.clear();
    QTextCursor c(m_edit.document());
    c.insertText(QStringLiteral("\n\n\n") + m_strTitle);
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(QColor(255, 255, 255));
    f.setFontPointSize(kTitlePoints);
    c.mergeCharFormat(f);
    // The empty lines carry it too: what is typed there starts in it, and the file
    // saves it for them.
    c.mergeBlockCharFormat(f);
    // The caret after the title: a first key press adds to it instead of replacing it.
    c.movePosition(QTextCursor::End);
    m_edit.setTextCursor(c);
    m_edit.SetModify(false);
}

// Leaves the field in one of two states, both marked unmodified: the text of the file, or the
// new-document form when there is no name or the load failed. A refused name leaves the error text
// empty, so the box then shows just that name.
void CRichTextEditDlg::LoadText() {
    if (m_strLoadName.isEmpty()) {
        NewDocument();
        return;
    }
    const QString rel = LoadPath();
    QString error;
    if (!rel.isEmpty()) {
        QFile file(theApp.AppPath(rel));
        if (!file.open(QIODevice::ReadOnly))
            error = file.errorString();
        else if (m_edit.StreamInRtf(file, &error)) {
            m_edit.SetModify(false);
            return;
        }
    }
    // The file cannot be read: say so, and start from the new-document form.
    const QString shown = rel.isEmpty() ? m_strLoadName : theApp.AppPath(rel);
    ui::MessageBox(this,
                   ReadUiText("Public", "MsgLoadErr") + QStringLiteral("\n") + shown +
                       (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                   m_strMsgCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
    // NewDocument clears the field first, so nothing a failed read may have put there remains.
    NewDocument();
}

// A refused name, a folder that cannot be made and a failed write all end in the same box. It
// shows the stem until a full path is known, and the path from then on. The modified flag and
// m_bSaved change only after a successful write.
bool CRichTextEditDlg::OnSave() {
    const QString rel = SavePath();
    QString error;
    bool ok = false;
    QString shown = m_strSaveStem;
    if (!rel.isEmpty()) {
        const QString path = theApp.AppPath(rel);
        shown = path;
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            error = folder;
        else
            ok = rtf::WriteFile(*m_edit.document(), path, &error);
    }
    if (!ok) {
        ui::MessageBox(this,
                       ReadUiText("Public", "MsgSaveErr") + QStringLiteral("\n") + shown +
                           (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                       m_strMsgCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
        return false;
    }
    m_edit.SetModify(false);
    // A later failed save does not take this back, so the caller still learns that an earlier one
    // succeeded.
    m_bSaved = 1;
    return true;
}

void CRichTextEditDlg::OnInsertPicture() {
    const QString file = ui::GetOpenFileName(
        this, QString(), QString(), QStringLiteral("%1 (*.bmp)").arg(ReadUiText("Texts", "FilterBmp")));
    if (!file.isEmpty())
        m_edit.InsertObjectFromFile(file);
}

// Asks whether or not the text was changed, and any answer but Yes returns before done, which
// keeps the dialog running. The result is IDCANCEL even after a successful save, so the caller has
// to look at m_bSaved instead.
void CRichTextEditDlg::reject() {
    if (ui::MessageBox(this, m_strMsgClose, m_strMsgCaption, ui::MB_YESNO | ui::MB_ICONINFORMATION) !=
        ui::IDYES)
        return;
    done(ui::IDCANCEL);
}
