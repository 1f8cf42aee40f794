// The editor toolbar's operations: alternating toggles, colour, alignment, bullets and
// the font dialog.
#include <QTextList>

#include "RichTextSupport.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "support/TestSupport.h"

using namespace richtexttest;

namespace {

using ColorAnswer = testsupport::ColorDialogAnswer;
using FontAnswer = testsupport::FontDialogAnswer;

// Runs the formatting commands on a selection or a caret and reads the character, block and list
// formats back from the document. Each EffectCase pairs a toggle and its alternation state with a
// reader and a setter of the effect, so one test body covers bold, italic and underline. Commands
// that open a dialog get their reply from a ColorAnswer or FontAnswer, which has to exist before
// the command runs and keeps in asked what the dialog was started with. Where nothing may change,
// the RTF written before and after is compared.
struct EffectCase {
    const char* name;
    void (CRichTextCtrl::*toggle)();
    // 1 when the next toggle switches the effect on, 0 when it clears it.
    int CRichTextCtrl::*next;
    std::function<bool(const QTextCharFormat&)> has;
    // Gives text the effect without going through the toggle, so the alternation state doesn't
    // move.
    std::function<void(QTextCharFormat&)> set;
};

// Bold counts from QFont::Bold upwards, so a heavier weight has the effect too.
std::vector<EffectCase> Effects() {
    return {
        {"bold", &CRichTextCtrl::ToggleBold, &CRichTextCtrl::m_bBoldNext,
         [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; },
         [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }},
        {"italic", &CRichTextCtrl::ToggleItalic, &CRichTextCtrl::m_bItalicNext,
         [](const QTextCharFormat& f) { return f.fontItalic(); },
         [](QTextCharFormat& f) { f.setFontItalic(true); }},
        {"underline", &CRichTextCtrl::ToggleUnderline, &CRichTextCtrl::m_bUnderlineNext,
         [](const QTextCharFormat& f) { return f.fontUnderline(); },
         [](QTextCharFormat& f) { f.setFontUnderline(true); }},
    };
}

} // namespace

TEST(RichTextToggles, FollowTheirOwnAlternationNotTheSelection) {
    for (const EffectCase& e : Effects()) {
        SCOPED_TRACE(e.name);
        CRichTextCtrl edit;
        edit.setPlainText(QStringLiteral("会议开始了"));
        // A new control starts with switching on, whatever its text looks like.
        EXPECT_EQ(edit.*e.next, 1);
        // The selection already has the effect: the first toggle still switches it on.
        Select(edit, 0, 2);
        QTextCharFormat on;
        e.set(on);
        // Characters 0 and 1 become formatted here while the state stays 1; a toggle that went by
        // the selection would now clear them.
        edit.mergeCurrentCharFormat(on);
        (edit.*e.toggle)();
        EXPECT_TRUE(e.has(FormatAt(edit, 0)));
        EXPECT_TRUE(e.has(FormatAt(edit, 1)));
        EXPECT_FALSE(e.has(FormatAt(edit, 2)));
        EXPECT_EQ(edit.*e.next, 0);
        // The second clears it, wherever the selection is now.
        Select(edit, 1, 4);
        (edit.*e.toggle)();
        // Character 0 lies outside the second selection, which covers 1 to 3, and so keeps the
        // effect.
        EXPECT_TRUE(e.has(FormatAt(edit, 0)));
        EXPECT_FALSE(e.has(FormatAt(edit, 1)));
        // Character 3 never had the effect. A toggle that went by the mixed selection could have
        // switched it on here.
        EXPECT_FALSE(e.has(FormatAt(edit, 3)));
        EXPECT_EQ(edit.*e.next, 1);
    }
}

TEST(RichTextToggles, AtACaretTheyApplyToWhatIsTypedNext) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("ab"));
    // With no selection the toggle changes no existing character, only the format for the next
    // insertion, so "b" at 1 stays plain and "c" at 2 is bold.
    edit.moveCursor(QTextCursor::End);
    edit.ToggleBold();
    edit.insertPlainText(QStringLiteral("c"));
    EXPECT_FALSE(FormatAt(edit, 1).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(FormatAt(edit, 2).fontWeight() >= QFont::Bold);
}

