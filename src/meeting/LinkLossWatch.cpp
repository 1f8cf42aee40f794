#include "meeting/LinkLossWatch.h"

#include <algorithm>

#include "core/ConfApp.h"
#include "core/UiText.h"

std::array<uint32_t, MAX_UNITS>& CLinkLossWatch::PassStart() const {
    return m_pass == FinalPass::SignIn ? theApp.m_repliesAtSignInFinal : theApp.m_repliesAtVoteFinal;
}

void CLinkLossWatch::Start() {
    m_nLosses = theApp.m_nLinkLosses;
    m_bDownAtStart = theApp.m_bLinkDown != 0;
}

void CLinkLossWatch::BeforeFinalPass() {
    // Until the link notes the pass's start (its first poll follows half a second after
    // the stop word), nothing read counts as an answer to it.
    PassStart() = theApp.m_unitReplies;
}

bool CLinkLossWatch::LinkLost() const {
    return m_bDownAtStart || theApp.m_bLinkDown || theApp.m_nLinkLosses != m_nLosses;
}

QList<int> CLinkLossWatch::Silent(int units) const {
    QList<int> silent;
    for (int n = 1; n <= std::clamp(units, 0, MAX_UNITS); ++n)
        if (theApp.m_unitReplies[size_t(n - 1)] == PassStart()[size_t(n - 1)])
            silent << n;
    return silent;
}

QString CLinkLossWatch::UnitList(const QList<int>& units) {
    QStringList runs;
    for (qsizetype i = 0; i < units.size();) {
        qsizetype j = i;
        while (j + 1 < units.size() && units[j + 1] == units[j] + 1)
            ++j;
        runs << (j == i ? QString::number(units[i])
                        : QString::number(units[i]) + QLatin1Char('-') + QString::number(units[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QString CLinkLossWatch::Notice(const QString& headline, int units) const {
    const QList<int> silent = Silent(units);
    QString text = headline + QLatin1Char('\n');
    if (silent.isEmpty())
        return text + ReadUiText("LinkState", "MsgAllAnswered");
    return text + ReadUiText("LinkState", "MsgSilentUnits") + QLatin1Char('\n') + UnitList(silent) +
           QLatin1Char('\n') + ReadUiText("LinkState", "MsgKept");
}
