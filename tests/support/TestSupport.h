#pragma once
// Shared test helpers: a fresh program directory per test, recorded and pre-answered
// message boxes and file dialogs, and waits that spin the event loop.
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <deque>
#include <functional>
#include <memory>

#include "platform/ui/MessageBox.h"
#include "support/QtPrinters.h"

namespace testsupport {

QString DistDir();   // build/dist
QString SourceDir(); // the source tree

// A temporary copy of build/dist; makes theApp.m_strAppDir point at it and restores
// the application object's state afterwards.
class ProgramDir {
public:
    ProgramDir();
    ~ProgramDir();
    const QString& Path() const { return m_path; }
    QString File(const QString& relative) const { return m_path + relative; }
    // Sets theApp.m_strIniFile ("/System/Menu/menu.ini" by default, "" for none).
    void UseLanguage(const QString& iniRelative = QStringLiteral("/System/Menu/menu.ini"));

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Records every message box; answers from a queue given in advance (IDOK otherwise).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    void AnswerNext(int answer) { m_answers.push_back(answer); }
    const QList<ui::MessageBoxRequest>& Boxes() const { return m_boxes; }
    int Count() const { return int(m_boxes.size()); }
    QStringList Texts() const;
    void Clear() { m_boxes.clear(); }

private:
    QList<ui::MessageBoxRequest> m_boxes;
    std::deque<int> m_answers;
    ui::MessageBoxHandler m_previous;
};

// Gives file dialogs their answers in advance (empty = cancelled) and records them.
class FileDialogRecorder {
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    void AnswerNext(const QString& path) { m_answers.push_back(path); }
    const QList<ui::FileDialogRequest>& Requests() const { return m_requests; }

private:
    QList<ui::FileDialogRequest> m_requests;
    std::deque<QString> m_answers;
    ui::FileDialogHandler m_previous;
};

// Writes the bytes to the file (replacing it) and returns its path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// Spins the event loop until pred() holds or the time runs out; returns pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Spins the event loop for the given time.
void Spin(int ms);

} // namespace testsupport
