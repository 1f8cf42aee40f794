// Every report list of the program and the voting page, drawn in the three languages: each
// cell's and heading's text stays inside its cell (laid out and as painted), texts too wide
// shrink to a readable floor, are then elided with "…" and show the whole text as tooltip,
// and an unchecked check box shows its box.
#include <QApplication>
#include <QCheckBox>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRawFont>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/LineCheckDlg.h"
#include "controls/GradientButton.h"
#include "controls/HoverButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/RoundButton.h"
#include "core/ConfApp.h"
#include "core/MeetingDb.h"
#include "meeting/KeyMonitorDlg.h"
#include "meeting/MeetingSelectDlg.h"
#include "meeting/SignInDlg.h"
#include "meeting/VoteDlg.h"
#include "platform/ui/Font.h"
#include "platform/ui/WindowPlacement.h"
#include "post/PrintPreviewDlg.h"
#include "post/SignQueryDlg.h"
#include "post/VotePrint.h"
#include "post/VoteQueryDlg.h"
#include "prep/DelegateDlg.h"
#include "prep/MeetingSetDlg.h"
#include "prep/MotionDlg.h"
#include "prep/RichTextEditDlg.h"
#include "screen/ResultDlg.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

const char* const kLanguages[] = {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini",
                                  "/System/Menu/menu_p.ini"};
const QString kMeeting = QStringLiteral("会议");

// Dark pixels (the black text) of a rectangle of the image.
QRect InkBox(const QImage& image, const QRect& area, int threshold) {
    QRect ink;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The rows a list gets here: a long Chinese text, a long Latin one and a short one in
// every column.
void FillLongTexts(CListCtrlCl* list) {
    list->DeleteAllItems();
    const QStringList texts = {QStringLiteral("第一届全体代表大会选举理事会候选人名单审议表决"),
                               QStringLiteral("Annual budget report of the standing committee"),
                               QStringLiteral("12")};
    for (int r = 0; r < texts.size(); ++r) {
        const int row = list->InsertItem(list->GetItemCount(), texts[r]);
        for (int c = 1; c < list->GetColumnCount(); ++c)
            list->SetItemText(row, c, texts[r]);
    }
}

// A text made smaller for its cell stops at two thirds of the height its list's font was
// set to (10 pixels for the lists set to 15, 11 for those set to 16); one still too wide
// is elided at that size.
void ExpectReadableFloor(const CellText& t, int fontHeight, const std::string& where) {
    const int floor = (2 * fontHeight + 1) / 3;
    EXPECT_GE(t.font.pixelSize(), floor) << where << " shrunk below the readable floor";
    if (t.elided)
        EXPECT_EQ(t.font.pixelSize(), floor) << where << " elided before it reached the floor";
}

// The tooltip a widget shows when the mouse rests at pos ("" for none).
QString ToolTipAt(QWidget* viewport, QPoint pos) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// Every heading and cell in view: its laid-out box inside its cell, its text whole or
// elided with "…" (then shown whole as the tooltip), shrunk no further than the floor,
// and the ink painted inside that box.
void ExpectTextsInsideTheirCells(CListCtrlCl* list, const std::string& where) {
    list->show();
    list->scrollToTop();
    QTest::qWait(1);
    CHeaderCtrlCl* header = list->GetHeaderCtrl();
    const QImage headerImage = header->viewport()->grab().toImage();
    const QImage rowsImage = list->viewport()->grab().toImage();
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        const int w = header->sectionSize(c);
        const int x = header->sectionViewportPosition(c);
        if (w <= 0 || x >= header->viewport()->width())
            continue;
        const std::string column = where + " column " + std::to_string(c);
        const QRect section(x, 0, w, header->viewport()->height());
        const CellText heading = header->HeadingTextAt(c);
        const QString whole = header->m_headings.value(c);
        EXPECT_TRUE(section.contains(heading.box)) << column << " heading \"" << whole.toStdString() << "\"";
        ExpectReadableFloor(heading, header->m_nFontHeight, column + " heading");
        if (heading.elided) {
            EXPECT_TRUE(heading.shown.endsWith(QChar(0x2026))) << column;
            EXPECT_EQ(ToolTipAt(header->viewport(), section.center()), whole) << column << " heading";
        } else {
            EXPECT_EQ(heading.shown, whole) << column;
        }
        // The headings are black on a light gradient.
        const QRect headingInk = InkBox(headerImage, section.adjusted(1, 0, -1, 0), 110);
        if (!whole.trimmed().isEmpty() && section.right() < header->viewport()->width())
            EXPECT_TRUE(heading.box.adjusted(-1, -1, 1, 1).contains(headingInk))
                << column << " heading ink " << headingInk.x() << "," << headingInk.y() << " "
                << headingInk.width() << "x" << headingInk.height();

        for (int r = 0; r < list->GetItemCount(); ++r) {
            const QRect cell = list->visualRect(list->model()->index(r, c));
            if (cell.bottom() > list->viewport()->height() || cell.right() >= list->viewport()->width())
                continue;
            const CellText t = list->CellTextAt(r, c);
            const QString text = list->GetItemText(r, c);
            const std::string at = column + " row " + std::to_string(r) + " \"" + text.toStdString() + "\"";
            EXPECT_TRUE(cell.contains(t.box)) << at;
            ExpectReadableFloor(t, list->m_nFontHeight, at);
            if (t.elided) {
                EXPECT_TRUE(t.shown.endsWith(QChar(0x2026))) << at;
                EXPECT_LT(t.shown.size(), text.size() + 1) << at;
                EXPECT_EQ(ToolTipAt(list->viewport(), cell.center()), text) << at;
            } else {
                EXPECT_EQ(t.shown, text) << at;
            }
            // The ink stays in the text's box (grid lines at the cell's right and bottom
            // edges left out).
            const QRect ink = InkBox(rowsImage, cell.adjusted(0, 0, -1, -1), 110);
            if (!ink.isNull())
                EXPECT_TRUE(t.box.adjusted(-1, -1, 1, 1).contains(ink)) << at << " ink outside its box";
        }
    }
}

