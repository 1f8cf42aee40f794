// The RTF reader: formats, code pages, paragraphs, lists, destinations, pictures.
#include "RtfTestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// The banner as the editor on a Chinese system writes it: GBK text in "宋体", white,
// bold, 45 points, centred.
const QByteArray kGbkBanner = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
                              "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                              "{\\colortbl ;\\red255\\green255\\blue255;}\r\n"
                              "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs90\\par\r\n\\par\r\n\\par\r\n"
                              "\\'bb\\'e1\\'d2\\'e9\\par\r\n}\r\n";

// Appends the low byte first, as Windows structures store numbers: 40 becomes 28 00 in hex.
void Put16(QByteArray& d, int v) {
    d.append(char(v & 0xFF));
    d.append(char((v >> 8) & 0xFF));
}
// Writes the low word and then the high one. The 64-bit parameter holds values above the int
// range, such as 0x9AC6CDD7, without a change of sign; that one is stored as D7 CD C6 9A.
void Put32(QByteArray& d, qint64 v) {
    Put16(d, int(v & 0xFFFF));
    Put16(d, int((v >> 16) & 0xFFFF));
}

// A packed 24-bit DIB of one colour (bottom-up).
QByteArray Dib24(int w, int h, QRgb colour) {
    QByteArray d;
    // DIB rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes 16, a
    // width of 2 needs 6 and takes 8.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The 40-byte BITMAPINFOHEADER: its own size, width, height, one plane, 24 bits, no
    // compression, the size of the pixel data, then resolution and palette counts left at zero. A
    // positive height means that the bottom row comes first.
    Put32(d, 40);
    Put32(d, w);
    Put32(d, h);
    Put16(d, 1);
    Put16(d, 24);
    Put32(d, 0);
    Put32(d, qint64(stride) * h);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red. Were the order turned round, the red test
            // picture would decode as blue.
            d.append(char(qBlue(colour)));
            d.append(char(qGreen(colour)));
            d.append(char(qRed(colour)));
        }
        // Fills the row up to the stride; without it later rows would start at the wrong byte. A 5
        // x 3 picture comes to 40 + 3 * 16 = 88 bytes.
        d.append(QByteArray(stride - w * 3, '\0'));
    }
    return d;
}

// A Windows metafile (with its placeable header) whose one record draws the DIB.
QByteArray MetafileWithDib(const QByteArray& dib, int function) {
    QByteArray params;
    Put32(params, 0x00CC0020); // SRCCOPY
    // Of the two functions used here, only 0x0F43 (StretchDIB) has this extra word; for 0x0B41
    // (DIBStretchBlt) it would shift the rectangles and the DIB behind them by two bytes.
    if (function == 0x0F43)
        Put16(params, 0); // colour usage
    // Height, width and origin of the source and of the destination, eight words in all. They
    // share one value, so their order does not matter here.
    for (int i = 0; i < 8; ++i)
        Put16(params, 2);
    QByteArray rec = params + dib;
    // Metafile sizes are counted in 16-bit words, so a record must have an even number of bytes.
    if (rec.size() % 2)
        rec.append('\0');
    // The 6 bytes are the size field and the function number. For the 88-byte DIB and function
    // 0x0F43 the parameters take 22 bytes, so the record is (6 + 110) / 2 = 58 words.
    const int words = (6 + int(rec.size())) / 2;
    QByteArray body;
    Put32(body, words);
    Put16(body, function);
    body += rec;
    // The closing record: three words long, function 0, no parameters.
    Put32(body, 3);
    Put16(body, 0);
    QByteArray wmf;
    Put32(wmf, 0x9AC6CDD7);
    wmf.append(QByteArray(18, '\0')); // handle, bounds, inch, reserved, checksum
    // The standard header of 18 bytes: type, header size in words, version, total size in words,
    // object count, largest record in words and an unused field. The total leaves out the
    // placeable header; with the 58-word record it is (18 + 122) / 2 = 70.
    Put16(wmf, 1);
    Put16(wmf, 9);
    Put16(wmf, 0x300);
    Put32(wmf, (18 + body.size()) / 2);
    Put16(wmf, 0);
    Put32(wmf, words);
    Put16(wmf, 0);
    return wmf + body;
}

