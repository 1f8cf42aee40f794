#pragma once
// The counting of one vote, without any window: the key bits of the unit table are
// counted (CountKeys), the result of the vote type is computed from the counts with
// its percentages, verdict or average score (ComputeResult), and the result string is
// written into the motion's row (StoreResult). The voting page holds one and runs the
// three every 500 ms while a vote polls, and once more after the final poll.
//
// Vote types are the index 0..6 of the motion's type text among the seven texts
// VoteType1..VoteType7:
//
//   0 motion (for, against, abstain; verdict)   keys 1-3, one choice
//   1 three candidates                          keys 1-3, one choice
//   2 three candidates                          keys 1-3, several choices
//   3 five candidates                           keys 1-5, one choice
//   4 five candidates                           keys 1-5, several choices
//   5 scoring (each key carries a score)        keys 1-5, one choice
//   6 satisfaction (counted and judged as 0)    keys 1-3, one choice
//
// The result string (column result of Overture; every field ends with ':'):
//   0, 6:  unit flag:E:S:for:against:abstain:not voted:for%:against%:abstain%:verdict:
//   1, 2:  k1:k2:k3:
//   3, 4:  k1:k2:k3:k4:k5:
//   5:     average score with two decimals:
// Two-decimal numbers are rounded half up in whole numbers (1 of 32 is "3.13") and
// written without any locale ("62.50").
#include <QString>
#include <array>
#include <cstdint>

#include "core/ConfApp.h"

constexpr int VOTE_TYPE_COUNT = 7;
enum : int {
    VOTE_TYPE_MOTION = 0,
    VOTE_TYPE_ELECT3 = 1,
    VOTE_TYPE_ELECT3_MULTI = 2,
    VOTE_TYPE_ELECT5 = 3,
    VOTE_TYPE_ELECT5_MULTI = 4,
    VOTE_TYPE_SCORING = 5,
    VOTE_TYPE_SATISFACTION = 6,
};

// The columns of a motion's row that a vote reads and the voting page edits.
struct VoteMotion {
    QString m_strOveType;
    QString m_strVoteState;
    QString m_strinsertdate;
    QString m_strVoteBase;
    QString m_strVoteAbet;
    QString m_strVoteAbetValue;
    QString m_strUnit;
    QString m_strViewPer;
    QString m_strViewPass;
    QString m_strVoteTimelRes;
    QString m_strVoteTimelValue;
    QString m_strVoteDll;
    QString m_strytText;
    QString m_strcandidate;
    QString m_strmark;
    QString m_strresult;
    QString m_strPollTimel;
    QString m_strrtf;
};

// The language texts the computation compares the motion's settings with
// ([FrmMeeVote] cbBaseOne, cbBaseTwo, cbAbetOne) and writes ([FrmScrText] PassVoteOk,
// PassVoteNo).
struct VoteTexts {
    QString baseOne; // base: the expected attendance E
    QString baseTwo; // base: the signed-in count S
    QString abetOne; // pass rule: more than the threshold (any other: at least)
    QString passOk;
    QString passNo;
};

// What a unit's key bits mean in a vote of the type (the key monitor shows it).
enum class KeyState { NotPressed, Pressed, Unclear };

class CVoteCount {
public:
    // The word that opens voting on the keypads for the type, 0 for an unknown type.
    static int StartWord(int voteType);
    static bool IsMultiChoice(int voteType) {
        return voteType == VOTE_TYPE_ELECT3_MULTI || voteType == VOTE_TYPE_ELECT5_MULTI;
    }
    // The index 0..6 of the text among the seven type texts (compared in order, each
    // equal one sets it); -1 when none is equal.
    static int FindVoteType(const QString& oveType, const std::array<QString, VOTE_TYPE_COUNT>& typeTexts);
    // numerator / denominator with two decimals, rounded half away from zero in whole
    // numbers; "0.00" for a denominator of 0.
    static QString Hundredths(int64_t numerator, int64_t denominator);
    // label ("倒计时:") + minutes + ":" + seconds: the minutes always with a leading 0
    // (01, 010), the seconds with one below 10.
    static QString CountdownText(int secondsLeft, const QString& label = QStringLiteral("倒计时:"));
    static KeyState KeyStateOf(int voteType, int keys);

    // Zeroes the counts, then counts the key bits of units 1..unitCount (every unit,
    // present or not; held to 0..MAX_UNITS). An unknown type counts nothing.
    void CountKeys(const std::array<UnitState, MAX_UNITS>& units, int unitCount);
    // The result of the last count into m_strResult (and m_strVerdict, m_bPassed for
    // types 0 and 6). An unknown type leaves m_strResult as it was. A ':' in the
    // verdict line is written as the full-width '：', so the line stays one field.
    void ComputeResult(const VoteMotion& motion, const VoteTexts& texts);

    // Writes m_strResult, the voted state text and the poll time into the row of the
    // meeting database (path relative to the program directory) whose insertdate is
    // the key. Returns the number of rows changed, or -1 when the statement failed
    // (the connection has reported the error). lockWaitMs: how long the store waits
    // for a lock another program holds (the connection's default when negative).
    int StoreResult(const QString& dbPath, const QString& key, const QString& votedText,
                    const QString& pollTime, int lockWaitMs = -1) const;
    // The same for a result text given (a result kept for a later try).
    static int StoreResultText(const QString& dbPath, const QString& key, const QString& result,
                               const QString& votedText, const QString& pollTime, int lockWaitMs = -1);

    int m_nVoteType = 0;
    int m_nExpected = 0;               // E
    int m_nSignedIn = 0;               // S
    std::array<QString, 5> m_strScore; // s1..s5, the key scores (scoring votes)

    int m_nNotPressed = 0;            // N
    std::array<int, 5> m_nKeyCount{}; // k1..k5
    QString m_strResult;
    QString m_strVerdict;
    bool m_bPassed = false;
    // Types 0 and 6 after ComputeResult: the three percentages in hundredths, rounded.
    std::array<int64_t, 3> m_nPercent{};
};
