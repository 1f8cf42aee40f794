// The print preview driven as the operator does: the toolbar's pages, the go-to dialog's
// clamping, the wheel and the scroll bars, and printing with its question and failures.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "core/UiText.h"
#include "platform/ui/WindowPlacement.h"
#include "post/GoToPageDlg.h"
#include "post/PreviewPageDlg.h"
#include "post/PrintPreviewDlg.h"
#include "post/VoteQueryDlg.h"
#include "print/PrintFixture.h"
#include "support/RealMessageBoxes.h"
#include "support/TestSupport.h"

using namespace printtest;
using testsupport::OnModal;

namespace {

// The number, the name and two of the counts follow n: row 7 has 47 and 27. Neighbouring pages
// therefore look different, which the comparison of pages 6 and 7 relies on.
std::vector<QStringList> VoteRows(int count) {
    std::vector<QStringList> rows;
    for (int n = 1; n <= count; ++n)
        rows.push_back(VoteRow(n, QStringLiteral("议题 %1").arg(n), 50, 40 + n, 20 + n, 10, 5, 3,
                               QStringLiteral("2026/12/22/-10:00:00")));
    return rows;
}

// Runs the print button of a page with that many yes/no rows; fn gets the preview.
void RunPreview(int rows, const std::function<void(CPrintPreviewDlg*)>& fn) {
    auto list = MakeList(1, VoteRows(rows));
    QWidget owner;
    // Registered before the preview opens, and run while it is up. fn has to end with ID_CLOSE so
    // that PrintVoteSheets returns; list and owner live until then.
    OnModal<CPrintPreviewDlg>(fn);
    PrintVoteSheets(1, list.get(), QStringLiteral("第一次会议"), LanguageLabels(), &owner);
}

// The enabled state of the five page commands in toolbar order. Page 1 of several reads {false,
// false, true, true, true}: no way back, go-to and forward open.
struct Buttons {
    bool first, prev, gotoPage, next, last;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};
// Takes a snapshot from the toolbar's actions, so it has to be called again after each move.
Buttons ButtonsOf(CPrintPreviewDlg* dlg) {
    auto on = [dlg](int id) { return dlg->ToolBar().Action(id)->isEnabled(); };
    return {on(CPrintPreviewDlg::ID_FIRST_PAGE), on(CPrintPreviewDlg::ID_PREV_PAGE),
            on(CPrintPreviewDlg::ID_GOTO_PAGE), on(CPrintPreviewDlg::ID_NEXT_PAGE),
            on(CPrintPreviewDlg::ID_LAST_PAGE)};
}
// GoogleTest finds this by its name and prints a mismatch as, for example, {00111} in place of raw
// bytes.
void PrintTo(const Buttons& b, std::ostream* os) {
    *os << "{" << b.first << b.prev << b.gotoPage << b.next << b.last << "}";
}

// Goes to the page typed in the go-to dialog, by its OK button.
void GoTo(CPrintPreviewDlg* dlg, const QString& typed, bool ok = true) {
    // The go-to dialog opens inside the preview's own modal run, so its handler is registered just
    // before the command that opens it.
    OnModal<CGoToPageDlg>([&](CGoToPageDlg* g) {
        g->m_pEdit->setText(typed);
        if (ok)
            g->OnOK();
        else
            g->OnCancel();
    });
    dlg->OnCommand(CPrintPreviewDlg::ID_GOTO_PAGE);
}

} // namespace