void CheckLists(QWidget* dialog, const std::string& where) {
    const QList<CListCtrlCl*> lists = dialog->findChildren<CListCtrlCl*>();
    EXPECT_FALSE(lists.isEmpty()) << where;
    for (CListCtrlCl* list : lists) {
        // The headings as the dialog set them, then long texts in every cell.
        FillLongTexts(list);
        ExpectTextsInsideTheirCells(list, where + " " + list->objectName().toStdString());
    }
}

// The indicator of an unchecked check box is drawn: the check box changes the pixels of its
// box from the page below it.
void ExpectUncheckedBoxesDrawn(QWidget* page, const std::string& where) {
    for (QCheckBox* check : page->findChildren<QCheckBox*>()) {
        if (!check->isVisibleTo(page))
            continue;
        const std::string at = where + " check box \"" + check->text().toStdString() + "\"";
        check->setChecked(false);
        QStyleOptionButton option;
        option.initFrom(check);
        const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
        const QRect onPage(check->mapTo(page, indicator.topLeft()), indicator.size());
        const QImage with = page->grab(onPage).toImage();
        check->hide();
        const QImage without = page->grab(onPage).toImage();
        check->show();
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (std::abs(qGray(with.pixel(x, y)) - qGray(without.pixel(x, y))) > 40)
                    ++changed;
        EXPECT_GE(changed, indicator.width() * 2) << at << ": no box drawn";
    }
}