// Wraps picture data as hex digits in a minimal document. The blank after the keywords ends the
// last of them; without it \pich4 followed by 89 would read as \pich489.
QByteArray Pict(const QByteArray& keywords, const QByteArray& data) {
    return "{\\rtf1\\ansi {\\pict" + keywords + " " + data.toHex() + "}\\par}";
}

} // namespace

// The banner sets its formats once, before the empty paragraphs, so the title shows that \par
// carries both paragraph and character formats on. The line ends in the source are layout only and
// must not add lines to the text.
TEST(RtfRead, GbkBannerReadsAsCentredBoldWhite45PointInSongti) {
    auto doc = ReadRtf(kGbkBanner);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->blockCount(), 4); // three empty lines, then the title; the last \par opens nothing
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("\n\n\n会议"));
    const QTextBlock title = Block(*doc, 3);
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = CharAt(*doc, 3, 0);
    EXPECT_EQ(FaceOf(f), QStringLiteral("宋体"));
    EXPECT_EQ(f.fontPointSize(), 45.0);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255));
    // The face the system has stands behind the stored name.
    EXPECT_EQ(f.fontFamilies().toStringList().value(1), QStringLiteral("Noto Serif CJK SC"));
    // Loading is not an edit, so the editor must not ask to save a document that was only opened.
    EXPECT_FALSE(doc->isModified());
}

TEST(RtfRead, CharacterFormats) {
    struct Case {
        const char* rtf;
        const char* property;
        bool expected;
    };
    // The text under test is the final x, and the other letters only set the scene. In "{\b y}x"
    // the end of the group must bring back the weight from before it, and \plain must clear what
    // came before. A parameter of 0 switches a format off, while 1 or none switches it on.
    const Case cases[] = {
        {"\\b x", "bold", true},
        {"\\b\\b0 x", "bold", false},
        {"\\b1 x", "bold", true},
        {"\\i x", "italic", true},
        {"\\i\\i0 x", "italic", false},
        {"\\ul x", "underline", true},
        {"\\ul\\ulnone x", "underline", false},
        {"\\uldb x", "underline", true},
        {"\\ul\\ul0 x", "underline", false},
        {"\\strike x", "strike", true},
        {"\\striked1 x", "strike", true},
        {"\\strike\\strike0 x", "strike", false},
        {"\\b\\i\\ul\\plain x", "bold", false},
        {"{\\b y}x", "bold", false},
        {"\\super x", "super", true},
        {"\\v hidden\\v0 x", "bold", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        auto doc = ReadRtf(QByteArray("{\\rtf1\\ansi ") + c.rtf + "}");
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->toPlainText().right(1), QStringLiteral("x"));
        // Looks at the last character, since a case may put text before the x.
        const QTextCharFormat f = CharAt(*doc, 0, int(doc->toPlainText().size()) - 1);
        const QString p = QString::fromLatin1(c.property);
        bool actual = false;
        if (p == QLatin1String("bold"))
            actual = f.fontWeight() >= QFont::DemiBold;
        else if (p == QLatin1String("italic"))
            actual = f.fontItalic();
        else if (p == QLatin1String("underline"))
            actual = f.fontUnderline();
        else if (p == QLatin1String("strike"))
            actual = f.fontStrikeOut();
        else if (p == QLatin1String("super"))
            actual = f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
        EXPECT_EQ(actual, c.expected);
    }
    // Hidden text is left out altogether, not kept with a hidden format, so that it cannot turn up
    // in the control.
    auto hidden = ReadRtf("{\\rtf1\\ansi a\\v hidden\\v0 b}");
    EXPECT_EQ(hidden->toPlainText(), QStringLiteral("ab"));
}