TEST(PrintPreview, ToolbarMovesBetweenPagesAndShowsTheirRows) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    // The checks sit in a function that runs only if the preview opens. Without this flag a
    // preview that never came up would let the test pass.
    bool ran = false;
    RunPreview(12, [&](CPrintPreviewDlg* dlg) {
        ran = true;
        EXPECT_EQ(dlg->windowTitle(), ReadUiText("FrmSysPre", "DlgText"));
        EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(dlg->CurrentPage(), 1);
        EXPECT_EQ(ButtonsOf(dlg), (Buttons{false, false, true, true, true}));
        CPreviewPageDlg* page = dlg->PageWindow();
        ASSERT_TRUE(page);
        // The page window fills the frame below the toolbar and its line.
        const int t = dlg->ToolBar().height();
        // Two pixels below the toolbar belong to the line, so the page window starts at t + 2 and
        // is lower than the frame by the same amount.
        EXPECT_EQ(page->geometry(), QRect(0, t + 2, dlg->width(), dlg->height() - t - 2));

        dlg->OnCommand(CPrintPreviewDlg::ID_NEXT_PAGE);
        EXPECT_EQ(page->m_nCurrentPage, 2);
        EXPECT_EQ(ButtonsOf(dlg), (Buttons{true, true, true, true, true}));
        dlg->OnCommand(CPrintPreviewDlg::ID_LAST_PAGE);
        EXPECT_EQ(page->m_nCurrentPage, 12);
        // Kept by name because the go-to dialog has to leave the same state when it reaches page
        // 12.
        const Buttons atLast{true, true, true, false, false};
        EXPECT_EQ(ButtonsOf(dlg), atLast);
        dlg->OnCommand(CPrintPreviewDlg::ID_PREV_PAGE);
        EXPECT_EQ(page->m_nCurrentPage, 11);
        dlg->OnCommand(CPrintPreviewDlg::ID_FIRST_PAGE);
        const Buttons atFirst{false, false, true, true, true};
        EXPECT_EQ(ButtonsOf(dlg), atFirst);

        // Page 7 shows the seventh row: the sheet equals the page routine's page 7.
        GoTo(dlg, QStringLiteral("7"));
        EXPECT_EQ(page->m_nCurrentPage, 7);
        const QImage shown = page->RenderSheet();
        // An A4 sheet at 96 dots per inch: 210 mm / 25.4 * 96 = 793.7 and 297 mm / 25.4 * 96 =
        // 1122.5, both cut down to whole pixels.
        EXPECT_EQ(shown.size(), QSize(793, 1122));

        // The go-to dialog's ends leave the toolbar as the first and last buttons do.
        GoTo(dlg, QStringLiteral("1"));
        EXPECT_EQ(ButtonsOf(dlg), atFirst);
        GoTo(dlg, QStringLiteral("12"));
        EXPECT_EQ(ButtonsOf(dlg), atLast);
        // Cancelled: the page stays.
        GoTo(dlg, QStringLiteral("3"), false);
        EXPECT_EQ(dlg->CurrentPage(), 12);

        // Every toolbar button is named for assistive technology.
        for (int id = CPrintPreviewDlg::ID_FIRST_PAGE; id <= CPrintPreviewDlg::ID_PRINT; ++id) {
            // The loop runs over consecutive ids, so an id added between the first page and print
            // commands needs a button as well, or the next check fails.
            QWidget* button = dlg->ToolBar().widgetForAction(dlg->ToolBar().Action(id));
            ASSERT_TRUE(button);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            ASSERT_TRUE(a);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << id;
        }
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    EXPECT_TRUE(ran);
}

TEST(PrintPreview, CoversTheAvailableAreaWhereNothingMaximisesIt) {
    // A bare X server has no window manager to honour the maximised state: the frame's
    // own geometry is what the operator sees then.
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    bool ran = false;
    RunPreview(2, [&](CPrintPreviewDlg* dlg) {
        ran = true;
        dlg->setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        EXPECT_EQ(dlg->size(), ui::AvailableArea(dlg->screen()).size());
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    EXPECT_TRUE(ran);
}

TEST(PrintPreview, TheSheetShownIsThePageRoutinesPage) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    auto list = MakeList(1, VoteRows(9));
    // Built from the same kind, list, meeting name and labels as the preview's own record, so both
    // pictures have to agree to the pixel.
    const VotePrintRecord rec =
        MakeVotePrintRecord(1, list.get(), QStringLiteral("第一次会议"), LanguageLabels(), nullptr);
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        GoTo(dlg, QStringLiteral("7"));
        QImage expected = RenderPreviewPage(rec, 7, 96);
        QImage shown = dlg->PageWindow()->RenderSheet();
        EXPECT_EQ(DifferentPixels(shown, expected), 0);
        // The counter-check: page 6 has to differ, otherwise a blank sheet or a page number that
        // is ignored would pass the comparison above.
        EXPECT_GT(DifferentPixels(shown, RenderPreviewPage(rec, 6, 96)), 0);
        // On screen: half an inch in from the scrollable area's corner.
        const QImage window =
            dlg->PageWindow()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The sheet starts 48 pixels in, half an inch at 96 dots, so window pixel (448, 49) is
        // sheet pixel (400, 1). The second point, 300 rows down, would show a picture that is
        // stretched or shifted.
        EXPECT_EQ(window.pixel(48 + 400, 48 + 1), expected.pixel(400, 1));
        EXPECT_EQ(window.pixel(48 + 400, 48 + 300), expected.pixel(400, 300));
        // Lies inside the 48-pixel margin, outside the sheet.
        EXPECT_NE(window.pixel(20, 20), qRgb(255, 255, 255)); // the pattern around the sheet
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(1, list.get(), QStringLiteral("第一次会议"), LanguageLabels(), nullptr);
}

TEST(PrintPreview, SinglePageDisablesEveryMoveAndGoToOffersOnlyPageOne) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    RunPreview(1, [&](CPrintPreviewDlg* dlg) {
        // With one page the first is also the last, so both pairs of moves are off; go-to stays
        // enabled.
        EXPECT_EQ(ButtonsOf(dlg), (Buttons{false, false, true, false, false}));
        OnModal<CGoToPageDlg>([&](CGoToPageDlg* g) {
            EXPECT_EQ(g->m_pSpin->minimum(), 1);
            EXPECT_EQ(g->m_pSpin->maximum(), 1);
            EXPECT_EQ(g->m_pEdit->text(), QStringLiteral("1"));
            // 5 is outside the range 1 to 1, so OK has to bring it back to page 1.
            g->m_pEdit->setText(QStringLiteral("5"));
            g->OnOK();
        });
        dlg->OnCommand(CPrintPreviewDlg::ID_GOTO_PAGE);
        EXPECT_EQ(dlg->CurrentPage(), 1);
        EXPECT_EQ(ButtonsOf(dlg), (Buttons{false, false, true, false, false}));
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
}

TEST(PrintPreview, KindZeroOrAnEmptyListShowsNothing) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    auto empty = MakeList(1, {});
    // No handler is registered for a preview, so the two calls have to return by themselves.
    PrintVoteSheets(1, empty.get(), QStringLiteral("m"), LanguageLabels(), nullptr);
    auto rows = MakeList(1, VoteRows(2));
    PrintVoteSheets(0, rows.get(), QStringLiteral("m"), LanguageLabels(), nullptr);
    // The same rule asked of the dialog directly: a default record has no pages, so DoModal gives
    // 0 and the window is not shown.
    CPrintPreviewDlg dlg;
    dlg.SetPageCallback(DrawVoteResultPages, VotePrintRecord{});
    EXPECT_EQ(dlg.DoModal(), 0);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(GoToPage, TypedNumbersAreClampedIntoThePages) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    // The cases stand for a printout of 9 pages opened on page 4. Numbers are clamped: 0 and -4
    // give 1 and 12000 gives 9, with the range message, while 99 gives 9 silently. Text that is no
    // whole number keeps page 4 and brings the integer message; blanks around a number do no harm.
    struct Case {
        const char* typed;
        int page;
        const char* message; // key of the class library's message, or none
    } cases[] = {
        {"0", 1, "MsgIntegerRange"}, {"-4", 1, "MsgIntegerRange"},
        {"99", 9, nullptr},          {" 5 ", 5, nullptr},
        {"9", 9, nullptr},           {"12000", 9, "MsgIntegerRange"},
        {"abc", 4, "MsgInteger"},    {"", 4, "MsgInteger"},
        {"3x", 4, "MsgInteger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new recorder for each case, so the counts below start from zero.
        testsupport::MessageBoxRecorder boxes;
        CGoToPageDlg g;
        g.m_nPageCount = 9;
        g.m_nCurrentPage = 4;
        OnModal<CGoToPageDlg>([&](CGoToPageDlg* dlg) {
            EXPECT_EQ(dlg->m_pEdit->text(), QStringLiteral("4"));
            EXPECT_EQ(dlg->m_pLabel->text(), ReadUiText("FrmSysPre", "IDC_PAGE_NUMBER"));
            dlg->m_pEdit->setText(QString::fromUtf8(c.typed));
            dlg->OnOK();
        });
        // OK ends the dialog with 1 even when the input had to be corrected; the message does not
        // keep it open.
        EXPECT_EQ(g.DoModal(), 1);
        EXPECT_EQ(g.m_nChosenPage, c.page);
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("FrmSysPre", c.message));
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
}

TEST(GoToPage, LeavingTheEditClampsAndOnlyTheButtonsClose) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    CGoToPageDlg g;
    g.m_nPageCount = 6;
    g.m_nCurrentPage = 2;
    OnModal<CGoToPageDlg>([&](CGoToPageDlg* dlg) {
        // The focus handler is called directly, so the clamping is tested without depending on the
        // window system's focus. With six pages 40 becomes 6 and 0 becomes 1.
        dlg->m_pEdit->setText(QStringLiteral("40"));
        dlg->OnKillFocusEdit();
        EXPECT_EQ(dlg->m_pEdit->text(), QStringLiteral("6"));
        dlg->m_pEdit->setText(QStringLiteral("0"));
        dlg->OnKillFocusEdit();
        EXPECT_EQ(dlg->m_pEdit->text(), QStringLiteral("1"));
        // The arrow keys in the edit step the spin, wrapping at the ends.
        QTest::keyClick(dlg->m_pEdit, Qt::Key_Down);
        // Down lowers the number, so from 1 it wraps to 6; Up then wraps from 6 back to 1.
        EXPECT_EQ(dlg->m_pEdit->text(), QStringLiteral("6"));
        QTest::keyClick(dlg->m_pEdit, Qt::Key_Up);
        EXPECT_EQ(dlg->m_pEdit->text(), QStringLiteral("1"));
        // Enter, Escape and the close box leave it open.
        QTest::keyClick(dlg->m_pEdit, Qt::Key_Escape);
        QTest::keyClick(dlg->m_pEdit, Qt::Key_Return);
        dlg->close();
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg->m_pCancel, Qt::LeftButton);
    });
    // Cancel is the one way out used here, and it gives 0, where OK gives 1.
    EXPECT_EQ(g.DoModal(), 0);
}

TEST(PreviewPage, WheelStepsAccumulateIntoFifteenPixelLines) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    // The setting belongs to the application, so it is remembered here and put back at the end for
    // the tests that follow.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    RunPreview(2, [&](CPrintPreviewDlg* dlg) {
        CPreviewPageDlg* page = dlg->PageWindow();
        // One wheel notch is 120 units. At three lines a notch that makes 40 units a line, and a
        // line is 15 pixels. The setting has to be made before the preview opens for this value to
        // hold.
        EXPECT_EQ(page->m_nWheelStep, 40);
        const auto wheel = [page](int delta) {
            const QPointF at(100, 100);
            QWheelEvent ev(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(page->viewport(), &ev);
        };
        EXPECT_EQ(page->m_nOriginY, 0);
        wheel(-120); // one notch towards the user: three lines down
        // Down counts as negative: -120 / 40 is three lines, 3 * 15 = 45 pixels.
        EXPECT_EQ(page->m_nOriginY, 45);
        wheel(20); // half a step: nothing yet
        EXPECT_EQ(page->m_nOriginY, 45);
        wheel(20); // the step is full: one line up
        // 20 + 20 fills one step of 40, so the page moves 15 pixels up, from 45 to 30, and nothing
        // is left over.
        EXPECT_EQ(page->m_nOriginY, 30);
        EXPECT_EQ(page->m_nWheelAccum, 0);
        wheel(-50); // one line down, 10 kept
        EXPECT_EQ(page->m_nOriginY, 45);
        // -50 holds one whole step of 40. The remaining -10 is kept with its sign and counts
        // towards the next turn of the wheel.
        EXPECT_EQ(page->m_nWheelAccum, -10);

        // The scroll bars: pages of the client size, the range one inch beyond the sheet.
        QScrollBar* v = page->verticalScrollBar();
        EXPECT_EQ(v->pageStep(), page->viewport()->height());
        // The sheet's 1122 pixels and one inch more make 1218. With a viewport 600 high the
        // maximum is 1218 - 600 + 1 = 619; a viewport taller than the whole gives 0 and no
        // scrolling.
        EXPECT_EQ(v->maximum(), std::max(0, 96 + 1122 - page->viewport()->height() + 1));
        // triggerAction takes the path of a click on the scroll bar, so the page's origin has to
        // follow as it does for a user.
        v->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(page->m_nOriginY, v->maximum());
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd); // clamped
        EXPECT_EQ(page->m_nOriginY, v->maximum());
        QScrollBar* h = page->horizontalScrollBar();
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // One step is 15 pixels, but a wide window may have less than that to scroll, or nothing.
        EXPECT_EQ(page->m_nOriginX, std::min(15, h->maximum()));
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    // A system that scrolls no lines: the wheel does nothing.
    RunPreview(2, [&](CPrintPreviewDlg* dlg) {
        CPreviewPageDlg* page = dlg->PageWindow();
        // Stands for a setting of no lines, where there is no step to count by. Three notches,
        // -360, must neither move the page nor stay in the accumulator for later.
        page->m_nWheelStep = 0;
        QWheelEvent ev(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -360), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->viewport(), &ev);
        EXPECT_EQ(page->m_nOriginY, 0);
        EXPECT_EQ(page->m_nWheelAccum, 0);
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    QApplication::setWheelScrollLines(lines);
}

// Printing: the question (No is the default and prints nothing), the whole printout from
// any page, and each failure of the printer reported as it should be.
TEST(PreviewPrint, QuestionPrinterMissingAndEachPrinterFailure) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    const QStringList tags = LanguageLabels();
    // failStartPage is the number of the page to refuse, so 3 leaves two pages kept. That case
    // aborts the job, while a failure at the end comes after all nine pages and does not.
    struct Case {
        const char* what;
        bool yes;
        bool printer;
        int failStartDoc, failStartPage, failEndDoc;
        int pages;       // pages the printer kept
        QString message; // the one message after the question, empty for none
        QString caption;
        bool aborted;
    } cases[] = {
        {"answered No", false, true, 0, 0, 0, 0, QString(), QString(), false},
        {"all pages from page 5", true, true, 0, 0, 0, 9, QString(), QString(), false},
        {"no default printer", true, false, 0, 0, 0, 0, ReadUiText("FrmPreView", "MsgClewErr"),
         ReadUiText("FrmPreView", "MsgErr"), false},
        {"document refused", true, true, 1, 0, 0, 0, tags[14], tags[15], false},
        {"third page refused", true, true, 0, 3, 0, 2, tags[16], tags[15], true},
        {"end of job failed", true, true, 0, 0, 1, 9, ReadUiText("FrmPreView", "MsgEndErr"), tags[15], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null log makes the recording printer stand for a machine without a default printer.
        auto log = c.printer ? std::make_shared<PrinterLog>() : nullptr;
        if (log) {
            log->failStartDoc = c.failStartDoc;
            log->failStartPage = c.failStartPage;
            log->failEndDoc = c.failEndDoc;
            log->dpi = 50; // small sheets: the pages themselves are checked elsewhere
        }
        RecordingPrinter printer(log);
        testsupport::MessageBoxRecorder boxes;
        boxes.AnswerNext(c.yes ? ui::IDYES : ui::IDNO);
        RunPreview(9, [&](CPrintPreviewDlg* dlg) {
            // The job is started from page 5, so the expected nine pages also show that printing
            // begins at page 1.
            GoTo(dlg, QStringLiteral("5"));
            dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
            // The preview stays, on its page.
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(dlg->CurrentPage(), 5);
            dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
        });
        // Fatal, because the question at index 0 is read next.
        ASSERT_GE(boxes.Count(), 1);
        const ui::MessageBoxRequest& question = boxes.Boxes()[0];
        EXPECT_EQ(question.text, ReadUiText("FrmPreView", "MsgClew1"));
        EXPECT_EQ(question.caption, ReadUiText("FrmPreView", "Clew"));
        // MB_DEFBUTTON2 makes the second button, No, the default, so a hasty Enter does not print.
        EXPECT_EQ(question.flags, ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2);
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.Count(), 1);
        } else {
            ASSERT_EQ(boxes.Count(), 2);
            EXPECT_FALSE(c.message.isEmpty());
            EXPECT_EQ(boxes.Boxes()[1].text, c.message);
            EXPECT_EQ(boxes.Boxes()[1].caption, c.caption);
            EXPECT_EQ(boxes.Boxes()[1].flags, ui::MB_ICONERROR);
        }
        if (log) {
            // After No the printer must not even have been created.
            EXPECT_EQ(log->created, c.yes ? 1 : 0);
            EXPECT_EQ(int(log->pages.size()), c.pages);
            EXPECT_EQ(log->aborted, c.aborted);
            if (c.pages == 9)
                EXPECT_EQ(log->documentName, QStringLiteral("第一次会议"));
        }
    }
}