class Look : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateMeetingDatabase(kMeeting), MeetingDbResult::Created);
        CScreenDlg* screen = CScreenDlg::CreateScreenWindow();
        screen->show();
    }
    testsupport::ProgramDir pd;
    testsupport::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(Look, EveryListKeepsItsTextsInsideTheirCellsInEveryLanguage) {
    for (const char* language : kLanguages) {
        pd.UseLanguage(QString::fromLatin1(language));
        const std::string lang = language;
        {
            QWidget frame;
            frame.resize(1024, 741);
            CVoteDlg page;
            page.m_strMeetingName = kMeeting;
            page.m_strScreenWidth = QStringLiteral("1024");
            page.m_strScreenHeight = QStringLiteral("768");
            page.Create(&frame);
            page.setGeometry(196, 22, 815, 676);
            frame.show();
            page.show();
            CheckLists(&page, "voting page " + lang);
        }
        {
            QWidget frame;
            frame.resize(1024, 741);
            theApp.SetUnitCounts(20, 1);
            CSignInDlg page;
            page.m_strMeetingName = kMeeting;
            page.m_strScreenWidth = QStringLiteral("1024");
            page.m_strScreenHeight = QStringLiteral("768");
            page.Create(&frame);
            frame.show();
            CheckLists(&page, "sign-in page " + lang);
        }
        {
            QWidget frame;
            frame.setFixedSize(1024, 741);
            CVoteQueryDlg page;
            page.Create(&frame);
            page.setGeometry(200, 40, 816, 655);
            page.show();
            frame.show();
            page.m_strMeetingName = kMeeting;
            page.ShowForMeeting();
            CheckLists(&page, "vote-result query " + lang);
        }
        {
            QWidget frame;
            frame.setFixedSize(1024, 741);
            CSignQueryDlg page;
            page.Create(&frame);
            page.setGeometry(200, 40, 816, 655);
            page.show();
            frame.show();
            CheckLists(&page, "sign-in query " + lang);
        }
        {
            CMeetingSetDlg page;
            page.show();
            CheckLists(&page, "meeting list " + lang);
        }
        {
            CMotionDlg page;
            page.show();
            page.m_strMeetingName = kMeeting;
            page.LoadForMeeting();
            CheckLists(&page, "motion list " + lang);
        }
        {
            QWidget frame;
            frame.setFixedSize(1024, 741);
            auto* page = new CDelegateDlg(&frame);
            page->move(205, 40);
            page->resize(810, 655);
            frame.show();
            CheckLists(page, "delegate list " + lang);
        }
        {
            CLineCheckDlg dlg(nullptr, {});
            dlg.show();
            CheckLists(&dlg, "line check " + lang);
        }
        {
            CKeyMonitorDlg dlg;
            dlg.m_strMeetingName = kMeeting;
            dlg.m_nVoteType = 0;
            dlg.show();
            CheckLists(&dlg, "key monitor " + lang);
        }
        {
            CMeetingSelectDlg dlg;
            dlg.show();
            CheckLists(&dlg, "meeting selection " + lang);
        }
    }
}

TEST_F(Look, CheckBoxesShowTheirBoxUncheckedInEveryLanguage) {
    for (const char* language : kLanguages) {
        pd.UseLanguage(QString::fromLatin1(language));
        QWidget frame;
        frame.resize(1024, 741);
        CVoteDlg page;
        page.m_strMeetingName = kMeeting;
        page.m_strScreenWidth = QStringLiteral("1024");
        page.m_strScreenHeight = QStringLiteral("768");
        page.Create(&frame);
        page.setGeometry(196, 22, 815, 676);
        frame.show();
        page.show();
        QTest::qWait(1);
        ExpectUncheckedBoxesDrawn(&page, std::string("voting page ") + language);
        // The other pages with check boxes.
        QWidget host;
        host.resize(1024, 741);
        theApp.SetUnitCounts(20, 1);
        CSignInDlg signIn;
        signIn.m_strMeetingName = kMeeting;
        signIn.m_strScreenWidth = QStringLiteral("1024");
        signIn.m_strScreenHeight = QStringLiteral("768");
        signIn.Create(&host);
        host.show();
        QTest::qWait(1);
        ExpectUncheckedBoxesDrawn(&signIn, std::string("sign-in page ") + language);
        CMeetingSetDlg meetings;
        meetings.show();
        QTest::qWait(1);
        ExpectUncheckedBoxesDrawn(&meetings, std::string("meeting page ") + language);
        CMotionDlg motions;
        motions.show();
        motions.m_strMeetingName = kMeeting;
        motions.LoadForMeeting();
        QTest::qWait(1);
        ExpectUncheckedBoxesDrawn(&motions, std::string("motion page ") + language);
    }
}

// The result dialog shows the motion's and the candidates' names from their beginning.
TEST_F(Look, TheResultDialogShowsLongNamesFromTheirBeginning) {
    pd.UseLanguage();
    const QString motion = QStringLiteral("关于第一届全体代表大会选举理事会候选人名单及其任期的审议议案");
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("候选人第%1号欧阳诸葛司马上官").arg(i);
    CResultDlg dlg;
    dlg.m_strMotionName = motion;
    dlg.m_nVoteType = 3;
    dlg.m_strCandidates = names.join(u':') + u':';
    dlg.m_strResult = QStringLiteral("0:1:2:3:4:5:");
    dlg.m_nPercentLayout = 1;
    dlg.m_strScreenWidth = QStringLiteral("1024");
    dlg.m_strScreenHeight = QStringLiteral("768");
    dlg.show();
    QTest::qWait(1);
    int shown = 0;
    for (QLineEdit* edit : dlg.findChildren<QLineEdit*>()) {
        if (edit->text().isEmpty())
            continue;
        ++shown;
        EXPECT_EQ(edit->cursorPosition(), 0) << edit->text().toStdString();
    }
    EXPECT_GE(shown, 6);
}

