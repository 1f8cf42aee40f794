// The discussion page made as the frame makes it, without a central unit: the words it
// puts into the link mailbox, its changes to the unit table, the seat labels, the
// speaker's name on the secondary screen and the page's refusals.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "controls/LabelStatic.h"
#include "core/PageMessage.h"
#include "core/UiText.h"
#include "discuss/DiscussFixture.h"
#include "link/LinkProtocol.h"
#include "meeting/InsertShowDlg.h"
#include "screen/ScreenDlg.h"

using namespace discusstest;
using testsupport::MessageBoxRecorder;
using testsupport::ProgramDir;
using testsupport::WaitUntil;

namespace {

// The text of the label that labels a field for assistive technology.
QString LabelledBy(QWidget* field) {
    // Without an accessible interface the result is empty, which then fails the comparison with
    // the caption.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
    if (!a)
        return QString();
    // Asks Qt for the objects that label this field. They come as pairs of object and relation;
    // the name of the first is the text a screen reader would announce.
    const auto relations = a->relations(QAccessible::Label);
    return relations.isEmpty() ? QString() : relations.first().first->text(QAccessible::Name);
}

// Runs the page on a meeting of ten units and watches it through the state it shares in theApp:
// the page leaves requests in the link mailbox and changes the unit table, while the tests take
// the requests with Taken and set unit flags to play the part of the central unit. Open is
// separate from SetUp because layout, language and pictures have to be in place before the page is
// made.
class DiscussPage : public ::testing::Test {
protected:
    void SetUp() override {
        InitSeatTable();
        // Ten units, of which units 1 and 2 are the chairs that closing all microphones leaves
        // open.
        theApp.SetUnitCounts(10, 2);
        testsupport::WriteFile(pd.File("/System/seat.ini"), SeatRow(10));
        SetSeatLayout(QStringLiteral("yes"));
        // The rows are out of order on purpose: unit 3 stands before unit 2, so a lookup by row
        // instead of unit number gives the wrong name. Unit 12 lies beyond the ten units and x is
        // no number; both are kept as rows but have no seat.
        AddMeeting({{"1", QStringLiteral("张伟")},
                    {"3", QStringLiteral("李娜")},
                    {"2", QStringLiteral("王芳")},
                    {"12", QStringLiteral("赵强")},
                    {"x", QStringLiteral("无号")}});
    }
    void TearDown() override {
        page.reset();
        // The table belongs to theApp and outlives the test; without the reset, open microphones
        // would reach the next one.
        InitSeatTable();
    }
    void Open() { page = OpenPage(frame, 10); }

