// The video and camera page against a simulated central unit: the word of every
// button on the wire, the hold buttons' press and release words (however a press
// ends), the camera list and the stored camera, the preset list after save, clear and
// overview, the refusals, and the capture window with the test pattern and without a
// device.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

#include "camera/CameraSupport.h"
#include "core/UiText.h"
#include "platform/capture/CaptureWindow.h"
#include "platform/profile/Profile.h"
#include "settings/SystemSetDlg.h"
#include "settings/VideoSetDlg.h"

using cameratest::Click;
using cameratest::Press;
using cameratest::Release;
using testsupport::WaitUntil;
using D = CVideoSetDlg;

namespace {

// Reads a caption or message through the same lookup for the page's own section, so the
// expectations follow the language file instead of fixed strings.
QString Text(const char* key) {
    return ReadUiText("FrmVid", key);
}

// Fixture for the page on its own, without the settings dialog around it. A test prepares the
// preset file, the menu texts or the capture driver first, then calls Open, because the page takes
// these in while it is created, loaded and shown. After that it clicks real buttons and compares
// the words that Wire or Tick return with the stored presets and the recorded message boxes.
class VideoPage : public cameratest::CameraTest {
protected:
    // The page on screen as the settings dialog shows it, the link connected.
    void Open(int units = 60) {
        // The link comes up and the unit count is stored before LoadSettings runs. With the two
        // swapped, the page would work with the count that was in the database before, and the
        // range checks on unit numbers would compare against the wrong limit.
        sim = &Connected(10);
        StoreUnitCount(units);
        page = std::make_unique<D>();
        page->Create(nullptr);
        page->LoadSettings();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override {
        // The page goes first, while the link and the capture settings it uses are still in place;
        // the base class takes those down next. After a test that has already destroyed the page
        // this reset does nothing.
        page.reset();
        cameratest::CameraTest::TearDown();
    }

    QString Stored(const QString& section, const QString& key) const {
        return profile::GetString(PresetFile(), section, key);
    }
    // Types key by key instead of setting the text, so that the field's own input filter takes
    // part: typing "-4x" leaves "4". The field is cleared first because the page advances the
    // number by itself after a save.
    void TypeUnit(const QString& text) {
        page->UnitEdit()->clear();
        QTest::keyClicks(page->UnitEdit(), text);
    }
    // The entry of camera index k (0-7) chosen in the list.
    void ChooseCamera(int k) { page->CameraList().setCurrentIndex(page->CameraList().findData(k)); }
    // Brings the box to the wanted state and does nothing if it is already there, since a click
    // would toggle it back. The click lands 8 pixels from the left edge, on the tick mark, because
    // the centre of a wide check box can lie beyond its clickable part.
    void PresetMode(bool on) {
        if (page->PresetModeBox()->isChecked() != on)
            Click(page->PresetModeBox(), QPoint(8, page->PresetModeBox()->height() / 2));
    }
    bool Enabled(int id) { return page->Button(id)->isEnabled(); }

    unitsim::CentralUnitSim* sim = nullptr;
    // Held by pointer so that a test can destroy the page in mid-action and watch what still goes
    // out on the wire.
    std::unique_ptr<D> page;
};

TEST_F(VideoPage, EachClickButtonSendsItsWordOnceThroughTheCentralUnit) {
    Open();
    // RS422 stands in the table twice on purpose: first from the unticked state, then as the last
    // entry after RS232 was chosen. This shows that going back to an earlier choice sends its word
    // again, and it fixes the final ticks checked at the end of the test.
    const struct {
        int id;
        int word;
    } cases[] = {
        {D::IDC_AFF_PAN, LINK_CMD_CAM_PANORAMA},    {D::IDC_PACE_ADD, LINK_CMD_CAM_SPEED_UP},
        {D::IDC_PACE_DEC, LINK_CMD_CAM_SPEED_DOWN}, {D::IDC_RADIO_RS422, LINK_CMD_CAM_RS422},
        {D::IDC_RADIO_RS232, LINK_CMD_CAM_RS232},   {D::IDC_RADIO_PELCOD, LINK_CMD_CAM_PELCO_D},
        {D::IDC_RADIO_VISCA, LINK_CMD_CAM_VISCA},   {D::IDC_RADIO_RS422, LINK_CMD_CAM_RS422},
    };
    // No line or protocol is ticked when the page opens.
    for (int id : {D::IDC_RADIO_RS422, D::IDC_RADIO_RS232, D::IDC_RADIO_PELCOD, D::IDC_RADIO_VISCA})
        EXPECT_FALSE(page->Button(id)->isChecked()) << id;
    QList<int> all;
    for (const auto& c : cases) {
        QAbstractButton* b = page->Button(c.id);
        // Radio buttons are clicked near their left edge for the same reason as the preset box;
        // the point (-1, -1) tells Click to use the centre.
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        EXPECT_EQ(Wire(*sim, [&] { Click(b, radio ? QPoint(8, b->height() / 2) : QPoint(-1, -1)); }),
                  QList<int>{c.word})
            << c.id;
        EXPECT_EQ(Tick(*sim), QList<int>{}) << "sent once: " << c.id;
        all << c.word;
    }
    EXPECT_EQ(sim->CameraWords(), all);
    // The radio buttons form two groups: a line and a protocol are ticked at once.
    EXPECT_TRUE(page->Button(D::IDC_RADIO_RS422)->isChecked());
    EXPECT_FALSE(page->Button(D::IDC_RADIO_RS232)->isChecked());
    EXPECT_TRUE(page->Button(D::IDC_RADIO_VISCA)->isChecked());
}

TEST_F(VideoPage, HoldButtonsSendTheirMoveWhilePressedAndTheStopWordOnRelease) {
    Open();
    const struct {
        int id;
        int word;
        const char* key;
    } cases[] = {
        {D::IDC_VIDICON_UP, LINK_CMD_CAM_UP, "IDC_VIDICON_UP"},
        {D::IDC_VIDICON_LEFT, LINK_CMD_CAM_LEFT, "IDC_VIDICON_LEFT"},
        {D::IDC_VIDICON_RIGHT, LINK_CMD_CAM_RIGHT, "IDC_VIDICON_RIGHT"},
        {D::IDC_VIDICON_DOWN, LINK_CMD_CAM_DOWN, "IDC_VIDICON_DOWN"},
        {D::IDC_DRAW_NEAR, LINK_CMD_CAM_ZOOM_IN, "IDC_DRAW_NEAR"},
        {D::IDC_PUSH_FARNESS, LINK_CMD_CAM_ZOOM_OUT, "IDC_PUSH_FARNESS"},
        {D::IDC_APERTURE_ADD, LINK_CMD_CAM_IRIS_OPEN, "IDC_APERTURE_ADD"},
        {D::IDC_APERTURE_DEC, LINK_CMD_CAM_IRIS_CLOSE, "IDC_APERTURE_DEC"},
    };
    for (const auto& c : cases) {
        CHoldButton* b = page->HoldButton(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), Text(c.key));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), Text(c.key));
        EXPECT_EQ(Wire(*sim, [&] { Press(b); }), QList<int>{c.word}) << c.key;
        EXPECT_EQ(Tick(*sim), QList<int>{}) << "the move word goes once: " << c.key;
        EXPECT_EQ(Wire(*sim, [&] { Release(b); }), QList<int>{LINK_CMD_CAM_STOP}) << c.key;
    }
    // Pressed and released within one tick, by mouse, by key, by assistive technology:
    // the move word still goes, the stop word on the tick after it.
    for (const auto& [how, press] : cameratest::ShortPresses()) {
        EXPECT_EQ(Wire(*sim, [&] { press(&page->m_btnLeft); }), QList<int>{LINK_CMD_CAM_LEFT}) << how;
        // The stop word waited for that tick and follows at once.
        EXPECT_TRUE(testsupport::WaitUntil([] { return theApp.m_bNewCommand == 1; }, 2000)) << how;
        EXPECT_EQ(Tick(*sim), QList<int>{LINK_CMD_CAM_STOP}) << how;
        EXPECT_EQ(Tick(*sim), QList<int>{}) << how;
    }
}

