// The document reader page, created with its host values as the hold-meeting frame
// creates it, with the secondary screen on the second monitor: opening documents in
// their encodings, sentence steps forward and back, pause symbols, automatic steps,
// restore, colours, font, scrolling, and a 5 MB document.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "meeting/DocReaderDlg.h"
#include "platform/ui/QtLanguage.h"
#include "screen/ScreenDlg.h"
#include "support/TestSupport.h"

namespace {

using testsupport::WaitUntil;

constexpr ui::COLORREF kBack = 0x203040;
constexpr ui::COLORREF kRed = 0x0000FF;
constexpr ui::COLORREF kBlack = 0x000000;
// The screen's text colour (ScrTextColor): the page's black shows in it on the page and the screen.
constexpr ui::COLORREF kScreenText = 0x00FFFF;

// A cursor's selectedText() gives a paragraph break as U+2029, not as a line feed; replacing it
// lets the expectations be written with "\n". toPlainText() already returns line feeds, so there
// the call changes nothing.
QString Plain(const QString& s) {
    QString t = s;
    t.replace(QChar::ParagraphSeparator, u'\n');
    return t;
}

// The text of [from, to) of the document, line ends as "\n".
QString TextOf(const QTextDocument* doc, int from, int to) {
    // QTextCursor takes a non-const document, hence the cast; the cursor only selects and reads,
    // so the document stays as it was.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    // The first setPosition moves the anchor too, the second leaves it behind, which makes [from,
    // to) the selection. Positions count UTF-16 units, so a character outside the basic plane
    // takes two.
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return Plain(c.selectedText());
}

// The colour of the character at pos (-1: the automatic colour).
qint64 ColourAt(const QTextDocument* doc, int pos) {
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(pos);
    // charFormat() describes the character before the cursor. To read the character at 0 the
    // cursor must therefore stand at 1; without this move the answer would belong to the character
    // before pos.
    c.movePosition(QTextCursor::NextCharacter);
    const QBrush fg = c.charFormat().foreground();
    // The result is 64 bits wide so that -1 stays apart from all the values a colour can have.
    return fg.style() == Qt::NoBrush ? -1 : qint64(ui::FromQColor(fg.color()));
}

// The characters in the colour, joined (the highlighted sentence); line ends, which
// show no colour, are left out.
QString InColour(const QTextDocument* doc, ui::COLORREF colour) {
    QString out;
    // characterCount() includes the closing paragraph separator that even an empty document has,
    // so an empty document gives a length of 0 and the loop does not run.
    const int length = doc->characterCount() - 1;
    // Characters are tested one by one and need not be adjacent: two separate runs in the colour
    // come back joined. Each test makes a new cursor, so the 5 MB test asks ColourAt for single
    // positions instead.
    for (int i = 0; i < length; ++i)
        if (doc->characterAt(i) != QChar::ParagraphSeparator && ColourAt(doc, i) == qint64(colour))
            out += doc->characterAt(i);
    return out;
}

class Reader : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the program folder and the
    // dialog recorders exist before the frame and the page, and outlive them.
    testsupport::ProgramDir program;
    testsupport::MessageBoxRecorder boxes;
    testsupport::FileDialogRecorder files;
    QTemporaryDir dir;
    QWidget frame;
    std::unique_ptr<CDocReaderDlg> page;
    // The fixture does not delete this window. SetUp hides and clears it first, so that no test
    // depends on what it held before.
    CScreenDlg* screen = nullptr;

    void SetUp() override {
        screen = CScreenDlg::CreateScreenWindow();
        screen->hide();
        screen->ClearText();
        screen->m_wndText.setCurrentCharFormat(QTextCharFormat());
        frame.resize(1024, 741);
        frame.show();
        page = std::make_unique<CDocReaderDlg>();
        // As the frame does: host values, Create, place, hidden; then its button shows it.
        page->m_nScreenWidth = 1024;
        page->m_nScreenHeight = 768;
        page->m_clrScreenBack = kBack;
        page->m_clrScreenText = kScreenText;
        page->Create(&frame);
        page->setGeometry(196, 22, 818, 682);
        page->show();
    }
    void TearDown() override { page.reset(); }

    QTextDocument* PageDoc() const { return page->m_richText.document(); }
    QTextDocument* ScreenDoc() const { return screen->m_wndText.document(); }

