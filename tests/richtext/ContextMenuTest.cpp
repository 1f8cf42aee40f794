// The context menu: seven commands with the owner's captions, greyed by the rules of
// the moment, each doing its edit.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "RichTextSupport.h"
#include "support/TestSupport.h"

using namespace richtexttest;

namespace {

// Opens the context menu of a visible control and checks its entries, their greying and the effect
// of choosing them. The fixture sets the captions and shows the control before each test. A test
// then brings text, selection, undo stack and clipboard into a known state, and a lambda given to
// WithContextMenu reads or triggers the entries. The clipboard belongs to the whole application,
// so a test that depends on its content sets or clears it first.
struct ContextMenuFixture : ::testing::Test {
    CRichTextCtrl edit;
    void SetUp() override {
        edit.m_strMenuUndo = QStringLiteral("撤销");
        edit.m_strMenuCut = QStringLiteral("剪切");
        edit.m_strMenuCopy = QStringLiteral("复制");
        edit.m_strMenuPaste = QStringLiteral("粘贴");
        edit.m_strMenuClear = QStringLiteral("删除");
        edit.m_strMenuSelectAll = QStringLiteral("全选");
        edit.m_strMenuFont = QStringLiteral("字体设置");
        edit.resize(400, 300);
        edit.show();
        // A fatal failure in SetUp makes the test body be skipped, so no menu is opened on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    // (caption, enabled) of every entry, "-" for a separator.
    static QStringList Entries(QMenu* menu) {
        // The entries are kept as strings, not as QAction pointers, so the list stays valid after
        // the menu is gone.
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grey)")));
        return out;
    }
};

} // namespace

TEST_F(ContextMenuFixture, CaptionsOrderAndGreyingWithNothingSelected) {
    QGuiApplication::clipboard()->clear();
    edit.setPlainText(QStringLiteral("会议开始"));
    // The greyed undo entry below needs an empty undo stack.
    edit.document()->clearUndoRedoStacks();
    QStringList entries;
    WithContextMenu(edit, [&](QMenu* menu) { entries = Entries(menu); });
    EXPECT_EQ(entries, (QStringList{"撤销 (grey)", "-", "剪切 (grey)", "复制 (grey)", "粘贴 (grey)",
                                    "删除 (grey)", "-", "全选", "-", "字体设置"}));
}

TEST_F(ContextMenuFixture, SelectionAndClipboardEnableTheirEntries) {
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    edit.setPlainText(QStringLiteral("会议开始"));
    Select(edit, 0, 2);
    // The selection stays in place when its format changes, so the one menu shows both the undo
    // entry and the selection's entries enabled.
    edit.ToggleBold(); // something to undo
    QStringList entries;
    WithContextMenu(edit, [&](QMenu* menu) { entries = Entries(menu); });
    EXPECT_EQ(entries,
              (QStringList{"撤销", "-", "剪切", "复制", "粘贴", "删除", "-", "全选", "-", "字体设置"}));
}

TEST_F(ContextMenuFixture, EntriesCarryTheirCommandIds) {
    std::vector<int> ids;
    WithContextMenu(edit, [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                ids.push_back(a->data().toInt());
    });
    // The ids follow the menu's order without gaps, 36000 for the first entry up to 36006 for the
    // last; separators are left out.
    EXPECT_EQ(ids, (std::vector<int>{36000, 36001, 36002, 36003, 36004, 36005, 36006}));
}

TEST_F(ContextMenuFixture, SelectAllThenDeleteThenUndo) {
    edit.setPlainText(QStringLiteral("第一行\n第二行"));
    edit.document()->clearUndoRedoStacks();
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_SELECTALL); });
    // Three characters, the paragraph separator and three more characters make 7.
    EXPECT_EQ(edit.textCursor().selectedText().size(), 7);
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_CLEAR); });
    EXPECT_TRUE(edit.document()->isEmpty());
    // The stack was cleared after the text was set, so the deletion is what this undo takes back,
    // both lines at once.
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_UNDO); });
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("第一行\n第二行"));
}

TEST_F(ContextMenuFixture, CutAndPasteMoveText) {
    edit.setPlainText(QStringLiteral("表决结果"));
    Select(edit, 0, 2);
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_CUT); });
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("结果"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("表决"));
    // Paste goes in at the caret, so the caret moves behind the remaining text to give the swapped
    // order.
    edit.moveCursor(QTextCursor::End);
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_PASTE); });
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("结果表决"));
    Select(edit, 0, 2);
    WithContextMenu(edit, [](QMenu* menu) { Choose(menu, CRichTextCtrl::ID_RICH_COPY); });
    // The clipboard still held the cut text before this copy, so the new value shows that the copy
    // really ran.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("结果"));
}

TEST_F(ContextMenuFixture, GreyedEntryDoesNothing) {
    edit.setPlainText(QStringLiteral("abc"));
    edit.moveCursor(QTextCursor::End);
    WithContextMenu(edit, [](QMenu* menu) {
        QAction* del = ActionFor(menu, CRichTextCtrl::ID_RICH_CLEAR);
        ASSERT_NE(del, nullptr);
        EXPECT_FALSE(del->isEnabled());
        // Making the entry active and pressing Return is the keyboard's way of choosing it; a
        // disabled action must not trigger even then.
        menu->setActiveAction(del);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abc"));
}