TEST_F(VideoPage, AHeldButtonSendsTheStopWordHoweverThePressEnds) {
    Open();
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    CHoldButton* b = &page->m_btnZoomIn;
    // Each entry pairs a way to end the press with the step that makes the button usable again for
    // the next round. The deactivated window needs no such step, because every round starts by
    // activating the page.
    const struct {
        const char* what;
        std::function<void()> end;
        std::function<void()> undo;
    } enders[] = {
        {"released outside", [&] { QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-30, -30)); }, [] {}},
        {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
        {"hidden", [&] { b->hide(); }, [&] { b->show(); }},
        {"the page hidden", [&] { page->hide(); }, [&] { page->show(); }},
        {"the window deactivated",
         [&] {
             other.activateWindow();
             ASSERT_TRUE(WaitUntil([&] { return other.isActiveWindow(); }));
         },
         [] {}},
    };
    for (const auto& e : enders) {
        ASSERT_TRUE(cameratest::Activate(page.get(), &other)) << e.what;
        EXPECT_EQ(Wire(*sim, [&] { Press(b); }), QList<int>{LINK_CMD_CAM_ZOOM_IN}) << e.what;
        // Here the ending itself must produce the stop word, before any ordinary release reaches
        // the button. The late release further down then finds the button no longer held, so a
        // second stop word would be a failure.
        EXPECT_EQ(Wire(*sim, e.end), QList<int>{LINK_CMD_CAM_STOP}) << e.what;
        EXPECT_FALSE(b->IsHeld()) << e.what;
        // The release that follows sends nothing more.
        EXPECT_EQ(Wire(*sim, [&] { Release(b); }), QList<int>{}) << e.what;
        e.undo();
    }
    // A page destroyed while a button is held stops the camera too.
    EXPECT_EQ(Wire(*sim, [&] { Press(b); }), QList<int>{LINK_CMD_CAM_ZOOM_IN});
    // With its signals blocked the button cannot tell anyone that its press has ended, so the stop
    // word must not depend on a signal from this button.
    b->blockSignals(true); // as when the page goes before its buttons can report
    EXPECT_EQ(Wire(*sim, [&] { page.reset(); }), QList<int>{LINK_CMD_CAM_STOP});
}

