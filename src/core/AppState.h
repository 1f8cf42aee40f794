#pragma once
// The plain state that more than one module shares: settings read at start-up, the
// link mailbox, the hand-shake and window-request flags and the unit table. It is one
// aggregate so that one assignment puts every member back to its start value
// (CConfApp::ResetState); a new member added here is reset with the others.
#include <QString>
#include <array>
#include <cstdint>

// One entry of the unit table.
struct UnitState {
    int32_t micOpen = 0;
    int32_t online = 0;
    int32_t forbidden = 0;
    int32_t signedIn = 0;
    int32_t spare = 0;
    int32_t keys = 0; // 0x01..0x10 are keys 1 to 5
};

constexpr int MAX_UNITS = 250;

struct AppState {
    QString m_strSystemType;
    QString m_strIniFile;
    QString m_strMainBitmap;
    QString m_strAppDir;
    int32_t m_nUnitCount = 0;
    int32_t m_nChairCount = 0;
    int32_t m_bSignInDone = 0;
    // The meeting whose sign-in m_bSignInDone marks (empty while none has ended): the
    // sign-in page of another meeting starts with m_bSignInDone 0.
    QString m_strSignInMeeting;
    int32_t m_bVotePollDone = 0;
    int32_t m_bSignInPollDone = 0;
    int32_t m_bCheckPollDone = 0;
    int32_t m_bHideMain = 0;
    int32_t m_bShowMain = 0;
    // The link mailbox (link/LinkMailbox.h writes it, the link tick takes it).
    int32_t m_bNewCommand = 0;
    int32_t m_nLinkMode = 0;
    int32_t m_nCommand = 0;
    std::array<UnitState, MAX_UNITS> m_units{};
    int32_t m_bLinkReady = 0;
    int32_t m_bScanFailed = 0;
    // The link under faults (the link writes these, pages and windows read them).
    // The link is down: its port failed (the polls go on counting meanwhile, without
    // writing), or a whole pass of polls brought no reply; up again with the first reply.
    int32_t m_bLinkDown = 0;
    // How often the link has gone down since start.
    uint32_t m_nLinkLosses = 0;
    // Set when the link goes down: a reply of "not signed in" does not clear a sign-in
    // recorded before, a reply of "no key" does not clear a key (a different key still
    // replaces it). Cleared by the start of a sign-in (signed-in states) and of a vote
    // (keys), which read those states afresh.
    int32_t m_bKeepSignIns = 0;
    int32_t m_bKeepKeys = 0;
    // Replies read from each unit since start (index: unit number minus one); a page
    // compares two readings to find the units that did not answer between them.
    std::array<uint32_t, MAX_UNITS> m_unitReplies{};
    // m_unitReplies as the final pass of the last sign-in (poll B) and of the last vote
    // (poll C) began: a unit whose count is still the same gave no reply to that pass.
    std::array<uint32_t, MAX_UNITS> m_repliesAtSignInFinal{};
    std::array<uint32_t, MAX_UNITS> m_repliesAtVoteFinal{};
};
