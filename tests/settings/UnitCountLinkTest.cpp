// A unit count confirmed on the basic page reaches the running link at once: the next
// pass of a running poll asks the new number of units of the simulated central unit.
#include <gtest/gtest.h>

#include "link/LinkFixture.h"
#include "link/LinkProtocol.h"
#include "settings/BasicSetDlg.h"
#include "settings/SettingsSupport.h"

namespace {

int Poll(int unit) {
    return LinkUnitWord(LINK_CMD_POLL_UNIT, unit);
}

class UnitCountReachesTheLink : public linktest::LinkTest {};

TEST_F(UnitCountReachesTheLink, TheNextPollPassAsksTheConfirmedNumberOfUnits) {
    unitsim::CentralUnitSim& sim = Connected(20);
    testsupport::MessageBoxRecorder boxes;
    settingstest::SystemType type{QStringLiteral("1")};
    theApp.SetUnitCounts(3, 1);
    CBasicSetDlg page;
    page.Create(nullptr);

    Post(LINK_MODE_VOTE_POLL);
    QList<int> sent;
    for (int i = 0; i < 4; ++i) // one pass and the tick between passes
        sent += SentBy(sim, [this] { link->LinkTick(); });
    EXPECT_EQ(sent, (QList<int>{Poll(1), Poll(2), Poll(3)}));

    settingstest::Type(page.Edit(CBasicSetDlg::IDC_UNIT_COUNT), QStringLiteral("5"));
    page.m_btnUnitOk.click();
    ASSERT_EQ(theApp.m_nUnitCount, 5);
    sent.clear();
    for (int i = 0; i < 6; ++i)
        sent += SentBy(sim, [this] { link->LinkTick(); });
    EXPECT_EQ(sent, (QList<int>{Poll(1), Poll(2), Poll(3), Poll(4), Poll(5)}));

    // A refused count leaves the poll as it is.
    settingstest::Type(page.Edit(CBasicSetDlg::IDC_UNIT_COUNT), QStringLiteral("251"));
    page.m_btnUnitOk.click();
    sent.clear();
    for (int i = 0; i < 6; ++i)
        sent += SentBy(sim, [this] { link->LinkTick(); });
    EXPECT_EQ(sent, (QList<int>{Poll(1), Poll(2), Poll(3), Poll(4), Poll(5)}));
}

} // namespace