    // The bytes are written as given, with no encoding or line-end conversion, which lets the
    // encoding test supply its own. The returned path is what Open takes; the folder is removed
    // with the fixture.
    QString WriteText(const QString& name, const QByteArray& bytes) {
        return testsupport::WriteFile(dir.filePath(name), bytes);
    }
    // The answer must be queued before the click, because the chooser is asked for while the click
    // is being handled. An empty path stands for a cancelled chooser.
    void Open(const QString& path) {
        files.AnswerNext(path);
        QTest::mouseClick(&page->m_btnOpen, Qt::LeftButton);
    }
    // The name is the same for each call, so a second document in one test overwrites the first on
    // disk.
    void OpenUtf8(const QString& text) { Open(WriteText(QStringLiteral("doc.txt"), text.toUtf8())); }
    // The highlighted sentence on the page, and the same on the screen.
    QString Sentence() const {
        // The search uses the prompt colour of the moment. After a change of that colour an older
        // highlight would not be found, so the colour test passes its colours to InColour itself.
        const QString onPage = InColour(PageDoc(), page->m_clrPrompt);
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns a QString.
        EXPECT_EQ(InColour(ScreenDoc(), page->m_clrPrompt), onPage) << "the screen differs from the page";
        return onPage;
    }
    void SetPauseText(const QString& symbols) {
        page->m_editPause->setText(symbols);
        QTest::mouseClick(&page->m_btnPauseOk, Qt::LeftButton);
    }
};

TEST_F(Reader, TheStartState) {
    EXPECT_EQ(page->m_btnAuto.text(), ReadUiText("FrmFile", "BtnAuto"));
    EXPECT_EQ(page->m_editPause->text(), QStringLiteral(",.;?"));
    // The field shows four symbols but the list starts with eight, the four and their Chinese
    // forms. Once the operator applies the field, the list holds just what was typed, as the pause
    // symbol test shows.
    EXPECT_EQ(page->m_pauseSymbols,
              QStringList({",", ".", ";", "?", QStringLiteral("，"), QStringLiteral("。"),
                           QStringLiteral("；"), QStringLiteral("？")}));
    EXPECT_EQ(page->m_nSpeed, 1);
    EXPECT_EQ(page->m_editSpeed->text(), QStringLiteral("1"));
    EXPECT_EQ(page->m_clrPrompt, kRed);
    EXPECT_EQ(page->m_clrText, kBlack);
    // The combos show the colours in use.
    EXPECT_EQ(page->m_comboPromptColor.GetSelectedColor(), kRed);
    EXPECT_EQ(page->m_comboTextColor.GetSelectedColor(), kBlack);
    EXPECT_EQ(page->m_nScreenX, 1280);
    EXPECT_EQ(page->m_richText.geometry(), QRect(10, 0, 800, 600));
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(Reader, OpeningShowsTheTextOnThePageAndTheScreen) {
    OpenUtf8(QStringLiteral("第一句，第二句。第三句"));
    ASSERT_EQ(files.Requests().size(), 1);
    EXPECT_FALSE(files.Requests()[0].save);
    EXPECT_TRUE(files.Requests()[0].filter.contains(QStringLiteral("*.txt")));

    EXPECT_EQ(Plain(PageDoc()->toPlainText()), QStringLiteral("第一句，第二句。第三句\n"));
    EXPECT_EQ(ScreenDoc()->toPlainText(), PageDoc()->toPlainText());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->geometry(), QRect(1280, 0, 1024, 768));
    EXPECT_EQ(screen->m_wndText.geometry(), QRect(0, 0, 1024, 768));
    EXPECT_TRUE(screen->m_wndText.isVisibleTo(screen));
    EXPECT_FALSE(screen->m_wndChart.isVisibleTo(screen));
    EXPECT_EQ(page->m_richText.GetBackgroundColor(), kBack);
    EXPECT_EQ(screen->m_wndText.GetBackgroundColor(), kBack);
    // 256 twips on the page, 324 on the screen.
    QTextCursor p(PageDoc()), s(ScreenDoc());
    p.movePosition(QTextCursor::NextCharacter);
    s.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(p.charFormat().fontPointSize(), 12.8);
    EXPECT_DOUBLE_EQ(s.charFormat().fontPointSize(), 16.2);
    EXPECT_EQ(page->TextLength(), 12);
    // The page and the screen show the text on the screen's background, in the screen's
    // text colour until the operator chooses one.
    EXPECT_EQ(ColourAt(PageDoc(), 0), qint64(kScreenText));
    EXPECT_EQ(ColourAt(ScreenDoc(), 0), qint64(kScreenText));
    EXPECT_EQ(screen->GetTextColor(), kScreenText);
}