    // The request the page left in the mailbox (then taken, as a tick would).
    static int Taken() {
        // The flag has to be looked at first, because taking a request clears only the flag and
        // leaves the old word in m_nCommand. So -1 means that nothing was sent since the last
        // call.
        if (!theApp.m_bNewCommand)
            return -1;
        EXPECT_EQ(theApp.m_nLinkMode, LINK_MODE_MIC);
        theApp.m_bNewCommand = 0;
        return theApp.m_nCommand;
    }
    void TypeUnit(const QString& text) {
        page->m_pUnit->clear();
        // Typed key by key, because QLineEdit applies its validator to typed keys but not to
        // setText.
        QTest::keyClicks(page->m_pUnit, text);
    }
    void Choose(QComboBox* combo, int index) {
        // As the operator does: the list moves with the keyboard, each step a choice.
        combo->setFocus();
        if (index == 0)
            QTest::keyClick(combo, Qt::Key_Home);
        // The steps stop only when the index is reached, so it has to exist in the list; beyond
        // the last entry Down changes nothing and the loop would not end.
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    // Unit u stands at index u - 1 of the table. The microphones are added to those already open;
    // none is closed here.
    static void OpenMics(std::initializer_list<int> units) {
        for (int u : units)
            theApp.m_units[size_t(u - 1)].micOpen = 1;
    }

    ProgramDir pd;
    MessageBoxRecorder boxes;
    QWidget frame;
    // Declared last, so that it is destroyed before the frame, the recorder and the program
    // directory.
    std::unique_ptr<CDiscussDlg> page;
};

TEST_F(DiscussPage, CaptionsAndNamesInEveryLanguage) {
    for (const char* language :
         {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        SCOPED_TRACE(language);
        pd.UseLanguage(QString::fromLatin1(language));
        // The page is made after the language was chosen, so its captions come from that file.
        Open();
        const std::pair<QAbstractButton*, const char*> buttons[] = {
            {&page->m_btnOpenMic, "IDC_APPSPEK_BUTTON1"},  {&page->m_btnCloseMic, "IDC_ENDSPEK_BUTTON"},
            {&page->m_btnCloseAll, "IDC_CLOSEALL_BUTTON"}, {&page->m_btnForbid, "IDC_FORBID_BUTTON"},
            {&page->m_btnAllow, "IDC_UNTIE_BUTTON"},       {&page->m_btnCamera, "BtnOpenvid"},
            {page->m_pNamePrompt, "IDC_PSRSOUND_OPEN"},    {page->m_pShowNumbers, "IDC_SHOWCELL_RADIO"},
            {page->m_pShowNames, "IDC_SHOWNAME_RADIO"},
        };
        for (const auto& [button, key] : buttons) {
            const QString caption = ReadUiText("FrmMootset", key);
            // A key missing from the language file would be empty on both sides and pass the
            // comparisons below.
            ASSERT_FALSE(caption.isEmpty()) << key;
            EXPECT_EQ(button->text(), caption) << key;
            EXPECT_EQ(AccessibleName(button), caption) << key;
        }
        EXPECT_EQ(LabelledBy(page->m_pMode), ReadUiText("FrmMootset", "IDC_STATIC_CBSPEAKMODE"));
        EXPECT_EQ(LabelledBy(page->m_pCount), ReadUiText("FrmMootset", "IDC_STATIC_CBSPEAKNUM"));
        EXPECT_EQ(LabelledBy(page->m_pUnit), ReadUiText("FrmMootset", "IDC_STATIC_MICELL"));
        EXPECT_EQ(AccessibleName(page->m_pUnit), ReadUiText("FrmMootset", "IDC_STATIC_MICELL"));
        EXPECT_EQ(page->m_pMode->count(), 3);
        EXPECT_EQ(page->m_pMode->currentText(), ReadUiText("FrmMootset", "MsgMode1"));
        EXPECT_EQ(page->m_pCount->count(), 8);
        EXPECT_EQ(page->m_pCount->itemText(7), "8");
        const char* legend[] = {"IDC_STATIC_MIKETYPE1", "IDC_STATIC_MIKETYPE2", "IDC_STATIC_MIKETYPE3",
                                "IDC_STATIC_MIKETYPE4", "IDC_STATIC_MIKETYPE5"};
        // The legend labels have consecutive numbers from IDC_LEGEND_CLOSED on, in the order of
        // the five texts.
        for (int i = 0; i < 5; ++i) {
            auto* label =
                page->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(CDiscussDlg::IDC_LEGEND_CLOSED + i));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), ReadUiText("FrmMootset", legend[i]));
        }
        // The pictures belong to the legend texts by position, not by ascending number: 290 goes
        // with the second text and 289 with the third.
        const int pictures[] = {288, 290, 289, 291, 293};
        for (int i = 0; i < 5; ++i) {
            auto* picture = page->findChild<QLabel*>(QStringLiteral("IDC_PICTURE_%1").arg(pictures[i]));
            ASSERT_TRUE(picture);
            EXPECT_EQ(AccessibleName(picture), ReadUiText("FrmMootset", legend[i]));
        }
        // Every seat by its unit number.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(AccessibleName(page->m_seatMap.Button(n)), QString::number(n));
        // Dropped here because Open makes the new page before the assignment releases the old one,
        // and two would exist for a moment.
        page.reset();
    }
}