TEST_F(VideoPage, TheCameraListIsSortedByNameAndConfirmSendsTheCameraOfTheEntry) {
    Open();
    QComboBox& list = page->CameraList();
    ASSERT_EQ(list.count(), 8);
    for (int i = 0; i < 8; ++i) {
        // The entry's data is the camera index from 0 to 7, while the text keys count from 1, so
        // entry 0 shows MsgClew1. With the delivered names the sorted order happens to equal the
        // camera order; the next test covers names where it does not.
        EXPECT_EQ(list.itemData(i).toInt(), i);
        EXPECT_EQ(list.itemText(i),
                  ReadUiText(QStringLiteral("FrmVid"), QStringLiteral("MsgClew%1").arg(i + 1)));
    }
    // The delivered file names camera 1.
    EXPECT_EQ(page->m_strCamera, QStringLiteral("0"));
    EXPECT_EQ(list.currentIndex(), 0);
    ChooseCamera(2);
    // The list and the file use the index, the wire uses the camera number. Index 2 is camera 3,
    // so the middle byte of the word is 03 while "2" is stored; index 7 gives 08 on the wire and
    // "7" in the file.
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{0xE60355});
    EXPECT_EQ(page->m_strCamera, QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("Vidset"), QStringLiteral("SetVid")), QStringLiteral("2"));
    ChooseCamera(7);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{0xE60855});
    EXPECT_EQ(Stored(QStringLiteral("Vidset"), QStringLiteral("SetVid")), QStringLiteral("7"));
    // Shown again: the stored camera is selected.
    list.setCurrentIndex(0);
    page->LoadSettings();
    EXPECT_EQ(list.currentData().toInt(), 7);
}

