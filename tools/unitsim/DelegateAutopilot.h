#pragma once
// Plausible delegates for a simulated central unit, so that a person watching the
// program sees a live meeting:
//  - after a sign-in start word (sign-in or supplementary sign-in), most of the online
//    units that are not signed in yet sign in one after another within the sign-in
//    window (not all of them, and not all at once);
//  - after a vote start word, most units press keys of that vote's layout (three or
//    five keys, one or several choices) one after another within the vote window, so
//    the live result grows; when units have signed in, only those vote;
//  - now and then a delegate unit asks for the floor (its microphone opens with a
//    microphone event) and gives it back a few seconds later.
// The plan of a start word is drawn when the word arrives, from the seed, so a seed
// gives the same delegates, keys and order every time. The simulator does nothing of
// this by itself: the autopilot acts only while it exists (the unitsim command makes
// one; tests that want it make their own).
#include <QList>
#include <QObject>
#include <QRandomGenerator>

#include "unitsim/CentralUnitSim.h"

namespace unitsim {

class DelegateAutopilot : public QObject {
    Q_OBJECT
public:
    DelegateAutopilot(CentralUnitSim* sim, quint32 seed, QObject* parent = nullptr);

    // Share of the units that take part in a sign-in or a vote (0..100, 90 by default).
    void SetTurnout(int percent) { m_nTurnout = percent < 0 ? 0 : (percent > 100 ? 100 : percent); }
    // The window after the start word in which the delegates act (milliseconds), for
    // sign-ins and votes alike; SetVoteWindow sets the votes' own.
    void SetWindow(int firstMs, int lastMs);
    void SetVoteWindow(int firstMs, int lastMs);
    // How often a delegate asks for the floor (a random wait between the two, in
    // milliseconds; 0 and 0: never) and how long it speaks.
    void SetFloorRequests(int everyMinMs, int everyMaxMs, int speakMinMs = 3000, int speakMaxMs = 10000);

    // The units of the plan made for the last start word, in the order they act.
    const QList<int>& Planned() const { return m_planned; }

signals:
    // A delegate acted: "unit 12 signed in", "unit 7 pressed 0x04", "unit 3 asks for
    // the floor", "unit 3 gives the floor back".
    void acted(const QString& what);

private:
    struct Window {
        int firstMs, lastMs;
    };
    void OnCommand(int word);
    void PlanSignIn();
    void PlanVote(VoteLayout layout);
    // Picks count units of the candidates, and a time for each within the window.
    QList<QPair<int, int>> Plan(const QList<int>& candidates, Window window);
    uint8_t ChooseKeys(VoteLayout layout);
    void ScheduleFloorRequest();
    void OnFloorRequest();

    CentralUnitSim* m_sim;
    QRandomGenerator m_rng;      // sign-ins and votes
    QRandomGenerator m_floorRng; // floor requests, apart so they cannot change the plans
    int m_nTurnout = 90;
    Window m_signIn{1000, 8000};
    Window m_vote{1500, 20000};
    int m_nFloorMinMs = 6000, m_nFloorMaxMs = 15000;
    int m_nSpeakMinMs = 3000, m_nSpeakMaxMs = 10000;
    quint64 m_nRound = 0; // a new start word makes earlier plans void
    quint64 m_nFloorRound = 0;
    QList<int> m_planned;
};

} // namespace unitsim