TEST_F(DiscussPage, WithoutTheCustomLayoutEveryControlIsDisabled) {
    SetSeatLayout(QStringLiteral("No"));
    Open();
    for (QWidget* w : std::initializer_list<QWidget*>{
             &page->m_btnOpenMic, &page->m_btnCloseMic, &page->m_btnCloseAll, &page->m_btnForbid,
             &page->m_btnAllow, &page->m_btnCamera, page->m_pMode, page->m_pCount, page->m_pUnit,
             page->m_pNamePrompt, page->m_pShowNumbers, page->m_pShowNames})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Only the controls are disabled: the seat map stays in view, but without delegate names or a
    // background.
    EXPECT_TRUE(page->m_seatMap.isVisible());
    EXPECT_TRUE(page->m_strNames.isEmpty()); // no delegates loaded
    EXPECT_TRUE(page->m_seatMap.m_hBackground.isNull());
}

TEST_F(DiscussPage, WithTheLayoutTheControlsWorkAndTheCameraButtonTogglesThePad) {
    Open();
    for (QWidget* w : std::initializer_list<QWidget*>{
             &page->m_btnOpenMic, &page->m_btnCloseMic, &page->m_btnCloseAll, &page->m_btnForbid,
             &page->m_btnAllow, page->m_pMode, page->m_pCount, page->m_pUnit, page->m_pNamePrompt})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page->m_btnCamera.isEnabled());
    ASSERT_NE(page->m_pCameraPad, nullptr);
    // The pad exists from the start but is hidden; each click on the button turns its visibility
    // round.
    EXPECT_FALSE(page->m_pCameraPad->isVisible());
    page->m_btnCamera.click();
    EXPECT_TRUE(page->m_pCameraPad->isVisible());
    page->m_btnCamera.click();
    EXPECT_FALSE(page->m_pCameraPad->isVisible());
    // The initial 0 is no valid unit, so a command given before a unit is typed is refused.
    EXPECT_EQ(page->m_pUnit->text(), "0");
    // The unit numbers stay as texts in the order of the rows, including 12 and x, so they are
    // neither sorted nor filtered on loading.
    EXPECT_EQ(page->m_strCellNos, (QStringList{"1", "3", "2", "12", "x"}));
    EXPECT_EQ(page->m_seatMap.geometry(), QRect(0, 0, 810, 550));
}