TEST_F(VideoPage, NamesThatSortOutOfOrderStillSelectAndSendTheStoredCamera) {
    // Camera 1 is "H", camera 8 is "A": the list shows them the other way round.
    const QString ini = dir.File(QStringLiteral("/System/Menu/menu.ini"));
    // The letters run backwards from the camera number: k = 1 gives 'H', k = 2 gives 'G' and k = 8
    // gives 'A'. They are written before Open so that the list is built from them.
    for (int k = 1; k <= 8; ++k)
        ASSERT_TRUE(profile::WriteString(ini, QStringLiteral("FrmVid"), QStringLiteral("MsgClew%1").arg(k),
                                         QString(QChar(u'I' - k))));
    ASSERT_TRUE(profile::WriteString(PresetFile(), QStringLiteral("Vidset"), QStringLiteral("SetVid"),
                                     QStringLiteral("1")));
    Open();
    QComboBox& list = page->CameraList();
    EXPECT_EQ(list.itemText(0), QStringLiteral("A"));
    EXPECT_EQ(list.itemData(0).toInt(), 7);
    EXPECT_EQ(list.currentText(), QStringLiteral("G")); // camera 2
    EXPECT_EQ(page->m_strCamera, QStringLiteral("1"));
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{LinkCameraSelectWord(2)});
    // Row 0 now holds "A", which is camera index 7. The word must name camera 8 and the file must
    // get "7"; code that took the row number for the camera would send camera 1 and store "0".
    list.setCurrentIndex(0);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{LinkCameraSelectWord(8)});
    EXPECT_EQ(Stored(QStringLiteral("Vidset"), QStringLiteral("SetVid")), QStringLiteral("7"));
}