// The print job's messages shown for real over the preview, in each language: the whole
// text of the language file (the labels handed to printing are cut to 39 characters, which
// every language's texts must keep to), inside the box's label.
TEST(PreviewPrint, PrinterMessagesShowTheirWholeTextsInEveryLanguage) {
    for (const char* language :
         {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini", "/System/Menu/menu_p.ini"}) {
        testsupport::ProgramDir dir;
        dir.UseLanguage(QString::fromLatin1(language));
        const struct {
            const char* what;
            int failStartDoc, failStartPage;
            const char* key;
        } cases[] = {{"document refused", 1, 0, "szTag15"}, {"first page refused", 0, 1, "szTag17"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.what);
            auto log = std::make_shared<PrinterLog>();
            log->failStartDoc = c.failStartDoc;
            log->failStartPage = c.failStartPage;
            log->dpi = 50;
            RecordingPrinter printer(log);
            testsupport::RealMessageBoxes boxes;
            boxes.AnswerNext(QMessageBox::Yes); // print all pages
            RunPreview(2, [&](CPrintPreviewDlg* dlg) {
                dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
                dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
            });
            ASSERT_EQ(boxes.Boxes().size(), 2u);
            const testsupport::RealMessageBoxes::Shown& shown = boxes.Boxes()[1];
            EXPECT_EQ(shown.text, ReadUiText("FrmVoteput", c.key));
            EXPECT_EQ(shown.caption, ReadUiText("FrmVoteput", "szTag16"));
            for (const testsupport::RealMessageBoxes::Shown& box : boxes.Boxes())
                EXPECT_TRUE(box.problems.isEmpty()) << box.text.toStdString() << ": "
                                                    << box.problems.join(QStringLiteral("; ")).toStdString();
        }
    }
}

// Two print jobs in one run carry their own meeting names as document names.
TEST(PreviewPrint, EachJobIsNamedAfterItsMeeting) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    // Both jobs write to the same log, so the second name has to replace the first and not merely
    // be the first one set.
    auto log = std::make_shared<PrinterLog>();
    log->dpi = 50;
    RecordingPrinter printer(log);
    auto list = MakeList(1, VoteRows(1));
    // The %1 in the first name has to arrive unchanged: a meeting name is text and must not be
    // filled in as a placeholder.
    for (const QString& name : {QStringLiteral("上午会议 %1"), QStringLiteral("下午会议")}) {
        testsupport::MessageBoxRecorder boxes;
        boxes.AnswerNext(ui::IDYES);
        OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
            dlg->OnCommand(CPrintPreviewDlg::ID_PRINT);
            dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
        });
        PrintVoteSheets(1, list.get(), name, LanguageLabels(), nullptr);
        EXPECT_EQ(log->documentName, name);
    }
}

