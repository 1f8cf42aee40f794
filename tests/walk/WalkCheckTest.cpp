// The checker of the walk finds each kind of fault it is there for, and passes data and
// the fixed texts.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "screen/ResultChartModel.h"
#include "walk/WalkCheck.h"

using walk::Checker;
using walk::Language;

namespace {

bool Has(const Checker& c, const QString& part) {
    for (const QString& f : c.Findings())
        if (f.contains(part))
            return true;
    return false;
}

TEST(WalkChecker, FindsEachKindOfFault) {
    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("Settings"));
    dlg.resize(400, 300);
    auto* label = new QLabel(QStringLiteral("单元数目"), &dlg);
    label->setGeometry(10, 10, 200, 24);
    auto* narrow = new QLabel(QStringLiteral("Units in the system:"), &dlg);
    narrow->setGeometry(10, 40, 40, 24);
    auto* covered = new QLabel(QStringLiteral("Speed"), &dlg);
    covered->setGeometry(10, 70, 100, 24);
    auto* over = new QLineEdit(&dlg);
    over->setAccessibleName(QStringLiteral("Speed value"));
    over->setGeometry(20, 70, 60, 24);
    auto* nameless = new QLineEdit(&dlg);
    nameless->setGeometry(10, 100, 60, 24);
    auto* ok1 = new QPushButton(QStringLiteral("OK"), &dlg);
    ok1->setGeometry(10, 130, 60, 24);
    auto* ok2 = new QPushButton(QStringLiteral("OK"), &dlg);
    ok2->setGeometry(80, 130, 60, 24);
    auto* combo = new QComboBox(&dlg);
    combo->setAccessibleName(QStringLiteral("Colour"));
    combo->addItem(QString());
    combo->setGeometry(10, 160, 60, 24);
    auto* data = new QLabel(QStringLiteral("第一次会议"), &dlg);
    data->setGeometry(10, 190, 200, 24);
    dlg.show();

    Checker english(Language::English);
    english.AddData({QStringLiteral("第一次会议")});
    english.Window(&dlg, QStringLiteral("test"));
    EXPECT_TRUE(Has(english, QStringLiteral("CJK character '单'"))) << english.Report().toStdString();
    EXPECT_FALSE(Has(english, QStringLiteral("第一次会议"))) << "data is not judged";
    EXPECT_TRUE(Has(english, QStringLiteral("label text \"Units in the system:\" needs")));
    EXPECT_TRUE(Has(english, QStringLiteral("label text \"Speed\" is covered by QLineEdit")));
    EXPECT_TRUE(Has(english, QStringLiteral("control without an accessible name")));
    EXPECT_TRUE(Has(english, QStringLiteral("same accessible name and role")));
    EXPECT_TRUE(Has(english, QStringLiteral("combo entry 0 without a name")));
    // Each finding names the window, the control and the text.
    EXPECT_TRUE(Has(english, QStringLiteral("[test (QDialog)] QLabel \"单元数目\"")));

    Checker chinese(Language::SimplifiedChinese);
    chinese.Window(&dlg, QStringLiteral("test"));
    EXPECT_TRUE(Has(chinese, QStringLiteral("Latin word 'Settings'")));
    EXPECT_TRUE(Has(chinese, QStringLiteral("Latin word 'Units'")));
    EXPECT_FALSE(Has(chinese, QStringLiteral("'OK'"))) << "words of up to three letters pass";
}

TEST(WalkChecker, JudgesTheWordsAChartDraws) {
    ResultChartModel chart;
    chart.SetCaption(QStringLiteral("投票结果"), 0);
    Checker english(Language::English);
    english.Chart(chart, QStringLiteral("chart"));
    EXPECT_TRUE(Has(english, QStringLiteral("chart caption \"投票结果\""))) << english.Report().toStdString();
}

TEST(WalkChecker, TheLanguageRuleAlone) {
    Checker chinese(Language::TraditionalChinese);
    EXPECT_EQ(chinese.TextFault(QStringLiteral("導出Excel")), QString()) << "a fixed text";
    EXPECT_EQ(chinese.TextFault(QStringLiteral("PELCOD")), QString()) << "a fixed text";
    EXPECT_NE(chinese.TextFault(QStringLiteral("system")), QString());
    EXPECT_EQ(chinese.TextFault(QStringLiteral("COM1 - 8, 60%")), QString());
    Checker english(Language::English);
    EXPECT_NE(english.TextFault(QStringLiteral("OK（确定）")), QString());
    EXPECT_NE(english.TextFault(QStringLiteral("Page：4")), QString()) << "a full-width colon";
    EXPECT_EQ(english.TextFault(QStringLiteral("Page: 4")), QString());
}

} // namespace