TEST_F(Reader, CancellingTheChooserChangesNothing) {
    OpenUtf8(QStringLiteral("甲。\n"));
    files.AnswerNext(QString());
    QTest::mouseClick(&page->m_btnOpen, Qt::LeftButton);
    EXPECT_EQ(Plain(PageDoc()->toPlainText()), QStringLiteral("甲。\n"));
}

TEST_F(Reader, SentencesOfChineseClausesForwardAndBack) {
    OpenUtf8(QStringLiteral("第一句，第二句。第三句\n"));
    QTest::mouseClick(&page->m_btnNextSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第一句，"));
    QTest::mouseClick(&page->m_btnNextSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第二句。"));
    // The text before the sentence is in the text colour.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ColourAt(PageDoc(), i), qint64(kScreenText)) << i;
        EXPECT_EQ(ColourAt(ScreenDoc(), i), qint64(kScreenText)) << i;
    }
    QTest::mouseClick(&page->m_btnNextSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第三句"));
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd), QStringLiteral("第三句\n"));
    EXPECT_EQ(page->m_nSentenceStart, 8);
    EXPECT_EQ(page->m_nSentenceEnd, 12);

    QTest::mouseClick(&page->m_btnTopSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第二句。"));
    EXPECT_EQ(ColourAt(PageDoc(), 10), qint64(kScreenText));
    QTest::mouseClick(&page->m_btnTopSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第一句，"));
    // At the start there is nothing before the text to read.
    QTest::mouseClick(&page->m_btnTopSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QString());
    EXPECT_EQ(page->m_nSentenceStart, 0);
    EXPECT_EQ(page->m_nSentenceEnd, 0);
    QTest::mouseClick(&page->m_btnNextSentence, Qt::LeftButton);
    EXPECT_EQ(Sentence(), QStringLiteral("第一句，"));
}

TEST_F(Reader, AtTheEndNextHighlightsNothingAndLeavesAllInTheTextColour) {
    OpenUtf8(QStringLiteral("一。二"));
    for (int i = 0; i < 2; ++i)
        page->OnNextSentence();
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd), QStringLiteral("二\n"));
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QString());
    EXPECT_EQ(page->m_nSentenceEnd, page->TextLength());
    EXPECT_EQ(InColour(PageDoc(), kScreenText), QStringLiteral("一。二"));
}

// The same text is cut up under different symbol sets. The last sentence of a case runs to the end
// of the text, so the final line end belongs to it, or stands alone when a symbol comes right
// before it.
TEST_F(Reader, TheOperatorsPauseSymbols) {
    struct Case {
        const char16_t* symbols;
        std::vector<const char16_t*> sentences;
    };
    const Case cases[] = {
        // Only "," and "." end sentences; the Chinese symbols no longer do.
        {u",.", {u"甲，乙,", u"丙。丁.", u"戊；己？\n"}},
        {u"；？", {u"甲，乙,丙。丁.戊；", u"己？", u"\n"}},
        // No symbols: the rest of the text is one sentence.
        {u"", {u"甲，乙,丙。丁.戊；己？\n"}},
        // A symbol outside the basic plane is one symbol.
        {u"\U0001F600", {u"甲，乙,丙。丁.戊；己？\n"}},
    };
    for (const Case& c : cases) {
        // Opening again puts the position back to 0, so a case does not start where the one before
        // stopped.
        OpenUtf8(QStringLiteral("甲，乙,丙。丁.戊；己？"));
        SetPauseText(QString::fromUtf16(c.symbols));
        for (const char16_t* expected : c.sentences) {
            page->OnNextSentence();
            // The range is compared, not Sentence(), since a sentence made of the line end alone
            // would read as empty there.
            EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd),
                      QString::fromUtf16(expected))
                << QString::fromUtf16(c.symbols).toStdString();
        }
    }
    SetPauseText(QStringLiteral("\U0001F600"));
    EXPECT_EQ(page->m_pauseSymbols, QStringList{QStringLiteral("\U0001F600")});
    // Each emoji is two UTF-16 units, so the sentences are [0,3) and [3,6). Treating the units as
    // separate symbols would cut a pair in half.
    OpenUtf8(QStringLiteral("a\U0001F600b\U0001F600c"));
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("a\U0001F600"));
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("b\U0001F600"));
    // The backward search has to recognise the two-unit symbol as well.
    page->OnTopSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("a\U0001F600"));
}