TEST(RichTextColour, OkColoursTheSelectionCancelChangesNothing) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("会议开始"));
    Select(edit, 1, 3);
    {
        ColorAnswer answer(std::nullopt);
        const QByteArray before = rtf::WriteBytes(*edit.document());
        edit.SetSelColor();
        // One recorded question shows that the chooser was really opened and cancelled, not
        // skipped.
        ASSERT_EQ(answer.asked.size(), 1u);
        EXPECT_EQ(rtf::WriteBytes(*edit.document()), before);
    }
    {
        ColorAnswer answer(ui::COLORREF(0x0000FF)); // red
        edit.SetSelColor();
        EXPECT_EQ(FormatAt(edit, 1).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(FormatAt(edit, 2).foreground().color(), QColor(255, 0, 0));
        // The property itself is tested, not the colour, because an unset foreground would also
        // read as a plain default colour.
        EXPECT_FALSE(FormatAt(edit, 0).hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_FALSE(FormatAt(edit, 3).hasProperty(QTextFormat::ForegroundBrush));
    }
    {
        // The chooser starts from the selection's colour.
        ColorAnswer answer(std::nullopt);
        edit.SetSelColor();
        ASSERT_EQ(answer.asked.size(), 1u);
        // The block before left the selection red, and QColor(255, 0, 0) as a COLORREF is
        // 0x0000FF.
        EXPECT_EQ(answer.asked[0], 0x0000FFu);
    }
}

TEST(RichTextAlignment, ByMeaningOnEverySelectedParagraph) {
    struct Case {
        void (CRichTextCtrl::*align)();
        Qt::Alignment expected;
        // Null when no particular word has to appear in the written RTF.
        const char* rtfWord;
    };
    const Case cases[] = {{&CRichTextCtrl::AlignCenter, Qt::AlignHCenter, "\\qc"},
                          {&CRichTextCtrl::AlignRight, Qt::AlignRight, "\\qr"},
                          {&CRichTextCtrl::AlignLeft, Qt::AlignLeft, nullptr}};
    for (const Case& c : cases) {
        CRichTextCtrl edit;
        edit.setPlainText(QStringLiteral("一\n二\n三"));
        // Each paragraph is one character and a separator, so the second one spans 2 to 3 and the
        // third starts at 4, just outside the selection.
        Select(edit, 0, 3); // first and second paragraph
        (edit.*c.align)();
        const QTextBlock first = edit.document()->begin();
        // The mask drops vertical flags, so only the horizontal part is compared.
        EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.expected);
        EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, c.expected);
        // The untouched paragraph must carry no alignment at all; an explicit left alignment would
        // fail here.
        EXPECT_FALSE(first.next().next().blockFormat().hasProperty(QTextFormat::BlockAlignment));
        const QByteArray written = rtf::WriteBytes(*edit.document());
        if (c.rtfWord)
            EXPECT_TRUE(written.contains(c.rtfWord)) << written.constData();
        // The word of another alignment must be absent: \qc is looked for after aligning right,
        // \qr after centring or aligning left.
        EXPECT_FALSE(written.contains(c.expected == Qt::AlignRight ? "\\qc" : "\\qr"));
    }
}

TEST(RichTextBullets, TwiceOnAPlainParagraphLeavesItPlain) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("议程"));
    edit.ToggleBullets();
    const QTextBlock block = edit.document()->begin();
    ASSERT_NE(block.textList(), nullptr);
    EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDisc);
    edit.ToggleBullets();
    const QTextBlock again = edit.document()->begin();
    EXPECT_EQ(again.textList(), nullptr);
    // Leaving the list isn't enough: indents or margins that came with the bullet would still
    // shift the paragraph.
    EXPECT_EQ(again.blockFormat().indent(), 0);
    EXPECT_EQ(again.blockFormat().textIndent(), 0.0);
    EXPECT_EQ(again.blockFormat().leftMargin(), 0.0);
    EXPECT_EQ(again.text(), QStringLiteral("议程"));
}

TEST(RichTextBullets, SelectedParagraphsTogetherAndNumberingBecomesBullets) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("一\n二\n三"));
    Select(edit, 0, 3);
    edit.ToggleBullets();
    const QTextBlock b1 = edit.document()->begin(), b2 = b1.next(), b3 = b2.next();
    ASSERT_NE(b1.textList(), nullptr);
    // Equal pointers mean that both paragraphs belong to one list, not to two lists that look
    // alike.
    EXPECT_EQ(b1.textList(), b2.textList());
    EXPECT_EQ(b3.textList(), nullptr);
    EXPECT_TRUE(rtf::WriteBytes(*edit.document()).contains("{\\listtext\\'95"));

    CRichTextCtrl numbered;
    numbered.setPlainText(QStringLiteral("甲"));
    numbered.textCursor().createList(QTextListFormat::ListDecimal);
    // A numbered paragraph is in a list but has no bullets, so the toggle changes the list's style
    // instead of removing it.
    numbered.ToggleBullets();
    ASSERT_NE(numbered.document()->begin().textList(), nullptr);
    EXPECT_EQ(numbered.document()->begin().textList()->format().style(), QTextListFormat::ListDisc);
}

