// The seat grid: switching the custom layout on (both answers of its question) and off,
// the rebuild, the grid's geometry for the unit count, columns and gaps, the spin boxes
// that hold them, and the toolbar's texts and names.
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "core/PageMessage.h"
#include "seated/SeatEditorFixture.h"

using namespace seatedtest;
using settingstest::StoredRow;

namespace {

// Seat n of a grid: column (n - 1) mod C, row (n - 1) div C.
QRect GridButton(int n, int columns, int gapX, int gapY) {
    const int left = ((n - 1) % columns) * (gapX + 42);
    const int top = ((n - 1) / columns) * (gapY + 42);
    return QRect(left, top, 42, 42);
}

using SeatGrid = SeatEditor;

TEST_F(SeatGrid, TheGridOfTheUnitCountColumnsAndGaps) {
    const struct {
        int units, columns, gapX, gapY;
        // Spot checks from the layout's own examples: seat, button rectangle (l, t, r, b).
        int seat, l, t, r, b;
        int columnsBuilt; // what the grid uses
    } cases[] = {
        {25, 12, 10, 30, 13, 0, 72, 42, 114, 12},                   // rows of 12, 12 and 1
        {25, 12, 10, 30, 25, 0, 144, 42, 186, 12},                  //
        {12, 12, 10, 30, 12, 572, 0, 614, 42, 12},                  // one row
        {7, 3, 0, 100, 7, 0, 284, 42, 326, 3},                      // no gap between seats
        {3, 1, 0, 0, 3, 0, 84, 42, 126, 1},                         // one column
        {250, 100, 100, 10000, 250, 6958, 20084, 7000, 20126, 100}, // the largest grid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units, " << c.columns << " columns, seat " << c.seat);
        SetRow(c.units, QStringLiteral("No"));
        Open();
        SetSpin(T::IDC_SPIN_LIST, c.columns);
        SetSpin(T::IDC_SPIN_ROWSPACE, c.gapX);
        SetSpin(T::IDC_SPIN_LSTSPACE, c.gapY);
        EXPECT_EQ(tool().m_strColumns, QString::number(c.columns));
        EXPECT_EQ(tool().m_strGapX, QString::number(c.gapX));
        EXPECT_EQ(tool().m_strGapY, QString::number(c.gapY));
        Press(tool().m_btnCustom, ui::IDYES);
        ASSERT_EQ(g_seatCount, c.units);
        EXPECT_EQ(SeatsShown(), c.units);
        EXPECT_EQ(SeatAt(c.seat).ButtonRect(), QRect(QPoint(c.l, c.t), QPoint(c.r - 1, c.b - 1)));
        SeatFile file(SeatFilePath());
        EXPECT_EQ(file.Count(), c.units);
        for (int n = 1; n <= c.units; ++n) {
            const QRect expected = GridButton(n, c.columnsBuilt, c.gapX, c.gapY);
            const QRect labelRect(expected.left(), expected.bottom() + 1, 42, 15);
            ASSERT_EQ(SeatAt(n).ButtonRect(), expected) << n;
            ASSERT_EQ(SeatAt(n).LabelRect(), labelRect) << n;
            ASSERT_EQ(SeatAt(n).caption, QString::number(n));
            ASSERT_EQ(button(n)->geometry(), expected) << n;
            ASSERT_EQ(label(n)->geometry(), labelRect) << n;
            ASSERT_EQ(label(n)->text(), QString::number(n));
            const FileSeat s = file.Seat(n);
            ASSERT_EQ(s.caption, QString::number(n));
            ASSERT_EQ(s.button, expected) << n;
            ASSERT_EQ(s.label, labelRect) << n;
        }
        dlg.reset();
        InitSeatTable();
    }
}

// The column spin cannot reach 0: a grid has at least one column. A canvas told 0
// columns builds one column all the same.
TEST_F(SeatGrid, ColumnsAreAtLeastOne) {
    SetRow(4, QStringLiteral("yes"));
    Open();
    QSpinBox* columns = tool().Spin(T::IDC_SPIN_LIST);
    EXPECT_EQ(columns->minimum(), 1);
    columns->setValue(0);
    EXPECT_EQ(columns->value(), 1);
    canvas().m_strColumns = QStringLiteral("0");
    dlg->m_seatTool.m_strColumns = QStringLiteral("0");
    SendPageMessage(dlg->m_hSeatCanvas, WM_SEAT_LAYOUT_CMD, C::SEATCMD_BUILD, 0);
    ASSERT_EQ(g_seatCount, 4);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(button(n)->geometry(), GridButton(n, 1, 10, 30)) << n;
}

TEST_F(SeatGrid, SpinBoxesStartAtTheirDefaultsAndHoldTheirRanges) {
    SetRow(25, QStringLiteral("No"));
    Open();
    const struct {
        int id, low, high, start;
        const char* label;
    } spins[] = {
        {T::IDC_SPIN_LIST, 1, 100, 12, "IDC_STATIC_LIST"},
        {T::IDC_SPIN_ROWSPACE, 0, 100, 10, "IDC_STATIC_ROWSPACE"},
        {T::IDC_SPIN_LSTSPACE, 0, 10000, 30, "IDC_STATIC_LSTSPACE"},
    };
    for (const auto& s : spins) {
        SCOPED_TRACE(s.label);
        QSpinBox* spin = tool().Spin(s.id);
        ASSERT_TRUE(spin);
        EXPECT_EQ(spin->minimum(), s.low);
        EXPECT_EQ(spin->maximum(), s.high);
        EXPECT_EQ(spin->value(), s.start);
        EXPECT_EQ(spin->text(), QString::number(s.start));
        // Assistive technology finds the spin by its label.
        EXPECT_TRUE(settingstest::AccessibleNames(spin).contains(Found(s.label)));
        // Beyond the range the spin stops at its end.
        spin->setValue(s.high + 5);
        EXPECT_EQ(spin->value(), s.high);
    }
    EXPECT_EQ(tool().m_strColumns, QStringLiteral("100"));
    EXPECT_EQ(tool().m_strGapX, QStringLiteral("100"));
    EXPECT_EQ(tool().m_strGapY, QStringLiteral("10000"));
    // A number typed into the field is the spin's value too.
    QSpinBox* gapY = tool().Spin(T::IDC_SPIN_LSTSPACE);
    gapY->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(gapY, "45");
    EXPECT_EQ(tool().m_strGapY, QStringLiteral("45"));
}

TEST_F(SeatGrid, TheQuestionAnsweredNoLeavesEverythingAsItWas) {
    SetRow(25, QStringLiteral("No"));
    const QByteArray before = SeatRow(3);
    testsupport::WriteFile(SeatFilePath(), before);
    Open();
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_EQ(tool().m_btnCustom.GetText(), Found("BtnClewNew"));
    EXPECT_FALSE(tool().m_btnUpdate.isEnabled());
    EXPECT_FALSE(tool().m_btnMove.isEnabled());
    Press(tool().m_btnCustom, ui::IDNO);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Found("MsgNewSeatClew"));
    EXPECT_EQ(boxes.Boxes()[0].caption, Found("Msgclew"));
    EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_EQ(g_seatCount, 0);
    EXPECT_EQ(tool().m_btnCustom.GetText(), Found("BtnClewNew"));
    EXPECT_FALSE(tool().m_btnUpdate.isEnabled());
    EXPECT_FALSE(tool().m_btnMove.isEnabled());
    EXPECT_EQ(StoredRow().m_strSeatYesORNo, QStringLiteral("No"));
    QFile file(SeatFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// On with yes: a new grid of the stored unit count, saved, "yes". Off with no: nothing;
// off with yes: the seats go, "No", the file keeps its layout. On again: a new grid
// over the file.
TEST_F(SeatGrid, OnAndOffWithTheAnswerYes) {
    SetRow(5, QStringLiteral("No"));
    Open();
    // The unit count is read from the row when the layout is switched on.
    SetRow(8, QStringLiteral("No"));
    Press(tool().m_btnCustom, ui::IDYES);
    EXPECT_EQ(canvas().m_nSeatTarget, 8);
    EXPECT_EQ(g_seatCount, 8);
    EXPECT_EQ(SeatsShown(), 8);
    EXPECT_EQ(tool().m_btnCustom.GetText(), Found("BtnClewDel"));
    EXPECT_TRUE(tool().m_btnUpdate.isEnabled());
    EXPECT_TRUE(tool().m_btnMove.isEnabled());
    EXPECT_TRUE(tool().CustomLayout());
    EXPECT_EQ(StoredRow().m_strSeatYesORNo, QStringLiteral("yes"));
    EXPECT_EQ(SeatFile(SeatFilePath()).Count(), 8);

    boxes.Clear();
    Press(tool().m_btnCustom, ui::IDNO);
    EXPECT_EQ(boxes.Texts(), QStringList({Found("MsgDelSeatClew")}));
    EXPECT_EQ(SeatsShown(), 8);
    EXPECT_EQ(StoredRow().m_strSeatYesORNo, QStringLiteral("yes"));

    Press(tool().m_btnCustom, ui::IDYES);
    EXPECT_EQ(SeatsShown(), 0);
    EXPECT_EQ(SeatAt(1), SeatItem{});
    EXPECT_EQ(tool().m_btnCustom.GetText(), Found("BtnClewNew"));
    EXPECT_FALSE(tool().m_btnUpdate.isEnabled());
    EXPECT_FALSE(tool().m_btnMove.isEnabled());
    EXPECT_EQ(StoredRow().m_strSeatYesORNo, QStringLiteral("No"));
    SeatFile kept(SeatFilePath());
    EXPECT_EQ(kept.Count(), 8);
    EXPECT_EQ(kept.Seat(8).button, GridButton(8, 12, 10, 30));

    // On again, with 3 columns now: the file is overwritten by the new grid.
    SetSpin(T::IDC_SPIN_LIST, 3);
    Press(tool().m_btnCustom, ui::IDYES);
    SeatFile rebuilt(SeatFilePath());
    EXPECT_EQ(rebuilt.Count(), 8);
    EXPECT_EQ(rebuilt.Seat(8).button, GridButton(8, 3, 10, 30));
    EXPECT_EQ(button(8)->geometry(), GridButton(8, 3, 10, 30));
}

// Rebuild: the stored unit count, a new grid, saved, no question.
TEST_F(SeatGrid, RebuildTakesTheStoredUnitCountAndSavesWithoutAQuestion) {
    SetRow(6, QStringLiteral("yes"));
    testsupport::WriteFile(SeatFilePath(), SeatRow(6));
    Open();
    ASSERT_EQ(SeatsShown(), 6);
    EXPECT_EQ(button(2)->geometry(), QRect(70, 20, 42, 42)); // the file's layout
    SetRow(14, QStringLiteral("yes"));
    SetSpin(T::IDC_SPIN_LIST, 5);
    Press(tool().m_btnUpdate);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(g_seatCount, 14);
    EXPECT_EQ(SeatsShown(), 14);
    SeatFile file(SeatFilePath());
    EXPECT_EQ(file.Count(), 14);
    for (int n : {1, 5, 6, 14}) {
        EXPECT_EQ(button(n)->geometry(), GridButton(n, 5, 10, 30)) << n;
        EXPECT_EQ(file.Seat(n).button, GridButton(n, 5, 10, 30)) << n;
    }
    // Fewer units: the seats above the count go.
    SetRow(2, QStringLiteral("yes"));
    Press(tool().m_btnUpdate);
    EXPECT_EQ(SeatsShown(), 2);
    EXPECT_EQ(SeatFile(SeatFilePath()).Count(), 2);
}

// A new unit count from the basic page: with the layout on the grid is rebuilt at once;
// with it off the operator is asked whether to switch it on.
TEST_F(SeatGrid, ANewUnitCountRebuildsOrAsks) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "layout on" : "layout off");
        SetRow(4, on ? QStringLiteral("yes") : QStringLiteral("No"));
        testsupport::WriteFile(SeatFilePath(), SeatRow(4));
        Open();
        settingstest::Click(&dlg->m_btnBasic);
        boxes.Clear();
        if (!on) {
            boxes.AnswerNext(ui::IDOK); // the basic page's confirmation
            boxes.AnswerNext(ui::IDYES);
        }
        settingstest::Type(dlg->m_basicPage.Edit(CBasicSetDlg::IDC_UNIT_COUNT), "9");
        settingstest::Click(&dlg->m_basicPage.m_btnUnitOk);
        QStringList expected = {ReadUiText("Frmbasicset", "Set_OK")};
        if (!on)
            expected << Found("MsgNewSeatClew");
        EXPECT_EQ(boxes.Texts(), expected);
        EXPECT_EQ(dlg->CurrentPage(), CSystemSetDlg::PageSeat);
        EXPECT_TRUE(canvas().isVisible());
        EXPECT_EQ(g_seatCount, 9);
        EXPECT_EQ(SeatsShown(), 9);
        EXPECT_EQ(SeatFile(SeatFilePath()).Count(), 9);
        EXPECT_EQ(StoredRow().m_strSeatYesORNo, QStringLiteral("yes"));
        dlg.reset();
        InitSeatTable();
    }
}