TEST(RtfRead, FontsSizesAndColours) {
    // One letter per state, so an offset in "darbchn" names the formats in force: d has the
    // defaults, a the face and size, r and b the two colours, c the automatic colour, h the
    // highlight and n the state after the resets. The groups nested in the second font entry must
    // not become part of its name.
    auto doc =
        ReadRtf("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0}Times New "
                "Roman{\\*\\falt Liberation};}}"
                "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
                "d\\f0\\fs21 a\\cf1 r\\cf2 b\\cf0 c\\highlight2 h\\highlight0\\fs n}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("darbchn"));
    EXPECT_EQ(FaceOf(CharAt(*doc, 0, 0)), QStringLiteral("Times New Roman")); // \deff
    EXPECT_EQ(CharAt(*doc, 0, 0).fontPointSize(), 12.0);                      // the default 24 half-points
    EXPECT_EQ(FaceOf(CharAt(*doc, 0, 1)), QStringLiteral("Arial"));
    // \fs21 is 21 half-points, so odd values must keep their half.
    EXPECT_EQ(CharAt(*doc, 0, 1).fontPointSize(), 10.5);
    EXPECT_FALSE(CharAt(*doc, 0, 1).hasProperty(QTextFormat::ForegroundBrush)); // automatic colour
    EXPECT_EQ(CharAt(*doc, 0, 2).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(CharAt(*doc, 0, 3).foreground().color(), QColor(0, 128, 255));
    EXPECT_FALSE(
        CharAt(*doc, 0, 4).hasProperty(QTextFormat::ForegroundBrush)); // \cf0 of an automatic entry 0
    // \highlight uses the same colour table as \cf, so index 2 gives the same blue here.
    EXPECT_EQ(CharAt(*doc, 0, 5).background().color(), QColor(0, 128, 255));
    EXPECT_FALSE(CharAt(*doc, 0, 6).hasProperty(QTextFormat::BackgroundBrush));
    // \fs without a number goes back to the default of 24 half-points, not to size 0 or the 10.5
    // points before it.
    EXPECT_EQ(CharAt(*doc, 0, 6).fontPointSize(), 12.0);
}

TEST(RtfRead, CodePagesAndUnicode) {
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        // \fcharset134 decodes as GBK whatever the document's code page
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 x;}}\\f0 \\'bb\\'e1\\'d2\\'e9}", QStringLiteral("会议")},
        // \fcharset136 as Big5
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 x;}}\\f0 \\'b7\\'7c\\'c4\\'b3}", QStringLiteral("會議")},
        // the document's code page where the font gives none, and for ANSI fonts on a
        // double-byte system
        {"{\\rtf1\\ansi\\ansicpg936 \\'bb\\'e1}", QStringLiteral("会")},
        {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 x;}}\\f0 \\'d2\\'e9}", QStringLiteral("议")},
        // Windows-1252 by default and for \fcharset0
        {"{\\rtf1\\ansi caf\\'e9 \\'80 \\'93q\\'94}", QStringLiteral("café € “q”")},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", QStringLiteral("Да")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 x;}}\\f0 \\'e1}", QStringLiteral("α")},
        // \uN with its fallback skipped by \ucN, negative N, pairs of surrogates
        {"{\\rtf1\\ansi \\u20250?\\u35758?}", QStringLiteral("会议")},
        {"{\\rtf1\\ansi\\uc2 \\u20250\\'bb\\'e1\\u35758\\'d2\\'e9!}", QStringLiteral("会议!")},
        {"{\\rtf1\\ansi\\uc0 \\u20250\\u35758 x}", QStringLiteral("会议x")},
        {"{\\rtf1\\ansi \\u-29778?}", QString(QChar(0x8BAE))},
        {"{\\rtf1\\ansi \\u-10179?\\u-8704?}", QStringLiteral("\U0001F600")},
        {"{\\rtf1\\ansi {\\uc2 \\u20250 ab}cd}", QStringLiteral("会cd")},
        // escaped bytes and symbols
        {"{\\rtf1\\ansi \\'7b\\{\\}\\\\}", QStringLiteral("{{}\\")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf.toStdString());
        auto doc = ReadRtf(c.rtf);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->toPlainText(), c.text);
    }
    // Face names are decoded with the code page of their own entry. The second byte of the first
    // pair, 73, is an ASCII letter by itself, so the bytes must be taken in pairs.
    auto big5Face = ReadRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 \\'b7\\'73\\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}}\\f0 x}");
    EXPECT_EQ(FaceOf(CharAt(*big5Face, 0, 0)), QStringLiteral("新細明體"));
    auto unicodeFace =
        ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil \\u24494?\\u36719?\\u38597?\\u40657?;}}\\f0 x}");
    EXPECT_EQ(FaceOf(CharAt(*unicodeFace, 0, 0)), QStringLiteral("微软雅黑"));
}