TEST_F(Reader, ASecondDocumentMidwayIsReadFromItsBeginning) {
    OpenUtf8(QStringLiteral("第一句，第二句。第三句，第四句。"));
    page->OnNextSentence();
    page->OnNextSentence();
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("第三句，"));

    // Three steps leave the position at 12, beyond the ten characters of the new text. Opening has
    // to reset the range, or the first step would find nothing.
    Open(WriteText(QStringLiteral("second.txt"), QStringLiteral("新的一句？再一句。").toUtf8()));
    EXPECT_EQ(Plain(ScreenDoc()->toPlainText()), QStringLiteral("新的一句？再一句。\n"));
    EXPECT_EQ(page->m_nSentenceStart, 0);
    EXPECT_EQ(page->m_nSentenceEnd, 0);
    // Nothing of the old highlight is left.
    EXPECT_EQ(Sentence(), QString());
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("新的一句？"));
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("再一句。"));
}

TEST_F(Reader, EncodingsAndLineEnds) {
    const QString text = QStringLiteral("第一行，甲。\n第二行");
    // One line end closes the result whether or not the file had one: it is added when absent and
    // not doubled when present, as the last case checks.
    const QString expected = QStringLiteral("第一行，甲。\n第二行\n");
    // These encoders write no byte order mark unless asked to, so the cases put the mark in front
    // themselves.
    QStringEncoder utf16le(QStringEncoder::Utf16LE), utf16be(QStringEncoder::Utf16BE);
    QStringEncoder gb("GB18030");
    // GB18030 is looked up by name and depends on the converters this Qt build can reach. An
    // invalid encoder would produce nothing useful to test.
    ASSERT_TRUE(gb.isValid());
    const QByteArray gbBytes = gb.encode(text);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le with its mark", QByteArray("\xFF\xFE") + QByteArray(utf16le.encode(text))},
        {"utf-16be with its mark", QByteArray("\xFE\xFF") + QByteArray(utf16be.encode(text))},
        {"gb18030", gbBytes},
        {"cr lf", QString(text).replace(u'\n', QStringLiteral("\r\n")).toUtf8()},
        {"a final line end", (text + u'\n').toUtf8()},
    };
    // Makes sure the GB18030 case really holds other bytes than the UTF-8 case.
    ASSERT_NE(gbBytes, text.toUtf8());
    for (const Case& c : cases) {
        const QString path = WriteText(QString::fromLatin1(c.name) + QStringLiteral(".txt"), c.bytes);
        EXPECT_EQ(CDocReaderDlg::ReadDocumentText(path), expected) << c.name;
    }
    // An empty file stays empty and gets no line end. A missing file gives the same result, so the
    // returned string cannot tell the two apart.
    EXPECT_EQ(CDocReaderDlg::ReadDocumentText(WriteText(QStringLiteral("empty.txt"), QByteArray())),
              QString());
    EXPECT_EQ(CDocReaderDlg::ReadDocumentText(dir.filePath(QStringLiteral("missing.txt"))), QString());

    // The GB18030 document on the page.
    Open(WriteText(QStringLiteral("gb.txt"), gbBytes));
    EXPECT_EQ(Plain(PageDoc()->toPlainText()), expected);
    page->OnNextSentence();
    EXPECT_EQ(Sentence(), QStringLiteral("第一行，"));
}

