// The settings dialog over a system database it cannot use (held by another program
// past the busy wait, or a text file in its place): each operator action gives one
// database message, the steps after the failure are skipped and nothing is written.
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "core/Built.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "settings/BasicSetDlg.h"
#include "settings/SeatToolDlg.h"
#include "settings/SettingsSupport.h"
#include "settings/SystemSetDlg.h"
#include "support/BrokenFile.h"
#include "support/TestSupport.h"

using settingstest::Click;
using settingstest::SystemType;
using settingstest::Type;
using testsupport::Bytes;
using testsupport::Fault;
using testsupport::WriteBytes;

namespace {

const QString kSystemDb = QStringLiteral("/System/SystemData.mdb");
const QString kSeatIni = QStringLiteral("/System/seat.ini");

// The boxes that carry a database message (the file's name is in each).
int DbBoxes(const testsupport::MessageBoxRecorder& boxes) {
    int n = 0;
    for (const QString& t : boxes.Texts())
        n += t.contains(QStringLiteral("SystemData.mdb"));
    return n;
}

struct SettingsDbMessage : ::testing::TestWithParam<Fault> {
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    SystemType type{QStringLiteral("0")};
    std::optional<testsupport::Broken> broken;

    void SetUp() override { theApp.SetUnitCounts(60, 1); }
    void TearDown() override {
        Restore();
        theApp.SetUnitCounts(0, 0);
    }
    // Takes the system database away; the bytes it holds from then on are checked.
    void Break() {
        broken.emplace(program.File(kSystemDb), GetParam());
        ASSERT_TRUE(broken->Ok());
    }
    void Restore() { broken.reset(); }
    void SetStored(const QString& assignment) {
        CSysBasicSet s;
        s.SetDbPath(kSystemDb);
        ASSERT_EQ(s.Execute(QStringLiteral("update sysbasicset set ") + assignment), 1);
    }
};

// An opening that could not read the settings row: one message, and the dialog does not
// go on with fields it does not know. Run, it ends at once as after its exit (the main
// window comes back); none of its confirms stores what it shows, even once the file can
// be read again, and the seat toolbar does not rebuild the layout it could not see.
TEST_P(SettingsDbMessage, FailedOpeningEndsTheDialogAndStoresNothing) {
    const bool seats = IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSeatToolDlg>();
    SetStored(QStringLiteral("SeatYesORNo = 'yes'"));
    // A layout the operator arranged: seat 1 moved away from its grid place.
    QByteArray ini = Bytes(program.File(kSeatIni));
    const QByteArray gridSeat = "[Control1]\r\ncaption=1\r\nleft=0\r\ntop=0\r\nright=42\r\nbottom=42\r\n";
    ASSERT_TRUE(ini.contains(gridSeat)) << "the stored seat file has no seat 1 at its grid place";
    ini.replace(gridSeat, "[Control1]\r\ncaption=1\r\nleft=300\r\ntop=200\r\nright=342\r\nbottom=242\r\n");
    WriteBytes(program.File(kSeatIni), ini);

    Break();
    const QByteArray heldBytes = Bytes(program.File(kSystemDb));
    CSystemSetDlg dlg;
    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(DbBoxes(boxes), 1);
    EXPECT_EQ(Bytes(program.File(kSystemDb)), heldBytes);
    Restore();
    const QByteArray db = Bytes(program.File(kSystemDb));
    const int units = theApp.m_nUnitCount;
    const int chairs = theApp.m_nChairCount;

    // Run as the main window runs it: it ends with IDOK without being shown.
    bool shown = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dlg, [&] {
        shown = dlg.isVisible();
        dlg.done(ui::IDCANCEL);
    });
    guard.start(0);
    EXPECT_EQ(dlg.exec(), ui::IDOK);
    guard.stop();
    EXPECT_FALSE(shown);