TEST_F(DiscussPage, UnitCommandsSendTheirWordsAndMarkTheTable) {
    Open();
    struct Case {
        QAbstractButton* button;
        int word;
    };
    // The low byte is the unit, here 7. The high byte is FC to open and FB to close a microphone;
    // F2 serves for both forbid and allow, which differ in the middle byte, 00 or 08.
    const Case cases[] = {{&page->m_btnOpenMic, 0xFC0007},
                          {&page->m_btnCloseMic, 0xFB0007},
                          {&page->m_btnForbid, 0xF20007},
                          {&page->m_btnAllow, 0xF20807}};
    TypeUnit("7");
    for (const Case& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(Taken(), c.word) << c.button->text().toStdString();
        // Forbid comes before allow in the cases, so the mark must be set at this point and gone
        // again after the loop.
        if (c.word == 0xF20007) {
            EXPECT_EQ(theApp.m_units[6].forbidden, 1);
        }
    }
    EXPECT_EQ(theApp.m_units[6].forbidden, 0);
    EXPECT_EQ(page->m_nUnitNumber, 7);
    TypeUnit("10");
    QTest::mouseClick(&page->m_btnOpenMic, Qt::LeftButton);
    // Unit 10, the last of the meeting, is 0A in the low byte.
    EXPECT_EQ(Taken(), 0xFC000A);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(DiscussPage, AUnitOutsideTheUnitsIsRefused) {
    Open();
    const QString text = ReadUiText("FrmMootset", "MsgClewErr");
    // Empty, zero, one above the ten units, and 250, which passes the field's own check but is no
    // unit of this meeting.
    for (const char* typed : {"", "0", "11", "250"}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        TypeUnit(QString::fromLatin1(typed));
        for (CGradientButton* b :
             {&page->m_btnOpenMic, &page->m_btnCloseMic, &page->m_btnForbid, &page->m_btnAllow})
            QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(Taken(), -1);
        // One message for each of the four buttons: the refusal comes before a word is sent or the
        // table is changed.
        ASSERT_EQ(boxes.Count(), 4);
        EXPECT_EQ(boxes.Boxes()[0].text, text);
        EXPECT_EQ(boxes.Boxes()[0].caption, ReadUiText("FrmMootset", "MsgClew"));
        EXPECT_EQ(boxes.Boxes()[0].flags & 0xF0, unsigned(ui::MB_ICONINFORMATION));
    }
    for (const UnitState& u : theApp.m_units)
        EXPECT_EQ(u.forbidden, 0);

    // A number beyond 250 fails the field's check: the number before stays, nothing is sent.
    TypeUnit("5");
    QTest::mouseClick(&page->m_btnOpenMic, Qt::LeftButton);
    EXPECT_EQ(Taken(), 0xFC0005);
    boxes.Clear();
    TypeUnit("300");
    QTest::mouseClick(&page->m_btnOpenMic, Qt::LeftButton);
    EXPECT_EQ(Taken(), -1);
    // This is the field's range message, not the one for a unit outside the meeting, so the
    // field's check comes first. As it fails, the member keeps 5.
    EXPECT_EQ(boxes.Texts(), QStringList{ReadUiText("FrmMootset", "MsgRangeErr")});
    EXPECT_EQ(page->m_nUnitNumber, 5);
    // The field takes digits only, three at most.
    TypeUnit("-4a12");
    // The minus sign and the letter are rejected as they are typed, and the digits 4, 1 and 2
    // remain.
    EXPECT_EQ(page->m_pUnit->text(), "412");
}

TEST_F(DiscussPage, CloseAllKeepsTheChairs) {
    Open();
    OpenMics({1, 2, 3, 5, 10});
    theApp.m_units[11].micOpen = 1; // beyond the units: not the page's
    QTest::mouseClick(&page->m_btnCloseAll, Qt::LeftButton);
    EXPECT_EQ(Taken(), LINK_CMD_MIC_CLOSE_ALL);
    // Units 1 and 2 stay open as chairs and 12 because it lies outside the ten units; 3, 5 and 10
    // have been closed.
    for (int u = 1; u <= 12; ++u)
        EXPECT_EQ(theApp.m_units[size_t(u - 1)].micOpen, (u <= 2 || u == 12) ? 1 : 0) << u;
}

TEST_F(DiscussPage, SpeakingModesAndCounts) {
    Open();
    // A count before any mode: mode byte 0.
    Choose(page->m_pCount, 2);
    // The word is FE, the mode byte and the count: index 2 means 3 speakers, and the mode byte is
    // still 0.
    EXPECT_EQ(Taken(), 0xFE0003);

    OpenMics({1, 4});
    Choose(page->m_pMode, 1); // MsgMode2
    EXPECT_EQ(Taken(), LINK_CMD_SPEAK_MODE_2);
    EXPECT_EQ(page->m_nModeByte, 4);
    EXPECT_TRUE(page->m_pCount->isEnabled());
    // The count goes back to 1 without sending a word of its own, which would have replaced the
    // mode's word in the mailbox read above.
    EXPECT_EQ(page->m_pCount->currentText(), "1");
    EXPECT_EQ(theApp.m_units[0].micOpen, 0); // every unit, chairs too
    EXPECT_EQ(theApp.m_units[3].micOpen, 0);

    // Opened again after the mode closed everything, so that the next check shows the choice of a
    // count closing microphones too.
    OpenMics({5});
    Choose(page->m_pCount, 5);
    // Mode byte 4 and index 5, which is 6 speakers, give 0xFE0406.
    EXPECT_EQ(Taken(), 0xFE0406);
    EXPECT_EQ(theApp.m_units[4].micOpen, 0);

    Choose(page->m_pMode, 2); // MsgMode3
    EXPECT_EQ(Taken(), LINK_CMD_SPEAK_MODE_3);
    EXPECT_EQ(page->m_nModeByte, 2);
    EXPECT_EQ(page->m_pCount->currentText(), "1");
    Choose(page->m_pCount, 7);
    // The same with mode byte 2 and the last index, 7, for 8 speakers.
    EXPECT_EQ(Taken(), 0xFE0208);

    Choose(page->m_pMode, 0); // MsgMode1: no count
    EXPECT_EQ(Taken(), LINK_CMD_SPEAK_MODE_1);
    EXPECT_FALSE(page->m_pCount->isEnabled());
    // The first mode leaves the mode byte alone, so it still holds the 2 of the mode before.
    EXPECT_EQ(page->m_nModeByte, 2);
}

TEST_F(DiscussPage, SeatLabelsShowNumbersOrNamesByUnitNumber) {
    Open();
    QWidget* seats = page->m_seatMap.Seats();
    QTest::mouseClick(page->m_pShowNames, Qt::LeftButton);
    EXPECT_EQ(SeatLabel(seats, 1)->text(), QStringLiteral("张伟"));
    // The second row of the meeting is unit 3, so a lookup by position would show 李娜 on this seat.
    EXPECT_EQ(SeatLabel(seats, 2)->text(), QStringLiteral("王芳"));
    EXPECT_EQ(SeatLabel(seats, 3)->text(), QStringLiteral("李娜"));
    EXPECT_EQ(SeatLabel(seats, 4)->text(), "4"); // no delegate: the caption stays
    EXPECT_EQ(AccessibleName(page->m_seatMap.Button(3)), QStringLiteral("李娜"));
    QTest::mouseClick(page->m_pShowNumbers, Qt::LeftButton);
    // Switching back restores the number in both the label and the accessible name.
    EXPECT_EQ(SeatLabel(seats, 3)->text(), "3");
    EXPECT_EQ(AccessibleName(page->m_seatMap.Button(3)), "3");
}

TEST_F(DiscussPage, SeatClicksAndThePadsNoticeReachTheFields) {
    Open();
    theApp.m_hDiscussionPage = page.get();
    // A click on seat 4 (online) puts its unit into the field.
    theApp.m_units[3].online = 1;
    // The seat takes over the online state some time after the table changes, and a click on a
    // disabled button has no effect, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return page->m_seatMap.Button(4)->isEnabled(); }));
    QTest::mouseClick(page->m_seatMap.Button(4), Qt::LeftButton);
    EXPECT_EQ(page->m_nUnitNumber, 4);
    EXPECT_EQ(page->m_pUnit->text(), "4");
    QTest::mouseClick(&page->m_btnCloseMic, Qt::LeftButton);
    EXPECT_EQ(Taken(), 0xFB0004);

    // The camera pad closed itself while it was shown: the button offers to open it.
    page->OnCameraToggle();
    EXPECT_EQ(page->m_btnCamera.text(), ReadUiText("FrmMootset", "BtnClosevid"));
    // The pair 2, 2 is the pad's notice that it has closed. The button goes back to its opening
    // caption rather than toggling, which is why a second notice changes nothing.
    EXPECT_TRUE(SendPageMessage(theApp.m_hDiscussionPage, WM_DISCUSS_NOTIFY, 2, 2));
    EXPECT_EQ(page->m_btnCamera.text(), ReadUiText("FrmMootset", "BtnOpenvid"));
    // Again: it stays closed.
    SendPageMessage(theApp.m_hDiscussionPage, WM_DISCUSS_NOTIFY, 2, 2);
    EXPECT_EQ(page->m_btnCamera.text(), ReadUiText("FrmMootset", "BtnOpenvid"));
    // Leaving the page closes the pad too.
    page->OnCameraToggle();
    page->HideSideWindows();
    EXPECT_EQ(page->m_btnCamera.text(), ReadUiText("FrmMootset", "BtnOpenvid"));
    // Any other pair only refreshes the fields from the members.
    page->m_nUnitNumber = 9;
    // Until the message arrives the field still shows 4; it is filled from the member and not the
    // other way round.
    SendPageMessage(page.get(), WM_DISCUSS_NOTIFY, 1, 0);
    EXPECT_EQ(page->m_pUnit->text(), "9");
}

TEST_F(DiscussPage, TheNewestOpenMicrophoneNamesTheSpeaker) {
    Open();
    QTest::mouseClick(page->m_pNamePrompt, Qt::LeftButton);
    EXPECT_EQ(page->m_bNamePrompt, 1);
    EXPECT_TRUE(page->m_timers.IsActive(CDiscussDlg::TIMER_SPEAKER_PROMPT));
    EXPECT_EQ(page->m_timers.Interval(CDiscussDlg::TIMER_SPEAKER_PROMPT), 200);
    CResultChart& chart = Screen()->m_wndChart;
    EXPECT_EQ(chart.Model().DrawMode(), CHART_LINES);
    EXPECT_EQ(chart.size(), QSize(1024, 768));

    // Calls the timer's handler directly, so that each step is checked without waiting for the 200
    // ms interval.
    auto tick = [&] { page->OnTimer(CDiscussDlg::TIMER_SPEAKER_PROMPT); };
    OpenMics({3});
    tick();
    EXPECT_EQ(PromptLine(), QStringLiteral("李娜正在发言"));
    OpenMics({1});
    tick();
    EXPECT_EQ(PromptLine(), QStringLiteral("张伟正在发言"));
    // Newly opened units go to the end of the queue, and the last entry names the speaker.
    EXPECT_EQ(page->m_speakerQueue, (std::vector<int>{3, 1}));
    theApp.m_units[0].micOpen = 0;
    // When unit 1 closes it leaves the queue, and unit 3, whose microphone was open all the time,
    // is last again.
    tick();
    EXPECT_EQ(PromptLine(), QStringLiteral("李娜正在发言"));
    // A unit without a delegate row: an empty line.
    OpenMics({9});
    tick();
    // Unit 9 has no delegate but still takes its place as the newest speaker, so the line is empty
    // and does not fall back to 李娜.
    EXPECT_EQ(page->m_nPromptUnit, 9);
    EXPECT_EQ(PromptLine(), "");
    theApp.m_units[8].micOpen = theApp.m_units[2].micOpen = 0;
    tick();
    EXPECT_EQ(page->m_nPromptUnit, 0);
    EXPECT_EQ(PromptLine(), "");
    EXPECT_EQ(chart.Model().Line(1), "");
    EXPECT_EQ(chart.Model().Line(2), "");

    // While another page is shown, the queue stands still.
    page->hide();
    OpenMics({2});
    tick();
    // Unit 2 is already open, but a tick on a hidden page takes nothing in. The first tick after
    // the page is shown again picks it up.
    EXPECT_TRUE(page->m_speakerQueue.empty());
    page->show();
    tick();
    EXPECT_EQ(PromptLine(), QStringLiteral("王芳正在发言"));

    // Off: the timer stops and the screen keeps what it shows.
    QTest::mouseClick(page->m_pNamePrompt, Qt::LeftButton);
    EXPECT_FALSE(page->m_timers.IsActive(CDiscussDlg::TIMER_SPEAKER_PROMPT));
    theApp.m_units[1].micOpen = 0;
    // Longer than one interval: a timer still running would have noticed the closed microphone and
    // emptied the line.
    testsupport::Spin(300);
    EXPECT_EQ(PromptLine(), QStringLiteral("王芳正在发言"));
}

TEST_F(DiscussPage, TheSpeakerPromptWaitsWhileTheInsertDisplayShowsItsText) {
    pd.UseLanguage(QStringLiteral("/System/Menu/menu_e.ini"));
    Open();
    QTest::mouseClick(page->m_pNamePrompt, Qt::LeftButton);
    auto tick = [&] { page->OnTimer(CDiscussDlg::TIMER_SPEAKER_PROMPT); };
    OpenMics({3});
    tick();
    EXPECT_EQ(PromptLine(), QStringLiteral("李娜 is speaking"));
    CScreenDlg* screen = Screen();
    ASSERT_TRUE(screen->m_wndChart.isVisibleTo(screen));

    // The operator sends a text with the insert display (as the frame runs it).
    auto insert = std::make_unique<CInsertShowDlg>(nullptr);
    insert->m_clrBack = 0x000000;
    insert->m_clrScreenText = 0x00FFFF;
    insert->show();
    insert->m_richText.insertPlainText(QStringLiteral("休会十分钟"));
    QTest::mouseClick(&insert->m_btnSend, Qt::LeftButton);
    ASSERT_TRUE(screen->m_wndText.isVisibleTo(screen));
    // A new speaker, the microphone closing, and many ticks: the inserted text stays.
    OpenMics({1});
    for (int i = 0; i < 10; ++i)
        tick();
    theApp.m_units[0].micOpen = 0;
    tick();
    EXPECT_TRUE(screen->m_wndText.isVisibleTo(screen));
    EXPECT_FALSE(screen->m_wndChart.isVisibleTo(screen));
    EXPECT_EQ(screen->m_wndText.toPlainText(), QStringLiteral("休会十分钟"));
    // In the screen's text colour on the screen's black.
    EXPECT_EQ(screen->GetTextColor(), 0x00FFFFu);

    // Closed: the prompt resumes with the speaker of the moment.
    QTest::mouseClick(&insert->m_btnExit, Qt::LeftButton);
    EXPECT_FALSE(screen->InsertShowing());
    tick();
    EXPECT_TRUE(screen->m_wndChart.isVisibleTo(screen));
    EXPECT_EQ(PromptLine(), QStringLiteral("李娜 is speaking"));
    insert.reset();
}

TEST_F(DiscussPage, TheBackgroundPictureIsAPlainNameUnderPhoto) {
    // Much smaller than the 810 x 550 seat map, so the colour found at (400, 500) can only come
    // from stretching.
    QImage room(80, 60, QImage::Format_RGB32);
    room.fill(QColor(0x40, 0x80, 0x20));
    ASSERT_TRUE(room.save(pd.File("/System/photo/room.bmp"), "BMP"));
    SetSeatLayout(QStringLiteral("yes"), QStringLiteral("room.bmp"));
    Open();
    ASSERT_FALSE(page->m_seatMap.m_hBackground.isNull());
    const QImage shown = page->m_seatMap.grab().toImage();
    EXPECT_EQ(shown.pixelColor(400, 500), QColor(0x40, 0x80, 0x20)); // stretched under the seats
    page.reset();

    // A second picture one folder up, so that ../room.bmp names a file that exists. The missing
    // background then shows that the name was refused and not merely not found.
    ASSERT_TRUE(room.save(pd.File("/System/room.bmp"), "BMP"));
    SetSeatLayout(QStringLiteral("yes"), QStringLiteral("../room.bmp"));
    Open();
    EXPECT_TRUE(page->m_seatMap.m_hBackground.isNull());
    EXPECT_EQ(page->m_seatMap.grab().toImage().pixelColor(400, 500), QColor(Qt::white));
}

} // namespace