// The old text must not stay up when the new file cannot be read: both documents are emptied, the
// screen remains visible and no message box appears. Steps in either direction then leave the end
// at 0.
TEST_F(Reader, AFileThatCannotBeReadLeavesPageAndScreenEmpty) {
    OpenUtf8(QStringLiteral("旧的文字。"));
    Open(dir.filePath(QStringLiteral("gone.txt")));
    EXPECT_TRUE(PageDoc()->isEmpty());
    EXPECT_TRUE(ScreenDoc()->isEmpty());
    EXPECT_TRUE(screen->isVisible());
    page->OnNextSentence();
    page->OnTopSentence();
    EXPECT_EQ(page->m_nSentenceEnd, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

// Only notes.txt exists, so the chosen name "notes" can be opened only with the extension added.
TEST_F(Reader, ANameWithoutExtensionMeansTheTxtFile) {
    WriteText(QStringLiteral("notes.txt"), QStringLiteral("备忘。").toUtf8());
    Open(dir.filePath(QStringLiteral("notes")));
    EXPECT_EQ(Plain(PageDoc()->toPlainText()), QStringLiteral("备忘。\n"));
}

TEST_F(Reader, AutomaticStepsEverySpeedSecondsAndStopsAtTheEnd) {
    OpenUtf8(QStringLiteral("甲，乙。丙"));
    page->m_editSpeed->setText(QStringLiteral("2"));
    // The speed field is read when automatic mode starts: 2 seconds become an interval of 2000 ms.
    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    EXPECT_EQ(page->m_btnAuto.text(), ReadUiText("FrmFile", "BtnPause"));
    EXPECT_EQ(page->m_nSpeed, 2);
    ASSERT_TRUE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    EXPECT_EQ(page->m_timers.Interval(CDocReaderDlg::TIMER_READER_STEP), 2000);

    const char16_t* steps[] = {u"甲，", u"乙。", u"丙\n"};
    for (const char16_t* s : steps) {
        // The handler is called directly in place of waiting two seconds for each step.
        page->OnTimer(CDocReaderDlg::TIMER_READER_STEP);
        EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd), QString::fromUtf16(s));
        // The timer is still running after the last sentence. It takes one more tick to find that
        // nothing is left and stop.
        EXPECT_TRUE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    }
    // At the end the timer stops; the caption stays.
    page->OnTimer(CDocReaderDlg::TIMER_READER_STEP);
    EXPECT_FALSE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    EXPECT_EQ(page->m_btnAuto.text(), ReadUiText("FrmFile", "BtnPause"));
    // The last sentence keeps its highlight here, unlike a manual step at the end, which removes
    // it.
    EXPECT_EQ(Sentence(), QStringLiteral("丙"));
}

TEST_F(Reader, AutomaticModeRunsOnItsTimerToTheEnd) {
    OpenUtf8(QStringLiteral("甲。"));
    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    // One sentence, the line end, then the stop: about three seconds at 1 s.
    ASSERT_TRUE(WaitUntil([&] { return !page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP); }, 6000));
    EXPECT_EQ(page->m_nSentenceEnd, page->TextLength());
    // The second tick took the line end as a sentence of its own, [2,3), so the range is not empty
    // although no highlighted character can be seen.
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd), QStringLiteral("\n"));
    EXPECT_EQ(Sentence(), QString());
}

TEST_F(Reader, AnEndBeyondAShortenedTextStopsTheSteps) {
    OpenUtf8(QStringLiteral("甲。乙。"));
    page->OnNextSentence();
    page->OnNextSentence();
    // The operator deletes text in the field: the end now lies beyond it.
    QTextCursor c(PageDoc());
    // Five characters with the line end, less three, leave two, while m_nSentenceEnd is still 4. A
    // check for end equal to length would miss this; the step must treat any end at or beyond the
    // length as finished.
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
    c.removeSelectedText();
    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    page->OnTimer(CDocReaderDlg::TIMER_READER_STEP);
    EXPECT_FALSE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
}

// A whole number outside 1 to 3600 is pulled to the nearer limit and the field rewritten, even one
// too large for a 32-bit int. Text that is no whole number brings a message box, keeps the old
// speed and stays in the field as typed.
TEST_F(Reader, TheSpeedIsAWholeNumberOfOneToThreeThousandSixHundredSeconds) {
    struct Case {
        const char* typed;
        int speed;
        const char* shown;
        bool refused;
    };
    const Case cases[] = {
        {"5", 5, "5", false},          {" 7 ", 7, " 7 ", false},
        {"0", 1, "1", false},          {"-3", 1, "1", false},
        {"3600", 3600, "3600", false}, {"99999999999", 3600, "3600", false},
        {"12abc", 4, "12abc", true},   {"", 4, "", true},
        {"2.5", 4, "2.5", true},
    };
    for (const Case& c : cases) {
        // 4 is not the accepted result of a case, so finding it afterwards means the old speed was
        // kept.
        page->m_nSpeed = 4;
        page->m_editSpeed->setText(QString::fromLatin1(c.typed));
        boxes.Clear();
        EXPECT_EQ(page->UpdateData(), !c.refused) << c.typed;
        EXPECT_EQ(page->m_nSpeed, c.speed) << c.typed;
        EXPECT_EQ(page->m_editSpeed->text(), QString::fromLatin1(c.shown)) << c.typed;
        // Fatal, because the line below indexes the first box and must not run on an empty list.
        ASSERT_EQ(boxes.Count(), c.refused ? 1 : 0) << c.typed;
        if (c.refused)
            EXPECT_EQ(boxes.Boxes()[0].text, ReadUiText("FrmFile", "MsgNotInteger"));
    }
    // A refused speed keeps the one before; automatic mode still starts.
    page->m_nSpeed = 3;
    page->m_editSpeed->setText(QStringLiteral("x"));
    page->OnAuto();
    EXPECT_EQ(page->m_timers.Interval(CDocReaderDlg::TIMER_READER_STEP), 3000);
}

