#pragma once
// Message boxes and file choosers go through one replaceable function each, so that
// tests can record them and answer them in advance.
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100, // the second button is the default (No of Yes/No)
    MB_MODELESS = 0x1000,  // a notice (ui::Notice): shown without waiting for the operator
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QWidget* parent = nullptr;
    QString text;
    QString caption;
    unsigned flags = MB_OK;
};
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a modal message box and returns the button pressed (IDOK, IDYES, ...). An empty
// caption becomes ApplicationTitle().
int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags = MB_OK);
// The class library's standard box: the application's title as caption, an OK button.
int AfxMessageBox(const QString& text, unsigned flags = MB_OK);
// Replaces the function behind every message box; an empty handler restores the real one.
// Returns the handler that was in place.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The caption of the boxes that have no dialog of their own (AfxMessageBox, the file
// chooser's question): the title set for the interface language, or the program's name
// while none is set.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// A message that does not wait for the operator: Show returns at once and the caller's
// procedure goes on. One Notice is one window: showing it again while it is open
// replaces its text. Requests go through the message-box handler with MB_MODELESS set
// (its answer is not used), so tests record notices as they record boxes.
class Notice {
public:
    Notice();
    ~Notice();
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;
    void Show(QWidget* parent, const QString& text, const QString& caption, unsigned flags = MB_OK);
    bool IsOpen() const;
    void Close();

private:
    QPointer<QWidget> m_box;
};

struct FileDialogRequest {
    QWidget* parent = nullptr;
    bool save = false;
    QString caption;
    QString directory;
    QString filter; // Qt filter syntax, "Pictures (*.bmp *.jpg);;All files (*)"
};
// Returns the chosen path, or an empty string when the operator cancelled.
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter);
// A name chosen for a file that exists already is asked about once, through MessageBox
// (caption ApplicationTitle(), the question set by SetOverwriteQuestion with %1 the file
// name); No goes back to the chooser.
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter);
// The overwrite question of the interface language ("%1" stands for the file's name).
void SetOverwriteQuestion(const QString& question);
QString OverwriteQuestion(const QString& fileName);
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

} // namespace ui
