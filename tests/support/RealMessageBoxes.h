#pragma once
// Message boxes shown for real: while a RealMessageBoxes lives, ui::MessageBox and
// ui::Notice show Qt's own box, as the program does. Each box that comes up is judged
// once it is laid out and its posted events have run (its whole text in its label, the
// label's text fitting the label's laid-out size in the label's own font, clear of the
// icon and the buttons, the box inside the screen), then answered: by the next queued
// button, else by its default or escape button.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace testsupport {

// What is wrong with how a shown box shows its text; empty when it shows it whole.
QStringList MessageBoxTextProblems(const QMessageBox* box);

class RealMessageBoxes : public QObject {
public:
    RealMessageBoxes();
    ~RealMessageBoxes() override;

    struct Shown {
        QString text;    // the label's text
        QString caption; // the window title
        QString parent;  // class name of the parent widget, "" for none
        QStringList problems;
    };
    void AnswerNext(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    const std::vector<Shown>& Boxes() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Judge(QMessageBox* box);

    std::vector<Shown> m_shown;
    std::deque<QMessageBox::StandardButton> m_answers;
    ui::MessageBoxHandler m_previous;
};

} // namespace testsupport
