// The post-meeting dialog and its query pages over a database they cannot use (held by
// another program past the busy wait, or a text file in its place): each operator
// action gives at most one database message, the steps after it are skipped and
// nothing is written.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "PostFixture.h"
#include "post/PostMeetingDlg.h"
#include "support/BrokenFile.h"

using namespace posttest;
using testsupport::Broken;
using testsupport::Fault;

namespace {

class PostDbMessage : public PostFixture, public ::testing::WithParamInterface<Fault> {
protected:
    QString SystemDb() const { return m_dir.File(QStringLiteral("/System/SystemData.mdb")); }
    QString MeetingDb() const { return m_dir.File(DbPath(m_meeting)); }
    QString Boxes() const { return m_boxes.Texts().join(QStringLiteral(" | ")); }
    void Select(CPostMeetingDlg& dlg, const QString& name) {
        const int i = dlg.m_comboMeeting->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        dlg.m_comboMeeting->setCurrentIndex(i);
        emit dlg.m_comboMeeting->activated(i);
    }
};

TEST_P(PostDbMessage, OpeningGivesOneMessage) {
    Broken broken(SystemDb(), GetParam());
    ASSERT_TRUE(broken.Ok());
    CPostMeetingDlg dlg;
    EXPECT_EQ(m_boxes.Count(), 1) << Boxes().toStdString();
    EXPECT_EQ(dlg.m_comboMeeting->count(), 0);
    EXPECT_TRUE(broken.Unchanged());
}

// A meeting whose record cannot be read is not chosen: one message, and the dialog
// stays with the meeting it showed (or with none).
TEST_P(PostDbMessage, ChoosingAMeetingThatCannotBeReadKeepsTheOneShown) {
    const QString second = QStringLiteral("第二次会议");
    AddMeeting(second, QStringLiteral("上海"), QStringLiteral("2026-04-01"), QStringLiteral("2026-04-02"),
               QStringLiteral("3"), QStringLiteral("2"));
    for (bool firstChosen : {false, true}) {
        SCOPED_TRACE(firstChosen);
        CPostMeetingDlg dlg;
        if (firstChosen)
            Select(dlg, m_meeting);
        ASSERT_EQ(m_boxes.Count(), 0) << Boxes().toStdString();
        {
            Broken broken(SystemDb(), GetParam());
            ASSERT_TRUE(broken.Ok());
            Select(dlg, second);
            EXPECT_EQ(m_boxes.Count(), 1) << Boxes().toStdString();
            EXPECT_TRUE(broken.Unchanged());
        }
        EXPECT_EQ(dlg.m_comboMeeting->currentText(), firstChosen ? m_meeting : QString());
        EXPECT_EQ(dlg.m_pAddress->text(), firstChosen ? QStringLiteral("北京会议中心") : QString());
        EXPECT_EQ(dlg.m_btnSignQuery.isEnabled(), firstChosen);
        EXPECT_EQ(dlg.m_btnVoteQuery.isEnabled(), firstChosen);
        // Handed to a page, the counts are still those of the meeting shown.
        if (firstChosen) {
            dlg.OnSignQuery();
            EXPECT_EQ(dlg.m_signQueryPage.m_strMeetingName, m_meeting);
            EXPECT_EQ(dlg.m_signQueryPage.m_strExpected, QStringLiteral("6"));
        }
        m_boxes.Clear();
    }
}

// Each action of the two query pages, the meeting's database taken away.
TEST_P(PostDbMessage, EachQueryActionGivesAtMostOneMessage) {
    CPostMeetingDlg dlg;
    dlg.show();
    Select(dlg, m_meeting);
    CSignQueryDlg& sign = dlg.m_signQueryPage;
    CVoteQueryDlg& vote = dlg.m_voteQueryPage;
    const QString kinds[] = {QString(), T("FrmVoteput", "MsgResult1"), T("FrmVoteput", "MsgResult2"),
                             T("FrmVoteput", "MsgResult3"), T("FrmVoteput", "MsgResult4")};
    const struct {
        const char* name;
        int kind; // the vote page's result kind; 0 the sign-in page
        int dbBoxes;
        std::function<void()> act;
    } cases[] = {
        {"expected", 0, 1, [&] { Click(sign.m_btnExpected); }},
        {"present", 0, 1, [&] { Click(sign.m_btnPresent); }},
        {"absent", 0, 1, [&] { Click(sign.m_btnAbsent); }},
        {"sign-in export", 0, 0, [&] { Click(sign.m_btnExport); }},
        {"votes, all", 1, 1, [&] { Click(vote.m_btnShowAll); }},
        {"elections, voted", 2, 1, [&] { Click(vote.m_btnShowVoted); }},
        {"scores, all", 3, 1, [&] { Click(vote.m_btnShowAll); }},
        {"polls, voted", 4, 1, [&] { Click(vote.m_btnShowVoted); }},
        {"vote export", 4, 0, [&] { Click(vote.m_btnExport); }},
        {"print", 1, 0, [&] { Click(vote.m_btnPrint); }},
    };
    // The exports write the lists as shown, read no database.
    int exports = 0;
    SetQueryListExport([&](QWidget*, const QStringList&, const QList<QStringList>&, int) {
        ++exports;
        return true;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == 0) {
            dlg.OnSignQuery();
        } else {
            dlg.OnVoteQuery();
            vote.OnSelectKind(kinds[c.kind]);
        }
        Broken broken(MeetingDb(), GetParam());
        ASSERT_TRUE(broken.Ok());
        c.act();
        EXPECT_EQ(m_boxes.Count(), c.dbBoxes) << Boxes().toStdString();
        for (const QString& t : m_boxes.Texts())
            EXPECT_TRUE(t.contains(m_meeting + QStringLiteral(".mdb"))) << t.toStdString();
        EXPECT_TRUE(broken.Unchanged());
        m_boxes.Clear();
    }
    EXPECT_EQ(exports, 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, PostDbMessage, ::testing::Values(Fault::Held, Fault::TextFile),
                         [](const auto& info) { return std::string(testsupport::FaultName(info.param)); });

} // namespace