// The query page's print button with printing plugged in: the preview of its list's rows.
TEST(PrintPreview, TheQueryPagesPrintButtonOpensThePreviewOfItsList) {
    testsupport::ProgramDir dir;
    dir.UseLanguage();
    QWidget host;
    CVoteQueryDlg page;
    // The query page prints through this function, so the test plugs in the real one before the
    // button is used.
    page.m_fnPrintVoteResult = PrintVoteResult;
    page.Create(&host);
    page.m_strMeetingName = QStringLiteral("第一次会议");
    page.ShowForMeeting();
    page.m_nResultKind = CVoteQueryDlg::KindVote;
    // The rows go straight into the list. InsertItem sets column 0 and returns the row's index,
    // and the other columns follow from 1.
    for (const QStringList& cells : VoteRows(3)) {
        const int row = page.m_listVotes.InsertItem(page.m_listVotes.GetItemCount(), cells[0]);
        for (int c = 1; c < cells.size(); ++c)
            page.m_listVotes.SetItemText(row, c, cells[c]);
    }
    // Stays 0 if the preview never opens, so the final check catches that case too. Three rows
    // have to give three pages.
    int lastPage = 0;
    OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* dlg) {
        lastPage = dlg->LastPage();
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    page.OnPrint();
    EXPECT_EQ(lastPage, 3);
}
