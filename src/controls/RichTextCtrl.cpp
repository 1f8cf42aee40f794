/*
 * Edits rich text whose pictures live as resources in the control's own document. Files, pastes
 * and drops bring pictures in through rtf::AddPicture, which yields the name a QTextImageFormat
 * then carries; MemoryImageHandler looks that name up again for layout and painting. Incoming rich
 * text is first built in a temporary document, where its picture names are replaced by names in
 * this document, and then inserted in one go. Copying goes the other way and packs the selection
 * with its pictures into RTF. The context menu is built separately from its commands, which
 * OnMenuCommand runs by id.
 */
#include "controls/RichTextCtrl.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/UiText.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kMimeQtRichText = QStringLiteral("application/x-qrichtext");
const QString kMimeRtf = QStringLiteral("text/rtf");
const QString kMimeRtfApp = QStringLiteral("application/rtf");
const QString kMimeOdf = QStringLiteral("application/vnd.oasis.opendocument.text");

// A document whose resources (pictures) come only from its own memory: no local file,
// no Qt resource, no data or network URL is ever read for it.
class MemoryOnlyDocument : public QTextDocument {
public:
    explicit MemoryOnlyDocument(QObject* parent = nullptr) : QTextDocument(parent) {
        // The provider and loadResource both answer with an invalid QVariant, from which
        // ResourceImage makes a null image.
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QImage ResourceImage(const QTextDocument& doc, const QString& name);

// Draws the document's pictures from its resources only. The toolkit's own picture
// handler reads a picture that is not among the resources from the file its name
// gives (HTML set or inserted on the control can name any path); this one shows such
// a picture as an empty box.
class MemoryImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // Layout size of a picture. A missing side follows from the source's proportions: a 200 x 100
    // source with a width of 50 becomes 50 x 25. When the source is not found, a missing side
    // counts as 16, which also keeps the divisions below away from zero.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const QTextImageFormat f = format.toImageFormat();
        const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {f.width(), f.height()};
        const QSizeF source = ResourceImage(*doc, f.name()).size();
        if (source.isEmpty())
            return {hasWidth ? f.width() : 16.0, hasHeight ? f.height() : 16.0};
        if (hasWidth)
            return {f.width(), f.width() * source.height() / source.width()};
        if (hasHeight)
            return {f.height() * source.width() / source.height(), f.height()};
        return source;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        const QImage image = ResourceImage(*doc, format.toImageFormat().name());
        if (!image.isNull())
            painter->drawImage(rect, image, image.rect());
    }
};

// Takes a resource stored as a QImage or a QPixmap. Callers test the result with isNull to tell
// that a picture is not there.
QImage ResourceImage(const QTextDocument& doc, const QString& name) {
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (v.canConvert<QImage>()) {
        QImage image = v.value<QImage>();
        if (!image.isNull())
            return image;
    }
    if (v.canConvert<QPixmap>())
        return v.value<QPixmap>().toImage();
    return {};
}

// A stretch of picture characters in one format. The length can exceed 1, since equal pictures
// standing side by side form a single fragment.
struct ImageRun {
    int position = 0;
    int length = 0;
    QTextImageFormat format;
};

// Walks the blocks from the start, so the runs come in ascending order of position; InsertRichText
// relies on this.
std::vector<ImageRun> ImageRuns(const QTextDocument& doc) {
    std::vector<ImageRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.isValid() && fr.charFormat().isImageFormat())
                runs.push_back({fr.position(), fr.length(), fr.charFormat().toImageFormat()});
        }
    }
    return runs;
}

bool IsBulletStyle(QTextListFormat::Style s) {
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
           s == QTextListFormat::ListSquare;
}

// The character format at the first character of the cursor's selection.
QTextCharFormat SelectionCharFormat(const QTextCursor& cursor) {
    // QTextCursor::charFormat describes the character before the cursor, so the cursor steps past
    // the first one: for a selection starting at 5 it reads from position 6. With no selection
    // this gives the character after the caret.
    QTextCursor c(cursor.document());
    c.setPosition(cursor.selectionStart());
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

} // namespace

