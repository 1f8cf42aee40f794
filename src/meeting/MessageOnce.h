#pragma once
// Keeps the database connection's error boxes from stacking up. The connection shows
// each error in a message box of its own; a page that reads the database on a
// repeating timer runs that work through Run, so that the first error of a run of its
// procedure is shown and the same error a second later is not (Reset starts a new run).
// Collect shows nothing and hands back the first text, for a caller that reports a
// failure in one message of its own.
#include <QString>
#include <functional>

class CMessageOnce {
public:
    void Reset() { m_bShown = false; }
    bool Shown() const { return m_bShown; }
    // Runs the work; the first message it raises in this run is shown afterwards
    // (through ui::AfxMessageBox, as the connection shows it), later ones not at all.
    void Run(const std::function<void()>& work);
    // Runs the work with every message box answered unseen; returns the first text.
    static QString Collect(const std::function<void()>& work);

private:
    bool m_bShown = false;
};
