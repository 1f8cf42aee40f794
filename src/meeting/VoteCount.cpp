#include "meeting/VoteCount.h"

#include <algorithm>

#include "core/DbConnection.h"
#include "link/LinkProtocol.h"
#include "platform/text/TextNum.h"

namespace {

// Hundredths of numerator / denominator, half away from zero.
int64_t RoundedHundredths(int64_t numerator, int64_t denominator) {
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    const int64_t n = numerator < 0 ? -numerator : numerator;
    const int64_t d = denominator < 0 ? -denominator : denominator;
    // Adding d before dividing by 2 * d rounds the half up: 2 of 3 as a percentage arrives as 200
    // / 3 and gives (40000 + 3) / 6 = 6667, printed as 66.67.
    const int64_t v = (n * 200 + d) / (2 * d);
    return negative ? -v : v;
}

QString FormatHundredths(int64_t v) {
    const bool negative = v < 0;
    // The sign is written separately because the whole part may be 0: -5 must give "-0.05", while
    // -5 / 100 alone is 0 and loses the minus.
    const int64_t a = negative ? -v : v;
    const int64_t cents = a % 100;
    QString s = negative ? QStringLiteral("-") : QString();
    s += QString::number(a / 100);
    s += u'.';
    if (cents < 10)
        s += u'0';
    s += QString::number(cents);
    return s;
}

QString Field(int n) {
    return QString::number(n) + u':';
}

} // namespace

int CVoteCount::StartWord(int voteType) {
    switch (voteType) {
    case VOTE_TYPE_MOTION:
    case VOTE_TYPE_ELECT3:
    case VOTE_TYPE_SATISFACTION:
        return LINK_CMD_VOTE_3KEY;
    case VOTE_TYPE_ELECT3_MULTI:
        return LINK_CMD_VOTE_3KEY_MULTI;
    case VOTE_TYPE_ELECT5:
    case VOTE_TYPE_SCORING:
        return LINK_CMD_VOTE_5KEY;
    case VOTE_TYPE_ELECT5_MULTI:
        return LINK_CMD_VOTE_5KEY_MULTI;
    default:
        return 0;
    }
}

int CVoteCount::FindVoteType(const QString& oveType, const std::array<QString, VOTE_TYPE_COUNT>& typeTexts) {
    // The loop runs on after a match, so of several equal texts the last index wins; -1 means that
    // none matched.
    int found = -1;
    for (int i = 0; i < VOTE_TYPE_COUNT; ++i)
        if (oveType == typeTexts[size_t(i)])
            found = i;
    return found;
}

QString CVoteCount::Hundredths(int64_t numerator, int64_t denominator) {
    return FormatHundredths(RoundedHundredths(numerator, denominator));
}

QString CVoteCount::CountdownText(int secondsLeft, const QString& label) {
    const int minutes = secondsLeft / 60;
    const int seconds = secondsLeft % 60;
    QString text = label;
    text += u'0';
    text += QString::number(minutes);
    text += u':';
    if (seconds < 10)
        text += u'0';
    text += QString::number(seconds);
    return text;
}

KeyState CVoteCount::KeyStateOf(int voteType, int keys) {
    if (voteType < 0 || voteType >= VOTE_TYPE_COUNT)
        return KeyState::Unclear;
    if (keys == 0)
        return KeyState::NotPressed;
    // Several choices are allowed here, so one of the five low bits is enough; a mask with only
    // higher bits, such as 32, is unclear.
    if (IsMultiChoice(voteType))
        return (keys & 0x1F) ? KeyState::Pressed : KeyState::Unclear;
    // With one choice exactly one key must be set: 4 is pressed, 3 (the first two keys together)
    // is unclear.
    return (keys == 1 || keys == 2 || keys == 4 || keys == 8 || keys == 16) ? KeyState::Pressed
                                                                            : KeyState::Unclear;
}

void CVoteCount::CountKeys(const std::array<UnitState, MAX_UNITS>& units, int unitCount) {
    // Cleared before the type is checked, so an unknown type leaves zeros and not the tallies of
    // the previous vote.
    m_nNotPressed = 0;
    m_nKeyCount.fill(0);
    if (m_nVoteType < 0 || m_nVoteType >= VOTE_TYPE_COUNT)
        return;
    const int n = std::clamp(unitCount, 0, MAX_UNITS);
    const bool multi = IsMultiChoice(m_nVoteType);
    for (int u = 0; u < n; ++u) {
        const int keys = units[size_t(u)].keys;
        if (keys == 0) {
            ++m_nNotPressed;
            continue;
        }
        // Each set bit counts: a mask of 5 adds one to the first and one to the third key, so the
        // tallies may add up to more than the number of units.
        if (multi) {
            for (int k = 0; k < 5; ++k)
                if (keys & (1 << k))
                    ++m_nKeyCount[size_t(k)];
            continue;
        }
        switch (keys) {
        case 1:
            ++m_nKeyCount[0];
            break;
        case 2:
            ++m_nKeyCount[1];
            break;
        case 4:
            ++m_nKeyCount[2];
            break;
        case 8:
            ++m_nKeyCount[3];
            break;
        case 16:
            ++m_nKeyCount[4];
            break;
        default: // several keys at once in a one-choice vote
            break;
        }
    }
}

