#include "platform/ui/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace ui {
namespace {

void SetIcon(QMessageBox* box, unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
}

// Message texts are plain text: a name that looks like markup ("<b>AGM</b>") shows as it
// stands instead of being read as HTML.
void SetText(QMessageBox* box, const QString& text) {
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
}

int RealMessageBox(const MessageBoxRequest& r) {
    QMessageBox box(r.parent);
    box.setWindowTitle(r.caption);
    SetText(&box, r.text);
    SetIcon(&box, r.flags);
    switch (r.flags & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    if ((r.flags & MB_DEFBUTTON2) && (r.flags & 0x0F) == MB_YESNO)
        box.setDefaultButton(QMessageBox::No);
    else if ((r.flags & MB_DEFBUTTON2) && (r.flags & 0x0F) == MB_OKCANCEL)
        box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return (r.flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
    }
}

QString RealFileDialog(const FileDialogRequest& r) {
    // Qt's own chooser, whose texts follow the interface language (a desktop's chooser
    // follows the desktop's). Its overwrite question is left out: GetSaveFileName asks
    // in the interface language instead.
    if (r.save)
        return QFileDialog::getSaveFileName(r.parent, r.caption, r.directory, r.filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite |
                                                QFileDialog::DontUseNativeDialog);
    return QFileDialog::getOpenFileName(r.parent, r.caption, r.directory, r.filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

MessageBoxHandler& CurrentMessageBox() {
    static MessageBoxHandler h;
    return h;
}
FileDialogHandler& CurrentFileDialog() {
    static FileDialogHandler h;
    return h;
}
QString& Title() {
    static QString t;
    return t;
}
QString& Question() {
    static QString q;
    return q;
}

} // namespace

int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) {
    // A box given no caption shows the application's title, never an empty bar.
    MessageBoxRequest r{parent, text, caption.isEmpty() ? ApplicationTitle() : caption, flags};
    if (const auto& h = CurrentMessageBox())
        return h(r);
    return RealMessageBox(r);
}

int AfxMessageBox(const QString& text, unsigned flags) {
    return MessageBox(nullptr, text, ApplicationTitle(), flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // The old handler is moved out to the caller, who can pass it back later to restore it.
    return std::exchange(CurrentMessageBox(), std::move(handler));
}

QString ApplicationTitle() {
    return Title().isEmpty() ? QStringLiteral("system") : Title();
}

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

void SetOverwriteQuestion(const QString& question) {
    Question() = question;
}

QString OverwriteQuestion(const QString& fileName) {
    const QString q =
        Question().isEmpty() ? QStringLiteral("%1 already exists.\nDo you want to replace it?") : Question();
    return q.contains(QStringLiteral("%1")) ? q.arg(fileName) : fileName + QLatin1Char('\n') + q;
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter) {
    FileDialogRequest r{parent, false, caption, directory, filter};
    if (const auto& h = CurrentFileDialog())
        return h(r);
    return RealFileDialog(r);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter) {
    FileDialogRequest r{parent, true, caption, directory, filter};
    for (;;) {
        const auto& h = CurrentFileDialog();
        const QString path = h ? h(r) : RealFileDialog(r);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;
        if (MessageBox(parent, OverwriteQuestion(QFileInfo(path).fileName()), ApplicationTitle(),
                       MB_YESNO | MB_ICONWARNING) == IDYES)
            return path;
        r.directory = path; // back to the chooser, at the name refused
    }
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    return std::exchange(CurrentFileDialog(), std::move(handler));
}

Notice::Notice() = default;

Notice::~Notice() {
    Close();
}

void Notice::Show(QWidget* parent, const QString& text, const QString& caption, unsigned flags) {
    flags |= MB_MODELESS;
    if (const auto& h = CurrentMessageBox()) {
        h(MessageBoxRequest{parent, text, caption, flags});
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(m_box.data());
    if (!box) {
        box = new QMessageBox(parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setStandardButtons(QMessageBox::Ok);
        box->setWindowModality(Qt::NonModal);
        m_box = box;
    }
    box->setWindowTitle(caption);
    SetText(box, text);
    SetIcon(box, flags);
    box->show();
    box->raise();
}

bool Notice::IsOpen() const {
    return m_box && m_box->isVisible();
}

void Notice::Close() {
    if (m_box)
        m_box->close();
}

} // namespace ui