CRichTextCtrl::CRichTextCtrl(QWidget* parent) : QTextEdit(parent) {
    // The document has to be replaced first, because the handler is registered with the layout of
    // the document current at that moment. Another setDocument later would lose both the handler
    // and the memory-only lookup.
    setDocument(new MemoryOnlyDocument(this));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new MemoryImageHandler(this));
    setAcceptRichText(true);
}

CRichTextCtrl::~CRichTextCtrl() = default;

QVariant CRichTextCtrl::loadResource(int, const QUrl&) {
    return QVariant();
}

bool CRichTextCtrl::StreamInRtf(QIODevice& file, QString* error) {
    if (!rtf::Read(file, document(), error))
        return false;
    // The caret goes to the start so that the view opens at the top of the loaded text. After a
    // failed read it is not moved.
    moveCursor(QTextCursor::Start);
    return true;
}

bool CRichTextCtrl::StreamOutRtf(QIODevice& file, QString* error) const {
    return rtf::Write(*document(), file, error);
}

void CRichTextCtrl::ToggleBold() {
    QTextCharFormat f;
    // The flag says what this call applies, not what the text at the caret looks like: with 1 the
    // text turns bold and the flag drops to 0, so the next call applies normal weight.
    // ToggleItalic and ToggleUnderline work alike.
    f.setFontWeight(m_bBoldNext ? QFont::Bold : QFont::Normal);
    // Merging touches just the properties set in f, so colour, size and family of the text
    // survive.
    mergeCurrentCharFormat(f);
    m_bBoldNext = m_bBoldNext ? 0 : 1;
}

void CRichTextCtrl::ToggleItalic() {
    QTextCharFormat f;
    f.setFontItalic(m_bItalicNext != 0);
    mergeCurrentCharFormat(f);
    m_bItalicNext = m_bItalicNext ? 0 : 1;
}

void CRichTextCtrl::ToggleUnderline() {
    QTextCharFormat f;
    f.setFontUnderline(m_bUnderlineNext != 0);
    mergeCurrentCharFormat(f);
    m_bUnderlineNext = m_bUnderlineNext ? 0 : 1;
}

void CRichTextCtrl::SetSelColor() {
    const QTextCharFormat current = SelectionCharFormat(textCursor());
    // Text without a foreground brush is drawn in the palette's text colour, so the dialog starts
    // from that.
    const QColor start = current.foreground().style() != Qt::NoBrush ? current.foreground().color()
                                                                     : palette().color(QPalette::Text);
    const auto chosen = ui::ChooseColor(this, ui::FromQColor(start));
    if (!chosen)
        return;
    QTextCharFormat f;
    f.setForeground(ui::ToQColor(*chosen));
    mergeCurrentCharFormat(f);
}

void CRichTextCtrl::AlignLeft() {
    setAlignment(Qt::AlignLeft);
}
void CRichTextCtrl::AlignCenter() {
    setAlignment(Qt::AlignHCenter);
}
void CRichTextCtrl::AlignRight() {
    setAlignment(Qt::AlignRight);
}

void CRichTextCtrl::ToggleBullets() {
    QTextCursor cursor = textCursor();
    // Bullets come off only when the selected paragraphs have them throughout; a
    // selection of mixed paragraphs gets bullets on all of them.
    bool bullets = true;
    // The block after the last selected one. When the selection reaches the final paragraph it is
    // invalid, and the loop ends through isValid instead.
    const QTextBlock end = document()->findBlock(cursor.selectionEnd()).next();
    for (QTextBlock b = document()->findBlock(cursor.selectionStart()); b.isValid() && b != end;
         b = b.next()) {
        const QTextList* list = b.textList();
        // A numbered list counts as having no bullets, so its paragraphs are turned into bullets
        // too.
        if (!list || !IsBulletStyle(list->format().style())) {
            bullets = false;
            break;
        }
    }
    // The edit block makes the change of all paragraphs a single undo step.
    cursor.beginEditBlock();
    if (bullets) {
        // Every selected paragraph leaves its list; start indent and offset go back to 0.
        QTextBlock block = document()->findBlock(cursor.selectionStart());
        const QTextBlock last = document()->findBlock(cursor.selectionEnd());
        while (block.isValid()) {
            if (QTextList* l = block.textList())
                l->remove(block);
            // Read after the removal, since leaving a list changes the block's own format, its
            // indent included.
            QTextBlockFormat bf = block.blockFormat();
            bf.setObjectIndex(-1);
            bf.setIndent(0);
            bf.setTextIndent(0);
            bf.setLeftMargin(0);
            QTextCursor(block).setBlockFormat(bf);
            // Tested after the work, so that a selection within one paragraph still gets its
            // single pass.
            if (block == last)
                break;
            block = block.next();
        }
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        cursor.createList(lf);
    }
    cursor.endEditBlock();
}

// Every failure leaves image null and a text in reason, and a single message then reports both the
// reason and the file name. The document is changed only on success.
bool CRichTextCtrl::InsertObjectFromFile(const QString& fileName) {
    QString reason;
    QImage image;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        QImageReader reader(&file);
        // The format is taken from the data, so a picture with the wrong file extension still
        // loads.
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        // Checked from the header, before memory is spent on decoding. The product is taken in 64
        // bits because two sides of 50000 make 2500000000, more than an int holds.
        if (size.isValid() && (size.width() > rtf::kMaxPictureSide || size.height() > rtf::kMaxPictureSide ||
                               qint64(size.width()) * size.height() > rtf::kMaxPicturePixels)) {
            reason = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
        } else if (!reader.read(&image) || image.isNull()) {
            reason = reader.errorString();
        } else if (image.width() > rtf::kMaxPictureSide || image.height() > rtf::kMaxPictureSide ||
                   qint64(image.width()) * image.height() > rtf::kMaxPicturePixels) {
            reason = QStringLiteral("%1 x %2").arg(image.width()).arg(image.height());
            image = QImage();
        }
    }
    if (image.isNull()) {
        const QString text = ReadUiText("Public", "RiceInsertErr") + QStringLiteral("\n\n") + reason +
                             QStringLiteral("\n\n") + fileName;
        ui::MessageBox(this, text, ReadUiText("Public", "MsgClew"), ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    InsertImage(image);
    return true;
}

void CRichTextCtrl::InsertImage(const QImage& image) {
    QTextImageFormat f;
    // The format refers to the picture just by name, so the picture goes into the document's
    // resources first. Stating both sides spares intrinsicSize the lookup.
    f.setName(rtf::AddPicture(document(), image));
    f.setWidth(image.width());
    f.setHeight(image.height());
    // At the caret; a real selection is replaced.
    textCursor().insertImage(f);
    ensureCursorVisible();
}

// Selects from start to end, with a negative end meaning the end of the text. In a text of 10
// characters (0, -1) selects everything and (4, 99) selects 4 to 10. The caret lands on end, so an
// end below start selects backwards.
void CRichTextCtrl::SetSel(int start, int end) {
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const int last = c.position();
    const int from = std::clamp(start, 0, last);
    const int to = (end < 0 || end > last) ? last : end;
    c.setPosition(from);
    c.setPosition(std::max(to, 0), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// Removes the selection without touching the clipboard, unlike QTextEdit::clear, which empties the
// whole document.
void CRichTextCtrl::Clear() {
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

bool CRichTextCtrl::GetModify() const {
    return document()->isModified();
}
void CRichTextCtrl::SetModify(bool modified) {
    document()->setModified(modified);
}

void CRichTextCtrl::SetBackgroundColor(ui::COLORREF colour) {
    QPalette p = palette();
    // QTextEdit fills its viewport with the Base role, which GetBackgroundColor reads back.
    p.setColor(QPalette::Base, ui::ToQColor(colour));
    setPalette(p);
    viewport()->update();
}

ui::COLORREF CRichTextCtrl::GetBackgroundColor() const {
    return ui::FromQColor(palette().color(QPalette::Base));
}

// The caller owns the menu and must drop it before its parent widget goes, since the parent would
// delete it as well. Entries are enabled by the state at the time of the call, so a fresh menu is
// needed for each showing. The actions are not connected to anything; their data holds the id for
// OnMenuCommand.
std::unique_ptr<QMenu> CRichTextCtrl::CreateContextMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent ? parent : this);
    const bool selection = textCursor().hasSelection();
    auto add = [&](const QString& caption, int id, bool enabled) {
        QAction* a = menu->addAction(caption);
        a->setData(id);
        a->setEnabled(enabled);
    };
    add(m_strMenuUndo, ID_RICH_UNDO, document()->isUndoAvailable());
    menu->addSeparator();
    add(m_strMenuCut, ID_RICH_CUT, selection);
    add(m_strMenuCopy, ID_RICH_COPY, selection);
    add(m_strMenuPaste, ID_RICH_PASTE, canPaste());
    add(m_strMenuClear, ID_RICH_CLEAR, selection);
    menu->addSeparator();
    add(m_strMenuSelectAll, ID_RICH_SELECTALL, true);
    menu->addSeparator();
    add(m_strMenuFont, ID_RICH_SETFONT, true);
    return menu;
}

void CRichTextCtrl::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::MouseFocusReason);
    auto menu = CreateContextMenu();
    QAction* chosen = menu->exec(event->globalPos());
    // 0 stands for a menu closed without a choice.
    const int id = chosen ? chosen->data().toInt() : 0;
    // The menu goes before the command runs, as a command may open a dialog of its own.
    menu.reset();
    if (id)
        OnMenuCommand(id);
    event->accept();
}

void CRichTextCtrl::OnMenuCommand(int id) {
    switch (id) {
    case ID_RICH_UNDO:
        undo();
        break;
    case ID_RICH_CUT:
        cut();
        break;
    case ID_RICH_COPY:
        copy();
        break;
    case ID_RICH_PASTE:
        paste();
        break;
    case ID_RICH_CLEAR:
        Clear();
        break;
    case ID_RICH_SELECTALL:
        SetSel(0, -1);
        break;
    case ID_RICH_SETFONT:
        OnSetFont();
        break;
    default:
        break;
    }
}

void CRichTextCtrl::OnSetFont() {
    const QTextCursor cursor = textCursor();
    QTextCharFormat current;
    // Without a selection the format stays empty, so the dialog starts with the document's default
    // font and the palette's text colour.
    if (cursor.hasSelection())
        current = SelectionCharFormat(cursor);
    ui::FontChoice initial;
    // resolve fills in whatever the text's format leaves open from the default font.
    initial.font = current.font().resolve(document()->defaultFont());
    initial.color =
        ui::FromQColor(current.foreground().style() != Qt::NoBrush ? current.foreground().color()
                                                                   : palette().color(QPalette::Text));
    const auto chosen = ui::ChooseFont(this, initial);
    if (!chosen)
        return;

    QTextCharFormat f;
    f.setFontFamilies(QStringList{chosen->font.family()});
    // A font sized in pixels reports a point size of -1; the size of the text is then left as it
    // is.
    if (chosen->font.pointSizeF() > 0)
        f.setFontPointSize(chosen->font.pointSizeF());
    // Weights are reduced to two: 600 becomes normal, 800 becomes bold.
    f.setFontWeight(chosen->font.weight() >= QFont::Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chosen->font.italic());
    f.setFontUnderline(chosen->font.underline());
    f.setFontStrikeOut(chosen->font.strikeOut());
    f.setForeground(ui::ToQColor(chosen->color));

    if (!cursor.hasSelection()) {
        // With just a caret the word under it is changed through a separate cursor, so the caret
        // stays where it is. The merge below then sets the format for further typing.
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        if (word.hasSelection())
            word.mergeCharFormat(f);
    }
    mergeCurrentCharFormat(f);
}

// Also decides whether the Paste entry of the context menu is enabled, through canPaste.
bool CRichTextCtrl::canInsertFromMimeData(const QMimeData* source) const {
    if (!source)
        return false;
    return source->hasImage() || source->hasHtml() || source->hasFormat(kMimeQtRichText) ||
           source->hasFormat(kMimeRtf) || source->hasFormat(kMimeRtfApp) ||
           (source->hasText() && !source->text().isEmpty());
}

// Rich text from the clipboard or a drop: our own RTF (it carries its pictures), RTF of
// other programs, or HTML. Pictures carried in the data are copied into this document;
// any other picture reference is dropped, so nothing is fetched from a file or a URL.
bool CRichTextCtrl::InsertRichText(const QMimeData* source) {
    MemoryOnlyDocument temp;
    temp.setDefaultFont(document()->defaultFont());
    bool loaded = false;
    for (const QString& type : {kMimeRtf, kMimeRtfApp}) {
        // The formats are tried from RTF down to HTML; RTF that cannot be read falls through to
        // the next one.
        if (!loaded && source->hasFormat(type))
            loaded = rtf::ReadBytes(source->data(type), &temp);
    }
    if (!loaded && source->hasFormat(kMimeQtRichText)) {
        temp.setHtml(QString::fromUtf8(source->data(kMimeQtRichText)));
        loaded = true;
    }
    if (!loaded && source->hasHtml()) {
        temp.setHtml(source->html());
        loaded = true;
    }
    if (!loaded)
        return false;

    const std::vector<ImageRun> runs = ImageRuns(temp);
    // Runs are handled from the back because removing one shifts what follows: with pictures at 3
    // and 9, removing the first would move the second to 8.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        QTextCursor c(&temp);
        c.setPosition(it->position);
        c.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        const QImage image = ResourceImage(temp, it->format.name());
        if (image.isNull()) {
            c.removeSelectedText();
            continue;
        }
        QTextImageFormat f = it->format;
        // The name from the temporary document means nothing in this one, so the run gets the name
        // of the copy. Width and height are kept.
        f.setName(rtf::AddPicture(document(), image));
        c.setCharFormat(f);
    }
    // Nothing may be left once unresolved pictures are gone, as with HTML holding just a linked
    // picture. Returning false lets insertFromMimeData try the image or plain text of the same
    // data.
    if (temp.isEmpty())
        return false;
    textCursor().insertFragment(QTextDocumentFragment(&temp));
    ensureCursorVisible();
    return true;
}

// Tries rich text, then a bare picture within the size limits, then plain text. A picture that is
// too large is passed over and any accompanying text is inserted instead.
void CRichTextCtrl::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    if (acceptRichText() && InsertRichText(source))
        return;
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull() && image.width() <= rtf::kMaxPictureSide &&
            image.height() <= rtf::kMaxPictureSide &&
            qint64(image.width()) * image.height() <= rtf::kMaxPicturePixels) {
            InsertImage(image);
            return;
        }
    }
    if (source->hasText())
        insertPlainText(source->text());
}

// The selection as plain text, HTML and RTF; the RTF carries the selection's pictures,
// so that a paste into another rich-text control shows them.
QMimeData* CRichTextCtrl::createMimeDataFromSelection() const {
    // The toolkit's own data converts lazily and lists only its own formats, so its
    // conversions are taken over into plain data first. Its OpenDocument conversion is
    // left out: it cannot see the document's pictures and reads a picture named by a
    // path from that file.
    const std::unique_ptr<QMimeData> base(QTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : base->formats())
        if (format != kMimeOdf)
            data->setData(format, base->data(format));
    const QTextDocumentFragment fragment = textCursor().selection();
    if (fragment.isEmpty())
        return data;
    MemoryOnlyDocument temp;
    QTextCursor(&temp).insertFragment(fragment);
    for (const ImageRun& run : ImageRuns(temp)) {
        // The pictures are looked up in the control's document and stored in temp under the same
        // names, where rtf::WriteBytes can find them.
        const QImage image = ResourceImage(*document(), run.format.name());
        if (!image.isNull())
            temp.addResource(QTextDocument::ImageResource, QUrl(run.format.name()), image);
    }
    // InsertRichText tries this format first, so a paste between two of these controls goes by
    // RTF.
    data->setData(kMimeRtf, rtf::WriteBytes(temp));
    return data;
}

#include "RichTextCtrl.moc"
