// The candidate list: the string's format for each vote type, reading a stored string,
// the voted (read-only) form, the colon rule, and the ways the dialog ends.
#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "PrepTestUtil.h"
#include "core/Built.h"
#include "core/UiText.h"
#include "prep/CandidateDlg.h"
#include "support/TestSupport.h"

using namespace preptest;

namespace {

// Google Test builds a new fixture object for each test, so the tests share no program directory,
// and the language is in place before a dialog reads its texts.
struct Candidates : ::testing::Test {
    testsupport::ProgramDir program;
    void SetUp() override { program.UseLanguage(); }
};

// Reads the fields in the order of m_pNames, which is also the order of the names in the string.
// Disabled fields are included, so names beyond the vote type's limit show up here too.
QStringList Fields(const CCandidateDlg& d) {
    QStringList names;
    for (const QLineEdit* e : d.m_pNames)
        names << e->text();
    return names;
}

QList<bool> Enabled(const CCandidateDlg& d) {
    QList<bool> on;
    for (const QLineEdit* e : d.m_pNames)
        on << e->isEnabled();
    return on;
}

} // namespace

TEST_F(Candidates, IsBuiltForItsCallers) {
    EXPECT_TRUE(IsBuilt<CCandidateDlg>());
}

// The stored string holds each name followed by a colon. Types 1 and 2 write three positions and
// types 3 and 4 write five, with a bare colon for an empty one: type 3 turns "a:b:" into
// "a:b::::". Types 0, 5 and 6 leave the string as it came, so the typed "z" is lost.
TEST_F(Candidates, FormatForEachVoteType) {
    const QList<bool> all{true, true, true, true, true};
    const QList<bool> three{true, true, true, false, false};
    const QList<bool> none{false, false, false, false, false};
    struct Case {
        int type;
        int voted;
        QString in;
        QStringList typed; // replaces the fields that are given (empty: untouched)
        QStringList shown;
        QList<bool> enabled;
        QString out;
    };
    const QString five = QStringLiteral("一:二:三:四:五:");
    // Type 2 given five names shows all five but writes back three. In the last case 丙 has no
    // closing colon, so it is not read as a name and the third position is written empty.
    const Case cases[] = {
        {1,
         0,
         QStringLiteral("甲:乙:丙:"),
         {},
         {"甲", "乙", "丙", "", ""},
         three,
         QStringLiteral("甲:乙:丙:")},
        {4, 0, QString(), {"张三", "李四"}, {"", "", "", "", ""}, all, QStringLiteral("张三:李四::::")},
        {2, 0, five, {}, {"一", "二", "三", "四", "五"}, three, QStringLiteral("一:二:三:")},
        {3, 0, QStringLiteral("a:b:"), {}, {"a", "b", "", "", ""}, all, QStringLiteral("a:b::::")},
        {3, 1, five, {}, {"一", "二", "三", "四", "五"}, none, five},
        {1,
         1,
         QStringLiteral("甲:乙:丙:"),
         {},
         {"甲", "乙", "丙", "", ""},
         none,
         QStringLiteral("甲:乙:丙:")},
        {0, 0, QStringLiteral("x:y:"), {}, {"x", "y", "", "", ""}, all, QStringLiteral("x:y:")},
        {5, 0, five, {}, {"一", "二", "三", "四", "五"}, all, five},
        {6, 0, QString(), {"z"}, {"", "", "", "", ""}, all, QString()},
        // Only U+003A separates: 机 (U+673A) and the full-width colon are text.
        {1,
         0,
         QStringLiteral("机器:甲：乙:丙"),
         {},
         {"机器", "甲：乙", "", "", ""},
         three,
         QStringLiteral("机器:甲：乙::")},
    };
    for (const Case& c : cases) {
        CCandidateDlg d;
        // The inputs go in before show(), because the checks right after it expect the fields to
        // be filled and enabled already.
        d.m_nVoteType = c.type;
        d.m_nVoted = c.voted;
        d.m_strCandidate = c.in;
        d.show();
        EXPECT_EQ(Fields(d), c.shown) << c.type << " " << c.in.toStdString();
        EXPECT_EQ(Enabled(d), c.enabled) << c.type << " " << c.in.toStdString();
        // Typing comes after the checks above, so those see what was read from the string and the
        // output check sees the typed names.
        for (int i = 0; i < c.typed.size(); ++i)
            d.m_pNames[i]->setText(c.typed[i]);
        // In Qt, click() does nothing on a disabled button, so this also requires OK to work in
        // the voted form.
        d.m_btnOk.click();
        EXPECT_EQ(d.result(), ui::IDOK);
        EXPECT_EQ(d.m_strCandidate, c.out) << c.type << " " << c.in.toStdString();
    }
}