TEST_F(VideoPage, AStoredCameraOutsideZeroToSevenCountsAsMissing) {
    Open();
    // The last two columns differ for a bad value: the list falls back to its entry for camera
    // index 0, but the page's camera string stays empty, so a fallback can be told from a stored
    // "0". Blanks around a number are accepted, as in " 5 ", while "3abc" is refused as a whole
    // instead of being read as 3.
    const struct {
        const char* stored; // nullptr: no key
        int selected;       // camera index of the selected entry
        const char* camera;
    } cases[] = {
        {"0", 0, "0"}, {"7", 7, "7"}, {" 5 ", 5, "5"}, {"8", 0, ""}, {"-1", 0, ""},
        {"12", 0, ""}, {"x", 0, ""},  {"3abc", 0, ""}, {"", 0, ""},  {nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(profile::DeleteSection(PresetFile(), QStringLiteral("Vidset")));
        if (c.stored) {
            ASSERT_TRUE(profile::WriteString(PresetFile(), QStringLiteral("Vidset"), QStringLiteral("SetVid"),
                                             QString::fromLatin1(c.stored)));
        }
        // Moves the list to an entry that no case expects, so the selection checked below can come
        // from LoadSettings alone and not from the round before.
        page->CameraList().setCurrentIndex(3);
        page->LoadSettings();
        EXPECT_EQ(page->CameraList().currentData().toInt(), c.selected) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(page->m_strCamera, QString::fromLatin1(c.camera)) << (c.stored ? c.stored : "(none)");
    }
}

// Walks through open and save for units 3, 4 and 5 with a single typed number. Save is offered
// only between opening a unit and saving it, so the enabled state of that button is checked at
// every step.
TEST_F(VideoPage, PresetsForUnitsInARowNeedOnlyOpenAndSaveTheUnitNumberAdvances) {
    ASSERT_TRUE(profile::WriteString(PresetFile(), QStringLiteral("Vidset"), QStringLiteral("SetVid"),
                                     QStringLiteral("4")));
    Open();
    testsupport::MessageBoxRecorder boxes;
    for (int id : {D::IDC_OPEN_PREP, D::IDC_SAVE_ADDRE, D::IDC_DEL_PREP, D::IDC_ADDRE_VIEW})
        EXPECT_FALSE(Enabled(id)) << id;
    PresetMode(true);
    EXPECT_TRUE(Enabled(D::IDC_OPEN_PREP));
    EXPECT_FALSE(Enabled(D::IDC_SAVE_ADDRE));
    EXPECT_TRUE(Enabled(D::IDC_DEL_PREP));
    EXPECT_TRUE(Enabled(D::IDC_ADDRE_VIEW));

    TypeUnit(QStringLiteral("3"));
    for (int unit = 3; unit <= 5; ++unit) {
        // The unit number is combined into the open word itself, so unit 3 sends LINK_CMD_MIC_OPEN
        // | 3. The number comes from the field, which in the second and third rounds was filled by
        // the save before.
        EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnOpenUnit); }), QList<int>{LINK_CMD_MIC_OPEN | unit});
        EXPECT_TRUE(Enabled(D::IDC_SAVE_ADDRE));
        // The answer has to be queued before the click, because the question box is asked and
        // answered inside the click's own handling.
        boxes.AnswerNext(ui::IDYES);
        EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSave); }), QList<int>{LINK_CMD_CAM_SAVE_PRESET});
        // The section name is VID plus the stored camera index, and the key is "cell" plus the
        // unit: with camera index 4 and unit 3 this is cell3=3 in section VID4.
        EXPECT_EQ(Stored(QStringLiteral("VID4"), QStringLiteral("cell%1").arg(unit)), QString::number(unit));
        EXPECT_EQ(page->UnitEdit()->text(), QString::number(unit + 1));
        EXPECT_FALSE(Enabled(D::IDC_SAVE_ADDRE));
    }
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Boxes()[0].text, Text("MsgClew11"));
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew0"));
    EXPECT_EQ(boxes.Boxes()[0].flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    EXPECT_EQ(profile::Keys(PresetFile(), QStringLiteral("VID4")),
              (QStringList{QStringLiteral("cell3"), QStringLiteral("cell4"), QStringLiteral("cell5")}));

    // Saving answered No: nothing is sent or stored, save stays offered.
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnOpenUnit); }), QList<int>{LINK_CMD_MIC_OPEN | 6});
    boxes.AnswerNext(ui::IDNO);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSave); }), QList<int>{});
    EXPECT_EQ(Stored(QStringLiteral("VID4"), QStringLiteral("cell6")), QString());
    EXPECT_TRUE(Enabled(D::IDC_SAVE_ADDRE));

    // Preset mode off disables all four; on again offers open, clear and overview.
    PresetMode(false);
    for (int id : {D::IDC_OPEN_PREP, D::IDC_SAVE_ADDRE, D::IDC_DEL_PREP, D::IDC_ADDRE_VIEW})
        EXPECT_FALSE(Enabled(id)) << id;
    // Save was still on offer for unit 6 when the mode went off. Switching on again must not bring
    // it back; a unit has to be opened anew first.
    PresetMode(true);
    EXPECT_TRUE(Enabled(D::IDC_OPEN_PREP));
    EXPECT_FALSE(Enabled(D::IDC_SAVE_ADDRE));
}

TEST_F(VideoPage, UnitsOutsideTheUnitCountOrTheFieldAreRefusedAndNothingIsSent) {
    Open(60);
    testsupport::MessageBoxRecorder boxes;
    PresetMode(true);
    // Two checks with different messages are told apart here. The numbers 0, 61 and 250 fit the
    // field, whose upper limit is 250, but not the 60 units, and give an information box; an empty
    // field, 251 and 999 already fail at the field and give a warning.
    const struct {
        const char* typed;
        const char* key;
        unsigned flags;
    } cases[] = {
        {"0", "MsgClew9", ui::MB_OK | ui::MB_ICONINFORMATION},
        {"61", "MsgClew9", ui::MB_OK | ui::MB_ICONINFORMATION},
        {"250", "MsgClew9", ui::MB_OK | ui::MB_ICONINFORMATION},
        {"", "MsgUnitField", ui::MB_OK | ui::MB_ICONWARNING},
        {"251", "MsgUnitField", ui::MB_OK | ui::MB_ICONWARNING},
        {"999", "MsgUnitField", ui::MB_OK | ui::MB_ICONWARNING},
    };
    for (const auto& c : cases) {
        // Emptied per case, so that the count of one below belongs to this click.
        boxes.Clear();
        TypeUnit(QString::fromLatin1(c.typed));
        EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnOpenUnit); }), QList<int>{}) << c.typed;
        ASSERT_EQ(boxes.Count(), 1) << c.typed;
        EXPECT_EQ(boxes.Boxes()[0].text, Text(c.key)) << c.typed;
        EXPECT_EQ(boxes.Boxes()[0].flags, c.flags) << c.typed;
        if (QString::fromLatin1(c.key) == QStringLiteral("MsgClew9")) {
            EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew0"));
        }
        EXPECT_FALSE(Enabled(D::IDC_SAVE_ADDRE)) << c.typed;
    }
    // The field takes only digits.
    TypeUnit(QStringLiteral("-4x"));
    EXPECT_EQ(page->UnitEdit()->text(), QStringLiteral("4"));
    // The last unit of the count is accepted.
    TypeUnit(QStringLiteral("60"));
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnOpenUnit); }), QList<int>{LINK_CMD_MIC_OPEN | 60});
}