TEST_F(Reader, RestoreDuringAutomaticModeStopsItAndNeedsTwoPressesToRestart) {
    OpenUtf8(QStringLiteral("甲，乙。"));
    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    page->OnTimer(CDocReaderDlg::TIMER_READER_STEP);
    EXPECT_EQ(Sentence(), QStringLiteral("甲，"));

    QTest::mouseClick(&page->m_btnRestore, Qt::LeftButton);
    EXPECT_FALSE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    EXPECT_EQ(page->m_btnAuto.text(), ReadUiText("FrmFile", "BtnPause"));
    EXPECT_EQ(page->m_nSentenceStart, 0);
    EXPECT_EQ(page->m_nSentenceEnd, 0);
    EXPECT_EQ(InColour(PageDoc(), kScreenText), QStringLiteral("甲，乙。"));
    EXPECT_EQ(InColour(ScreenDoc(), kScreenText), QStringLiteral("甲，乙。"));

    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    EXPECT_FALSE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    EXPECT_EQ(page->m_btnAuto.text(), ReadUiText("FrmFile", "BtnAuto"));
    QTest::mouseClick(&page->m_btnAuto, Qt::LeftButton);
    EXPECT_TRUE(page->m_timers.IsActive(CDocReaderDlg::TIMER_READER_STEP));
    page->OnTimer(CDocReaderDlg::TIMER_READER_STEP);
    EXPECT_EQ(Sentence(), QStringLiteral("甲，"));
}

TEST_F(Reader, ColourChoices) {
    OpenUtf8(QStringLiteral("甲，乙。丙"));
    page->OnNextSentence();
    page->OnNextSentence();
    // A prompt colour applies from the next step on.
    page->m_comboPromptColor.SelectColor(0x00FF00);
    page->OnPromptColor();
    // The current highlight keeps the colour it was painted with; only m_clrPrompt has changed so
    // far.
    EXPECT_EQ(InColour(PageDoc(), kRed), QStringLiteral("乙。"));
    page->OnNextSentence();
    EXPECT_EQ(InColour(PageDoc(), 0x00FF00), QStringLiteral("丙"));
    EXPECT_EQ(InColour(ScreenDoc(), 0x00FF00), QStringLiteral("丙"));
    // The sentence left behind goes back to the text colour although it was painted in the earlier
    // prompt colour.
    EXPECT_EQ(InColour(PageDoc(), kRed), QString());

    // A text colour covers the whole text, the highlight too.
    page->m_comboTextColor.SelectColor(0xFF0000);
    page->OnTextColor();
    EXPECT_EQ(page->m_clrText, 0xFF0000u);
    EXPECT_EQ(InColour(PageDoc(), 0xFF0000), QStringLiteral("甲，乙。丙"));
    EXPECT_EQ(InColour(ScreenDoc(), 0xFF0000), QStringLiteral("甲，乙。丙"));
    page->OnTopSentence();
    EXPECT_EQ(InColour(PageDoc(), 0x00FF00), QStringLiteral("乙。"));
    // Stepping back moves the green to the middle sentence and returns "丙" to the text colour, so
    // InColour joins the pieces on both sides of the highlight.
    EXPECT_EQ(InColour(PageDoc(), 0xFF0000), QStringLiteral("甲，丙"));
    // Colouring is not an edit to undo.
    EXPECT_FALSE(PageDoc()->isUndoAvailable());
}

TEST_F(Reader, TheFontGoesOnTheWholeTextOfBoth) {
    OpenUtf8(QStringLiteral("甲，乙。"));
    ui::FontChoice choice;
    choice.font = QFont(QStringLiteral("Liberation Serif"));
    choice.font.setPointSizeF(20);
    choice.font.setBold(true);
    choice.font.setItalic(true);
    choice.color = 0x008000;
    testsupport::FontDialogAnswer answer(choice);
    QTest::mouseClick(&page->m_btnFont, Qt::LeftButton);
    ASSERT_EQ(answer.asked.size(), 1u);
    // The dialog opens with the size in use on the page, 12.8 points, not the screen's 16.2.
    EXPECT_DOUBLE_EQ(answer.asked[0].font.pointSizeF(), 12.8);
    for (QTextDocument* doc : {PageDoc(), ScreenDoc()}) {
        QTextCursor c(doc);
        // Position 3 reads the character at index 2, well inside the text, so a format applied
        // only to the beginning would be noticed.
        c.setPosition(3);
        const QTextCharFormat f = c.charFormat();
        EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
        EXPECT_DOUBLE_EQ(f.fontPointSize(), 20.0);
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_TRUE(f.fontItalic());
        EXPECT_EQ(ColourAt(doc, 0), 0x008000);
    }
    // The next document keeps the face and effects at its own size.
    OpenUtf8(QStringLiteral("丙。"));
    QTextCursor c(ScreenDoc());
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
    // The chosen 20 points do not carry over: the screen is back at 324 twips.
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 16.2);
    EXPECT_TRUE(c.charFormat().fontItalic());

    // Cancelled: nothing changes.
    testsupport::FontDialogAnswer cancel(std::nullopt);
    QTest::mouseClick(&page->m_btnFont, Qt::LeftButton);
    QTextCursor d(PageDoc());
    d.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(d.charFormat().fontPointSize(), 12.8);
}