namespace {

// The mean grey of a button's picture against the bar's face around it.
struct Contrast {
    double picture = 0;
    double face = 0;
};
Contrast PictureContrast(QToolButton* button) {
    const QImage img = button->grab().toImage();
    const QColor face = img.pixelColor(1, 1);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (std::abs(qGray(img.pixel(x, y)) - qGray(face.rgb())) > 12) {
                sum += qGray(img.pixel(x, y));
                ++n;
            }
    return {n ? sum / n : double(qGray(face.rgb())), double(qGray(face.rgb()))};
}

} // namespace

// On the first of several pages, "first" and "previous" are disabled and "next" and "last"
// enabled: the enabled pictures stand out dark on the bar, the disabled ones light.
TEST_F(Look, ThePreviewToolbarShowsEnabledAndDisabledPicturesApart) {
    pd.UseLanguage();
    CListCtrlCl list;
    for (int c = 0; c < 10; ++c)
        list.InsertColumn(c, QString::number(c));
    for (int r = 0; r < 3; ++r) {
        const int row = list.InsertItem(r, QString::number(r + 1));
        list.SetItemText(row, 1, QStringLiteral("议题"));
    }
    testsupport::OnModal<CPrintPreviewDlg>([](CPrintPreviewDlg* dlg) {
        CDialogToolBar& bar = dlg->ToolBar();
        auto* next =
            qobject_cast<QToolButton*>(bar.widgetForAction(bar.Action(CPrintPreviewDlg::ID_NEXT_PAGE)));
        auto* first =
            qobject_cast<QToolButton*>(bar.widgetForAction(bar.Action(CPrintPreviewDlg::ID_FIRST_PAGE)));
        ASSERT_TRUE(next && first);
        EXPECT_TRUE(next->isEnabled());
        EXPECT_FALSE(first->isEnabled());
        const Contrast enabled = PictureContrast(next);
        const Contrast disabled = PictureContrast(first);
        // Enabled: clearly darker than the face; disabled: lighter than the enabled one and
        // close to the face.
        EXPECT_GT(enabled.face - enabled.picture, 80) << enabled.picture << " on " << enabled.face;
        EXPECT_GT(disabled.picture - enabled.picture, 60) << disabled.picture << " vs " << enabled.picture;
        dlg->OnCommand(CPrintPreviewDlg::ID_CLOSE);
    });
    PrintVoteSheets(1, &list, QStringLiteral("会议"), QStringList(), nullptr);
}

// Each kind of button shows the keyboard focus when the Tab key brings it there.
TEST_F(Look, EveryKindOfButtonShowsTheKeyboardFocus) {
    QWidget window;
    window.resize(400, 200);
    auto* start = new QLineEdit(&window);
    start->setGeometry(10, 10, 100, 24);
    auto* round = new CRoundButton(&window);
    round->setGeometry(10, 50, 120, 32);
    round->SetText(QStringLiteral("确定"));
    round->SetFont(110, QStringLiteral("微软雅黑"));
    round->SetFaceColor(0x616161);
    auto* gradient = new CGradientButton(&window);
    gradient->setGeometry(140, 50, 120, 32);
    gradient->setText(QStringLiteral("导出到Excel"));
    auto* hover = new CHoverButton(&window);
    hover->setGeometry(270, 50, 100, 32);
    hover->SetBitmaps(QImage(), QImage(), QImage());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    start->setFocus(Qt::OtherFocusReason);
    const std::vector<QWidget*> buttons = {round, gradient, hover};
    std::vector<QImage> unfocused;
    for (QWidget* b : buttons)
        unfocused.push_back(b->grab().toImage());
    for (size_t i = 0; i < buttons.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(buttons[i]->hasFocus()) << buttons[i]->metaObject()->className();
        const QImage focused = buttons[i]->grab().toImage();
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused[i].pixel(x, y))
                    ++changed;
        EXPECT_GE(changed, 40) << buttons[i]->metaObject()->className() << " shows no focus";
    }
}