// Presets are put under three neighbouring cameras and the middle one is cleared. Answering No
// first proves that neither the word nor the deletion happens before the question is confirmed.
TEST_F(VideoPage, ClearingThePresetsOfOneCameraLeavesTheOthersInTheFile) {
    for (const char* section : {"VID0", "VID1", "VID2"})
        ASSERT_TRUE(profile::WriteString(PresetFile(), QString::fromLatin1(section), QStringLiteral("cell9"),
                                         QStringLiteral("9")));
    ASSERT_TRUE(profile::WriteString(PresetFile(), QStringLiteral("Vidset"), QStringLiteral("SetVid"),
                                     QStringLiteral("1")));
    Open();
    testsupport::MessageBoxRecorder boxes;
    PresetMode(true);
    boxes.AnswerNext(ui::IDNO);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnClear); }), QList<int>{});
    EXPECT_EQ(Stored(QStringLiteral("VID1"), QStringLiteral("cell9")), QStringLiteral("9"));
    boxes.AnswerNext(ui::IDYES);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnClear); }), QList<int>{LINK_CMD_CAM_CLEAR_PRESETS});
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[1].text, Text("MsgClew10"));
    EXPECT_EQ(boxes.Boxes()[1].flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    // The whole VID1 section must be gone, not just its keys, and the other sections keep their
    // order in the file. The stored camera is untouched, so the page still works with camera index
    // 1 afterwards.
    EXPECT_EQ(profile::Sections(PresetFile()),
              (QStringList{QStringLiteral("Vidset"), QStringLiteral("VID0"), QStringLiteral("VID2")}));
    EXPECT_EQ(Stored(QStringLiteral("Vidset"), QStringLiteral("SetVid")), QStringLiteral("1"));
}

