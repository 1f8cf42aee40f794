#pragma once
// The mark that shows while the port to the central unit is down (theApp.m_bLinkDown):
// a red plate with the text [LinkState] MarkLinkDown, hidden while the link is up. It
// looks at the flag four times a second, as pages look at the unit table.
#include <QLabel>

class QTimer;

class CLinkDownMark : public QLabel {
    Q_OBJECT
public:
    explicit CLinkDownMark(QWidget* parent);
    // Shows or hides the mark by the flag now (the timer does so by itself).
    void Follow();
    static constexpr int kPeriodMs = 250;

private:
    QTimer* m_pTimer = nullptr;
};