TEST_F(SeatGrid, TheToolbarsTextsPlacesAndNames) {
    SetRow(25, QStringLiteral("No"));
    Open();
    EXPECT_EQ(tool().geometry(), QRect(205, 590, 810, 106));
    EXPECT_EQ(canvas().geometry(), QRect(205, 40, 810, 550));
    EXPECT_FALSE(tool().Skin().isNull());
    auto* group = tool().findChild<QGroupBox*>(QStringLiteral("IDC_STATIC_CUSTOM"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->title(), Found("IDC_STATIC_CUSTOM"));
    EXPECT_EQ(tool().m_btnMove.GetText(), Found("BtnClewMove"));
    EXPECT_EQ(tool().m_btnUpdate.GetText(), Found("BtnClewUpdate"));
    EXPECT_EQ(tool().m_btnBackground.GetText(), Found("BtnClewlead"));
    for (CRoundButton* b :
         {&tool().m_btnCustom, &tool().m_btnUpdate, &tool().m_btnBackground, &tool().m_btnMove}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->GetText().isEmpty());
        EXPECT_EQ(b->FontObject()->pixelSize(), 15); // 11 pt at 96 dpi
        EXPECT_EQ(b->m_crFace, 0x616161u);
        EXPECT_EQ(b->m_crDisabled, 0x0101D8u);
        EXPECT_TRUE(settingstest::AccessibleNames(b).contains(b->GetText()));
        // The caption fits its button.
        EXPECT_LE(QFontMetrics(*b->FontObject()).horizontalAdvance(b->GetText()), b->width() - 8);
    }
    // Every language has the texts; the English captions fit as well.
    for (const char* file : {"/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        SCOPED_TRACE(file);
        dlg.reset();
        program.UseLanguage(QString::fromLatin1(file));
        Open();
        for (CRoundButton* b :
             {&tool().m_btnCustom, &tool().m_btnUpdate, &tool().m_btnBackground, &tool().m_btnMove})
            EXPECT_LE(QFontMetrics(*b->FontObject()).horizontalAdvance(b->GetText()), b->width() - 8);
        for (const char* key : {"BtnClewDel", "BtnClewBmp", "BtnClewrivet"}) {
            CRoundButton& b = tool().m_btnCustom;
            EXPECT_LE(QFontMetrics(*b.FontObject()).horizontalAdvance(Found(key)), b.width() - 8) << key;
        }
    }
}

} // namespace
