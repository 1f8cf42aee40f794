#pragma once
// Plausible delegates for a simulated central unit: when a sign-in starts, most online
// units sign in within a few seconds; when a vote starts, most of them press a key (or
// several, where the vote allows it) within a few seconds.
#include <QObject>
#include <QRandomGenerator>

#include "unitsim/CentralUnitSim.h"

namespace unitsim {

class DelegateAutopilot : public QObject {
    Q_OBJECT
public:
    DelegateAutopilot(CentralUnitSim* sim, quint32 seed, QObject* parent = nullptr);

    // Share of online units that take part (0..100, 90 by default) and the window in
    // which they act after the start word (milliseconds).
    void SetTurnout(int percent) { m_nTurnout = percent; }
    void SetWindow(int firstMs, int lastMs) {
        m_nFirstMs = firstMs;
        m_nLastMs = lastMs;
    }

signals:
    // A delegate acted: "unit 12 signed in", "unit 7 pressed 0x04".
    void acted(const QString& what);

private:
    void OnCommand(int word);
    void Schedule(int unit, bool signIn);
    int Delay();

    CentralUnitSim* m_sim;
    QRandomGenerator m_rng;
    int m_nTurnout = 90;
    int m_nFirstMs = 500;
    int m_nLastMs = 6000;
    quint64 m_nRound = 0; // a new start word makes earlier plans void
};

} // namespace unitsim