void CVoteCount::ComputeResult(const VoteMotion& motion, const VoteTexts& texts) {
    // Points into the member, so adding to k[2] below changes m_nKeyCount itself; run CountKeys
    // again before computing a second time.
    int* k = m_nKeyCount.data();
    switch (m_nVoteType) {
    case VOTE_TYPE_MOTION:
    case VOTE_TYPE_SATISFACTION: {
        // Replaces the tally of CountKeys with the signed-in units that gave no valid choice, so a
        // unit with several keys down counts as not pressed. With 12 signed in and 7, 2 and 1
        // votes this is 2; it is held at 0 if the votes exceed the sign-ins.
        m_nNotPressed = std::max(0, m_nSignedIn - k[0] - k[1] - k[2]);
        m_nPercent.fill(0);
        int64_t base = 0;
        bool hasBase = true;
        if (motion.m_strVoteBase == texts.baseOne)
            base = m_nExpected;
        else if (motion.m_strVoteBase == texts.baseTwo)
            base = m_nSignedIn;
        else
            hasBase = false;
        if (hasBase) {
            const QString& unit = motion.m_strUnit;
            // m_nNotPressed itself is kept, so with unit "1" these units appear in the result both
            // as third-key votes and as not pressed.
            if (unit == QLatin1String("1"))
                k[2] += m_nNotPressed; // the units that pressed nothing abstain
            if (base != 0) {
                m_nPercent[0] = RoundedHundredths(int64_t(k[0]) * 100, base);
                m_nPercent[1] = RoundedHundredths(int64_t(k[1]) * 100, base);
                if (unit == QLatin1String("1") || unit == QLatin1String("2") || unit.isEmpty())
                    m_nPercent[2] = RoundedHundredths(int64_t(k[2]) * 100, base);
            }
        }
        // The threshold is compared with the unrounded percentage k1 * 100 / base (0
        // without a usable base), in whole numbers: k1 * 100 against T * base.
        const int64_t threshold = text::WToI(motion.m_strVoteAbetValue);
        // These values stand when there is no usable base: 0 is compared with the threshold
        // itself, so a threshold of 0 passes under >= and fails under >.
        int64_t lhs = 0;
        int64_t rhs = threshold;
        if (hasBase && base != 0) {
            // Multiplying an inequality by a negative base would reverse it; the sign on both
            // sides prevents that.
            const int64_t sign = base < 0 ? -1 : 1;
            lhs = sign * int64_t(k[0]) * 100;
            rhs = threshold * base * sign;
        }
        // The two rules differ only at equality: 10 of 20 against a threshold of 50 gives 1000 on
        // both sides, which fails the strict rule and passes the other.
        m_bPassed = motion.m_strVoteAbet == texts.abetOne ? lhs > rhs : lhs >= rhs;
        QString verdict = motion.m_strytText + (m_bPassed ? texts.passOk : texts.passNo);
        // The ASCII colon separates the fields of the result, so one inside the wording becomes a
        // full-width colon and cannot split the verdict.
        verdict.replace(QChar(0x003A), QChar(0xFF1A));
        m_strVerdict = verdict;

        // The order of the fields is the stored format. Unit "2", 15 expected as the base, 12
        // signed in and 7, 2 and 1 votes give "2:15:12:7:2:1:2:46.67%:13.33%:6.67%:", then the
        // verdict and a closing colon.
        QString r = motion.m_strUnit + u':';
        r += Field(m_nExpected);
        r += Field(m_nSignedIn);
        r += Field(k[0]);
        r += Field(k[1]);
        r += Field(k[2]);
        r += Field(m_nNotPressed);
        for (int i = 0; i < 3; ++i) {
            r += FormatHundredths(m_nPercent[size_t(i)]);
            r += QStringLiteral("%:");
        }
        r += m_strVerdict;
        r += u':';
        m_strResult = r;
        break;
    }
    // Elections and scoring set m_strResult alone; the percentages, m_bPassed and m_strVerdict
    // keep what they held.
    case VOTE_TYPE_ELECT3:
    case VOTE_TYPE_ELECT3_MULTI:
        m_strResult = Field(k[0]) + Field(k[1]) + Field(k[2]);
        break;
    case VOTE_TYPE_ELECT5:
    case VOTE_TYPE_ELECT5_MULTI:
        m_strResult = Field(k[0]) + Field(k[1]) + Field(k[2]) + Field(k[3]) + Field(k[4]);
        break;
    case VOTE_TYPE_SCORING: {
        int64_t sum = 0;
        int64_t votes = 0;
        for (size_t i = 0; i < 5; ++i) {
            sum += int64_t(text::WToI(m_strScore[i])) * k[i];
            votes += k[i];
        }
        // The mean score per vote: scores 10, 8 and 6 with 1, 2 and 1 votes give 32 / 4, "8.00:".
        // A sum of 0, as when nobody voted, gives "0.00:".
        m_strResult = (sum == 0 ? Hundredths(0, 1) : Hundredths(sum, votes)) + u':';
        break;
    }
    default: // an unknown type: nothing is computed
        break;
    }
}

int CVoteCount::StoreResult(const QString& dbPath, const QString& key, const QString& votedText,
                            const QString& pollTime, int lockWaitMs) const {
    return StoreResultText(dbPath, key, m_strResult, votedText, pollTime, lockWaitMs);
}

int CVoteCount::StoreResultText(const QString& dbPath, const QString& key, const QString& result,
                                const QString& votedText, const QString& pollTime, int lockWaitMs) {
    CDbConnection conn;
    if (lockWaitMs >= 0)
        conn.SetLockWait(lockWaitMs);
    conn.Open(dbPath);
    if (!conn.IsOpen())
        return -1;
    int changed = -1;
    if (conn.Execute(QStringLiteral("update Overture set result = ?, VoteState = ?, PollTimel = ? "
                                    "where insertdate = ?"),
                     {result, votedText, pollTime, key})) {
        db::Recordset& rs = conn.Query(QStringLiteral("select changes() as n"));
        changed = rs.IsEOF() ? -1 : text::WToI(rs.Text(QStringLiteral("n")));
    }
    conn.Close();
    return changed;
}