TEST(RichTextFont, DialogStartsFromTheSelectionAndAppliesEffectsAndColour) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("会议开始"));
    Select(edit, 0, 2);
    QTextCharFormat start;
    start.setFontFamilies({QStringLiteral("Liberation Sans")});
    start.setFontPointSize(20);
    start.setFontWeight(QFont::Bold);
    start.setForeground(QColor(0, 128, 0));
    // The start format differs from the later choice in family, size, weight and colour, so a
    // value that was not applied shows up.
    edit.mergeCurrentCharFormat(start);

    ui::FontChoice chosen;
    chosen.font = QFont(QStringLiteral("Liberation Serif"));
    chosen.font.setPointSizeF(45);
    chosen.font.setItalic(true);
    chosen.font.setUnderline(true);
    chosen.font.setStrikeOut(true);
    // The selection is bold, so the choice of a normal weight has to take something away, not only
    // add effects.
    chosen.font.setWeight(QFont::Normal);
    chosen.color = 0xFFFFFF;
    FontAnswer answer(chosen);
    edit.OnSetFont();

    // The question is checked before the result: the dialog must have been given the selection's
    // format, not the control's default.
    ASSERT_EQ(answer.asked.size(), 1u);
    EXPECT_EQ(answer.asked[0].font.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(answer.asked[0].font.pointSizeF(), 20.0);
    EXPECT_EQ(answer.asked[0].font.weight(), QFont::Bold);
    EXPECT_EQ(answer.asked[0].color, ui::RGB(0, 128, 0));

    for (int pos : {0, 1}) {
        const QTextCharFormat f = FormatAt(edit, pos);
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(f.fontPointSize(), 45.0);
        EXPECT_TRUE(f.fontItalic());
        EXPECT_TRUE(f.fontUnderline());
        EXPECT_TRUE(f.fontStrikeOut());
        // The test asks for less than bold, so both a normal weight and an unset one pass.
        EXPECT_LT(f.fontWeight(), int(QFont::Bold));
        EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255));
    }
    // Character 2 is the first one behind the selection and must not take the new size.
    EXPECT_NE(FormatAt(edit, 2).fontPointSize(), 45.0);
}

TEST(RichTextFont, EmptySelectionAppliesToTheWordAtTheCaret) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("alpha beta gamma"));
    QTextCursor c = edit.textCursor();
    // "beta" covers 6 to 9, so position 8 is the caret between "e" and "t".
    c.setPosition(8); // inside "beta"
    edit.setTextCursor(c);
    ui::FontChoice chosen;
    chosen.font = QFont(QStringLiteral("Liberation Sans"));
    chosen.font.setPointSizeF(30);
    chosen.color = 0x0000FF;
    FontAnswer answer(chosen);
    edit.OnSetFont();
    ASSERT_EQ(answer.asked.size(), 1u);
    // The dialog started from the control's default format.
    EXPECT_EQ(answer.asked[0].font.family(), edit.document()->defaultFont().family());
    // The word's four characters change, while the spaces at 5 and 10 on either side keep their
    // size.
    for (int pos = 6; pos < 10; ++pos)
        EXPECT_EQ(FormatAt(edit, pos).fontPointSize(), 30.0) << pos;
    EXPECT_NE(FormatAt(edit, 5).fontPointSize(), 30.0);
    EXPECT_NE(FormatAt(edit, 10).fontPointSize(), 30.0);
    EXPECT_EQ(FormatAt(edit, 7).foreground().color(), QColor(255, 0, 0));
}

TEST(RichTextFont, CancelChangesNothing) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("会议"));
    Select(edit, 0, 2);
    const QByteArray before = rtf::WriteBytes(*edit.document());
    FontAnswer answer(std::nullopt);
    edit.OnSetFont();
    EXPECT_EQ(answer.asked.size(), 1u);
    // Equal bytes also rule out a change that isn't visible in the plain text, such as a format
    // set to its old look.
    EXPECT_EQ(rtf::WriteBytes(*edit.document()), before);
}

TEST(RichTextBullets, AMixedSelectionTurnsBulletsOnForAll) {
    // A plain paragraph and a bulleted one selected together, the caret in either:
    // the selection does not have bullets throughout, so they go on for both.
    for (bool caretInBulleted : {false, true}) {
        SCOPED_TRACE(caretInBulleted);
        CRichTextCtrl edit;
        edit.setPlainText(QStringLiteral("一\n二"));
        QTextCursor second(edit.document()->begin().next());
        // Only the second paragraph gets a bullet, which makes the selection mixed.
        second.createList(QTextListFormat::ListDisc);
        if (caretInBulleted)
            Select(edit, 0, 3);
        else
            Select(edit, 3, 0);
        // Both passes select 0 to 3 and differ only in direction: the caret ends at 3 in the
        // bulleted paragraph or at 0 in the plain one. A toggle that looked at the caret's
        // paragraph alone would remove the bullets in the first case.
        edit.ToggleBullets();
        const QTextBlock b1 = edit.document()->begin(), b2 = b1.next();
        ASSERT_NE(b1.textList(), nullptr);
        ASSERT_NE(b2.textList(), nullptr);
        EXPECT_EQ(b1.textList()->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(b2.textList()->format().style(), QTextListFormat::ListDisc);
    }
}
