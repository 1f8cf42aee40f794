/*
 * Turns the start words reported by the simulator into timed delegate actions, and runs a separate
 * chain of floor requests that renews itself. A sign-in or vote start word makes Plan draw units
 * and moments; one single-shot timer per planned unit then calls back into the simulator. Timers
 * are not cancelled: a planned action compares the round number it was made with against the
 * current one and does nothing when they differ. All of it needs a running event loop.
 */
#include "unitsim/DelegateAutopilot.h"

#include <QTimer>
#include <algorithm>

namespace unitsim {
namespace {

// The start words the delegates react to.
constexpr int W_SIGNIN_START = 0xF40102;
constexpr int W_SIGNIN_SUPPLEMENT = 0xF40104;

VoteLayout LayoutOfStartWord(int word) {
    switch (word) {
    case 0xF75501:
        return VoteLayout::ThreeKey;
    case 0xF75507:
        return VoteLayout::ThreeKeyMulti;
    case 0xF75503:
        return VoteLayout::FiveKey;
    case 0xF75505:
        return VoteLayout::FiveKeyMulti;
    default:
        return VoteLayout::None;
    }
}

} // namespace

// sim is not owned and has to outlive this object, whose timers reach it through the pointer. The
// second seed differs from the first, or both generators would give the same numbers.
DelegateAutopilot::DelegateAutopilot(CentralUnitSim* sim, quint32 seed, QObject* parent)
    : QObject(parent), m_sim(sim), m_rng(seed), m_floorRng(seed ^ 0x9E3779B9u) {
    connect(sim, &CentralUnitSim::commandReceived, this, &DelegateAutopilot::OnCommand);
    ScheduleFloorRequest();
}

void DelegateAutopilot::SetWindow(int firstMs, int lastMs) {
    // This overwrites the vote window too, so a separate one has to be set after this call.
    m_signIn = {std::max(0, firstMs), std::max(0, lastMs)};
    m_vote = m_signIn;
}

void DelegateAutopilot::SetVoteWindow(int firstMs, int lastMs) {
    m_vote = {std::max(0, firstMs), std::max(0, lastMs)};
}

void DelegateAutopilot::SetFloorRequests(int everyMinMs, int everyMaxMs, int speakMinMs, int speakMaxMs) {
    m_nFloorMinMs = std::max(0, everyMinMs);
    m_nFloorMaxMs = std::max(m_nFloorMinMs, everyMaxMs);
    m_nSpeakMinMs = std::max(0, speakMinMs);
    m_nSpeakMaxMs = std::max(m_nSpeakMinMs, speakMaxMs);
    ++m_nFloorRound; // the request waiting now is replaced
    ScheduleFloorRequest();
}

void DelegateAutopilot::OnCommand(int word) {
    if (word == W_SIGNIN_START || word == W_SIGNIN_SUPPLEMENT)
        PlanSignIn();
    else if (const VoteLayout layout = LayoutOfStartWord(word); layout != VoteLayout::None)
        PlanVote(layout);
}

QList<QPair<int, int>> DelegateAutopilot::Plan(const QList<int>& candidates, Window window) {
    QList<int> units = candidates;
    // A random order (Fisher-Yates), then the turnout's share of it.
    for (qsizetype i = units.size() - 1; i > 0; --i)
        std::swap(units[i], units[qsizetype(m_rng.bounded(quint32(i + 1)))]);
    // Rounds to the nearest unit: at 90 percent, 60 candidates give 5450 / 100 = 54, but 5 give
    // 500 / 100 = 5, so a small group takes part whole.
    const qsizetype count = (units.size() * m_nTurnout + 50) / 100;
    units.resize(count);
    // One moment each within the window, in increasing order: they act one by one.
    QList<int> times;
    // bounded leaves out its upper end, so 1000 to 8000 draws 1000 to 7999. An empty or reversed
    // window becomes one millisecond wide, and every unit acts at firstMs.
    const int hi = std::max(window.firstMs + 1, window.lastMs);
    for (qsizetype i = 0; i < count; ++i)
        times << int(m_rng.bounded(window.firstMs, hi));
    std::sort(times.begin(), times.end());
    QList<QPair<int, int>> plan;
    m_planned.clear();
    for (qsizetype i = 0; i < count; ++i) {
        plan.push_back({units[i], times[i]});
        m_planned << units[i];
    }
    return plan;
}

void DelegateAutopilot::PlanSignIn() {
    // Votes count with the same number, so a vote start also voids the sign-ins still waiting. A
    // stop word does not change it; late units are left to SignIn's answer.
    const quint64 round = ++m_nRound;
    QList<int> candidates;
    for (int k = 1; k <= SIM_MAX_UNITS; ++k)
        if (m_sim->Unit(k).online && !m_sim->Unit(k).signedIn)
            candidates << k;
    for (const auto& [unit, ms] : Plan(candidates, m_signIn))
        QTimer::singleShot(ms, this, [this, unit = unit, round] {
            if (round == m_nRound && m_sim->SignIn(unit))
                emit acted(QStringLiteral("unit %1 signed in").arg(unit));
        });
}

void DelegateAutopilot::PlanVote(VoteLayout layout) {
    const quint64 round = ++m_nRound;
    // Where delegates have signed in, the absent ones do not vote.
    bool anySignedIn = false;
    // The whole table is read before choosing, as one signed-in online unit changes the rule for
    // all: with 2 of 60 signed in there are 2 candidates, with none there are 60.
    for (int k = 1; k <= SIM_MAX_UNITS; ++k)
        anySignedIn = anySignedIn || (m_sim->Unit(k).online && m_sim->Unit(k).signedIn);
    QList<int> candidates;
    for (int k = 1; k <= SIM_MAX_UNITS; ++k)
        if (m_sim->Unit(k).online && (!anySignedIn || m_sim->Unit(k).signedIn))
            candidates << k;
    for (const auto& [unit, ms] : Plan(candidates, m_vote)) {
        const uint8_t keys = ChooseKeys(layout); // chosen now, so the plan is the seed's
        QTimer::singleShot(ms, this, [this, unit = unit, keys, round] {
            if (round == m_nRound && m_sim->PressKeys(unit, keys))
                emit acted(
                    QStringLiteral("unit %1 pressed 0x%2").arg(unit).arg(keys, 2, 16, QLatin1Char('0')));
        });
    }
}

uint8_t DelegateAutopilot::ChooseKeys(VoteLayout layout) {
    // Weights of the keys: a motion mostly passes, an election has favourites.
    static const int threeKey[3] = {6, 3, 1};
    static const int fiveKey[5] = {2, 4, 5, 3, 2};
    const bool three = layout == VoteLayout::ThreeKey || layout == VoteLayout::ThreeKeyMulti;
    const int* weights = three ? threeKey : fiveKey;
    const int n = three ? 3 : 5;
    const auto weighted = [&] {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += weights[i];
        // Walks the weights until r falls inside one. With three keys the total is 10; r = 7
        // passes the 6, becomes 1, is below 3 and gives index 1, which is key 2, bit 0x02.
        int r = int(m_rng.bounded(total));
        for (int i = 0; i < n; ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        return n - 1;
    };
    uint8_t keys = uint8_t(1u << weighted());
    if (layout == VoteLayout::ThreeKeyMulti || layout == VoteLayout::FiveKeyMulti) {
        // Several choices: up to two of three keys, up to three of five.
        const int extra = int(m_rng.bounded(three ? 2 : 3));
        // A further draw may hit a key already held; the OR then leaves the mask as it was, so
        // fewer keys than draws can result, but at least one.
        for (int i = 0; i < extra; ++i)
            keys |= uint8_t(1u << weighted());
    }
    return keys;
}

void DelegateAutopilot::ScheduleFloorRequest() {
    if (m_nFloorMaxMs <= 0)
        return;
    const quint64 round = m_nFloorRound;
    const int ms = int(m_floorRng.bounded(m_nFloorMinMs, m_nFloorMaxMs + 1));
    QTimer::singleShot(ms, this, [this, round] {
        if (round != m_nFloorRound)
            return;
        OnFloorRequest();
        // Renewed even when nobody could ask. The wait runs from this request, not from the end of
        // the speech, so speeches can overlap.
        ScheduleFloorRequest();
    });
}

void DelegateAutopilot::OnFloorRequest() {
    // A delegate (not a chair unit) that may speak and does not speak yet.
    QList<int> candidates;
    for (int k = m_sim->ChairCount() + 1; k <= SIM_MAX_UNITS; ++k) {
        const SimUnit& u = m_sim->Unit(k);
        if (u.online && u.enabled && !u.micOpen)
            candidates << k;
    }
    if (candidates.isEmpty())
        return;
    const int unit = candidates[qsizetype(m_floorRng.bounded(quint32(candidates.size())))];
    // Drawn before the request, so a refusal uses up as many random numbers as a success.
    const int speakMs = int(m_floorRng.bounded(m_nSpeakMinMs, m_nSpeakMaxMs + 1));
    if (!m_sim->RequestFloor(unit))
        return; // every place is taken
    emit acted(QStringLiteral("unit %1 asks for the floor").arg(unit));
    // Not tied to m_nFloorRound: after SetFloorRequests a delegate who is speaking still finishes.
    QTimer::singleShot(speakMs, this, [this, unit] {
        if (m_sim->ReleaseFloor(unit))
            emit acted(QStringLiteral("unit %1 gives the floor back").arg(unit));
    });
}

} // namespace unitsim