TEST_F(Reader, ScreensScrollThePageAndTheScreenTogether) {
    QString text;
    // Enough lines to overflow both views; with a short text the scroll bars would have no range.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("第%1行，这一行用来滚动。\n").arg(i);
    OpenUtf8(text);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    QScrollBar* pageBar = page->m_richText.verticalScrollBar();
    QScrollBar* screenBar = screen->m_wndText.verticalScrollBar();
    EXPECT_EQ(pageBar->value(), 0);
    QTest::mouseClick(&page->m_btnNextScreen, Qt::LeftButton);
    EXPECT_EQ(pageBar->value(), pageBar->pageStep());
    // Each view moves by its own page step. They differ in height and font size, so their bar
    // values are not expected to match each other.
    EXPECT_EQ(screenBar->value(), screenBar->pageStep());
    QTest::mouseClick(&page->m_btnTailScreen, Qt::LeftButton);
    // With a maximum of 0 the comparison below would hold without any scrolling.
    EXPECT_GT(pageBar->maximum(), 0);
    EXPECT_EQ(pageBar->value(), pageBar->maximum());
    EXPECT_EQ(screenBar->value(), screenBar->maximum());
    QTest::mouseClick(&page->m_btnTopScreen, Qt::LeftButton);
    EXPECT_EQ(pageBar->value(), pageBar->maximum() - pageBar->pageStep());
    // A step does not move the views.
    const int v = screenBar->value();
    page->OnNextSentence();
    EXPECT_EQ(screenBar->value(), v);
    QTest::mouseClick(&page->m_btnHeadScreen, Qt::LeftButton);
    EXPECT_EQ(pageBar->value(), 0);
    EXPECT_EQ(screenBar->value(), 0);
}

TEST_F(Reader, AFiveMegabyteDocument) {
    const QString line =
        QStringLiteral("这是一个很长的文件，用来朗读。It has English, too; and questions? 行尾\n");
    const int lineBytes = int(line.toUtf8().size());
    QString text;
    for (int i = 0; i <= 5 * 1024 * 1024 / lineBytes; ++i)
        text += line;
    const QByteArray bytes = text.toUtf8();
    ASSERT_GE(bytes.size(), 5 * 1024 * 1024);
    Open(WriteText(QStringLiteral("big.txt"), bytes));
    ASSERT_EQ(page->TextLength(), text.size());
    EXPECT_EQ(ScreenDoc()->characterCount(), PageDoc()->characterCount());

    page->OnNextSentence();
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd),
              QStringLiteral("这是一个很长的文件，"));
    // Far into the text: the step colours only the sentences it moves over.
    const int lines = text.size() / line.size();
    page->m_nSentenceEnd = (lines - 1) * line.size();
    page->OnNextSentence();
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd),
              QStringLiteral("这是一个很长的文件，"));
    EXPECT_EQ(ColourAt(ScreenDoc(), page->m_nSentenceStart), qint64(kRed));
    EXPECT_EQ(ColourAt(ScreenDoc(), page->m_nSentenceStart - 2), qint64(kScreenText));
    for (int i = 0; i < 5; ++i)
        page->OnNextSentence();
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd), QStringLiteral(" 行尾\n"));
    EXPECT_EQ(page->m_nSentenceEnd, page->TextLength());
    page->OnTopSentence();
    EXPECT_EQ(TextOf(PageDoc(), page->m_nSentenceStart, page->m_nSentenceEnd),
              QStringLiteral(" and questions?"));
    page->OnRestore();
    EXPECT_EQ(ColourAt(PageDoc(), page->TextLength() - 5), qint64(kScreenText));
}

