#pragma once
// Database errors of a running procedure (a sign-in, a vote, a page's refresh on a
// repeating timer) reach the operator without stopping it. Run collects the errors of
// its work (DbErrorCollector) and shows the first of a run of the procedure in one
// notice that does not wait for the operator; the same error a second later is not
// shown again (Reset starts a new run). Collect shows nothing and hands back the first
// text, for a caller that reports a failure in one message of its own.
#include <QString>
#include <functional>

#include "platform/ui/MessageBox.h"

class QWidget;

class CMessageOnce {
public:
    void Reset() { m_bShown = false; }
    bool Shown() const { return m_bShown; }
    // Runs the work; the first database error it raises in this run is shown
    // afterwards in the notice, headed by what (which store failed) when given. True
    // when the work raised no error.
    bool Run(const std::function<void()>& work, QWidget* parent = nullptr, const QString& what = QString());
    // Runs the work with every database error collected unseen; returns the first text.
    static QString Collect(const std::function<void()>& work);
    // Shows the text in this object's notice (one window, its text replaced while open),
    // under the caption (the program's caption when empty).
    void Notify(QWidget* parent, const QString& text, const QString& caption = QString());

private:
    bool m_bShown = false;
    ui::Notice m_notice;
};
