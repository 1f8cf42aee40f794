#include "unitsim/DelegateAutopilot.h"

#include <QTimer>
#include <algorithm>
#include <bit>

namespace unitsim {

DelegateAutopilot::DelegateAutopilot(CentralUnitSim* sim, quint32 seed, QObject* parent)
    : QObject(parent), m_sim(sim), m_rng(seed) {
    connect(sim, &CentralUnitSim::commandReceived, this, &DelegateAutopilot::OnCommand);
}

int DelegateAutopilot::Delay() {
    const int hi = std::max(m_nFirstMs + 1, m_nLastMs);
    return static_cast<int>(m_rng.bounded(m_nFirstMs, hi));
}

void DelegateAutopilot::OnCommand(int word) {
    const int code = word >> 16;
    const bool signInStart = word == 0xF40102 || word == 0xF40104;
    const bool voteStart = code == 0xF7 && word != 0xF75508;
    if (!signInStart && !voteStart)
        return;
    ++m_nRound;
    for (int k = 1; k <= SIM_MAX_UNITS; ++k) {
        const SimUnit& u = m_sim->Unit(k);
        if (!u.online || (signInStart && u.signedIn))
            continue;
        if (static_cast<int>(m_rng.bounded(100)) < m_nTurnout)
            Schedule(k, signInStart);
    }
}

void DelegateAutopilot::Schedule(int unit, bool signIn) {
    const quint64 round = m_nRound;
    // The choice is made now, so the plan does not depend on when it runs.
    const int layoutKeys = 5;
    const uint8_t pick = static_cast<uint8_t>(1u << m_rng.bounded(layoutKeys));
    const uint8_t second = static_cast<uint8_t>(1u << m_rng.bounded(layoutKeys));
    QTimer::singleShot(Delay(), this, [this, unit, signIn, round, pick, second] {
        if (round != m_nRound)
            return;
        if (signIn) {
            if (m_sim->SignIn(unit))
                emit acted(QStringLiteral("unit %1 signed in").arg(unit));
            return;
        }
        const VoteLayout layout = m_sim->Vote();
        const bool three = layout == VoteLayout::ThreeKey || layout == VoteLayout::ThreeKeyMulti;
        const bool multi = layout == VoteLayout::ThreeKeyMulti || layout == VoteLayout::FiveKeyMulti;
        uint8_t keys = pick;
        if (three)
            keys = static_cast<uint8_t>(1u << (std::countr_zero(unsigned(pick)) % 3));
        if (multi)
            keys |= three ? static_cast<uint8_t>(1u << (std::countr_zero(unsigned(second)) % 3)) : second;
        if (m_sim->PressKeys(unit, keys))
            emit acted(QStringLiteral("unit %1 pressed 0x%2").arg(unit).arg(keys, 2, 16, QLatin1Char('0')));
    });
}

} // namespace unitsim