TEST_F(VideoPage, TheOverviewListsUnitsWithAndWithoutAPresetFifteenToALine) {
    Open(40);
    testsupport::MessageBoxRecorder boxes;
    PresetMode(true);
    // Builds the text for units without a preset, where a blank precedes the colon: numbers(1, 3)
    // gives "1 :2 :3 :". Units with a preset are listed without that blank, as in "3:7:".
    auto numbers = [](int from, int to, const QList<int>& skip = {}) {
        QString s;
        for (int j = from; j <= to; ++j)
            if (!skip.contains(j))
                s += QString::number(j) + QStringLiteral(" :");
        return s;
    };
    // 40 units and no presets: 14 numbers on the first line, then 15 a line.
    Click(&page->m_btnOverview);
    ASSERT_EQ(boxes.Count(), 1);
    const QString head = Text("MsgClew12") + QStringLiteral("\n");
    const QString none =
        numbers(1, 14) + QStringLiteral("\n") + numbers(15, 29) + QStringLiteral("\n") + numbers(30, 40);
    // With no presets the list of units that have one is empty, which leaves a blank line between
    // the heading and MsgClew14.
    EXPECT_EQ(boxes.Boxes()[0].text,
              head + QStringLiteral("\n") + Text("MsgClew14") + QStringLiteral("\n") + none);
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew13"));
    EXPECT_EQ(boxes.Boxes()[0].flags, unsigned(ui::MB_OK));

    // Presets on units 3 and 7 of camera 1 (and one beyond the unit count, not listed).
    for (int unit : {3, 7, 41})
        ASSERT_TRUE(profile::WriteString(PresetFile(), QStringLiteral("VID0"),
                                         QStringLiteral("cell%1").arg(unit), QString::number(unit)));
    // A key with an empty value is no preset.
    ASSERT_TRUE(
        profile::WriteString(PresetFile(), QStringLiteral("VID0"), QStringLiteral("cell9"), QString()));
    // The page was not reloaded after the keys were written, so the overview has to read the file
    // at the click.
    boxes.Clear();
    Click(&page->m_btnOverview);
    ASSERT_EQ(boxes.Count(), 1);
    // Lines break by the count of numbers printed, not by unit number: 1 to 16 without 3 and 7
    // makes 14 numbers, 17 to 31 makes 15, and 32 to 40 the remaining 9. Unit 9 is among them
    // because its key has an empty value, and unit 41 appears nowhere.
    const QString without = numbers(1, 16, {3, 7}) + QStringLiteral("\n") + numbers(17, 31) +
                            QStringLiteral("\n") + numbers(32, 40);
    EXPECT_EQ(boxes.Boxes()[0].text,
              head + QStringLiteral("3:7:\n") + Text("MsgClew14") + QStringLiteral("\n") + without);
    // Nothing goes to the central unit.
    EXPECT_EQ(Tick(*sim), QList<int>{});
}

// An empty camera string makes the section name plain "VID", although the list already shows its
// first entry. Showing an entry is thus not the same as choosing it; the choice counts once it is
// confirmed.
TEST_F(VideoPage, WithoutAStoredCameraPresetsGoToTheSectionWithoutANumberUntilACameraIsConfirmed) {
    ASSERT_TRUE(profile::DeleteSection(PresetFile(), QStringLiteral("Vidset")));
    Open();
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(page->CameraList().currentIndex(), 0);
    EXPECT_EQ(page->m_strCamera, QString());
    PresetMode(true);
    TypeUnit(QStringLiteral("8"));
    Click(&page->m_btnOpenUnit);
    boxes.AnswerNext(ui::IDYES);
    Click(&page->m_btnSave);
    EXPECT_EQ(Stored(QStringLiteral("VID"), QStringLiteral("cell8")), QStringLiteral("8"));

    ChooseCamera(1);
    // Open and save were clicked without a link tick after them, so the select word replaces what
    // they left in the one-word mailbox and is reported alone.
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{LinkCameraSelectWord(2)});
    Click(&page->m_btnOpenUnit);
    boxes.AnswerNext(ui::IDYES);
    Click(&page->m_btnSave);
    // Unit 9 was never typed: saving unit 8 advanced the field. The new preset goes to VID1, since
    // entry 1 was confirmed, and plain VID gets nothing more.
    EXPECT_EQ(Stored(QStringLiteral("VID1"), QStringLiteral("cell9")), QStringLiteral("9"));
    EXPECT_EQ(Stored(QStringLiteral("VID"), QStringLiteral("cell9")), QString());
}

TEST_F(VideoPage, APresetListThatCannotBeWrittenIsReportedAndTheWordStillGoesOut) {
    Open();
    testsupport::MessageBoxRecorder boxes;
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QFile::remove(PresetFile()));
    // The folder is put in place after Open, so loading still worked and just the later writes
    // fail.
    ASSERT_TRUE(QDir().mkdir(PresetFile()));
    ChooseCamera(5);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSelect); }), QList<int>{LinkCameraSelectWord(6)});
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(Text("MsgWriteErr")));
    EXPECT_EQ(boxes.Boxes()[0].caption, Text("MsgClew0"));

    PresetMode(true);
    TypeUnit(QStringLiteral("2"));
    Click(&page->m_btnOpenUnit);
    boxes.AnswerNext(ui::IDYES);
    EXPECT_EQ(Wire(*sim, [&] { Click(&page->m_btnSave); }), QList<int>{LINK_CMD_CAM_SAVE_PRESET});
    // Three boxes in all: the failed write of the chosen camera, the save question, and the failed
    // write of the preset, which is therefore at index 2.
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_TRUE(boxes.Boxes()[2].text.startsWith(Text("MsgWriteErr")));
    // The unit number still advanced: the central unit has the preset.
    EXPECT_EQ(page->UnitEdit()->text(), QStringLiteral("3"));
}