TEST(RtfRead, EastAsianRunsTakeTheirAssociatedProperties) {
    // The form of another word processor: the size and weight of Chinese text are
    // given as associated properties after \dbch.
    auto doc = ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f5\\fcharset128 \\'91\\'76\\'91\\'cc;}}"
                       "\\pard\\plain\\rtlch\\afs24\\ltrch\\f0\\fs24\\dbch\\af10 "
                       "{\\hich\\af5\\loch\\f5\\dbch\\afs90\\ab\\dbch \\u20250\\'3f}"
                       "{\\hich\\af5\\loch\\f5\\fs90\\b\\loch Title}\\par}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("会Title"));
    // Offset 0 is the Chinese character and 1 the T of the title, one from each run.
    for (int i : {0, 1}) {
        const QTextCharFormat f = CharAt(*doc, 0, i);
        EXPECT_EQ(f.fontPointSize(), 45.0) << i;
        EXPECT_EQ(f.fontWeight(), QFont::Bold) << i;
        EXPECT_EQ(FaceOf(f), QStringLiteral("宋体")) << i;
    }
    // The form of yet another: every run hinted \dbch; Latin letters keep \f, Chinese
    // ones take the associated font.
    auto mixed =
        ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                "\\loch\\af0\\hich\\af0\\dbch\\af1 {\\rtlch\\af0\\ltrch\\f0\\fs30\\b Ab\\'bb\\'e1}}");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->toPlainText(), QStringLiteral("Ab会"));
    EXPECT_EQ(FaceOf(CharAt(*mixed, 0, 0)), QStringLiteral("Arial"));
    EXPECT_EQ(FaceOf(CharAt(*mixed, 0, 2)), QStringLiteral("宋体"));
    EXPECT_EQ(CharAt(*mixed, 0, 2).fontPointSize(), 15.0);
    EXPECT_EQ(CharAt(*mixed, 0, 2).fontWeight(), QFont::Bold);
}

