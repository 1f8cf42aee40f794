// The RTF reader: one pass over the bytes with a stack of group states; text goes into
// the document through a cursor in runs of one character format.
#include "platform/rtf/Rtf.h"

#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfPicture.h"
#include "platform/ui/Font.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rtf {

// The counter lives as a property on the document itself, so pictures added by a read and by other
// callers share one sequence and no name is given twice. A document without the property starts at
// 0, which makes the first name rtfpicture:1.
QString AddPicture(QTextDocument* doc, const QImage& image) {
    const int n = doc->property("rtfPictureCount").toInt() + 1;
    doc->setProperty("rtfPictureCount", n);
    const QString name = PictureScheme() + QStringLiteral(":") + QString::number(n);
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
// What Qt indents a list by for each level at its default indent width; EndParagraph takes it off
// the paragraph's own margin so that it does not count twice.
constexpr double kListIndentPixels = 40.0;
constexpr int kMaxFonts = 4096;
// Entries past this are dropped, and text that names them gets no colour.
constexpr int kMaxColors = 4096;
constexpr int kMaxTabs = 64;
constexpr int kMaxDisplaySide = 8192; // pixels a picture may take on the page

// What the text and keywords of a group mean. A new group takes over the destination of the group
// around it, except that inside a picture or a legacy numbering it becomes Skip. A destination
// keyword then changes it for that group and for the groups opened inside it later.
enum class Dest {
    Text, // shown text
    Skip, // nothing of it is used
    Drop, // own text dropped, but a \result or \shprslt inside is shown
    Upr,  // the ANSI half of \upr: dropped, its \ud is shown
    FontTable,
    ColorTable,
    Pict,
    ListTable,
    ListOverride,
    // Legacy numbering: its keywords set the list style of the paragraph outside, and its own text
    // is not shown.
    Pn,
};

// Character formatting, copied along with its group, so that closing the group brings the outer
// formatting back. The generated comparison covers every field and decides, through RunKey, where
// a run ends; a field added here splits runs wherever it differs.
struct CharProps {
    int font = -1; // -1: the default font
    // 24 half points are 12 points, which is also what \fs without a number gives.
    int halfPoints = 24;
    int color = 0;      // index into the colour table
    int highlight = -1; // -1: none
    int vAlign = 0;     // 1 superscript, 2 subscript
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    // Associated properties of East Asian text (\dbch): -1 where not given, then the
    // ordinary ones apply.
    int script = 0;      // 0 \loch or \hich, 2 \dbch: which properties the text takes
    int assocTarget = 0; // 0 none, 1 \rtlch, 2 \dbch: what \af, \afs, \ab and \ai describe
    int aFont = -1, aHalfPoints = -1, aBold = -1, aItalic = -1;
    bool operator==(const CharProps&) const = default;
};

// Paragraph formatting, with lengths in twips. The values are gathered as the keywords come and
// are applied by EndParagraph when the paragraph closes.
struct ParaProps {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    std::vector<std::pair<int, int>> tabs; // position in twips, type
    // Set by \tqr, \tqc or \tqdec for the next \tx, which uses it and puts it back to 0, a left
    // tab.
    int pendingTabType = 0;
    int listStyle = 0; // a QTextListFormat::Style, 0 for none
    int listId = -1;   // \ls number, -1 for a \pn paragraph
    int level = 0;
};

// The state of one open brace. OpenGroup copies the whole struct, so a group starts with
// everything in force around it, and CloseGroup drops the copy, which undoes what the group
// changed.
struct Group {
    Dest dest = Dest::Text;
    Dest uprOuter = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    bool star = false;
    int pnOwner = -1; // for Dest::Pn: the group whose paragraph it describes
};

// A font table entry. The name is collected as bytes and decoded when it ends, because \fcharset
// and \cpg, which say how to read it, may arrive after \f has made the entry.
struct FontEntry {
    QString name;
    QByteArray nameBytes;
    int charset = -1;
    int cpg = 0;
    bool nameDone = false;
};

// Control words reduced to what the reader does about them. Several words may share one value, as
// \sect and \page share Par, and None stands for a word that has no effect of its own.
enum class Kw {
    None,
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Object,
    Result,
    FldRslt,
    Shp,
    ShpRslt,
    ShpPict,
    Pn,
    PnText,
    ListTable,
    ListOverrideTable,
    Upr,
    Ud,
    SkipDest,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    StrikeD,
    Font,
    FontSize,
    Color,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    // paragraphs
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    Ls,
    Ilvl,
    // special characters
    Par,
    Line,
    Tab,
    Cell,
    Row,
    EmDash,
    EnDash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    EmSpace,
    EnSpace,
    QmSpace,
    U,
    Uc,
    Bin,
    // font table
    FCharset,
    Cpg,
    // colour table
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    DiBitmap,
    WBitmap,
    WMetafile,
    EmfBlip,
    MacPict,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    WbmBitsPixel,
    WbmPlanes,
    WbmWidthBytes,
    // lists
    List,
    ListLevel,
    LevelNfc,
    ListId,
    ListOverride,
    // script of the text
    Loch,
    Hich,
    Dbch,
    Rtlch,
    Ltrch,
    AFont,
    AFontSize,
    ABold,
    AItalic,
    // legacy numbering
    PnLvlBlt,
    PnLvlBody,
    PnLvl,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
};

// The table is built once, at the first call, and its keys point at string literals, which live as
// long as the program. Matching is exact, letter case included, and a word that is not found is
// handled as None. \field is listed as None so that its group stays text: the \fldinst inside it
// is skipped and the \fldrslt shown.
const std::unordered_map<std::string_view, Kw>& Keywords() {
    static const std::unordered_map<std::string_view, Kw> table = {
        {"fonttbl", Kw::FontTable},
        {"colortbl", Kw::ColorTable},
        {"pict", Kw::Pict},
        {"object", Kw::Object},
        {"result", Kw::Result},
        {"fldrslt", Kw::FldRslt},
        {"shp", Kw::Shp},
        {"shprslt", Kw::ShpRslt},
        {"shppict", Kw::ShpPict},
        {"pn", Kw::Pn},
        {"pntext", Kw::PnText},
        {"listtable", Kw::ListTable},
        {"listoverridetable", Kw::ListOverrideTable},
        {"upr", Kw::Upr},
        {"ud", Kw::Ud},
        // destinations that hold nothing to show, or something never followed
        {"stylesheet", Kw::SkipDest},
        {"info", Kw::SkipDest},
        {"header", Kw::SkipDest},
        {"headerl", Kw::SkipDest},
        {"headerr", Kw::SkipDest},
        {"headerf", Kw::SkipDest},
        {"footer", Kw::SkipDest},
        {"footerl", Kw::SkipDest},
        {"footerr", Kw::SkipDest},
        {"footerf", Kw::SkipDest},
        {"footnote", Kw::SkipDest},
        {"annotation", Kw::SkipDest},
        {"listtext", Kw::SkipDest},
        {"fldinst", Kw::SkipDest},
        {"nonshppict", Kw::SkipDest},
        {"xe", Kw::SkipDest},
        {"tc", Kw::SkipDest},
        {"txe", Kw::SkipDest},
        {"rxe", Kw::SkipDest},
        {"bkmkstart", Kw::SkipDest},
        {"bkmkend", Kw::SkipDest},
        {"shpinst", Kw::SkipDest},
        {"shptxt", Kw::SkipDest},
        {"template", Kw::SkipDest},
        {"author", Kw::SkipDest},
        {"title", Kw::SkipDest},
        {"subject", Kw::SkipDest},
        {"operator", Kw::SkipDest},
        {"keywords", Kw::SkipDest},
        {"comment", Kw::SkipDest},
        {"doccomm", Kw::SkipDest},
        {"objdata", Kw::SkipDest},
        {"objclass", Kw::SkipDest},
        {"objname", Kw::SkipDest},
        {"datafield", Kw::SkipDest},
        {"ftnsep", Kw::SkipDest},
        {"ftnsepc", Kw::SkipDest},
        {"ftncn", Kw::SkipDest},
        {"aftnsep", Kw::SkipDest},
        {"aftnsepc", Kw::SkipDest},
        {"aftncn", Kw::SkipDest},
        {"do", Kw::SkipDest},
        {"pntxta", Kw::SkipDest},
        {"pntxtb", Kw::SkipDest},
        {"leveltext", Kw::SkipDest},
        {"levelnumbers", Kw::SkipDest},
        {"listname", Kw::SkipDest},
        {"revtbl", Kw::SkipDest},
        {"filetbl", Kw::SkipDest},
        {"printim", Kw::SkipDest},
        {"creatim", Kw::SkipDest},
        {"revtim", Kw::SkipDest},
        {"buptim", Kw::SkipDest},
        {"picprop", Kw::SkipDest},
        {"blipuid", Kw::SkipDest},
        {"sp", Kw::SkipDest},
        {"sn", Kw::SkipDest},
        {"sv", Kw::SkipDest},
        {"field", Kw::None},
        // document
        {"ansi", Kw::Ansi},
        {"mac", Kw::Mac},
        {"pc", Kw::Pc},
        {"pca", Kw::Pca},
        {"ansicpg", Kw::AnsiCpg},
        {"deff", Kw::Deff},
        // characters
        {"plain", Kw::Plain},
        {"b", Kw::Bold},
        {"i", Kw::Italic},
        {"ul", Kw::Underline},
        {"uld", Kw::Underline},
        {"uldb", Kw::Underline},
        {"ulw", Kw::Underline},
        {"ulth", Kw::Underline},
        {"uldash", Kw::Underline},
        {"uldashd", Kw::Underline},
        {"uldashdd", Kw::Underline},
        {"ulwave", Kw::Underline},
        {"ulhwave", Kw::Underline},
        {"ululdbwave", Kw::Underline},
        {"ulldash", Kw::Underline},
        {"ulthd", Kw::Underline},
        {"ulthdash", Kw::Underline},
        {"ulthldash", Kw::Underline},
        {"ulthdashd", Kw::Underline},
        {"ulthdashdd", Kw::Underline},
        {"ulnone", Kw::UnderlineNone},
        {"strike", Kw::Strike},
        {"striked", Kw::StrikeD},
        {"f", Kw::Font},
        {"fs", Kw::FontSize},
        {"cf", Kw::Color},
        {"highlight", Kw::Highlight},
        {"cb", Kw::Highlight},
        {"chcbpat", Kw::Highlight},
        {"super", Kw::Super},
        {"sub", Kw::Sub},
        {"nosupersub", Kw::NoSuperSub},
        {"v", Kw::Hidden},
        // paragraphs
        {"pard", Kw::Pard},
        {"ql", Kw::Ql},
        {"qc", Kw::Qc},
        {"qr", Kw::Qr},
        {"qj", Kw::Qj},
        {"qd", Kw::Qj},
        {"li", Kw::Li},
        {"lin", Kw::Li},
        {"ri", Kw::Ri},
        {"rin", Kw::Ri},
        {"fi", Kw::Fi},
        {"sb", Kw::Sb},
        {"sa", Kw::Sa},
        {"sl", Kw::Sl},
        {"slmult", Kw::SlMult},
        {"tx", Kw::Tx},
        {"tqr", Kw::Tqr},
        {"tqc", Kw::Tqc},
        {"tqdec", Kw::Tqdec},
        {"ls", Kw::Ls},
        {"ilvl", Kw::Ilvl},
        // special characters
        {"par", Kw::Par},
        {"sect", Kw::Par},
        {"page", Kw::Par},
        {"column", Kw::Par},
        {"line", Kw::Line},
        {"tab", Kw::Tab},
        {"cell", Kw::Cell},
        {"nestcell", Kw::Cell},
        {"row", Kw::Row},
        {"nestrow", Kw::Row},
        {"emdash", Kw::EmDash},
        {"endash", Kw::EnDash},
        {"bullet", Kw::Bullet},
        {"lquote", Kw::LQuote},
        {"rquote", Kw::RQuote},
        {"ldblquote", Kw::LDblQuote},
        {"rdblquote", Kw::RDblQuote},
        {"emspace", Kw::EmSpace},
        {"enspace", Kw::EnSpace},
        {"qmspace", Kw::QmSpace},
        {"u", Kw::U},
        {"uc", Kw::Uc},
        {"bin", Kw::Bin},
        // font table
        {"fcharset", Kw::FCharset},
        {"cpg", Kw::Cpg},
        // colour table
        {"red", Kw::Red},
        {"green", Kw::Green},
        {"blue", Kw::Blue},
        // pictures
        {"pngblip", Kw::PngBlip},
        {"jpegblip", Kw::JpegBlip},
        {"dibitmap", Kw::DiBitmap},
        {"wbitmap", Kw::WBitmap},
        {"wmetafile", Kw::WMetafile},
        {"emfblip", Kw::EmfBlip},
        {"macpict", Kw::MacPict},
        {"pmmetafile", Kw::MacPict},
        {"picw", Kw::PicW},
        {"pich", Kw::PicH},
        {"picwgoal", Kw::PicWGoal},
        {"pichgoal", Kw::PicHGoal},
        {"picscalex", Kw::PicScaleX},
        {"picscaley", Kw::PicScaleY},
        {"wbmbitspixel", Kw::WbmBitsPixel},
        {"wbmplanes", Kw::WbmPlanes},
        {"wbmwidthbytes", Kw::WbmWidthBytes},
        // lists
        {"list", Kw::List},
        {"listlevel", Kw::ListLevel},
        {"levelnfc", Kw::LevelNfc},
        {"levelnfcn", Kw::LevelNfc},
        {"listid", Kw::ListId},
        {"listoverride", Kw::ListOverride},
        // script of the text
        {"loch", Kw::Loch},
        {"hich", Kw::Hich},
        {"dbch", Kw::Dbch},
        {"rtlch", Kw::Rtlch},
        {"ltrch", Kw::Ltrch},
        {"af", Kw::AFont},
        {"afs", Kw::AFontSize},
        {"ab", Kw::ABold},
        {"ai", Kw::AItalic},
        // legacy numbering
        {"pnlvlblt", Kw::PnLvlBlt},
        {"pnlvlbody", Kw::PnLvlBody},
        {"pnlvl", Kw::PnLvl},
        {"pndec", Kw::PnDec},
        {"pnucltr", Kw::PnUcLtr},
        {"pnlcltr", Kw::PnLcLtr},
        {"pnucrm", Kw::PnUcRm},
        {"pnlcrm", Kw::PnLcRm},
    };
    return table;
}

int ListStyleOfNfc(int nfc) {
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDisc; // 23 bullet, 255 none and the rest
    }
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a character that IsHex accepts. Setting bit 0x20 lowers a letter: 'B' is 0x42, becomes
// 0x62 ('b') and gives 1 + 10 = 11.
int HexValue(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Code pages in which one character may take two bytes.
bool IsDbcs(int cp) {
    return cp == 932 || cp == 936 || cp == 949 || cp == 950 || cp == 1361;
}

// Reads one document in one go: build it, call Run once, then ask CutShort. The data is held by
// reference and must outlive the reader. Shown bytes gather in m_bytes, FlushBytes decodes them
// into m_run, and FlushRun inserts the run into the document formatted by m_runProps. A change of
// code page ends the first stage, a change of formatting ends both. HandleKeyword changes the
// group on top of the stack, and the text that follows takes its formatting from there.
class Reader {
public:
    Reader(const QByteArray& data, QTextDocument* doc) : m_data(data), m_doc(doc), m_cursor(doc) {}
    void Run();
    bool CutShort() const { return m_cutShort; }

private:
    // input
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    // groups
    std::vector<Group> m_stack;
    int m_overflow = 0;      // groups open beyond the depth cap
    // Also keeps FinishDocument from doing its work twice, since both the close of the outermost
    // group and the end of Run call it.
    bool m_done = false;     // the document is complete
    bool m_stop = false;     // reading ends here
    bool m_cutShort = false; // ... because a cap was reached
    int m_paragraphs = 0, m_runs = 0, m_pictures = 0;
    QString m_tinyBox; // the shared picture of empty boxes past the caps
    // document tables
    int m_ansiCpg = 1252;
    // The font number that applies where a group names none.
    int m_deff = 0;
    QHash<int, FontEntry> m_fonts;
    // The font table entry being filled; -1 before the first \f of the table.
    int m_curFont = -1;
    // An entry without a value is the automatic colour, which leaves the colour of the text format
    // unset.
    std::vector<std::optional<QColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    QHash<int, std::array<int, 9>> m_listLevels; // \listid -> number format per level
    QHash<int, int> m_overrides;                 // \ls -> \listid
    // The \list being read: its id and the level reached so far. m_buildDepth holds the stack size
    // at its group, 0 while no list is open.
    int m_buildListId = -1, m_buildLevel = -1;
    size_t m_buildDepth = 0;
    std::array<int, 9> m_buildNfc{};
    // The \listid of the override being read, kept until the \ls that it is tied to.
    int m_overrideListId = -1;
    // One decoder for each code page met, made at its first use.
    std::unordered_map<int, std::unique_ptr<CodePageDecoder>> m_decoders;
    // text output
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    QString m_run;
    QByteArray m_bytes;
    // The code page that m_bytes are in; it has to stay as it is until they are decoded.
    int m_bytesCodePage = 0;
    CharProps m_runProps;
    int m_ucSkip = 0;
    // A paragraph has ended, but the block for the next one is not opened yet; EnsureBlock does
    // that.
    bool m_pendingBreak = false;
    // The lists made so far, by list number, level and style.
    QHash<QString, QTextList*> m_lists;
    // picture being read
    PictInfo m_pict;
    QByteArray m_pictData;
    // The first digit of a hex pair waiting for its second, or -1.
    int m_pictNibble = -1;
    bool m_pictOverflow = false;
    // The stack size at the \pict group, 0 while no picture is being read.
    size_t m_pictDepth = 0;
    // The pixels that the pictures still to come may take together; EndPict lowers it.
    qint64 m_pixelBudget = kMaxDocumentPixels;

    Group& Top() { return m_stack.back(); }
    void OpenGroup();
    void CloseGroup();
    void ControlWord();
    void ControlSymbol(char c);
    void HandleKeyword(std::string_view word, bool hasParam, int param);
    void PlainText();
    void TextByte(char b);
    void TextString(const QString& s);
    int CodePageOfFont(int font);
    CharProps Effective(const CharProps& c, bool eastAsian) const;
    CharProps RunKey(const CharProps& c) const;
    int TextFont(const CharProps& c) const;
    CodePageDecoder& Decoder(int codePage);
    void FlushBytes();
    void FlushRun();
    void EnsureBlock();
    bool Count(int& counter, int cap);
    void EndParagraph(const Group& g);
    void FinishDocument();
    QTextCharFormat CharFormat(const CharProps& p);
    void FinishFontName();
    void BeginPict();
    void EndPict();
    void SkipBinary(qint64 n, bool keep);
};

// Each turn of the loop consumes at least one byte. ControlWord expects m_pos on the first letter,
// ControlSymbol past its symbol and PlainText on the first ordinary byte. The loop ends with the
// data, at the close of the outermost group or when a cap is reached.
void Reader::Run() {
    // One edit block for the whole document: no layout work until the end.
    m_cursor.beginEditBlock();
    // Whatever precedes the document's group (blanks, a byte-order mark) is passed over.
    m_pos = 0;
    while (m_pos < m_data.size() && !m_done && !m_stop) {
        const char c = m_data[m_pos];
        if (m_overflow > 0) {
            // Beyond the depth cap: only the braces count until the deep groups close.
            ++m_pos;
            // An escaped brace is no brace: the byte after a backslash is passed over, so that \{
            // does not change the depth.
            if (c == '\\' && m_pos < m_data.size())
                ++m_pos;
            else if (c == '{')
                ++m_overflow;
            else if (c == '}')
                --m_overflow;
            continue;
        }
        if (c == '{') {
            ++m_pos;
            OpenGroup();
        } else if (m_stack.empty()) {
            ++m_pos; // nothing outside the document's group
        } else if (c == '}') {
            ++m_pos;
            CloseGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_data.size())
                break;
            if (IsLetter(m_data[m_pos]))
                ControlWord();
            else
                ControlSymbol(m_data[m_pos++]);
        } else {
            PlainText();
        }
    }
    // When the input breaks off or a cap stops it, this writes out what is still pending; after a
    // proper end it returns at once.
    FinishDocument();
    m_cursor.endEditBlock();
}

void Reader::OpenGroup() {
    FlushBytes();
    m_ucSkip = 0;
    // The brace that finds 256 groups open is not pushed. It sets m_overflow to 1, and Run then
    // does nothing but count braces until the count is back at 0.
    if (m_stack.size() >= size_t(kMaxGroupDepth)) {
        m_overflow = 1;
        return;
    }
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    // Everything is inherited except the \* mark, which belongs to the group it stands in.
    Group g = Top();
    g.star = false;
    if (g.dest == Dest::Pict || g.dest == Dest::Pn)
        g.dest = Dest::Skip; // groups inside a picture or a legacy numbering hold no text
    m_stack.push_back(std::move(g));
}

// Completes what the group was collecting while it is still on the stack, then pops it. The text
// run is left open: if the outer formatting equals that of the run, text after the brace goes on
// in the same run.
void Reader::CloseGroup() {
    if (m_stack.empty())
        return;
    FlushBytes();
    m_ucSkip = 0;
    Group& g = Top();
    // In {\f0 Arial;} the semicolon has ended the name already; this covers a name without one.
    if (g.dest == Dest::FontTable)
        FinishFontName();
    // Groups inside a picture are Skip, so this is the \pict group itself. EndPict looks at the
    // group below it and therefore has to run before the pop.
    if (g.dest == Dest::Pict && m_stack.size() == m_pictDepth) {
        EndPict();
    }
    // The \list group itself closes, not one of the level groups inside it. Its level formats are
    // stored under the \listid found in it; a list without an id cannot be referred to and is
    // dropped.
    if (g.dest == Dest::ListTable && m_buildDepth == m_stack.size()) {
        if (m_buildListId != -1 && m_listLevels.size() < 1024)
            m_listLevels.insert(m_buildListId, m_buildNfc);
        m_buildDepth = 0;
    }
    if (m_stack.size() == 1) {
        // The document's group closes: the document ends here.
        FinishDocument();
        m_done = true;
        return;
    }
    // A character format change at the group's end ends the run.
    m_stack.pop_back();
}

void Reader::ControlWord() {
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && IsLetter(m_data[m_pos]))
        ++m_pos;
    const qsizetype len = m_pos - start;
    std::string_view word(m_data.constData() + start, size_t(std::min<qsizetype>(len, 32)));
    if (len > 32)
        word = std::string_view(); // no keyword is that long
    bool negative = false;
    // A minus sign belongs to the word only when a digit follows it; otherwise it stays in the
    // input as text.
    if (m_pos < m_data.size() && m_data[m_pos] == '-' && m_pos + 1 < m_data.size() &&
        m_data[m_pos + 1] >= '0' && m_data[m_pos + 1] <= '9') {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    qint64 value = 0;
    while (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
        hasParam = true;
        // Digits past this bound are consumed but not added, so a long number cannot overflow 64
        // bits. The clamp further down brings the value into the range of int.
        if (value < 100000000000LL)
            value = value * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    // One blank after the word is its delimiter and is swallowed; a second one is text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    if (negative)
        value = -value;
    if (word == "bin") {
        // The bytes follow whatever else is going on, and are never parsed.
        const bool keep = Top().dest == Dest::Pict && m_ucSkip == 0;
        // \bin with all its data counts as one fallback character, and such data is not kept for a
        // picture.
        if (m_ucSkip > 0)
            --m_ucSkip;
        SkipBinary(hasParam ? value : 0, keep);
        return;
    }
    if (word == "u") {
        // A Unicode character counts for itself, not for a pending \uc skip.
        m_ucSkip = 0;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    // The lower bound leaves out -2147483648, so that the number can be negated without overflow.
    const int param = int(std::clamp<qint64>(value, -2147483647LL, 2147483647LL));
    HandleKeyword(word, hasParam, param);
}

// Steps over n bytes, or over what is left when the input is shorter, so that braces and
// backslashes in binary data are not taken as syntax. With keep the bytes are added to the
// picture. Data that would pass kMaxPictureBytes is left out and sets m_pictOverflow, and EndPict
// then shows an empty box.
void Reader::SkipBinary(qint64 n, bool keep) {
    if (n < 0)
        n = 0;
    const qint64 available = m_data.size() - m_pos;
    if (n > available)
        n = available;
    if (keep && !m_pictOverflow) {
        if (m_pictData.size() + n > kMaxPictureBytes)
            m_pictOverflow = true;
        else
            m_pictData.append(m_data.constData() + m_pos, n);
    }
    m_pos += n;
}

void Reader::ControlSymbol(char c) {
    if (c == '\'') {
        int value = 0, digits = 0;
        // Up to two hex digits are taken: \'e4 gives 14 * 16 + 4 = 228. With a single digit the
        // value is that digit; with none the symbol is ignored.
        while (digits < 2 && m_pos < m_data.size() && IsHex(m_data[m_pos])) {
            value = value * 16 + HexValue(m_data[m_pos++]);
            ++digits;
        }
        if (digits == 0)
            return;
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        TextByte(char(value));
        return;
    }
    if (c == '*') {
        // The mark is read by the next keyword in this group; it does not use up a fallback
        // character.
        Top().star = true;
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        TextByte(c);
        break;
    case '~':
        TextString(QString(QChar(0x00A0)));
        break;
    case '_':
        TextString(QString(QChar(0x2011)));
        break;
    // A backslash before a line break means \par. Of a CR LF pair the backslash takes the first,
    // and PlainText ignores the second.
    case '\r':
    case '\n':
        HandleKeyword("par", false, 0);
        break;
    case '\t':
        HandleKeyword("tab", false, 0);
        break;
    default:
        break; // \- optional hyphen, \: \| and unknown symbols
    }
}

void Reader::PlainText() {
    // A stretch of ordinary bytes at once.
    const qsizetype start = m_pos;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}' || c == '\\')
            break;
        ++m_pos;
    }
    Group& g = Top();
    // Picture data is hex text. Digits pair up across line breaks, and across calls through
    // m_pictNibble: '4' and then '2' give 4 << 4 | 2 = 0x42. Other characters are ignored.
    if (g.dest == Dest::Pict) {
        for (qsizetype i = start; i < m_pos; ++i) {
            const char c = m_data[i];
            if (!IsHex(c))
                continue;
            if (m_pictNibble < 0) {
                m_pictNibble = HexValue(c);
            } else {
                if (m_pictData.size() >= kMaxPictureBytes)
                    m_pictOverflow = true;
                else
                    m_pictData.append(char(m_pictNibble << 4 | HexValue(c)));
                m_pictNibble = -1;
            }
        }
        return;
    }
    // The other destinations make no use of plain text; their keywords carry all that is read from
    // them.
    if (g.dest != Dest::Text && g.dest != Dest::FontTable && g.dest != Dest::ColorTable)
        return;
    for (qsizetype i = start; i < m_pos; ++i) {
        const char c = m_data[i];
        // Line breaks are layout of the RTF source, not text, and do not count as fallback
        // characters.
        if (c == '\r' || c == '\n')
            continue;
        if (m_ucSkip > 0) {
            --m_ucSkip;
            continue;
        }
        if (c == '\t') {
            HandleKeyword("tab", false, 0);
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        TextByte(c);
    }
}

// Takes one byte of text and lets the destination of the current group decide what it is: shown
// text, part of a font name or the end of a colour entry.
void Reader::TextByte(char b) {
    Group& g = Top();
    switch (g.dest) {
    case Dest::Text: {
        if (g.chr.hidden)
            return;
        const CharProps e = RunKey(g.chr);
        const int cp = CodePageOfFont(TextFont(g.chr));
        // The order matters: waiting bytes are decoded with the old code page, and the run is
        // written with the old formatting, before either is replaced. A new code page under the
        // same formatting ends the bytes but not the run.
        if (!(e == m_runProps) || cp != m_bytesCodePage) {
            FlushBytes();
            if (!(e == m_runProps))
                FlushRun();
            m_runProps = e;
            m_bytesCodePage = cp;
        }
        m_bytes.append(b);
        break;
    }
    case Dest::FontTable: {
        // Text before any \f goes to an entry numbered -1; when the table is full, no such entry
        // is made.
        if (m_curFont == -1 && !m_fonts.contains(-1) && m_fonts.size() >= kMaxFonts)
            return;
        FontEntry& f = m_fonts[m_curFont];
        if (f.nameDone)
            return;
        if (b == ';') {
            FinishFontName();
            return;
        }
        if (f.nameBytes.size() < 256)
            f.nameBytes.append(b);
        break;
    }
    case Dest::ColorTable:
        // A semicolon ends an entry. In {\colortbl;\red255\green0\blue0;} the first one makes
        // entry 0 without a colour, the automatic one, and the second makes entry 1, red.
        if (b == ';') {
            if (int(m_colors.size()) < kMaxColors) {
                if (m_colorSet)
                    m_colors.emplace_back(QColor(m_red, m_green, m_blue));
                else
                    m_colors.emplace_back(std::nullopt);
            }
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    default:
        break;
    }
}

void Reader::TextString(const QString& s) {
    Group& g = Top();
    if (g.dest == Dest::FontTable) {
        FontEntry& f = m_fonts[m_curFont];
        if (!f.nameDone && f.name.size() < 256) {
            // The bytes so far are decoded first, so that they stay ahead of the new characters in
            // the name.
            if (!f.nameBytes.isEmpty()) {
                f.name += Decoder(CodePageOfFont(m_curFont)).Decode(f.nameBytes);
                f.nameBytes.clear();
            }
            f.name += s;
        }
        return;
    }
    if (g.dest != Dest::Text || g.chr.hidden)
        return;
    // Bytes that came earlier are moved into the run first; otherwise they would land behind s.
    FlushBytes();
    const CharProps e = RunKey(g.chr);
    if (!(e == m_runProps)) {
        FlushRun();
        m_runProps = e;
    }
    m_run += s;
}

// The properties of text: East Asian characters after \dbch take the associated ones.
CharProps Reader::Effective(const CharProps& c, bool eastAsian) const {
    CharProps e = c;
    if (c.script == 2 && eastAsian) {
        // An associated font that is missing from the font table leaves the ordinary one in place.
        if (c.aFont >= 0 && m_fonts.contains(c.aFont))
            e.font = c.aFont;
        if (c.aHalfPoints > 0)
            e.halfPoints = c.aHalfPoints;
        if (c.aBold >= 0)
            e.bold = c.aBold != 0;
        if (c.aItalic >= 0)
            e.italic = c.aItalic != 0;
    }
    e.script = e.assocTarget = 0;
    e.aFont = e.aHalfPoints = e.aBold = e.aItalic = -1;
    return e;
}

// What decides a run: the properties with the associated ones where they can apply.
CharProps Reader::RunKey(const CharProps& c) const {
    CharProps k = c;
    // assocTarget steers later keywords and says nothing about the text itself, so \ltrch or
    // \rtlch between two words does not split the run.
    k.assocTarget = 0;
    if (k.script != 2)
        k.aFont = k.aHalfPoints = k.aBold = k.aItalic = -1;
    return k;
}

// The font whose character set decodes the text's bytes.
int Reader::TextFont(const CharProps& c) const {
    // Bytes after \dbch are in the code page of the associated font, if the table has that font.
    // Other text goes by its own font, or by the \deff font when it names none.
    if (c.script == 2 && c.aFont >= 0 && m_fonts.contains(c.aFont))
        return c.aFont;
    return c.font < 0 ? m_deff : c.font;
}

// Tells which characters take the associated properties after \dbch: U+4E2D does, while the dash
// U+2014 and Latin letters do not.
bool IsEastAsian(char32_t u) {
    return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xA960 && u <= 0xA97F) ||
           (u >= 0xAC00 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x20000 && u <= 0x3FFFF);
}

// The font's \cpg comes before its character set, and the document's page serves for an unknown
// font or a set that gives none. Character set 204 gives 1251; set 0 gives 1252, but 936 in a
// document with \ansicpg936.
int Reader::CodePageOfFont(int font) {
    auto it = m_fonts.constFind(font);
    if (it == m_fonts.constEnd())
        return m_ansiCpg;
    if (it->cpg > 0)
        return it->cpg;
    const int cp = CodePageOfCharset(it->charset);
    if (cp == 0)
        return m_ansiCpg;
    // Writers on double-byte systems often mark their fonts ANSI.
    if (it->charset == 0 && IsDbcs(m_ansiCpg))
        return m_ansiCpg;
    return cp;
}

CodePageDecoder& Reader::Decoder(int codePage) {
    auto& slot = m_decoders[codePage];
    if (!slot)
        slot = std::make_unique<CodePageDecoder>(codePage);
    return *slot;
}

// Decodes the collected bytes in one piece, because the halves of a double-byte character arrive
// one at a time: \'d6\'d0 in code page 936 is a single character.
void Reader::FlushBytes() {
    if (m_bytes.isEmpty())
        return;
    m_run += Decoder(m_bytesCodePage).Decode(m_bytes);
    m_bytes.clear();
}

// Counts one more item against its cap. The item that goes past it sets m_stop, which ends the
// loop in Run, and from then on each call refuses, whatever counter is passed.
bool Reader::Count(int& counter, int cap) {
    if (m_stop)
        return false;
    if (++counter > cap) {
        m_stop = m_cutShort = true;
        return false;
    }
    return true;
}

// Opens the block that an earlier \par asked for. The delay keeps a final \par from leaving an
// empty paragraph: two lines of text, each closed by \par, make two blocks and not three.
void Reader::EnsureBlock() {
    if (m_pendingBreak) {
        m_cursor.insertBlock();
        m_pendingBreak = false;
    }
}

// Moves the collected text into the document under m_runProps. It has to run before those
// properties change and before anything else is inserted at the cursor.
void Reader::FlushRun() {
    FlushBytes();
    if (m_run.isEmpty())
        return;
    // Control characters (a \'01 of a list text, say) are no text; lone surrogates and
    // the characters the document keeps for itself are replaced.
    m_run.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    // With nothing left after the removal, no block is opened and no run is counted.
    if (m_run.isEmpty())
        return;
    for (qsizetype i = 0; i < m_run.size(); ++i) {
        const QChar c = m_run[i];
        if (c.isHighSurrogate() && i + 1 < m_run.size() && m_run[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter ||
            c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar(0xFFFE) || c == QChar(0xFFFF))
            m_run[i] = QChar::ReplacementCharacter;
    }
    EnsureBlock();
    // Without \dbch the whole run has one format. Once a cap has been reached the text is dropped.
    if (m_runProps.script != 2) {
        if (Count(m_runs, kMaxRuns))
            m_cursor.insertText(m_run, CharFormat(Effective(m_runProps, false)));
        m_run.clear();
        return;
    }
    // After \dbch: East Asian characters and the others in their own runs.
    qsizetype start = 0;
    // startClass tells whether the piece that begins at start is East Asian. Take two Latin
    // letters and an ideograph: at index 2 the class changes, so characters 0 and 1 are inserted
    // and a new piece begins at 2; at index 3, the end, that piece is inserted under the
    // associated properties.
    bool startClass = false;
    for (qsizetype i = 0; i <= m_run.size();) {
        bool cls = false;
        qsizetype next = i + 1;
        if (i < m_run.size()) {
            char32_t u = m_run[i].unicode();
            // A surrogate pair is classed by its full code point and stepped over as one, so no
            // piece ends in the middle of it.
            if (m_run[i].isHighSurrogate() && i + 1 < m_run.size() && m_run[i + 1].isLowSurrogate()) {
                u = QChar::surrogateToUcs4(m_run[i], m_run[i + 1]);
                next = i + 2;
            }
            cls = IsEastAsian(u);
        }
        if (i == m_run.size() || (i > start && cls != startClass)) {
            if (i > start && Count(m_runs, kMaxRuns))
                m_cursor.insertText(m_run.mid(start, i - start),
                                    CharFormat(Effective(m_runProps, startClass)));
            start = i;
        }
        // A piece has just begun here; its first character sets the class that the next ones are
        // compared with.
        if (i == start)
            startClass = cls;
        if (i == m_run.size())
            break;
        i = next;
    }
    m_run.clear();
}

QTextCharFormat Reader::CharFormat(const CharProps& p) {
    QTextCharFormat f;
    auto it = m_fonts.constFind(p.font < 0 ? m_deff : p.font);
    if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
        QStringList families{it->name};
        for (const QString& sub : ui::FaceFamilies(it->name))
            if (!families.contains(sub))
                families << sub;
        f.setFontFamilies(families);
    }
    f.setFontPointSize(std::clamp(p.halfPoints, 2, 3276) / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    if (p.color >= 0 && p.color < int(m_colors.size()) && m_colors[p.color])
        f.setForeground(*m_colors[p.color]);
    if (p.highlight > 0 && p.highlight < int(m_colors.size()) && m_colors[p.highlight])
        f.setBackground(*m_colors[p.highlight]);
    if (p.vAlign == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (p.vAlign == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

// Applies the paragraph properties in force where the paragraph ends, as RTF lets them change up
// to that point. The text is written first, and EnsureBlock then opens a block even for an empty
// paragraph, so that the formats fall on the right block.
void Reader::EndParagraph(const Group& g) {
    FlushRun();
    EnsureBlock();
    const ParaProps& p = g.para;
    QTextBlockFormat bf;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    bf.setAlignment(aligns[std::clamp(p.align, 0, 3)]);
    // 31680 twips are 22 inches or 2112 pixels; indents and spacing are held within that.
    const double li = std::clamp(p.li, -31680, 31680) / kTwipsPerPixel;
    // A Qt list indents itself by level + 1 steps of 40 pixels, so just the rest becomes margin:
    // an \li of 720 is 48 pixels, which leaves 8 at level 0. The first-line indent is not used for
    // list paragraphs.
    if (p.listStyle != 0) {
        bf.setLeftMargin(std::max(0.0, li - (p.level + 1) * kListIndentPixels));
    } else {
        bf.setLeftMargin(std::max(0.0, li));
        bf.setTextIndent(std::clamp(p.fi, -31680, 31680) / kTwipsPerPixel);
    }
    bf.setRightMargin(std::clamp(p.ri, 0, 31680) / kTwipsPerPixel);
    bf.setTopMargin(std::clamp(p.sb, 0, 31680) / kTwipsPerPixel);
    bf.setBottomMargin(std::clamp(p.sa, 0, 31680) / kTwipsPerPixel);
    // With \slmult a positive value counts in 240ths of a line: 360 gives 150 percent. Without it
    // 360 means at least 24 pixels. A negative value is an exact height with or without \slmult:
    // -360 gives 24 pixels.
    if (p.sl != 0) {
        if (p.slmult && p.sl > 0)
            bf.setLineHeight(std::clamp(p.sl * 100.0 / 240.0, 10.0, 1000.0),
                             QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            bf.setLineHeight(std::min(p.sl, 31680) / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            bf.setLineHeight(std::min(-qint64(p.sl), qint64(31680)) / kTwipsPerPixel,
                             QTextBlockFormat::FixedHeight);
    }
    // Positions go from twips to pixels, 1440 giving 96. The stored type is already a QTextOption
    // tab type.
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const auto& [pos, type] : p.tabs)
            tabs.append(QTextOption::Tab(pos / kTwipsPerPixel, QTextOption::TabType(type)));
        bf.setTabPositions(tabs);
    }
    // A new block has its predecessor's formats already: most paragraphs need no change.
    if (m_cursor.blockFormat() != bf)
        m_cursor.setBlockFormat(bf);
    // The character format of the block itself, which gives an empty paragraph its height.
    const QTextCharFormat cf = CharFormat(Effective(g.chr, g.chr.script == 2));
    if (m_cursor.blockCharFormat() != cf)
        m_cursor.setBlockCharFormat(cf);
    if (p.listStyle != 0) {
        // Paragraphs with the same list number, level and style join one QTextList, so its
        // numbering goes on after ordinary paragraphs in between. This comes after setBlockFormat
        // because membership in a list is part of the block format, which that call replaces. Past
        // 1024 lists, a paragraph that would need a new one stays plain.
        const QString key = QStringLiteral("%1/%2/%3").arg(p.listId).arg(p.level).arg(p.listStyle);
        QTextList* list = m_lists.value(key);
        if (list) {
            list->add(m_cursor.block());
        } else if (m_lists.size() < 1024) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(p.listStyle));
            lf.setIndent(p.level + 1);
            m_lists.insert(key, m_cursor.createList(lf));
        }
    }
}

void Reader::FinishDocument() {
    if (m_done)
        return;
    m_done = true;
    if (m_stack.empty()) {
        FlushRun();
        return;
    }
    // The input ended inside a picture: what has arrived of it is still used.
    if (Top().dest == Dest::Pict && m_stack.size() == m_pictDepth)
        EndPict();
    // Text that is written here opens the pending block and so clears m_pendingBreak; a last
    // paragraph without its own \par therefore still gets its formats below.
    FlushRun();
    // A last paragraph mark ends the last paragraph; it opens no new empty one.
    if (!m_pendingBreak)
        EndParagraph(Top());
}

// Ends the current name, at its semicolon, at the next \f or when a group of the table closes. The
// bytes are decoded here, once the character set is known, and nameDone makes later calls and
// later text leave the name alone.
void Reader::FinishFontName() {
    auto it = m_fonts.find(m_curFont);
    if (it == m_fonts.end() || it->nameDone)
        return;
    if (!it->nameBytes.isEmpty()) {
        it->name += Decoder(CodePageOfFont(m_curFont)).Decode(it->nameBytes);
        it->nameBytes.clear();
    }
    it->name.removeIf([](QChar c) { return c.unicode() < 0x20; });
    it->name = it->name.trimmed();
    it->nameDone = true;
}

// Forgets the previous picture and notes the depth by which CloseGroup and FinishDocument
// recognise the \pict group.
void Reader::BeginPict() {
    m_pict = PictInfo();
    m_pictData.clear();
    m_pictNibble = -1;
    m_pictOverflow = false;
    m_pictDepth = m_stack.size();
}

// Decodes the collected picture and puts it, or an empty box, at the cursor. It is called while
// the \pict group is still on top of the stack.
void Reader::EndPict() {
    // Cleared ahead of the early returns, so that no later group is taken for this picture.
    m_pictDepth = 0;
    const PictInfo info = m_pict;
    const QByteArray data = std::exchange(m_pictData, QByteArray());
    // The picture belongs to the text only when its group sits in shown text.
    if (m_stack.size() < 2 || m_stop)
        return;
    const Group& outer = m_stack[m_stack.size() - 2];
    if (outer.dest != Dest::Text || outer.chr.hidden)
        return;
    // Text from before the picture has to be in the document first. The picture then counts as one
    // run itself.
    FlushRun();
    if (!Count(m_runs, kMaxRuns))
        return;
    // Past the picture count, or when the data went over its cap, nothing is decoded and a box
    // takes the picture's place.
    const bool withinCount = ++m_pictures <= kMaxPictures;
    QImage image;
    if (withinCount && !m_pictOverflow && !data.isEmpty())
        image = DecodePicture(info, data, m_pixelBudget);
    // The size on the page: the goal size scaled, else the source size scaled.
    const double sx = std::clamp(info.scalex, 1, 10000) / 100.0,
                 sy = std::clamp(info.scaley, 1, 10000) / 100.0;
    double w = 0, h = 0;
    // Goal sizes are in twips: 1440 at 50 percent is 1440 / 15 * 0.5 = 48 pixels. Source sizes of
    // metafiles are in 0.01 mm, where 2540 is one inch or 96 pixels. Without either, the decoded
    // image gives the size, and 32 by 32 is used when there is no image.
    if (info.goalw > 0 && info.goalh > 0) {
        w = info.goalw / kTwipsPerPixel * sx;
        h = info.goalh / kTwipsPerPixel * sy;
    } else if (info.picw > 0 && info.pich > 0) {
        const bool metric = info.kind == PictKind::Metafile || info.kind == PictKind::Emf;
        w = (metric ? info.picw * 96.0 / 2540.0 : info.picw) * sx;
        h = (metric ? info.pich * 96.0 / 2540.0 : info.pich) * sy;
    } else if (!image.isNull()) {
        w = image.width() * sx;
        h = image.height() * sy;
    } else {
        w = h = 32;
    }
    w = std::clamp(w, 1.0, double(kMaxDisplaySide));
    h = std::clamp(h, 1.0, double(kMaxDisplaySide));
    QString name;
    if (image.isNull()) {
        // An empty box of the picture's size; past the caps one shared tiny picture
        // stretched to the size.
        const qint64 pixels = qint64(w) * qint64(h);
        // A box gets an image of its own up to 4000000 pixels, such as 2000 by 2000, and within
        // the budget. Beyond that a single transparent pixel, made at first need, serves for all
        // of them, stretched by the width and height set below.
        if (withinCount && pixels <= 4000000 && pixels <= m_pixelBudget) {
            image = EmptyBox(int(w), int(h));
        } else {
            if (m_tinyBox.isEmpty())
                m_tinyBox = AddPicture(m_doc, EmptyBox(1, 1));
            name = m_tinyBox;
        }
    }
    // A new image, picture or box, is charged to the budget by its stored size, not by its size on
    // the page. The shared pixel is not charged.
    if (name.isEmpty()) {
        m_pixelBudget -= qint64(image.width()) * image.height();
        name = AddPicture(m_doc, image);
    }
    // The break is still pending when no text came before the picture in its paragraph.
    EnsureBlock();
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(w);
    f.setHeight(h);
    m_cursor.insertImage(f);
}

// Works in three stages: words that choose a destination, words with a meaning inside the current
// destination, then properties and the characters of shown text. A stage that settles a word
// returns, so the destination decides between two meanings: \f starts an entry in the font table
// but selects a font in text.
void Reader::HandleKeyword(std::string_view word, bool hasParam, int param) {
    if (m_stack.empty())
        return;
    Group& g = Top();
    // The \* mark is spent on one keyword, whether or not that keyword is known.
    const bool star = g.star;
    g.star = false;
    const auto& table = Keywords();
    auto it = table.find(word);
    const Kw kw = it == table.end() ? Kw::None : it->second;
    // A toggle without a number is on and with 0 is off: \b and \b1 start bold, \b0 ends it.
    const bool on = !hasParam || param != 0;

    if (g.dest == Dest::Skip)
        return;

    // Destinations.
    switch (kw) {
    case Kw::Ud:
        if (g.dest == Dest::Upr)
            g.dest = g.uprOuter;
        return;
    // Returning ahead of the \* rule leaves the destination alone, so the \pict group inside is
    // read as if it stood here directly.
    case Kw::ShpPict:
        return; // its picture is the one to show
    case Kw::Result:
    case Kw::FldRslt:
    case Kw::ShpRslt:
        // Turns text on again for this group inside a dropped object or shape. In a table or a
        // picture the word changes nothing.
        if (g.dest == Dest::Drop || g.dest == Dest::Text)
            g.dest = Dest::Text;
        return;
    default:
        break;
    }
    // A starred destination that the reader does not handle is skipped as a whole. The four listed
    // here are read with or without the mark.
    if (star) {
        switch (kw) {
        case Kw::Pn:
        case Kw::ListTable:
        case Kw::ListOverrideTable:
        case Kw::Pict:
            break;
        default:
            g.dest = Dest::Skip;
            return;
        }
    }
    switch (kw) {
    case Kw::FontTable:
        if (g.dest == Dest::Text) {
            g.dest = Dest::FontTable;
            m_curFont = -1;
        }
        return;
    case Kw::ColorTable:
        if (g.dest == Dest::Text) {
            g.dest = Dest::ColorTable;
            m_colorSet = false;
        }
        return;
    case Kw::Pict:
        // A picture directly in a dropped object is read as well, but EndPict then leaves it out,
        // because the group around it is not shown text.
        if (g.dest == Dest::Text || g.dest == Dest::Drop) {
            g.dest = Dest::Pict;
            BeginPict();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::Object:
    case Kw::Shp:
        if (g.dest == Dest::Text)
            g.dest = Dest::Drop;
        return;
    case Kw::Pn:
        if (g.dest == Dest::Text && m_stack.size() >= 2) {
            g.dest = Dest::Pn;
            // The owner is kept as an index, since the stack may move its groups when it grows.
            // The numbering has to outlast the {\*\pn ...} group, so it is written to the
            // paragraph of the group around it. A bullet is assumed until a keyword names the
            // kind.
            g.pnOwner = int(m_stack.size()) - 2;
            ParaProps& owner = m_stack[size_t(g.pnOwner)].para;
            owner.listId = -1;
            owner.level = 0;
            if (owner.listStyle == 0)
                owner.listStyle = QTextListFormat::ListDisc;
        } else {
            g.dest = Dest::Skip;
        }
        return;
    case Kw::ListTable:
        g.dest = g.dest == Dest::Text ? Dest::ListTable : Dest::Skip;
        return;
    case Kw::ListOverrideTable:
        g.dest = g.dest == Dest::Text ? Dest::ListOverride : Dest::Skip;
        return;
    case Kw::Upr:
        if (g.dest != Dest::Upr) {
            g.uprOuter = g.dest;
            g.dest = Dest::Upr;
        }
        return;
    // The number written out as text is skipped, because the list made in EndParagraph draws its
    // own.
    case Kw::PnText:
    case Kw::SkipDest:
        g.dest = Dest::Skip;
        return;
    default:
        break;
    }

    switch (g.dest) {
    case Dest::FontTable:
        switch (kw) {
        case Kw::Font:
            // A name still open is ended first, while m_curFont points at it. A number defined
            // twice starts afresh, so the later definition counts. With the table full, m_curFont
            // goes to -1 and what follows reaches no numbered entry.
            FinishFontName();
            if (m_fonts.contains(param) || m_fonts.size() < kMaxFonts) {
                m_curFont = param;
                m_fonts[param] = FontEntry();
            } else {
                m_curFont = -1;
            }
            return;
        case Kw::FCharset:
            if (m_fonts.contains(m_curFont))
                m_fonts[m_curFont].charset = param;
            return;
        case Kw::Cpg:
            if (m_fonts.contains(m_curFont))
                m_fonts[m_curFont].cpg = param;
            return;
        case Kw::U: {
            char16_t unit = char16_t(param < 0 ? param + 65536 : param);
            TextString(QString(QChar(unit)));
            m_ucSkip = g.uc;
            return;
        }
        case Kw::Uc:
            g.uc = std::clamp(param, 0, 10);
            return;
        default:
            return;
        }
    case Dest::ColorTable:
        switch (kw) {
        // Any one of the three makes the entry a real colour, and those not given stay 0. Without
        // any of them the entry is automatic.
        case Kw::Red:
            m_red = std::clamp(param, 0, 255);
            m_colorSet = true;
            return;
        case Kw::Green:
            m_green = std::clamp(param, 0, 255);
            m_colorSet = true;
            return;
        case Kw::Blue:
            m_blue = std::clamp(param, 0, 255);
            m_colorSet = true;
            return;
        default:
            return;
        }
    case Dest::Pict:
        switch (kw) {
        case Kw::PngBlip:
            m_pict.kind = PictKind::Png;
            return;
        case Kw::JpegBlip:
            m_pict.kind = PictKind::Jpeg;
            return;
        case Kw::DiBitmap:
            m_pict.kind = PictKind::Dib;
            return;
        case Kw::WBitmap:
            m_pict.kind = PictKind::DeviceBitmap;
            return;
        case Kw::WMetafile:
            m_pict.kind = PictKind::Metafile;
            return;
        case Kw::EmfBlip:
            m_pict.kind = PictKind::Emf;
            return;
        case Kw::MacPict:
            m_pict.kind = PictKind::Mac;
            return;
        case Kw::PicW:
            m_pict.picw = param;
            return;
        case Kw::PicH:
            m_pict.pich = param;
            return;
        case Kw::PicWGoal:
            m_pict.goalw = param;
            return;
        case Kw::PicHGoal:
            m_pict.goalh = param;
            return;
        case Kw::PicScaleX:
            m_pict.scalex = param;
            return;
        case Kw::PicScaleY:
            m_pict.scaley = param;
            return;
        case Kw::WbmBitsPixel:
            m_pict.bitsPixel = param;
            return;
        case Kw::WbmPlanes:
            m_pict.planes = std::clamp(param, 1, 4);
            return;
        case Kw::WbmWidthBytes:
            m_pict.widthBytes = param;
            return;
        default:
            return;
        }
    case Dest::ListTable:
        switch (kw) {
        // A new list starts over and notes its depth. Each \listlevel moves one level on, so the
        // first gets index 0 and the ninth index 8; further ones overwrite index 8.
        case Kw::List:
            m_buildListId = -1;
            m_buildLevel = -1;
            m_buildNfc.fill(0);
            m_buildDepth = m_stack.size();
            return;
        case Kw::ListLevel:
            if (m_buildDepth != 0)
                m_buildLevel = std::min(m_buildLevel + 1, 8);
            return;
        case Kw::LevelNfc:
            if (m_buildDepth != 0 && m_buildLevel >= 0)
                m_buildNfc[size_t(m_buildLevel)] = param;
            return;
        case Kw::ListId:
            // Accepted in the \list group itself and not in a group nested inside it.
            if (m_buildDepth != 0 && m_stack.size() == m_buildDepth)
                m_buildListId = param;
            return;
        default:
            return;
        }
    case Dest::ListOverride:
        switch (kw) {
        case Kw::ListOverride:
            m_overrideListId = -1;
            return;
        case Kw::ListId:
            m_overrideListId = param;
            return;
        // Relies on \listid coming before \ls in the override. Without it the value is -1, which
        // no list is stored under, and paragraphs with this \ls show bullets.
        case Kw::Ls:
            if (m_overrides.size() < 1024)
                m_overrides.insert(param, m_overrideListId);
            return;
        default:
            return;
        }
    case Dest::Pn: {
        if (g.pnOwner < 0 || g.pnOwner >= int(m_stack.size()))
            return;
        // The keywords change the enclosing paragraph, and the last one counts: \pnlvlbody gives
        // decimal, but \pnlvlbody\pnucrm ends as upper Roman.
        ParaProps& owner = m_stack[size_t(g.pnOwner)].para;
        switch (kw) {
        case Kw::PnLvlBlt:
            owner.listStyle = QTextListFormat::ListDisc;
            return;
        case Kw::PnLvlBody:
        case Kw::PnLvl:
        case Kw::PnDec:
            owner.listStyle = QTextListFormat::ListDecimal;
            return;
        case Kw::PnUcLtr:
            owner.listStyle = QTextListFormat::ListUpperAlpha;
            return;
        case Kw::PnLcLtr:
            owner.listStyle = QTextListFormat::ListLowerAlpha;
            return;
        case Kw::PnUcRm:
            owner.listStyle = QTextListFormat::ListUpperRoman;
            return;
        case Kw::PnLcRm:
            owner.listStyle = QTextListFormat::ListLowerRoman;
            return;
        default:
            return;
        }
    }
    case Dest::Skip:
        return;
    case Dest::Text:
    case Dest::Drop:
    case Dest::Upr:
        break;
    }

    // Document, character and paragraph properties; characters in shown text.
    CharProps& c = g.chr;
    ParaProps& p = g.para;
    switch (kw) {
    // These words give the document a code page that a later \ansicpg replaces. An \ansicpg
    // outside 1 to 69999 is ignored.
    case Kw::Ansi:
        m_ansiCpg = 1252;
        break;
    case Kw::Mac:
        m_ansiCpg = 10000;
        break;
    case Kw::Pc:
        m_ansiCpg = 437;
        break;
    case Kw::Pca:
        m_ansiCpg = 850;
        break;
    case Kw::AnsiCpg:
        if (param > 0 && param < 70000)
            m_ansiCpg = param;
        break;
    case Kw::Deff:
        m_deff = param;
        break;
    case Kw::Plain:
        // Resets hidden text and the \dbch state too; the font goes back to -1, which means the
        // \deff font.
        c = CharProps();
        break;
    case Kw::Bold:
        c.bold = on;
        break;
    case Kw::Italic:
        c.italic = on;
        break;
    case Kw::Underline:
        c.underline = on;
        break;
    case Kw::UnderlineNone:
        c.underline = false;
        break;
    case Kw::Strike:
    case Kw::StrikeD:
        c.strike = on;
        break;
    case Kw::Hidden:
        c.hidden = on;
        break;
    case Kw::Font:
        c.font = param;
        break;
    case Kw::FontSize:
        c.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Kw::Color:
        c.color = param;
        break;
    case Kw::Highlight:
        c.highlight = param;
        break;
    case Kw::Super:
        c.vAlign = 1;
        break;
    case Kw::Sub:
        c.vAlign = 2;
        break;
    case Kw::NoSuperSub:
        c.vAlign = 0;
        break;
    case Kw::Loch:
    case Kw::Hich:
        c.script = 0;
        c.assocTarget = 0;
        break;
    case Kw::Ltrch:
        c.assocTarget = 0;
        break;
    case Kw::Rtlch:
        // After \rtlch the associated properties describe right-to-left text, which is not kept
        // apart here. Target 1 makes \af, \afs, \ab and \ai pass without effect.
        c.assocTarget = 1;
        break;
    case Kw::Dbch:
        c.script = 2;
        c.assocTarget = 2;
        break;
    case Kw::AFont:
        if (c.assocTarget == 2)
            c.aFont = param;
        break;
    case Kw::AFontSize:
        if (c.assocTarget == 2)
            c.aHalfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Kw::ABold:
        if (c.assocTarget == 2)
            c.aBold = on;
        break;
    case Kw::AItalic:
        if (c.assocTarget == 2)
            c.aItalic = on;
        break;
    case Kw::Pard:
        // Clears alignment, indents, tab stops and list membership together; the paragraph is in
        // no list until \ls or \pn names one.
        p = ParaProps();
        break;
    case Kw::Ql:
        p.align = 0;
        break;
    case Kw::Qc:
        p.align = 1;
        break;
    case Kw::Qr:
        p.align = 2;
        break;
    case Kw::Qj:
        p.align = 3;
        break;
    case Kw::Li:
        p.li = param;
        break;
    case Kw::Ri:
        p.ri = param;
        break;
    case Kw::Fi:
        p.fi = param;
        break;
    case Kw::Sb:
        p.sb = param;
        break;
    case Kw::Sa:
        p.sa = param;
        break;
    case Kw::Sl:
        p.sl = param;
        break;
    case Kw::SlMult:
        p.slmult = on;
        break;
    case Kw::Tqr:
        p.pendingTabType = QTextOption::RightTab;
        break;
    case Kw::Tqc:
        p.pendingTabType = QTextOption::CenterTab;
        break;
    case Kw::Tqdec:
        p.pendingTabType = QTextOption::DelimiterTab;
        break;
    case Kw::Tx:
        // A stop outside 0 to 31680 twips, or past the 64th, is left out. The pending type is
        // spent either way, so it does not pass to the next stop.
        if (int(p.tabs.size()) < kMaxTabs && param >= 0 && param <= 31680)
            p.tabs.emplace_back(param, p.pendingTabType);
        p.pendingTabType = 0;
        break;
    case Kw::Ls: {
        p.listId = param;
        // Goes from \ls to its \listid and on to that list's formats, and takes the one for the
        // current level. Where a link is missing the paragraph gets a bullet.
        const auto ov = m_overrides.constFind(param);
        const auto levels =
            ov == m_overrides.constEnd() ? m_listLevels.constEnd() : m_listLevels.constFind(*ov);
        p.listStyle = levels == m_listLevels.constEnd()
                          ? int(QTextListFormat::ListDisc)
                          : ListStyleOfNfc((*levels)[size_t(std::clamp(p.level, 0, 8))]);
        break;
    }
    case Kw::Ilvl:
        p.level = std::clamp(param, 0, 8);
        // \ilvl may come after \ls, so the style is looked up again for the new level. Without a
        // list number just the level is kept, for an \ls still to come.
        if (p.listId >= 0) {
            const auto ov = m_overrides.constFind(p.listId);
            if (ov != m_overrides.constEnd()) {
                const auto levels = m_listLevels.constFind(*ov);
                if (levels != m_listLevels.constEnd())
                    p.listStyle = ListStyleOfNfc((*levels)[size_t(p.level)]);
            }
        }
        break;
    case Kw::U: {
        const char16_t unit = char16_t(param < 0 ? (param + 65536) & 0xFFFF : param & 0xFFFF);
        TextString(QString(QChar(unit)));
        m_ucSkip = g.uc;
        break;
    }
    case Kw::Uc:
        g.uc = std::clamp(param, 0, 10);
        break;
    default:
        break;
    }
    if (g.dest != Dest::Text)
        return;
    switch (kw) {
    case Kw::Par:
    case Kw::Row:
        // Going past the cap also stops the reading. Text of this paragraph that still waits in
        // m_run is then refused by Count and left out.
        if (!Count(m_paragraphs, kMaxParagraphs))
            break;
        EndParagraph(g);
        // EndParagraph may itself have opened a block for the paragraph just closed, so the break
        // for the next one is noted after it.
        m_pendingBreak = true;
        break;
    case Kw::Line:
        // Qt breaks the line at this character without ending the block, so the paragraph and its
        // formats go on.
        TextString(QString(QChar::LineSeparator));
        break;
    // Tables are not rebuilt: each cell ends in a tab, and each row ends its paragraph as \par
    // does.
    case Kw::Tab:
    case Kw::Cell:
        TextString(QStringLiteral("\t"));
        break;
    case Kw::EmDash:
        TextString(QString(QChar(0x2014)));
        break;
    case Kw::EnDash:
        TextString(QString(QChar(0x2013)));
        break;
    case Kw::Bullet:
        TextString(QString(QChar(0x2022)));
        break;
    case Kw::LQuote:
        TextString(QString(QChar(0x2018)));
        break;
    case Kw::RQuote:
        TextString(QString(QChar(0x2019)));
        break;
    case Kw::LDblQuote:
        TextString(QString(QChar(0x201C)));
        break;
    case Kw::RDblQuote:
        TextString(QString(QChar(0x201D)));
        break;
    case Kw::EmSpace:
        TextString(QString(QChar(0x2003)));
        break;
    case Kw::EnSpace:
        TextString(QString(QChar(0x2002)));
        break;
    case Kw::QmSpace:
        TextString(QString(QChar(0x2005)));
        break;
    default:
        break;
    }
}

// A UTF-8 byte-order mark and blanks may come first. The version number after \rtf is not looked
// at. Input that is too short yields a shorter piece, which does not match.
bool StartsAsRtf(const QByteArray& data) {
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

} // namespace

// The refusals all come before the document is touched, so it is unchanged when this returns
// false.
bool ReadBytes(const QByteArray& data, QTextDocument* doc, QString* error) {
    if (!doc) {
        if (error)
            *error = QStringLiteral("no document");
        return false;
    }
    if (data.size() > kMaxInputBytes) {
        if (error)
            *error = QStringLiteral("the file is too large for a rich text");
        return false;
    }
    if (!StartsAsRtf(data)) {
        if (error)
            *error = QStringLiteral("not an RTF document");
        return false;
    }
    // With undo off the read records no undo steps. The caller's setting is put back once the text
    // is in.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    bool cut = false;
    {
        // The inner block ends the reader, and with it the cursor, before undo is turned on again.
        Reader reader(data, doc);
        reader.Run();
        cut = reader.CutShort();
    }
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    // A document that was cut still counts as read: the result is true and error holds the reason.
    // After a full read error is emptied, so an old message does not remain.
    if (error)
        *error = cut ? QStringLiteral("the rich text was cut short: it holds too many paragraphs or parts")
                     : QString();
    return true;
}

bool Read(QIODevice& in, QTextDocument* doc, QString* error) {
    if (!in.isOpen() || !in.isReadable()) {
        if (error)
            *error = QStringLiteral("the input is not open for reading");
        return false;
    }
    // One byte more than allowed is asked for: getting it shows that the input is too large
    // without reading the rest of it.
    const QByteArray data = in.read(kMaxInputBytes + 1);
    if (data.size() > kMaxInputBytes) {
        if (error)
            *error = QStringLiteral("the file is too large for a rich text");
        return false;
    }
    return ReadBytes(data, doc, error);
}

// A file that cannot be opened is reported with the file's own error text and leaves the document
// alone.
bool ReadFile(const QString& path, QTextDocument* doc, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return Read(file, doc, error);
}

} // namespace rtf
