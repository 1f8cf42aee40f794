#pragma once
// What a sign-in or a vote tells the operator about the link: whether the link went
// down while the procedure ran (its port failed, or a whole pass brought no reply), and
// which units did not answer its final pass. The page calls Start when the procedure
// starts, BeforeFinalPass when it asks for the final pass, and at its end shows Notice
// once when LinkLost is true.
//
// A unit answered the final pass when a reply of it was read after the pass's first
// poll: the link notes each unit's replies as that pass begins (the pass of poll B for
// a sign-in, of poll C for a vote); a reply to the running pass that came in after the
// stop word does not count.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "core/AppState.h"

class CLinkLossWatch {
public:
    enum class FinalPass { SignIn, Vote };
    explicit CLinkLossWatch(FinalPass pass) : m_pass(pass) {}

    void Start();
    void BeforeFinalPass();
    // The link went down since Start, or was down at Start or is down now.
    bool LinkLost() const;
    // Units 1..units that gave no reply to the final pass.
    QList<int> Silent(int units) const;
    // The operator's message: the headline (which procedure), then the units that did
    // not answer (or that every unit did) and that what they entered was kept.
    QString Notice(const QString& headline, int units) const;
    // "1-5, 7, 9-20": the numbers in ascending runs.
    static QString UnitList(const QList<int>& units);

private:
    // The replies each unit had given as the final pass began (theApp, by the link).
    std::array<uint32_t, MAX_UNITS>& PassStart() const;

    FinalPass m_pass;
    uint32_t m_nLosses = 0;
    bool m_bDownAtStart = false;
};
