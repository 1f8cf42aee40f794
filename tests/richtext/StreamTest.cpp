// Streaming RTF in from an open file and out to one.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include "RichTextSupport.h"

using namespace richtexttest;

// Each test drives a fresh CRichTextCtrl and checks it from outside, through its plain text, the
// formats in its document and the error string. Loading must replace the content in one step, or
// leave it alone and fill the error when the input is not RTF. Saving is checked by loading the
// file into a second control, so a format lost in either direction shows.
TEST(RichTextStream, InReplacesTheWholeContent) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("old text that must go"));
    QByteArray rtfText =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "{\\colortbl ;\\red255\\green255\\blue255;}"
        "\\pard\\qc\\cf1\\b\\f0\\fs90 \\'bb\\'e1\\'d2\\'e9\\par}";
    QBuffer in(&rtfText);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(edit.StreamInRtf(in));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("会议"));
    const QTextCharFormat f = FormatAt(edit, 0);
    // \fs counts half-points, so \fs90 is 45 points; the colour table starts with an empty entry,
    // which makes \cf1 the white one.
    EXPECT_EQ(f.fontPointSize(), 45.0);
    EXPECT_GE(f.fontWeight(), int(QFont::Bold));
    EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255));
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("宋体"));
    EXPECT_EQ(edit.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

TEST(RichTextStream, NotRtfLeavesTheContentAndSaysWhy) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("keep me"));
    QByteArray plain = "plain words";
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_FALSE(edit.StreamInRtf(in, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("keep me"));
}

TEST(RichTextStream, OutThenInKeepsTextAndFormats) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("第一段\n第二段"));
    Select(edit, 0, 3);
    edit.ToggleBold();
    edit.AlignCenter();
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("t.rtf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(edit.StreamOutRtf(out));
    out.close();
    QFile in(out.fileName());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    CRichTextCtrl other;
    ASSERT_TRUE(other.StreamInRtf(in));
    EXPECT_EQ(other.toPlainText(), QStringLiteral("第一段\n第二段"));
    EXPECT_GE(FormatAt(other, 0).fontWeight(), int(QFont::Bold));
    // Positions 0 to 2 are the first paragraph and 3 is its break, so 5 falls in the second
    // paragraph, outside the bold selection.
    EXPECT_LT(FormatAt(other, 5).fontWeight(), int(QFont::Bold));
    EXPECT_EQ(other.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(RichTextStream, OutToAFullDeviceReportsFailure) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("text"));
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered sends a write straight to the device, so the full-disk error comes back during
    // StreamOutRtf and not at a later flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    QString error;
    EXPECT_FALSE(edit.StreamOutRtf(full, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RichTextEdit, SelClearModifyAndBackground) {
    CRichTextCtrl edit;
    edit.setPlainText(QStringLiteral("abcdef"));
    edit.SetSel(2, 4);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("cd"));
    edit.Clear();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("abef"));
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(false);
    EXPECT_FALSE(edit.GetModify());
    // An end of -1 selects to the end of the text, and an end past it, such as 100 below, is cut
    // to the last position.
    edit.SetSel(0, -1);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("abef"));
    edit.SetSel(1, 100);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("bef"));
    edit.SetBackgroundColor(0x00FF00);
    EXPECT_EQ(edit.GetBackgroundColor(), 0x00FF00u);
}