namespace {

// The page with every seat state, in Chinese and in English, for a person to look at.
TEST_F(DiscussPage, RenderedForReview) {
    // The pictures go into a folder review under the working directory of the test run.
    QDir().mkpath(QStringLiteral("review"));
    for (const char* language : {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini"}) {
        pd.UseLanguage(QString::fromLatin1(language));
        Open();
        // Unit 8 alone stays offline. With unit 2, a chair, and unit 5 open and unit 6 forbidden,
        // the picture shows the different states side by side.
        for (int u = 1; u <= 10; ++u)
            theApp.m_units[size_t(u - 1)].online = u != 8;
        theApp.m_units[1].micOpen = theApp.m_units[4].micOpen = 1;
        theApp.m_units[5].forbidden = 1;
        // The seats follow the table with a delay; a grab taken at once could still show the old
        // pictures.
        ASSERT_TRUE(WaitUntil([&] { return page->m_seatMap.Button(2)->Picture() == SEAT_PIC_MIC_OPEN; }));
        QTest::mouseClick(page->m_pShowNames, Qt::LeftButton);
        const QImage shot = page->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(810, 672));
        shot.save(QStringLiteral("review/discussion_page%1.png")
                      .arg(QString::fromLatin1(language).contains("_e") ? "_en" : ""));
        page.reset();
    }
}

} // namespace