TEST_F(VideoPage, TheCaptureWindowPreviewsTheTestPatternWhileThePageIsOnScreen) {
    UseTestPattern();
    Open();
    auto* w = qobject_cast<capture::CaptureWindow*>(page->m_hCapture.data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), page.get());
    EXPECT_EQ(w->geometry(), QRect(245, 5, 550, 428));
    // Named in the interface language.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), Text("IDC_CAPTURE"));
    EXPECT_TRUE(w->Connected());
    EXPECT_TRUE(w->Previewing());
    EXPECT_EQ(w->VideoFormat().bmiHeader.biWidth, 640);
    EXPECT_EQ(w->VideoFormat().bmiHeader.biHeight, 480);
    const int start = w->FramesDelivered();
    EXPECT_TRUE(WaitUntil([&] { return w->FramesDelivered() >= start + 2; }));
    page->hide();
    EXPECT_FALSE(w->Connected());
    page->show();
    EXPECT_TRUE(w->Previewing());
}

TEST_F(VideoPage, WithoutACaptureDeviceTheCaptureWindowStaysEmptyAndNothingIsSaid) {
    Open();
    auto* w = qobject_cast<capture::CaptureWindow*>(page->m_hCapture.data());
    ASSERT_NE(w, nullptr);
    // Unlike on the camera pad, the empty window stays visible here and keeps its place on the
    // page.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Connected());
    EXPECT_EQ(w->FramesDelivered(), 0);
    // (A message box here would fail the test: none is recorded.)
}

TEST_F(VideoPage, TheSettingsDialogHostsThePageAndReloadsItOnEveryShow) {
    // Open is not used, because the dialog brings its own video page; the fixture's page pointer
    // stays empty.
    sim = &Connected(10);
    StoreUnitCount(33);
    // The system type is global to the program, so it is kept here and put back after the inner
    // block has destroyed the dialog.
    const QString previous = theApp.m_strSystemType;
    theApp.m_strSystemType = QStringLiteral("0");
    {
        CSystemSetDlg dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ASSERT_TRUE(dlg.HasPage(CSystemSetDlg::PageVideo));
        EXPECT_TRUE(dlg.m_btnVideo.isVisible());
        EXPECT_EQ(dlg.m_videoPage.parentWidget(), &dlg);
        EXPECT_EQ(dlg.m_videoPage.geometry(), QRect(205, 40, 810, 672));
        EXPECT_FALSE(dlg.m_videoPage.isVisible());
        Click(&dlg.m_btnVideo);
        EXPECT_TRUE(dlg.m_videoPage.isVisible());
        EXPECT_EQ(dlg.m_videoPage.m_nUnits, 33);
        EXPECT_EQ(dlg.m_videoPage.m_strCamera, QStringLiteral("0"));

        // A camera moving when the page is left is stopped.
        EXPECT_EQ(Wire(*sim, [&] { Press(&dlg.m_videoPage.m_btnUp); }), QList<int>{LINK_CMD_CAM_UP});
        // Called directly, so the up button gets no mouse release; the stop word has to come from
        // the page being left.
        EXPECT_EQ(Wire(*sim, [&] { dlg.OnBasicPage(); }), QList<int>{LINK_CMD_CAM_STOP});

        // The count changes in the database while the video page is hidden. Seeing 12 instead of
        // 33 after the click proves that the page loads again on being shown and does not keep its
        // first values.
        StoreUnitCount(12);
        Click(&dlg.m_btnVideo);
        EXPECT_EQ(dlg.m_videoPage.m_nUnits, 12);
        dlg.hide();
    }
    theApp.m_strSystemType = previous;
}

} // namespace