TEST(RtfRead, ParagraphsBreaksAndAlignment) {
    // The second paragraph replaces the centring with \qr alone, and the third relies on \pard to
    // return to the left. \line must not end the paragraph, and \tqr applies just to the next \tx.
    auto doc =
        ReadRtf("{\\rtf1\\ansi \\pard\\qc centre\\par \\qr right\\par\\pard left\\line next\\tab t\\par"
                "\\qj\\li1440\\ri300\\fi-720\\sb150\\sa300\\sl360\\slmult1\\tx720\\tqr\\tx2880 j\\par"
                "\\pard\\sl-300\\slmult0 exact\\par\\par}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("centre\nright\nleft\nnext\tt\nj\nexact\n"));
    // \line gives a line but no block, so seven lines of text make six blocks. The sixth is the
    // empty paragraph of the second \par; that last \par opens no further one.
    ASSERT_EQ(doc->blockCount(), 6);
    EXPECT_EQ(Block(*doc, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Block(*doc, 1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Block(*doc, 2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(Block(*doc, 2).text(),
              QStringLiteral("left") + QChar(QChar::LineSeparator) + QStringLiteral("next\tt"));
    const QTextBlockFormat j = Block(*doc, 3).blockFormat();
    EXPECT_EQ(j.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Lengths are in twips, 15 to the pixel at 96 pixels to the inch: 300 is 20, -720 is -48 and
    // 150 is 10.
    EXPECT_DOUBLE_EQ(j.leftMargin(), 96.0); // 1440 twips = one inch
    EXPECT_DOUBLE_EQ(j.rightMargin(), 20.0);
    EXPECT_DOUBLE_EQ(j.textIndent(), -48.0);
    EXPECT_DOUBLE_EQ(j.topMargin(), 10.0);
    EXPECT_DOUBLE_EQ(j.bottomMargin(), 20.0);
    EXPECT_EQ(j.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // With \slmult1 the value counts in 240ths of a line: 360 / 240 is 1.5, or 150 percent.
    EXPECT_DOUBLE_EQ(j.lineHeight(), 150.0);
    ASSERT_EQ(j.tabPositions().size(), 2);
    // The second stop, 2880 / 15 = 192, is the one that takes the \tqr.
    EXPECT_DOUBLE_EQ(j.tabPositions()[1].position, 192.0);
    EXPECT_EQ(j.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_EQ(Block(*doc, 4).blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // A negative \sl is an exact height, so -300 becomes a fixed 20 pixels and not a minimum.
    EXPECT_DOUBLE_EQ(Block(*doc, 4).blockFormat().lineHeight(), 20.0);
}

TEST(RtfRead, ListsOfBothForms) {
    // The newer form goes from \ls through the override table to a list: \ls1 to list 7 with
    // bullets, \ls2 to list 8 with numbers on level 0 and lower-case letters on level 1. The older
    // form describes its bullet in a \pn group within the paragraph. \listtext and \pntext hold a
    // ready-made marker for readers without list support.
    auto doc = ReadRtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}"
        "{\\levelnumbers;}\\fi-360\\li720}\\listid7}{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{"
        "\\listoverride\\listid8\\ls2}}"
        "\\pard{\\listtext\\'95\\tab}\\ls1\\fi-360\\li720 one\\par{\\listtext\\'95\\tab}\\ls1 two\\par"
        "\\pard\\ls2 first\\par\\pard\\ls2\\ilvl1 sub\\par"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 "
        "legacy\\par"
        "\\pard plain\\par}");
    ASSERT_TRUE(doc);
    // No marker text may remain, or each item would show its bullet twice.
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("one\ntwo\nfirst\nsub\nlegacy\nplain"));
    QTextList* bullets = Block(*doc, 0).textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // Paragraphs with the same \ls share one list object, so the numbers of a numbered list would
    // run on.
    EXPECT_EQ(Block(*doc, 1).textList(), bullets);
    ASSERT_NE(Block(*doc, 2).textList(), nullptr);
    EXPECT_EQ(Block(*doc, 2).textList()->format().style(), QTextListFormat::ListDecimal);
    ASSERT_NE(Block(*doc, 3).textList(), nullptr);
    EXPECT_EQ(Block(*doc, 3).textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // \ilvl counts from 0 and the Qt indent from 1, so level 1 has indent 2.
    EXPECT_EQ(Block(*doc, 3).textList()->format().indent(), 2);
    ASSERT_NE(Block(*doc, 4).textList(), nullptr);
    EXPECT_EQ(Block(*doc, 4).textList()->format().style(), QTextListFormat::ListDisc);
    // \pard without \ls takes the paragraph out of the list.
    EXPECT_EQ(Block(*doc, 5).textList(), nullptr);
}

TEST(RtfRead, DestinationsShownAndSkipped) {
    QTemporaryDir dir;
    // A real, loadable picture, so a reader that followed the paths in the fields below would have
    // something to show and the checks would catch it.
    const QString png = dir.filePath(QStringLiteral("outside.png"));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));
    const QByteArray path = png.toUtf8();
    auto doc =
        ReadRtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
                "{\\header head}{\\footer foot}{\\*\\generator gen;}{\\*\\unknown skip}"
                "{\\field{\\*\\fldinst HYPERLINK \"file://" +
                path +
                "\"}{\\fldrslt {\\ul link}}} "
                "{\\field{\\*\\fldinst INCLUDEPICTURE \"" +
                path +
                "\" \\\\* MERGEFORMAT}{\\fldrslt}}"
                "{\\field{\\fldinst INCLUDETEXT \"" +
                path +
                "\"}{\\fldrslt inc}} "
                "{\\object\\objemb{\\*\\objclass Paint}\\objw10 ignored{\\*\\objdata 0105}{\\result res}} "
                "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}{\\shprslt shape}} "
                "{\\upr{ansi}{\\*\\ud{\\u20250?}}} {\\footnote note}{\\*\\bkmkstart b}end}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("link inc res shape 会 end"));
    EXPECT_TRUE(CharAt(*doc, 0, 0).fontUnderline());
    // Neither the file named by INCLUDEPICTURE nor the picture among the shape's properties may
    // come in.
    EXPECT_TRUE(Pictures(*doc).isEmpty());
    // No anchor, no reference to the file.
    EXPECT_FALSE(doc->toHtml().contains(QStringLiteral("outside.png")));
}

TEST(RtfRead, PicturesOfEveryKind) {
    QImage source(6, 4, QImage::Format_RGB32);
    source.fill(QColor(0, 128, 255));
    struct Case {
        const char* name;
        QByteArray rtf;
        QSize size;  // on the page, pixels
        QRgb colour; // of the decoded picture
    };
    const QByteArray dib = Dib24(5, 3, qRgb(255, 0, 0));
    // The size comes from the goal in twips if there is one, 180 / 15 = 12, even where \picw
    // differs, as in the first metafile. Otherwise the picture's own size counts, and the JPEG
    // case scales it: 6 x 4 at 200 and 50 percent is 12 x 2. \bin announces raw bytes by their
    // count, so braces among them are data. In the one-bit bitmap the first row has its bits set,
    // which is white.
    const Case cases[] = {
        {"png", Pict("\\pngblip\\picw6\\pich4\\picwgoal180\\pichgoal120", PngBytes(source)), QSize(12, 8),
         qRgb(0, 128, 255)},
        {"png-bin",
         "{\\rtf1 {\\pict\\pngblip\\bin" + QByteArray::number(PngBytes(source).size()) + " " +
             PngBytes(source) + "}}",
         QSize(6, 4), qRgb(0, 128, 255)},
        {"jpeg", Pict("\\jpegblip\\picscalex200\\picscaley50", JpegBytes(source)), QSize(12, 2),
         qRgb(0, 128, 255)},
        {"dib", Pict("\\dibitmap0\\picw5\\pich3", dib), QSize(5, 3), qRgb(255, 0, 0)},
        {"stretchdib",
         Pict("\\wmetafile8\\picw100\\pich50\\picwgoal300\\pichgoal150", MetafileWithDib(dib, 0x0F43)),
         QSize(20, 10), qRgb(255, 0, 0)},
        {"dibstretchblt", Pict("\\wmetafile8\\picwgoal300\\pichgoal150", MetafileWithDib(dib, 0x0B41)),
         QSize(20, 10), qRgb(255, 0, 0)},
        {"wbitmap",
         Pict("\\wbitmap0\\picw8\\pich2\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2",
              QByteArray::fromHex("ffff0000ffff0000")),
         QSize(8, 2), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = ReadRtf(c.rtf);
        ASSERT_TRUE(doc);
        const QList<Picture> pictures = Pictures(*doc);
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_DOUBLE_EQ(pictures[0].format.width(), c.size.width());
        EXPECT_DOUBLE_EQ(pictures[0].format.height(), c.size.height());
        // Names carry the reader's own scheme, so they point to resources in the document and not
        // to a file or address.
        EXPECT_TRUE(pictures[0].format.name().startsWith(rtf::PictureScheme() + QLatin1Char(':')));
        ASSERT_FALSE(pictures[0].image.isNull());
        const QRgb got = pictures[0].image.pixel(0, 0) & 0xFFFFFF;
        // The three channel differences are added up and may reach 12, because JPEG does not keep
        // colours exactly.
        EXPECT_LE(std::abs(qRed(got) - qRed(c.colour)) + std::abs(qGreen(got) - qGreen(c.colour)) +
                      std::abs(qBlue(got) - qBlue(c.colour)),
                  12);
    }
}

TEST(RtfRead, UndecodablePictureBecomesAnEmptyBoxOfItsSize) {
    // Data that is no metafile, a PNG cut after 30 bytes, a Macintosh picture, and a DIB with 20
    // of its 48 pixel bytes. The goal of 1500 x 750 twips gives the 100 x 50 pixels that the box
    // must have.
    const QByteArray inputs[] = {
        Pict("\\emfblip\\picwgoal1500\\pichgoal750", "not a metafile"),
        Pict("\\pngblip\\picwgoal1500\\pichgoal750", PngBytes(QImage(4, 4, QImage::Format_RGB32)).left(30)),
        Pict("\\macpict\\picwgoal1500\\pichgoal750", "1234"),
        Pict("\\dibitmap0\\picwgoal1500\\pichgoal750", Dib24(4, 4, 0).left(60)),
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.left(60).toStdString());
        auto doc = ReadRtf(input);
        ASSERT_TRUE(doc);
        const QList<Picture> pictures = Pictures(*doc);
        // The picture keeps its place in the text, so the layout around it holds even though it
        // cannot be shown.
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_DOUBLE_EQ(pictures[0].format.width(), 100.0);
        EXPECT_DOUBLE_EQ(pictures[0].format.height(), 50.0);
        ASSERT_EQ(pictures[0].image.size(), QSize(100, 50));
        EXPECT_EQ(qAlpha(pictures[0].image.pixel(50, 25)), 0); // empty inside, a frame around
        EXPECT_NE(qAlpha(pictures[0].image.pixel(0, 0)), 0);
    }
}

TEST(RtfRead, MalformedInputReturnsWithoutHarm) {
    QByteArray hugePng = PngBytes(QImage(2, 2, QImage::Format_RGB32));
    // Width and height of the PNG header set to 40,000 (the checksum no longer fits).
    const QByteArray side = QByteArray::fromHex("00009c40");
    // Width and height stand at offsets 16 and 20 of a PNG, behind the 8-byte signature and the
    // length and type of the first chunk, with the high byte first.
    hugePng.replace(16, 4, side);
    hugePng.replace(20, 4, side);
    QByteArray hugeDib = Dib24(1, 1, 0);
    // The DIB header has them at offsets 4 and 8 with the low byte first, so 40,000, or 0x9C40, is
    // stored as 40 9C 00 00.
    hugeDib.replace(4, 4, QByteArray::fromHex("409c0000"));
    hugeDib.replace(8, 4, QByteArray::fromHex("409c0000"));
    // Extreme nesting, lengths beyond the data or below zero, picture sizes far larger than their
    // data, numbers outside the int range, bad indexes and input that breaks off inside a token.
    // Entries 1 and 11 are used by number below, so new cases belong at the end. The last one
    // gives its length because it contains a zero byte, where a C string would end.
    const QByteArray inputs[] = {
        "{\\rtf1 " + QByteArray(100000, '{') + "deep",
        "{\\rtf1 a" + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "b}",
        "{\\rtf1 {\\pict\\pngblip\\bin999999999 abc}",
        "{\\rtf1 \\bin999999999 abc}",
        "{\\rtf1 \\bin-5 abc}",
        "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a0000000d4948",
        Pict("\\pngblip\\picwgoal600\\pichgoal600", hugePng),
        Pict("\\dibitmap0\\picw40000\\pich40000", hugeDib),
        Pict("\\wbitmap0\\picw40000\\pich40000\\wbmbitspixel32\\wbmwidthbytes160000", "00"),
        Pict("\\pngblip\\picwgoal2147483647\\pichgoal2147483647\\picscalex2147483647", "00"),
        "{\\rtf1 \\fs999999999999999999999 \\u99999999999 \\uc2147483647 x\\'",
        "{\\rtf1 }}}}}} text after the end {\\b}",
        "{\\rtf1 \\",
        "{\\rtf1 {\\fonttbl{\\f2147483647\\fcharset-1 ;}{\\f-3\\cpg99999 ;}}\\f2147483647\\'ff\\'ff}",
        "{\\rtf1 {\\colortbl\\red999\\green-1;;;}\\cf2147483647 \\cf-7 x\\highlight-1 y}",
        "{\\rtf1 \\ls-1\\ilvl99 x\\par\\ls2147483647 y\\par}",
        "{\\rtf1 " + QByteArray(5000, '\\') + "}",
        "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}",
        QByteArray("{\\rtf1 \0\x01\x80\xff\xfe", 11),
    };
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.left(60).toStdString());
        QTextDocument doc;
        // Damage after a valid \rtf header is no refusal: the reader returns true with whatever it
        // could make of the input.
        EXPECT_TRUE(rtf::ReadBytes(input, &doc));
    }
    // What the caps let through is still read: text before and after deep nesting.
    auto doc = ReadRtf(inputs[1]);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("ab"));
    auto afterEnd = ReadRtf(inputs[11]);
    // The first closing brace ends the document, and the text behind it is ignored.
    EXPECT_EQ(afterEnd->toPlainText(), QString());
}

TEST(RtfRead, RefusalsLeaveTheDocumentUnchanged) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    QString error;
    EXPECT_FALSE(rtf::ReadBytes("plain text, not rich", &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    QByteArray large("{\\rtf1 ");
    // The seven characters of the header come on top of kMaxInputBytes, so the input is just over
    // the limit.
    large.append(QByteArray(rtf::kMaxInputBytes, 'x'));
    // Without this the message of the previous refusal would satisfy the next check.
    error.clear();
    EXPECT_FALSE(rtf::ReadBytes(large, &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    error.clear();
    EXPECT_FALSE(rtf::ReadFile(QStringLiteral("/nonexistent/banner.rtf"), &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    // A device that was never opened is refused as well, before anything is read from it.
    QBuffer closed;
    EXPECT_FALSE(rtf::Read(closed, &doc, &error));
    // Blanks and a byte-order mark before the document are no reason to refuse it.
    EXPECT_TRUE(rtf::ReadBytes("\xEF\xBB\xBF \r\n{\\rtf1 ok}", &doc, &error));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ok"));
}

TEST(RtfRead, ReadingReplacesTheContentAndItsPictures) {
    QTextDocument doc;
    const QByteArray withPicture = Pict("\\dibitmap0", Dib24(2, 2, qRgb(1, 2, 3)));
    ASSERT_TRUE(rtf::ReadBytes(withPicture, &doc));
    const QString first = Pictures(doc).value(0).format.name();
    ASSERT_FALSE(first.isEmpty());
    // The same document is loaded twice, so anything left over from the first load would show.
    ASSERT_TRUE(rtf::ReadBytes("{\\rtf1 second}", &doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("second"));
    // The picture of the old content must go with it, or a document reused for many files would
    // keep growing.
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(first)).isNull());
    // An undo step would bring back text whose pictures are already gone.
    EXPECT_FALSE(doc.isUndoAvailable());
}

TEST(RtfRead, ReadsFromAFileAndADevice) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("banner.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kGbkBanner);
    // Writes out the buffered bytes before ReadFile opens the path on its own.
    file.close();
    QTextDocument doc;
    QString error;
    ASSERT_TRUE(rtf::ReadFile(path, &doc, &error)) << error.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\n\n\n会议"));
    QBuffer buffer;
    buffer.setData(kGbkBanner);
    buffer.open(QIODevice::ReadOnly);
    QTextDocument again;
    ASSERT_TRUE(rtf::Read(buffer, &again, &error));
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
}

TEST(RtfRead, LongDocumentsAreCutAtTheCaps) {
    QString error;
    QTextDocument doc;
    // A cut is not a failure: the call returns true with the document up to the cap, and the error
    // string tells that something was left out.
    ASSERT_TRUE(rtf::ReadBytes("{\\rtf1 " + QByteArray("p\\par ").repeated(rtf::kMaxParagraphs + 10) + "}",
                               &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_GE(doc.blockCount(), rtf::kMaxParagraphs);
    // One block more than the cap is allowed, for the paragraph left open at the cut.
    EXPECT_LE(doc.blockCount(), rtf::kMaxParagraphs + 1);

    error.clear();
    // Each repeat makes two runs of one character in different formats, so the input passes the
    // cap by about 20 runs.
    ASSERT_TRUE(rtf::ReadBytes(
        "{\\rtf1 " + QByteArray("{\\b x}{\\i y}").repeated(rtf::kMaxRuns / 2 + 10) + "}", &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    // characterCount includes the final paragraph mark. With one character to a run, what remains
    // is the number of runs kept.
    EXPECT_EQ(doc.characterCount() - 1, rtf::kMaxRuns);

    // The error string still holds the message of the cut above, so this also checks that a
    // complete load empties it.
    ASSERT_TRUE(rtf::ReadBytes("{\\rtf1 " + QByteArray("x\\par ").repeated(1000) + "}", &doc, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(RtfRead, PicturesPastTheCapShareOneEmptyBox) {
    const QByteArray one =
        "{\\pict\\dibitmap0\\picwgoal150\\pichgoal150 " + Dib24(2, 2, qRgb(9, 9, 9)).toHex() + "}";
    auto doc = ReadRtf("{\\rtf1 " + one.repeated(rtf::kMaxPictures + 3) + "}");
    ASSERT_TRUE(doc);
    const QList<Picture> pictures = Pictures(*doc);
    ASSERT_EQ(pictures.size(), rtf::kMaxPictures + 3);
    // The last picture within the cap is still decoded to its own 2 x 2 pixels.
    EXPECT_EQ(pictures[rtf::kMaxPictures - 1].image.size(), QSize(2, 2));
    EXPECT_NE(pictures[0].format.name(), pictures[1].format.name());
    // From the cap on, the pictures share one resource, so any number of them costs the memory of
    // a single box, while each keeps its format of 150 / 15 = 10 pixels.
    const QString shared = pictures[rtf::kMaxPictures].format.name();
    for (int i = rtf::kMaxPictures; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].format.name(), shared);
        EXPECT_DOUBLE_EQ(pictures[i].format.width(), 10.0); // still the picture's size on the page
    }
}