TEST_F(Reader, EveryControlReachesAssistiveTechnology) {
    for (CGradientButton* b :
         {&page->m_btnPauseOk, &page->m_btnFont, &page->m_btnOpen, &page->m_btnAuto, &page->m_btnRestore,
          &page->m_btnHeadScreen, &page->m_btnTopScreen, &page->m_btnNextScreen, &page->m_btnTailScreen,
          &page->m_btnTopSentence, &page->m_btnNextSentence}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(iface, nullptr);
        // Without this, an empty caption and an empty accessible name would pass as equal.
        EXPECT_FALSE(b->text().isEmpty());
        EXPECT_EQ(iface->text(QAccessible::Name), b->text());
    }
    // An edit field or combo box has no caption of its own, so its accessible name is expected to
    // be the text of its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->m_editPause)->text(QAccessible::Name),
              ReadUiText("FrmFile", "IDC_STATIC_CLEWSIGN"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&page->m_comboTextColor)->text(QAccessible::Name),
              ReadUiText("FrmFile", "IDC_STATIC_TEXTCOLOR"));
    EXPECT_EQ(page->m_btnNextSentence.text(), QStringLiteral("下一句"));
}

TEST_F(Reader, AMostlyUtf8DocumentWithAStrayByteShowsItsText) {
    const QString text = QStringLiteral("第一行，甲。\n第二行：会议议程");
    const QByteArray utf8 = text.toUtf8();
    const QString replacement(QChar::ReplacementCharacter);
    QStringEncoder gb("GB18030");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        // One stray 0xA0 (a no-break space of another code page) between two lines.
        {"one stray byte", utf8.left(18) + "\xA0" + utf8.mid(18), QString()},
        // The last character cut in the middle: the text, then the cut bytes shown as U+FFFD.
        {"a broken tail", utf8 + QByteArray("\xE4\xBC"), text + replacement + replacement + u'\n'},
        // A few stray bytes in a longer text.
        {"three stray bytes", utf8 + "\x80" + utf8 + "\xFF" + utf8 + "\xC0", QString()},
        // Text of the GB code pages stays GB18030, also a short one among plain letters.
        {"gb18030", gb.encode(text), text + u'\n'},
        {"gb18030 among letters",
         QByteArray("Agenda ") + QByteArray(gb.encode(QStringLiteral("会议"))) + " 2026",
         QStringLiteral("Agenda 会议 2026\n")},
    };
    for (const Case& c : cases) {
        const QString read =
            CDocReaderDlg::ReadDocumentText(WriteText(QString::fromLatin1(c.name) + ".txt", c.bytes));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(read, c.expected) << c.name;
            continue;
        }
        // Every character of the text is there; each stray byte is one U+FFFD.
        QString withoutStray = read;
        withoutStray.remove(replacement);
        EXPECT_TRUE(withoutStray.contains(text.left(6))) << c.name;
        EXPECT_TRUE(withoutStray.contains(QStringLiteral("会议议程"))) << c.name;
        EXPECT_EQ(read.count(replacement), c.bytes.size() - (c.bytes.size() / utf8.size()) * utf8.size())
            << c.name;
    }

    // On the page and the screen.
    Open(WriteText(QStringLiteral("stray.txt"), utf8.left(18) + "\xA0" + utf8.mid(18)));
    EXPECT_EQ(Plain(PageDoc()->toPlainText()), text.left(6) + replacement + text.mid(6) + u'\n');
    EXPECT_EQ(Plain(ScreenDoc()->toPlainText()), Plain(PageDoc()->toPlainText()));
}

TEST_F(Reader, TheRealFontChooserOpensOnThePlainTextAndOkKeepsIt) {
    ASSERT_TRUE(ui::SetQtLanguage(QStringLiteral("zh_CN")));
    OpenUtf8(QStringLiteral("甲，乙。plain"));
    testsupport::OnModal([](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        EXPECT_FALSE(fonts->currentFont().bold());
        EXPECT_FALSE(fonts->currentFont().italic());
        static_cast<QDialog*>(modal)->accept();
    });
    page->OnFont();
    ui::SetQtLanguage(QString());
    for (QTextDocument* doc : {PageDoc(), ScreenDoc()}) {
        QTextCursor c(doc);
        c.setPosition(3);
        const QTextCharFormat f = c.charFormat();
        EXPECT_NE(f.fontWeight(), QFont::Bold);
        EXPECT_FALSE(f.fontItalic());
    }
    QTextCursor c(PageDoc());
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.8);
}

} // namespace
