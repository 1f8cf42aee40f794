#pragma once
// What a sign-in or a vote tells the operator about the link: whether the port to the
// central unit failed while the procedure ran, and which units did not answer its
// final pass. The page calls Start when the procedure starts, BeforeFinalPass when it
// asks for the final pass, and at its end shows Notice once when LinkLost is true.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "core/AppState.h"

class CLinkLossWatch {
public:
    void Start();
    void BeforeFinalPass();
    // The port failed since Start, or was down at Start or is down now.
    bool LinkLost() const;
    // Units 1..units that gave no reply since BeforeFinalPass.
    QList<int> Silent(int units) const;
    // The operator's message: the headline (which procedure), then the units that did
    // not answer (or that every unit did) and that what they entered was kept.
    QString Notice(const QString& headline, int units) const;
    // "1-5, 7, 9-20": the numbers in ascending runs.
    static QString UnitList(const QList<int>& units);

private:
    uint32_t m_nLosses = 0;
    bool m_bDownAtStart = false;
    std::array<uint32_t, MAX_UNITS> m_replies{};
};
