// The program's message boxes shown for real (Qt's own box on the offscreen platform), in
// the three interface languages, over the windows the program shows them over: the longest
// messages of each language file show whole, their text fitting the laid-out label in the
// label's own font (word wrap counted), clear of the icon and the buttons; a message that
// holds what looks like markup shows as it stands.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "app/MainDlg.h"
#include "controls/ListCtrlCl.h"
#include "core/ConfApp.h"
#include "core/UiText.h"
#include "meeting/HoldMeetingDlg.h"
#include "meeting/KeyMonitorDlg.h"
#include "platform/profile/Profile.h"
#include "post/PostMeetingDlg.h"
#include "post/PreviewPageDlg.h"
#include "post/PrintPreviewDlg.h"
#include "post/VotePrint.h"
#include "prep/PreMeetingDlg.h"
#include "settings/SystemSetDlg.h"
#include "support/RealMessageBoxes.h"
#include "support/TestSupport.h"

namespace {

const char* const kLanguages[] = {"/System/Menu/menu.ini", "/System/Menu/menu_e.ini",
                                  "/System/Menu/menu_p.ini"};

// The texts of the file that message boxes show: keys beginning "Msg" (any case), the
// start-up messages and the print job's messages, longest first.
QStringList LongestMessages(const QString& file, int count) {
    QStringList texts;
    for (const QString& section : profile::Sections(file))
        for (const QString& key : profile::Keys(file, section))
            if (key.startsWith(QLatin1String("Msg"), Qt::CaseInsensitive) ||
                key.startsWith(QLatin1String("RunErr")) ||
                (section == QLatin1String("FrmVoteput") &&
                 (key == QLatin1String("szTag15") || key == QLatin1String("szTag17"))))
                texts << ReadUiText(section, key);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    texts.removeDuplicates();
    return texts.mid(0, count);
}

// A one-row result list, so that the preview has a page.
std::unique_ptr<CListCtrlCl> OneRowList() {
    auto list = std::make_unique<CListCtrlCl>();
    for (int c = 0; c < 10; ++c)
        list->InsertColumn(c, QString::number(c), LVCFMT_LEFT, 50);
    const int row = list->InsertItem(0, QStringLiteral("1"));
    const QStringList cells = {
        QStringLiteral("M1"), QStringLiteral("3"), QStringLiteral("3"),
        QStringLiteral("2"),  QStringLiteral("1"), QStringLiteral("0"),
        QStringLiteral("0"),  QStringLiteral("v"), QStringLiteral("2026/12/22/-10:00:00")};
    for (int c = 0; c < cells.size(); ++c)
        list->SetItemText(row, c + 1, cells[c]);
    return list;
}

using ShowOver = std::function<void(QWidget*, const QString&)>;

// The windows message boxes are shown over, each made as the program makes it; `show`
// runs the boxes over it.
struct Parent {
    const char* name;
    std::function<void(const std::function<void(QWidget*)>&)> with;
};
const Parent kParents[] = {
    {"no parent (start-up)", [](const auto& show) { show(nullptr); }},
    {"main window",
     [](const auto& show) {
         CMainDlg w;
         w.SetUpWindow();
         w.show();
         show(&w);
     }},
    {"print preview",
     [](const auto& show) {
         auto list = OneRowList();
         QWidget owner;
         testsupport::OnModal<CPrintPreviewDlg>([&](CPrintPreviewDlg* preview) {
             show(preview->PageWindow());
             show(preview);
             preview->OnCommand(CPrintPreviewDlg::ID_CLOSE);
         });
         PrintVoteSheets(1, list.get(), QStringLiteral("AGM"), {}, &owner);
     }},
    {"settings",
     [](const auto& show) {
         CSystemSetDlg w;
         w.show();
         show(&w);
     }},
    {"preparation",
     [](const auto& show) {
         CPreMeetingDlg w;
         w.show();
         show(&w);
         show(w.CurrentPage());
     }},
    {"hold meeting",
     [](const auto& show) {
         CHoldMeetingDlg w;
         w.show();
         show(&w);
     }},
    {"vote-result query page (Arial 9 of its own)",
     [](const auto& show) {
         CPostMeetingDlg w;
         w.show();
         w.m_voteQueryPage.show();
         show(&w.m_voteQueryPage);
     }},
    {"key monitor (Arial Narrow)",
     [](const auto& show) {
         CKeyMonitorDlg w;
         w.show();
         show(&w);
     }},
};

TEST(MessageBoxFit, TheLongestMessagesShowWholeOverEveryParentInEveryLanguage) {
    for (const char* language : kLanguages) {
        testsupport::ProgramDir dir;
        dir.UseLanguage(QString::fromLatin1(language));
        const QStringList texts = LongestMessages(dir.File(QString::fromLatin1(language)), 5);
        ASSERT_EQ(texts.size(), 5) << language;
        // A meeting name that looks like markup, inside a message.
        const QString marked = QStringLiteral("<b>AGM</b> ") + texts.back();
        const QString caption = ReadUiText("FrmMain", "Msgclew");
        testsupport::RealMessageBoxes boxes;
        for (const Parent& parent : kParents) {
            SCOPED_TRACE(std::string(language) + ", over " + parent.name);
            parent.with([&](QWidget* over) {
                const auto judged = [&](const QString& text, const char* how) {
                    ASSERT_FALSE(boxes.Boxes().empty())
                        << how << " \"" << text.toStdString() << "\" not shown";
                    const testsupport::RealMessageBoxes::Shown& shown = boxes.Boxes().back();
                    EXPECT_EQ(shown.text, text) << how;
                    EXPECT_TRUE(shown.problems.isEmpty())
                        << how << " \"" << text.toStdString()
                        << "\": " << shown.problems.join(QStringLiteral("; ")).toStdString();
                };
                for (int i = 0; i < texts.size(); ++i) {
                    // Alternately a message and a question: the buttons take room too.
                    const unsigned flags =
                        i % 2 ? ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2 : ui::MB_ICONERROR;
                    ui::MessageBox(over, texts[i], caption, flags);
                    judged(texts[i], "message");
                }
                ui::MessageBox(over, marked, caption, ui::MB_ICONWARNING);
                judged(marked, "message with markup");
                // A notice (it does not wait): the same box, shown modeless.
                const size_t before = boxes.Boxes().size();
                ui::Notice notice;
                notice.Show(over, texts.front(), caption, ui::MB_ICONWARNING);
                ASSERT_TRUE(testsupport::WaitUntil([&] { return boxes.Boxes().size() > before; }))
                    << "the notice was not shown";
                judged(texts.front(), "notice");
            });
        }
    }
}

// The judge itself: a box as Qt lays it out passes; a label narrower or lower than its
// text needs, or drawing in a larger font than it was sized for, is found.
TEST(MessageBoxFit, TheJudgeFindsALabelThatCannotHoldItsText) {
    const QString oneLine = QStringLiteral("Printing cannot start. Please check the printer.");
    const QString wrapped = QStringLiteral("word ").repeated(60).trimmed();
    const struct {
        const char* what;
        QString text;
        std::function<void(QLabel*)> spoil; // null: left as laid out
    } cases[] = {
        {"one line as laid out", oneLine, nullptr},
        {"wrapped as laid out", wrapped, nullptr},
        {"one line, label narrowed", oneLine, [](QLabel* l) { l->setFixedWidth(l->width() - 20); }},
        {"wrapped, label lowered", wrapped, [](QLabel* l) { l->setFixedHeight(l->height() - 5); }},
        {"one line, larger font in the same size", oneLine,
         [](QLabel* l) {
             const QSize size = l->size();
             QFont larger = l->font();
             larger.setPixelSize(QFontInfo(larger).pixelSize() + 4);
             l->setFont(larger);
             l->setFixedSize(size);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox box;
        box.setText(c.text);
        box.show();
        QCoreApplication::sendPostedEvents();
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->wordWrap(), c.text == wrapped);
        if (c.spoil) {
            c.spoil(label);
            QCoreApplication::sendPostedEvents();
        }
        const QStringList problems = testsupport::MessageBoxTextProblems(&box);
        EXPECT_EQ(problems.isEmpty(), !c.spoil) << problems.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace
