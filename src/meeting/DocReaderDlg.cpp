#include "meeting/DocReaderDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <vector>

#include "core/ConfApp.h"
#include "core/UiText.h"
#include "platform/text/TextNum.h"
#include "platform/text/Utf8Guess.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageBox.h"
#include "screen/ScreenDlg.h"

namespace {

// Shared by the page fill and the diagonal shade of three buttons, so both have to change
// together.
constexpr ui::COLORREF kBlendColor = 0xEEE9EB;

QColor PageBrush() {
    return ui::ToQColor(kBlendColor);
}

// Characters of the document's text (a line end counts one).
int DocumentLength(const QTextDocument& doc) {
    // Qt counts one closing paragraph end that is not part of the text. "ab\n" gives a
    // characterCount of 4 and a length of 3; an empty document gives 1 and a length of 0.
    return std::max(0, doc.characterCount() - 1);
}

// Runs a format change on a document without putting it in the undo history.
template <class Fn> void WithoutUndo(QTextDocument* doc, Fn&& fn) {
    // The former setting is put back afterwards, so a document that had undo switched off keeps it
    // off.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    fn();
    doc->setUndoRedoEnabled(undo);
}

// A half-open span of document positions, from included and to excluded. It serves both for the
// requested ranges and for the smaller pieces that really need a change.
struct ColourRun {
    int from, to;
    QColor colour;
};

// Gives each range [from, to) of the document its colour, in one edit. Only the
// fragments of another colour (or of the automatic colour) are changed, so a step
// through a long document touches the sentences it moves over, not everything before
// them, and the fields lay out again only around those.
void ColorDocumentRanges(QTextDocument* doc, const std::vector<ColourRun>& ranges) {
    if (!doc)
        return;
    const int length = DocumentLength(*doc);
    // The pieces are collected first and written later, because changing a format splits and joins
    // the very fragments the loops below walk over.
    std::vector<ColourRun> runs;
    for (const ColourRun& range : ranges) {
        // Clamping lets a caller pass INT_MAX for "to the end": 0..INT_MAX in a text of 12
        // characters becomes 0..12. It also keeps positions taken from the page field inside a
        // shorter screen text.
        const int from = std::max(range.from, 0);
        const int to = std::min(range.to, length);
        // Marks where the pieces of this range begin, so that a piece is never joined to one of
        // the previous range, which may have another colour.
        const size_t first = runs.size();
        // Pieces 0..5 and 6..9 become 0..9, since 6 <= 5 + 1. The gap of one may also be a single
        // character that already has the colour; setting it again changes nothing.
        auto add = [&](int a, int b) {
            // Runs split only by a line end are joined (the line end is coloured too).
            if (runs.size() > first && a <= runs.back().to + 1)
                runs.back().to = std::max(runs.back().to, b);
            else
                runs.push_back({a, b, range.colour});
        };
        // The walk begins at the block that holds from and ends at the first one at or after to,
        // so text outside the range costs nothing. An empty or reversed range is skipped by from <
        // to.
        for (QTextBlock b = doc->findBlock(from); from < to && b.isValid() && b.position() < to;
             b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const int a = std::max(from, fr.position());
                const int e = std::min(to, fr.position() + fr.length());
                if (a >= e)
                    continue;
                // Text in the automatic colour has no brush, yet its brush still reports black.
                // Without the style test a request for black would leave such text automatic.
                const QBrush fg = fr.charFormat().foreground();
                if (fg.style() == Qt::NoBrush || fg.color() != range.colour)
                    add(a, e);
            }
        }
    }
    // Nothing to change means no edit at all, so the document is not laid out again for a repeated
    // colour.
    if (runs.empty())
        return;
    // The edit block makes all pieces one change for the layout. Merging sets the foreground alone
    // and leaves face, size and effects as they are.
    WithoutUndo(doc, [&] {
        QTextCursor c(doc);
        c.beginEditBlock();
        for (const ColourRun& r : runs) {
            QTextCharFormat f;
            f.setForeground(r.colour);
            // The first setPosition moves the anchor too; the second keeps it and so selects the
            // piece.
            c.setPosition(r.from);
            c.setPosition(std::min(r.to, length), QTextCursor::KeepAnchor);
            c.mergeCharFormat(f);
        }
        c.endEditBlock();
    });
}

// Accepts null, which ScreenDocument returns without a screen window, and leaves an empty document
// alone.
void MergeWholeDocument(QTextDocument* doc, const QTextCharFormat& f) {
    if (!doc || DocumentLength(*doc) == 0)
        return;
    WithoutUndo(doc, [&] {
        QTextCursor c(doc);
        c.select(QTextCursor::Document);
        c.mergeCharFormat(f);
    });
}

// The character format of the whole content as a rich edit reports it: the
// attributes that every character shares (face, bold, italic, underline); an attribute
// that differs somewhere is left out.
QTextCharFormat WholeContentFormat(const QTextDocument& doc) {
    // The first fragment is the reference for all later ones. A flag that has turned false cannot
    // become true again, so one differing fragment is enough to drop its attribute.
    QTextCharFormat first;
    bool any = false;
    bool sameFace = true, sameBold = true, sameItalic = true, sameUnderline = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!any) {
                first = f;
                any = true;
                continue;
            }
            sameFace = sameFace && f.fontFamilies() == first.fontFamilies();
            sameBold = sameBold && f.fontWeight() == first.fontWeight();
            sameItalic = sameItalic && f.fontItalic() == first.fontItalic();
            sameUnderline = sameUnderline && f.fontUnderline() == first.fontUnderline();
            // Leaves the inner loop only. The following blocks are still entered, but each stops
            // after one fragment, because the flags stay false.
            if (!sameFace && !sameBold && !sameItalic && !sameUnderline)
                break;
        }
    }
    // An empty document has no fragments, so the format at its start is used. The const_cast is
    // needed to build a cursor; the document is only read.
    if (!any)
        first = QTextCursor(const_cast<QTextDocument*>(&doc)).charFormat();
    // Size and colour are not carried over; ShowDocument sets both itself. Text that is bold
    // throughout but mixes two faces yields the weight without a face.
    QTextCharFormat out;
    if (sameFace && first.hasProperty(QTextFormat::FontFamilies))
        out.setFontFamilies(first.fontFamilies().toStringList());
    if (sameBold && first.hasProperty(QTextFormat::FontWeight))
        out.setFontWeight(first.fontWeight());
    if (sameItalic && first.hasProperty(QTextFormat::FontItalic))
        out.setFontItalic(first.fontItalic());
    if (sameUnderline && first.fontUnderline())
        out.setFontUnderline(true);
    return out;
}

// Puts the text into the control with the format, the control's own view at the top.
void SetDocumentText(QTextEdit& edit, const QString& text, const QTextCharFormat& f) {
    // The format must be set before the text, because setPlainText inserts with the current
    // character format.
    edit.setCurrentCharFormat(f);
    edit.setPlainText(text);
    edit.document()->setModified(false);
}

// Accepts an optional sign and at least one ASCII digit, with blanks around them: " 12 " and "+3"
// pass, while an empty text, "-" and "1.5" fail.
bool IsWholeNumber(const QString& s) {
    const QString t = s.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9')
            return false;
    return true;
}

} // namespace

// Template 141 in pixels of the page (818 x 682): the text field, a row of settings
// and a row of buttons below it.
const ControlPlace CDocReaderDlg::kPlaces[] = {
    {IDC_TEXT, 10, 0, 800, 600},
    {IDC_STATIC_CLEWSIGN, 10, 608, 74, 26},
    {IDC_PAUSE_EDIT, 86, 609, 96, 24},
    {IDC_CLEW_SIGNOK, 186, 607, 56, 28},
    {IDC_STATIC_SETCLEWRATE, 254, 608, 74, 26},
    {IDC_SPEED_EDIT, 330, 609, 44, 24},
    {IDC_STATIC_TIMELSCR, 378, 608, 24, 26},
    {IDC_STATIC_CLEWCOLOR, 408, 608, 74, 26},
    {IDC_PROMPT_COLOR, 484, 609, 92, 24},
    {IDC_STATIC_TEXTCOLOR, 586, 608, 74, 26},
    {IDC_TEXT_COLOR, 662, 609, 92, 24},
    {IDC_OPEN, 10, 642, 76, 34},
    {IDC_AUTO, 90, 642, 76, 34},
    {IDC_RESTORE, 170, 642, 76, 34},
    {IDC_HEADSCREEN, 250, 642, 76, 34},
    {IDC_TOPSCREEN, 330, 642, 76, 34},
    {IDC_NEXTSCREEN, 410, 642, 76, 34},
    {IDC_TAILSCREEN, 490, 642, 76, 34},
    {IDC_TOPSENT, 570, 642, 76, 34},
    {IDC_NEXTSENT, 650, 642, 76, 34},
    {IDC_TEXT_FONT, 730, 642, 80, 34},
};

QRect CDocReaderDlg::Place(int id) {
    return PlaceOf(kPlaces, id);
}

// Builds the controls with built-in captions and connects them; OnInitDialog later replaces the
// captions by the configured texts. The timer object hands its ticks to OnTimer.
CDocReaderDlg::CDocReaderDlg(QWidget* parent)
    : CSkinnedDialog(parent, PageFlags()), m_comboTextColor(this), m_comboPromptColor(this), m_richText(this),
      m_btnPauseOk(this), m_btnFont(this), m_btnOpen(this), m_btnAuto(this), m_btnRestore(this),
      m_btnHeadScreen(this), m_btnTopScreen(this), m_btnNextScreen(this), m_btnTailScreen(this),
      m_btnTopSentence(this), m_btnNextSentence(this), m_timers(this, [this](int id) { OnTimer(id); }) {
    resize(818, 682);
    const QFont font = ui::MakeFont(QStringLiteral("Arial"), 9);
    setFont(font);
    SetSkinFill(PageBrush());

    m_richText.setGeometry(Place(IDC_TEXT));
    m_staticPause = AddLabel(Place(IDC_STATIC_CLEWSIGN), QStringLiteral("停顿符号："), font);
    m_editPause = new QLineEdit(this);
    m_editPause->setGeometry(Place(IDC_PAUSE_EDIT));
    m_editPause->setMaxLength(30);
    m_staticPause->setBuddy(m_editPause);
    m_staticSpeed = AddLabel(Place(IDC_STATIC_SETCLEWRATE), QStringLiteral("提示速度："), font);
    m_editSpeed = new QLineEdit(this);
    m_editSpeed->setGeometry(Place(IDC_SPEED_EDIT));
    m_staticSpeed->setBuddy(m_editSpeed);
    m_staticSeconds = AddLabel(Place(IDC_STATIC_TIMELSCR), QStringLiteral("秒"), font);
    m_staticPromptColor = AddLabel(Place(IDC_STATIC_CLEWCOLOR), QStringLiteral("提示颜色："), font);
    m_comboPromptColor.setGeometry(Place(IDC_PROMPT_COLOR));
    m_staticPromptColor->setBuddy(&m_comboPromptColor);
    m_staticTextColor = AddLabel(Place(IDC_STATIC_TEXTCOLOR), QStringLiteral("文本颜色："), font);
    m_comboTextColor.setGeometry(Place(IDC_TEXT_COLOR));
    m_staticTextColor->setBuddy(&m_comboTextColor);

    struct ButtonPlace {
        CGradientButton* button;
        int id;
        const char16_t* caption;
        void (CDocReaderDlg::*handler)();
    };
    const ButtonPlace buttons[] = {
        {&m_btnPauseOk, IDC_CLEW_SIGNOK, u"确定", &CDocReaderDlg::OnPauseSymbols},
        {&m_btnOpen, IDC_OPEN, u"打开", &CDocReaderDlg::OnOpen},
        {&m_btnAuto, IDC_AUTO, u"自动", &CDocReaderDlg::OnAuto},
        {&m_btnRestore, IDC_RESTORE, u"还原", &CDocReaderDlg::OnRestore},
        {&m_btnHeadScreen, IDC_HEADSCREEN, u"首屏", &CDocReaderDlg::OnHeadScreen},
        {&m_btnTopScreen, IDC_TOPSCREEN, u"上一屏", &CDocReaderDlg::OnTopScreen},
        {&m_btnNextScreen, IDC_NEXTSCREEN, u"下一屏", &CDocReaderDlg::OnNextScreen},
        {&m_btnTailScreen, IDC_TAILSCREEN, u"尾屏", &CDocReaderDlg::OnTailScreen},
        {&m_btnTopSentence, IDC_TOPSENT, u"上一句", &CDocReaderDlg::OnTopSentence},
        {&m_btnNextSentence, IDC_NEXTSENT, u"下一句", &CDocReaderDlg::OnNextSentence},
        {&m_btnFont, IDC_TEXT_FONT, u"设置字体", &CDocReaderDlg::OnFont},
    };
    for (const ButtonPlace& b : buttons) {
        b.button->setGeometry(Place(b.id));
        b.button->SetText(QString::fromUtf16(b.caption));
        connect(b.button, &QAbstractButton::clicked, this, b.handler);
    }
    // QComboBox sends activated for a choice by the user, not for an index set from code, so
    // setting up a combo does not count as a choice.
    connect(&m_comboPromptColor, &QComboBox::activated, this, &CDocReaderDlg::OnPromptColor);
    connect(&m_comboTextColor, &QComboBox::activated, this, &CDocReaderDlg::OnTextColor);
}

CDocReaderDlg::~CDocReaderDlg() = default;

// The host must have set the prompt and text colours before this call, since OnInitDialog selects
// them in the combos. Qt hides a widget when its parent changes, so the page has to be shown
// afterwards.
void CDocReaderDlg::Create(QWidget* frame) {
    setParent(frame, PageFlags());
    OnInitDialog();
}

void CDocReaderDlg::OnInitDialog() {
    m_strAutoCaption = ReadUiText("FrmFile", "BtnAuto");
    m_strPauseCaption = ReadUiText("FrmFile", "BtnPause");
    m_richText.setAccessibleName(ReadUiText("FrmFile", "IDC_RICHTEXT"));
    m_btnOpen.SetText(ReadUiText("FrmFile", "IDC_OPENTEXT_BUTTON"));
    m_btnAuto.SetText(m_strAutoCaption);
    m_btnRestore.SetText(ReadUiText("FrmFile", "IDC_REVSENT_BUTTON"));
    m_btnHeadScreen.SetText(ReadUiText("FrmFile", "IDC_HEADSCREEN_BUTTON"));
    m_btnTopScreen.SetText(ReadUiText("FrmFile", "IDC_TOPSCREEN_BUTTON"));
    m_btnNextScreen.SetText(ReadUiText("FrmFile", "IDC_NEXTSCREEN_BUTTON"));
    m_btnTailScreen.SetText(ReadUiText("FrmFile", "IDC_TAILSCREEN_BUTTON"));
    m_btnTopSentence.SetText(ReadUiText("FrmFile", "IDC_TOPSENT_BUTTON"));
    m_btnNextSentence.SetText(ReadUiText("FrmFile", "IDC_NEXTSENT_BUTTON"));
    m_btnFont.SetText(ReadUiText("FrmFile", "IDC_TEXT_FONT"));
    m_staticPause->setText(ReadUiText("FrmFile", "IDC_STATIC_CLEWSIGN"));
    m_btnPauseOk.SetText(ReadUiText("FrmFile", "IDC_CLEW_SIGNOK"));
    m_staticSpeed->setText(ReadUiText("FrmFile", "IDC_STATIC_SETCLEWRATE"));
    m_staticPromptColor->setText(ReadUiText("FrmFile", "IDC_STATIC_CLEWCOLOR"));
    m_staticTextColor->setText(ReadUiText("FrmFile", "IDC_STATIC_TEXTCOLOR"));
    m_staticSeconds->setText(ReadUiText("FrmFile", "IDC_STATIC_TIMELSCR"));
    m_editPause->setAccessibleName(m_staticPause->text());
    m_editSpeed->setAccessibleName(m_staticSpeed->text());
    m_comboPromptColor.setAccessibleName(m_staticPromptColor->text());
    m_comboTextColor.setAccessibleName(m_staticTextColor->text());
    m_richText.m_strMenuUndo = ReadUiText("Public", "RiceUndo");
    m_richText.m_strMenuCut = ReadUiText("Public", "RiceCut");
    m_richText.m_strMenuCopy = ReadUiText("Public", "RiceCopy");
    m_richText.m_strMenuPaste = ReadUiText("Public", "RicePaste");
    m_richText.m_strMenuClear = ReadUiText("Public", "RiceClear");
    m_richText.m_strMenuSelectAll = ReadUiText("Public", "RiceSele");
    m_richText.m_strMenuFont = ReadUiText("Public", "RiceSetFont");

    // Open and the two sentence buttons: the diagonal shade with their icons; the others
    // the common look.
    struct Shade {
        CGradientButton* button;
        int icon;
    };
    for (const Shade& s :
         {Shade{&m_btnOpen, 224}, Shade{&m_btnTopSentence, 225}, Shade{&m_btnNextSentence, 226}}) {
        s.button->SetShade(CGradientButton::SHS_DIAGSHADE, 8, 10, 50, kBlendColor);
        s.button->SetIcon(s.icon);
    }
    for (CGradientButton* b : {&m_btnAuto, &m_btnRestore, &m_btnHeadScreen, &m_btnTopScreen, &m_btnNextScreen,
                               &m_btnTailScreen, &m_btnPauseOk, &m_btnFont})
        b->SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);
    for (CGradientButton* b :
         {&m_btnOpen, &m_btnTopSentence, &m_btnNextSentence, &m_btnAuto, &m_btnRestore, &m_btnHeadScreen,
          &m_btnTopScreen, &m_btnNextScreen, &m_btnTailScreen, &m_btnPauseOk, &m_btnFont})
        b->SetFlatFocus(1);

    m_richText.setGeometry(Place(IDC_TEXT));

    m_pauseSymbols = {QStringLiteral(","),  QStringLiteral("."),  QStringLiteral(";"),  QStringLiteral("?"),
                      QStringLiteral("，"), QStringLiteral("。"), QStringLiteral("；"), QStringLiteral("？")};
    m_strPauseText = QStringLiteral(",.;?");
    m_nSpeed = 1;

    // The combos show the colours in use.
    m_comboPromptColor.SelectColor(m_clrPrompt);
    m_comboTextColor.SelectColor(m_clrText);

    m_editPause->setText(m_strPauseText);
    m_editSpeed->setText(QString::number(m_nSpeed));
    m_nScreenX = CScreenDlg::SecondMonitorOrigin().x();
}

QString CDocReaderDlg::ReadDocumentText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QString();

    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        text = d(QByteArrayView(bytes).sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        text = d(QByteArrayView(bytes).sliced(2));
    } else {
        if (text::IsMostlyUtf8(bytes)) {
            text = QString::fromUtf8(bytes); // a stray byte shows as U+FFFD
        } else {
            QStringDecoder gb("GB18030");
            text = gb.isValid() ? gb.decode(bytes) : QString::fromLatin1(bytes);
        }
    }

    // Line by line, each line followed by "\n" (a CR LF pair is one line end).
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

void CDocReaderDlg::OnOpen() {
    QString path = ui::GetOpenFileName(this, QString(), QString(),
                                       QStringLiteral("%1 (*.txt)").arg(ReadUiText("Texts", "FilterText")));
    if (path.isEmpty())
        return;
    // The default extension: a name typed without one means the .txt file.
    if (!QFileInfo::exists(path) && QFileInfo(path).suffix().isEmpty() &&
        QFileInfo::exists(path + QStringLiteral(".txt")))
        path += QStringLiteral(".txt");
    ShowDocument(ReadDocumentText(path));
}

void CDocReaderDlg::ShowDocument(const QString& text) {
    CScreenDlg* screen = theApp.m_pScreenWnd;
    if (screen) {
        screen->show();
        screen->PlaceOnSecondMonitor(m_nScreenWidth, m_nScreenHeight);
        screen->SetTextColor(m_clrScreenText);
    }

    // Face and effects as the fields had them, the size of each; the new text starts in
    // the text colour, no sentence highlighted.
    // The page shows the text on the screen's background, so it takes the screen's text
    // colour too until one is chosen (black text on the delivered black was unreadable).
    const QColor colour = ui::ToQColor(ScreenColour(m_clrText) & 0xFFFFFF);
    QTextCharFormat page = WholeContentFormat(*m_richText.document());
    page.setFontPointSize(kPageTwips / 20.0);
    page.setForeground(colour);
    SetDocumentText(m_richText, text, page);
    m_richText.SetBackgroundColor(m_clrScreenBack);
    if (screen) {
        QTextCharFormat big = WholeContentFormat(*screen->m_wndText.document());
        big.setFontPointSize(kScreenTwips / 20.0);
        big.setForeground(colour);
        SetDocumentText(screen->m_wndText, text, big);
        screen->SetTextBackColor(m_clrScreenBack);
        screen->ShowTextPanel();
    }
    // A new document is read from its beginning.
    m_nSentenceStart = m_nSentenceEnd = 0;
}

// Applies one slider action to both fields. Each bar moves by its own page step, so fields of
// different size or font can show different parts of the text after the same button.
void CDocReaderDlg::ScrollBoth(int action) {
    const auto a = static_cast<QAbstractSlider::SliderAction>(action);
    for (QTextEdit* edit :
         {static_cast<QTextEdit*>(&m_richText),
          theApp.m_pScreenWnd ? static_cast<QTextEdit*>(&theApp.m_pScreenWnd->m_wndText) : nullptr}) {
        if (!edit)
            continue;
        // The whole document is laid out first, so the end is the real end.
        if (a == QAbstractSlider::SliderPageStepAdd || a == QAbstractSlider::SliderToMaximum)
            edit->document()->pageCount();
        edit->verticalScrollBar()->triggerAction(a);
    }
}

void CDocReaderDlg::OnHeadScreen() {
    ScrollBoth(QAbstractSlider::SliderToMinimum);
}
void CDocReaderDlg::OnTopScreen() {
    ScrollBoth(QAbstractSlider::SliderPageStepSub);
}
void CDocReaderDlg::OnNextScreen() {
    ScrollBoth(QAbstractSlider::SliderPageStepAdd);
}
void CDocReaderDlg::OnTailScreen() {
    ScrollBoth(QAbstractSlider::SliderToMaximum);
}

// Null without a screen window; ColorDocumentRanges and MergeWholeDocument both accept that.
QTextDocument* CDocReaderDlg::ScreenDocument() const {
    return theApp.m_pScreenWnd ? theApp.m_pScreenWnd->m_wndText.document() : nullptr;
}

int CDocReaderDlg::TextLength() const {
    return DocumentLength(*m_richText.document());
}

bool CDocReaderDlg::IsPauseSymbol(const QString& ch) const {
    return !ch.isEmpty() && m_pauseSymbols.contains(ch);
}

// Reads the character at pos and sets width to the positions it takes: 2 for a surrogate pair,
// otherwise 1, also for half a pair standing alone. Qt returns a line end as its paragraph
// separator, not as "\n".
QString CDocReaderDlg::CharacterAt(int pos, int* width) const {
    const QTextDocument* doc = m_richText.document();
    const QChar c = doc->characterAt(pos);
    if (c.isHighSurrogate() && pos + 1 < TextLength()) {
        const QChar low = doc->characterAt(pos + 1);
        if (low.isLowSurrogate()) {
            *width = 2;
            return QString(c) + low;
        }
    }
    *width = 1;
    return QString(c);
}

// The mirror of CharacterAt, for the character that ends at pos. It needs pos >= 1, which
// OnTopSentence checks before each call.
QString CDocReaderDlg::CharacterBefore(int pos, int* width) const {
    const QTextDocument* doc = m_richText.document();
    const QChar c = doc->characterAt(pos - 1);
    if (c.isLowSurrogate() && pos >= 2) {
        const QChar high = doc->characterAt(pos - 2);
        if (high.isHighSurrogate()) {
            *width = 2;
            return QString(high) + c;
        }
    }
    *width = 1;
    return QString(c);
}

void CDocReaderDlg::ColorRange(int from, int to, ui::COLORREF colour) {
    ColorRanges({{from, to, colour}});
}

ui::COLORREF CDocReaderDlg::ScreenColour(ui::COLORREF colour) const {
    return !m_bTextColourChosen && colour == m_clrText ? m_clrScreenText : colour;
}

void CDocReaderDlg::ColorRanges(std::initializer_list<Range> ranges) {
    // The page and the screen show the same colours (see ScreenColour).
    std::vector<ColourRun> runs;
    for (const Range& r : ranges)
        runs.push_back({r.from, r.to, ui::ToQColor(ScreenColour(r.colour) & 0xFFFFFF)});
    for (QTextDocument* doc : {m_richText.document(), ScreenDocument()})
        ColorDocumentRanges(doc, runs);
}

// Removes the selection in both fields, since its own colours would cover those of the sentence.
void CDocReaderDlg::DropSelections() {
    for (QTextEdit* edit :
         {static_cast<QTextEdit*>(&m_richText),
          theApp.m_pScreenWnd ? static_cast<QTextEdit*>(&theApp.m_pScreenWnd->m_wndText) : nullptr}) {
        if (!edit || !edit->textCursor().hasSelection())
            continue;
        // Setting a cursor makes the field scroll to it. The bars are saved and put back so the
        // reader's view does not jump.
        const int h = edit->horizontalScrollBar()->value();
        const int v = edit->verticalScrollBar()->value();
        QTextCursor c = edit->textCursor();
        c.clearSelection();
        edit->setTextCursor(c);
        edit->horizontalScrollBar()->setValue(h);
        edit->verticalScrollBar()->setValue(v);
    }
}

// Starts where the last sentence ended and takes characters up to and including the next pause
// symbol or the end of the text. With "." and "?" as symbols, "Hi. Go?" gives 0..3, then 3..7. A
// further step gives the empty span 7..7, which leaves no sentence highlighted. In "a..." the
// second and third dots are sentences of their own.
void CDocReaderDlg::OnNextSentence() {
    DropSelections();
    m_nSentenceStart = m_nSentenceEnd;
    const int length = TextLength();
    QString taken;
    bool any = false;
    while ((!any || !IsPauseSymbol(taken)) && m_nSentenceEnd < length) {
        int width = 1;
        taken = CharacterAt(m_nSentenceEnd, &width);
        any = true;
        m_nSentenceEnd += width;
    }
    // All the text before the sentence gets the text colour, not just the previous sentence, so
    // leftovers from earlier steps disappear as well.
    ColorRanges({{m_nSentenceStart, m_nSentenceEnd, m_clrPrompt}, {0, m_nSentenceStart, m_clrText}});
}

// Goes back one sentence; the old start becomes the new end. The first character taken is that
// sentence's own closing symbol, so it is not tested; the loop stops when the character before the
// start is a symbol. In "Hi. Go?" from 3..7 it walks back from 3 to 0 and gives 0..3. At the
// beginning the span becomes empty.
void CDocReaderDlg::OnTopSentence() {
    DropSelections();
    // Kept because the sentence being left, from the new end to this position, still has the
    // prompt colour and must lose it.
    const int oldEnd = m_nSentenceEnd;
    m_nSentenceEnd = m_nSentenceStart;
    QString taken;
    bool any = false;
    while ((!any || !IsPauseSymbol(taken)) && m_nSentenceStart > 0) {
        int width = 1;
        CharacterBefore(m_nSentenceStart, &width);
        m_nSentenceStart = std::max(0, m_nSentenceStart - width);
        any = true;
        // At the start of the text there is nothing before it to read.
        taken = m_nSentenceStart > 0 ? CharacterBefore(m_nSentenceStart, &width) : QString();
    }
    // The text up to the old end in the text colour but the sentence in the prompt
    // colour: one edit of each field.
    ColorRanges({{0, m_nSentenceStart, m_clrText},
                 {m_nSentenceStart, m_nSentenceEnd, m_clrPrompt},
                 {m_nSentenceEnd, oldEnd, m_clrText}});
}

// Takes the pause text and the speed from their fields. After a speed that is not a whole number
// it reports, selects the entry and returns false; the pause text is then already stored, while
// m_nSpeed keeps its value.
bool CDocReaderDlg::UpdateData() {
    m_strPauseText = m_editPause->text();
    const QString speed = m_editSpeed->text();
    if (!IsWholeNumber(speed)) {
        ui::AfxMessageBox(ReadUiText("FrmFile", "MsgNotInteger"), ui::MB_OK | ui::MB_ICONWARNING);
        m_editSpeed->setFocus();
        m_editSpeed->selectAll();
        return false;
    }
    const int value = std::clamp(text::WToI(speed), kMinSpeed, kMaxSpeed);
    m_nSpeed = value;
    // The field is rewritten when the value was clamped or was spelled differently, such as "03"
    // for 3. Blanks around the number alone do not cause that.
    if (text::WToI(speed) != value || speed.trimmed() != QString::number(value))
        m_editSpeed->setText(QString::number(value));
    return true;
}

// Switches between reading and pausing by the button's caption. The result of UpdateData is not
// needed, because after a wrong entry the last good speed stays in m_nSpeed.
void CDocReaderDlg::OnAuto() {
    UpdateData();
    const QString caption = m_btnAuto.text();
    if (caption == m_strAutoCaption) {
        m_btnAuto.SetText(m_strPauseCaption);
        // Seconds to milliseconds: 3 gives 3000, and the first step comes after one full interval.
        // A speed entered later has no effect on a running timer until it is started again.
        m_timers.SetTimer(TIMER_READER_STEP, (m_nSpeed > 0 ? m_nSpeed : 1) * 1000);
    } else if (caption == m_strPauseCaption) {
        m_btnAuto.SetText(m_strAutoCaption);
        m_timers.KillTimer(TIMER_READER_STEP);
    }
}

void CDocReaderDlg::OnTimer(int id) {
    if (id != TIMER_READER_STEP)
        return;
    // Tested before the step, so the last sentence keeps its highlight; one more OnNextSentence
    // would make the span empty and clear it.
    if (m_nSentenceEnd >= TextLength())
        m_timers.KillTimer(TIMER_READER_STEP);
    else
        OnNextSentence();
}

// Stops the timer, returns the span to the beginning and takes the highlight away, so the next
// step reads the first sentence again.
void CDocReaderDlg::OnRestore() {
    m_timers.KillTimer(TIMER_READER_STEP);
    m_nSentenceEnd = m_nSentenceStart = 0;
    DropSelections();
    ColorRange(0, INT_MAX, m_clrText);
}

// Rebuilds the symbols from the field, where each character is a symbol by itself, with no
// separator; a blank or a repeated one counts too. With an empty field no symbol is left, and the
// next step takes all the remaining text as one sentence.
void CDocReaderDlg::OnPauseSymbols() {
    UpdateData();
    m_pauseSymbols.clear();
    // Split by code points, so a symbol outside the basic plane stays one entry and can match the
    // two-unit text CharacterAt returns for it.
    const QList<uint> points = m_strPauseText.toUcs4();
    for (uint cp : points) {
        const char32_t c = char32_t(cp);
        m_pauseSymbols.append(QString::fromUcs4(&c, 1));
    }
}

// Only stores the colour; the highlighted sentence keeps its old one until the next step.
void CDocReaderDlg::OnPromptColor() {
    m_clrPrompt = m_comboPromptColor.GetSelectedColor();
}

void CDocReaderDlg::OnTextColor() {
    m_clrText = m_comboTextColor.GetSelectedColor();
    m_bTextColourChosen = true;
    DropSelections();
    ColorRange(0, INT_MAX, m_clrText);
}

void CDocReaderDlg::OnFont() {
    DropSelections();
    QTextCursor first(m_richText.document());
    first.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat current = first.charFormat();
    ui::FontChoice initial;
    initial.font = current.font().resolve(m_richText.document()->defaultFont());
    initial.color = ui::FromQColor(current.foreground().style() != Qt::NoBrush
                                       ? current.foreground().color()
                                       : m_richText.palette().color(QPalette::Text));
    const auto chosen = ui::ChooseFont(this, initial);
    if (!chosen)
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{chosen->font.family()});
    if (chosen->font.pointSizeF() > 0)
        f.setFontPointSize(chosen->font.pointSizeF());
    f.setFontWeight(chosen->font.weight() >= QFont::Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chosen->font.italic());
    f.setFontUnderline(chosen->font.underline());
    f.setFontStrikeOut(chosen->font.strikeOut());
    f.setForeground(ui::ToQColor(chosen->color));
    MergeWholeDocument(m_richText.document(), f);
    f.setForeground(ui::ToQColor(ScreenColour(chosen->color) & 0xFFFFFF));
    MergeWholeDocument(ScreenDocument(), f);
}