    // Every confirm of the pages, as the operator would press it.
    CBasicSetDlg& basic = dlg.m_basicPage;
    if (seats) {
        boxes.AnswerNext(ui::IDYES); // to the question of 新建, should it come
        Click(&dlg.m_seatTool.m_btnCustom);
        Click(&dlg.m_seatTool.m_btnUpdate);
    }
    const std::pair<int, const char*> typed[] = {
        {CBasicSetDlg::IDC_UNIT_COUNT, "42"},     {CBasicSetDlg::IDC_CHAIR_COUNT, "2"},
        {CBasicSetDlg::IDC_COM_LOW, "2"},         {CBasicSetDlg::IDC_COM_HIGH, "9"},
        {CBasicSetDlg::IDC_OLD_PASS, "old"},      {CBasicSetDlg::IDC_NEW_PASS, "new1"},
        {CBasicSetDlg::IDC_CONFIRM_PASS, "new1"},
    };
    for (const auto& [id, text] : typed)
        Type(basic.Edit(id), QString::fromUtf8(text));
    for (CRoundButton* b : {&basic.m_btnUnitOk, &basic.m_btnChairOk, &basic.m_btnPortOk, &basic.m_btnPassOk,
                            &basic.m_btnScoresOk})
        Click(b);
    for (QComboBox* combo :
         {static_cast<QComboBox*>(&basic.m_comboScreenSize), static_cast<QComboBox*>(&basic.m_comboBackColor),
          static_cast<QComboBox*>(&basic.m_comboTextColor)})
        QTest::keyClick(combo, Qt::Key_Down);

    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Bytes(program.File(kSystemDb)), db);
    EXPECT_EQ(Bytes(program.File(kSeatIni)), ini);
    EXPECT_EQ(theApp.m_nUnitCount, units);
    EXPECT_EQ(theApp.m_nChairCount, chairs);
}

// Each action of the dialog, the file taken away after the dialog opened.
TEST_P(SettingsDbMessage, EachActionGivesOneMessageAndWritesNothing) {
    const bool seats = IsBuilt<CSeatCanvasDlg>() && IsBuilt<CSeatToolDlg>();
    struct Case {
        const char* name;
        bool customLayout;        // the stored layout switch before the dialog opens
        std::vector<int> answers; // to the questions asked before the failure
        int otherBoxes;           // boxes that are no database message
        std::function<void(CSystemSetDlg&)> act;
    };
    const std::vector<Case> cases = {
        {"unit count",
         false,
         {},
         0,
         [](CSystemSetDlg& d) {
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), "42");
             Click(&d.m_basicPage.m_btnUnitOk);
         }},
        {"chair count",
         false,
         {},
         0,
         [](CSystemSetDlg& d) {
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_CHAIR_COUNT), "2");
             Click(&d.m_basicPage.m_btnChairOk);
         }},
        {"port range",
         false,
         {},
         0,
         [](CSystemSetDlg& d) {
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_COM_LOW), "2");
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_COM_HIGH), "9");
             Click(&d.m_basicPage.m_btnPortOk);
         }},
        {"screen size",
         false,
         {},
         0,
         [](CSystemSetDlg& d) { emit d.m_basicPage.m_comboScreenSize.activated(2); }},
        {"password",
         false,
         {},
         0,
         [](CSystemSetDlg& d) {
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_OLD_PASS), "old");
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_NEW_PASS), "new1");
             Type(d.m_basicPage.Edit(CBasicSetDlg::IDC_CONFIRM_PASS), "new1");
             Click(&d.m_basicPage.m_btnPassOk);
         }},
        {"scores", false, {}, 0, [](CSystemSetDlg& d) { Click(&d.m_basicPage.m_btnScoresOk); }},
        {"video page", false, {}, 0, [](CSystemSetDlg& d) { d.OnVideoPage(); }},
    };
    std::vector<Case> all = cases;
    if (seats) {
        all.push_back({"new seat layout", false, {ui::IDYES}, 1, [](CSystemSetDlg& d) {
                           Click(&d.m_seatTool.m_btnCustom);
                       }});
        all.push_back(
            {"update seats", true, {}, 0, [](CSystemSetDlg& d) { Click(&d.m_seatTool.m_btnUpdate); }});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        SetStored(QStringLiteral("SeatYesORNo = '") + (c.customLayout ? "yes" : "No") + QStringLiteral("'"));
        CSystemSetDlg dlg;
        if (c.customLayout)
            dlg.OnSeatPage();
        ASSERT_EQ(boxes.Count(), 0) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        const QByteArray seatIni = Bytes(program.File(kSeatIni));
        const int units = theApp.m_nUnitCount;
        Break();
        const QByteArray before = Bytes(program.File(kSystemDb));
        for (int a : c.answers)
            boxes.AnswerNext(a);
        c.act(dlg);
        EXPECT_EQ(DbBoxes(boxes), 1) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(boxes.Count(), 1 + c.otherBoxes) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(Bytes(program.File(kSystemDb)), before);
        EXPECT_EQ(Bytes(program.File(kSeatIni)), seatIni);
        EXPECT_EQ(theApp.m_nUnitCount, units);
        Restore();
        boxes.Clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsDbMessage, ::testing::Values(Fault::Held, Fault::TextFile),
                         [](const auto& info) { return std::string(testsupport::FaultName(info.param)); });

} // namespace