TEST_F(Candidates, ColonCannotBeTypedIntoANameButTheFullWidthOneCan) {
    CCandidateDlg d;
    d.m_nVoteType = 3;
    d.show();
    QTest::keyClicks(d.m_pNames[0], QStringLiteral("Wang:Wu"));
    EXPECT_EQ(d.m_pNames[0]->text(), QStringLiteral("WangWu"));
    d.m_pNames[1]->setText(QStringLiteral("赵：六"));
    EXPECT_EQ(d.m_pNames[1]->text(), QStringLiteral("赵：六"));
    // QLineEdit::setText() does not consult a validator, so the colon has to be removed when the
    // text changes. A colon left in a name would split it in two at the next reading.
    d.m_pNames[2]->setText(QStringLiteral("钱:七"));
    EXPECT_EQ(d.m_pNames[2]->text(), QStringLiteral("钱七")) << "pasted text loses the colon too";
    EXPECT_EQ(d.m_pNames[2]->maxLength(), CCandidateDlg::kNameLength);
    d.OnOK();
    EXPECT_EQ(d.m_strCandidate, QStringLiteral("WangWu:赵：六:钱七:::"));
}

TEST_F(Candidates, EnterIsOkWhileCancelEscapeAndCloseKeepTheString) {
    const std::function<void(CCandidateDlg*)> cancels[] = {
        [](CCandidateDlg* d) { d->m_btnCancel.click(); },
        [](CCandidateDlg* d) { QTest::keyClick(d->m_pNames[0], Qt::Key_Escape); },
        [](CCandidateDlg* d) { d->close(); },
    };
    for (const auto& cancel : cancels) {
        CCandidateDlg d;
        d.m_nVoteType = 1;
        d.m_strCandidate = QStringLiteral("甲:乙:丙:");
        // The handler must be registered before exec(), which does not return until the dialog has
        // ended.
        testsupport::OnModal<CCandidateDlg>([&](CCandidateDlg* dlg) {
            // The field is changed first; otherwise a cancel that wrote the fields back would go
            // unnoticed.
            dlg->m_pNames[0]->setText(QStringLiteral("丁"));
            cancel(dlg);
        });
        EXPECT_EQ(d.exec(), ui::IDCANCEL);
        EXPECT_EQ(d.m_strCandidate, QStringLiteral("甲:乙:丙:"));
    }
    CCandidateDlg d;
    d.m_nVoteType = 1;
    testsupport::OnModal<CCandidateDlg>([](CCandidateDlg* dlg) {
        dlg->m_pNames[0]->setText(QStringLiteral("丁"));
        QTest::keyClick(dlg->m_pNames[0], Qt::Key_Return);
    });
    EXPECT_EQ(d.exec(), ui::IDOK);
    // Type 1 writes three positions: 丁 with its colon, then two bare colons.
    EXPECT_EQ(d.m_strCandidate, QStringLiteral("丁:::"));
}

TEST_F(Candidates, TextsComeFromItsSectionAndEveryControlHasAName) {
    CCandidateDlg d;
    d.show();
    EXPECT_EQ(d.windowTitle(), ReadUiText("FrmNominee", "DlgName"));
    const auto name = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(&d.m_btnOk), ReadUiText("FrmNominee", "IDOK"));
    EXPECT_EQ(name(&d.m_btnCancel), ReadUiText("FrmNominee", "IDCANCEL"));
    EXPECT_EQ(name(d.m_pNames[4]), ReadUiText("FrmNominee", "IDC_STATIC_CDATEFIVE"));
    EXPECT_FALSE(name(d.m_pNames[0]).isEmpty());
}
