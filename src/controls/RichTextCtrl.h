#pragma once
// The rich-text control of the program: the secondary screen's text panel, the banner
// and motion-text editor, the document reader and the insert display. Its content is
// RTF on disk (platform/rtf); pictures live in the document as in-memory resources.
//
// Beyond a plain text edit it offers:
// - a seven-command context menu whose captions the owner sets (m_strMenuUndo ...,
//   from the language file section Public, keys RiceUndo ... RiceSetFont);
// - the editor toolbar's operations: bold, italic and underline toggles that alternate
//   on their own (the first toggle always switches the effect on), text colour, left,
//   centre and right alignment, bullets on and off, the font dialog with colour,
//   underline and strike-out, and inserting a picture file at the caret;
// - RTF streaming in from and out to an open file.
//
// Nothing the control shows is ever loaded from a file or a URL: the document answers
// resource requests from memory only, and pasted rich text loses every picture that is
// not carried in the clipboard data itself. Keep the control's own document (do not
// call setDocument), or that guarantee is lost.
#include <QTextEdit>
#include <memory>

#include "platform/ui/Color.h"

class QIODevice;
class QMenu;
class QMimeData;

class CRichTextCtrl : public QTextEdit {
    Q_OBJECT
public:
    // Commands of the context menu.
    enum : int {
        ID_RICH_UNDO = 36000,
        ID_RICH_CUT = 36001,
        ID_RICH_COPY = 36002,
        ID_RICH_PASTE = 36003,
        ID_RICH_CLEAR = 36004,
        ID_RICH_SELECTALL = 36005,
        ID_RICH_SETFONT = 36006,
    };

    explicit CRichTextCtrl(QWidget* parent = nullptr);
    ~CRichTextCtrl() override;

    // Replaces the whole content by the RTF read from the open file. Returns false with
    // a reason, the content unchanged, when the file is not RTF or cannot be read.
    bool StreamInRtf(QIODevice& file, QString* error = nullptr);
    // Writes the whole content as RTF to the open file; false with a reason when the
    // file does not take every byte.
    bool StreamOutRtf(QIODevice& file, QString* error = nullptr) const;

    // The effect is set on the selection (at a plain caret: on what is typed next) when
    // the member is 1 and cleared when it is 0; then the member flips.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    // The colour chooser (ui::ChooseColor); after OK the colour becomes the selection's
    // text colour. Cancel changes nothing.
    void SetSelColor();
    // Alignment of the selected paragraphs.
    void AlignLeft();
    void AlignCenter();
    void AlignRight();
    // Bullets on for the selected paragraphs, or off (indents back to 0) when the
    // selected paragraphs all have bullets.
    void ToggleBullets();
    // Inserts the picture file (BMP, PNG, JPEG, ...) at the caret, replacing only a real
    // selection. A file that cannot be read as a picture shows a message box with the
    // reason and the file name and returns false; the content is unchanged.
    bool InsertObjectFromFile(const QString& fileName);

    // The rich edit's own operations that the owners use.
    void SetSel(int start, int end); // end -1 (or beyond the text): to the end
    void Clear();                    // deletes the selection
    bool GetModify() const;
    void SetModify(bool modified);
    void SetBackgroundColor(ui::COLORREF colour);
    ui::COLORREF GetBackgroundColor() const;

    // The context menu a right click shows, built with the present enabling; each
    // action's data is its command id.
    std::unique_ptr<QMenu> CreateContextMenu(QWidget* parent = nullptr);
    // Runs a context-menu command (ID_RICH_UNDO ... ID_RICH_SETFONT).
    void OnMenuCommand(int id);
    // The font command: the font dialog with effects, then the chosen format on the
    // selection (with an empty selection, on the word at the caret).
    void OnSetFont();

    QString m_strMenuUndo;
    QString m_strMenuCut;
    QString m_strMenuCopy;
    QString m_strMenuPaste;
    QString m_strMenuClear;
    QString m_strMenuSelectAll;
    QString m_strMenuFont;

    int m_bBoldNext = 1;
    int m_bItalicNext = 1;
    int m_bUnderlineNext = 1;

    // Resources never come from outside the document's memory.
    Q_INVOKABLE QVariant loadResource(int type, const QUrl& name) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void InsertImage(const QImage& image);
    bool InsertRichText(const QMimeData* source);
};