// The editor of a screen as large as the main screen (or larger) stays inside the main
// screen's available area, and its text keeps the screen's line width.
TEST_F(Look, TheRichTextEditorStaysInsideTheAvailableArea) {
    pd.UseLanguage();
    const QRect area = ui::AvailableArea();
    ASSERT_FALSE(area.isEmpty());
    for (const QSize screen : {area.size(), area.size() + QSize(200, 100), QSize(640, 400)}) {
        CRichTextEditDlg dlg;
        dlg.m_bBannerMode = 1;
        dlg.m_strTitle = QStringLiteral("第一次代表大会");
        dlg.m_strSaveStem = QStringLiteral("look");
        dlg.m_nWidth = screen.width();
        dlg.m_nHeight = screen.height();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        EXPECT_TRUE(area.contains(dlg.frameGeometry()))
            << screen.width() << "x" << screen.height() << ": " << dlg.frameGeometry().x() << ","
            << dlg.frameGeometry().y() << " " << dlg.frameGeometry().width() << "x"
            << dlg.frameGeometry().height() << " in " << area.width() << "x" << area.height();
        if (screen.width() < area.width() - 20) {
            EXPECT_EQ(dlg.m_edit.width(), screen.width());
        } else {
            // Narrower than the screen: the text still wraps at the screen's width.
            EXPECT_LE(dlg.m_edit.width(), area.width());
            EXPECT_EQ(dlg.m_edit.lineWrapMode(), QTextEdit::FixedPixelWidth);
            EXPECT_EQ(dlg.m_edit.lineWrapColumnOrWidth(), screen.width());
        }
        dlg.hide();
    }
}

namespace {

// The families the glyphs of the text are drawn from in the font.
QStringList DrawnFamilies(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!families.contains(run.rawFont().familyName()))
            families << run.rawFont().familyName();
    return families;
}

} // namespace

// Chinese characters take the CJK face of the interface language, in the fonts the dialogs
// name, in the application's default font and in a plain font the toolkit makes.
TEST_F(Look, ChineseTextsTakeTheFaceOfTheLanguage) {
    const struct {
        const char* ini;
        const char* face;
    } languages[] = {{"/System/Menu/menu.ini", "Noto Sans CJK SC"},
                     {"/System/Menu/menu_e.ini", "Noto Sans CJK SC"},
                     {"/System/Menu/menu_p.ini", "Noto Sans CJK TC"}};
    for (const auto& language : languages) {
        pd.UseLanguage(QString::fromLatin1(language.ini));
        const QString face = QString::fromLatin1(language.face);
        const QString text = QStringLiteral("Vote 一人日 議案");
        for (const QFont& font :
             {ui::MakeFont(QStringLiteral("Arial"), 9), ui::MakeFont(QStringLiteral("微软雅黑"), 13),
              ui::MakePixelFont(QStringLiteral("Arial"), 16), QApplication::font(),
              QFont(QStringLiteral("Liberation Sans"), 12)}) {
            const QStringList families = DrawnFamilies(text, font);
            EXPECT_TRUE(families.contains(face)) << language.ini << " " << font.family().toStdString() << ": "
                                                 << families.join(u',').toStdString();
            EXPECT_FALSE(families.contains(QStringLiteral("Noto Sans CJK JP")))
                << language.ini << " " << font.family().toStdString();
        }
    }
}

// Latin and Chinese cells of one row stand on one middle line, clear of the row's lines.
TEST_F(Look, LatinAndChineseCellsOfARowAreCentredAlike) {
    pd.UseLanguage();
    CListCtrlCl list;
    list.resize(400, 200);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.SetRowHeight(25);
    list.SetFontHW(16, 0);
    list.InsertColumn(0, QStringLiteral("A"), LVCFMT_LEFT, 120);
    list.InsertColumn(1, QStringLiteral("B"), LVCFMT_LEFT, 120);
    const int row = list.InsertItem(0, QStringLiteral("HEXA"));
    list.SetItemText(row, 1, QStringLiteral("议案表决"));
    list.show();
    QTest::qWait(1);
    const QImage image = list.viewport()->grab().toImage();
    const QRect latin = InkBox(image, QRect(0, 0, 119, 24), 110);
    const QRect chinese = InkBox(image, QRect(120, 0, 119, 24), 110);
    ASSERT_FALSE(latin.isNull());
    ASSERT_FALSE(chinese.isNull());
    EXPECT_NEAR((latin.top() + latin.bottom()) / 2.0, (chinese.top() + chinese.bottom()) / 2.0, 2.0);
    EXPECT_NEAR((chinese.top() + chinese.bottom()) / 2.0, 12, 2.0);
    EXPECT_GE(chinese.top(), 2);
    EXPECT_LE(chinese.bottom(), 22);
}
