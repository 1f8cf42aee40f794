#pragma once
// The document reader page of the hold-meeting dialog: a plain-text document shown at
// once in the page's own field and on the secondary screen's text panel, scrolled by
// screens or stepped sentence by sentence. The current sentence is drawn in the prompt
// colour, the text before it in the text colour; a sentence ends at a pause symbol (or
// the end of the text). Automatic mode steps every m_nSpeed seconds until the end.
//
// The frame sets m_nScreenWidth, m_nScreenHeight, m_clrScreenBack and m_clrScreenText,
// then Create; the page is hidden until the frame's document-reader button shows it.
//
// Positions are character positions of the text as both controls count them (a line
// end is one position); both hold the same text, so a position means the same place in
// both. Colour operations touch only the characters whose colour changes, and are not
// kept in the fields' undo history.
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "controls/ColorCombo.h"
#include "controls/GradientButton.h"
#include "controls/RichTextCtrl.h"
#include "controls/SkinnedDialog.h"
#include "platform/ui/Color.h"
#include "platform/ui/WindowTimers.h"

class QLabel;
class QLineEdit;
class QTextDocument;

class CDocReaderDlg : public CSkinnedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 141,
        IDC_TEXT = 1158,
        IDC_PAUSE_EDIT = 1159,
        IDC_CLEW_SIGNOK = 1160,
        IDC_PROMPT_COLOR = 1161,
        IDC_TEXT_COLOR = 1162,
        IDC_TEXT_FONT = 1163,
        IDC_OPEN = 1164,
        IDC_AUTO = 1165,
        IDC_HEADSCREEN = 1166,
        IDC_TOPSCREEN = 1167,
        IDC_NEXTSCREEN = 1168,
        IDC_TAILSCREEN = 1169,
        IDC_TOPSENT = 1170,
        IDC_NEXTSENT = 1171,
        IDC_RESTORE = 1172,
        IDC_SPEED_EDIT = 1227,
        IDC_STATIC_CLEWSIGN = 1350,
        IDC_STATIC_SETCLEWRATE = 1351,
        IDC_STATIC_CLEWCOLOR = 1352,
        IDC_STATIC_TEXTCOLOR = 1353,
        IDC_STATIC_TIMELSCR = 1421,
    };
    enum : int { TIMER_READER_STEP = 1 };
    // The seconds of one automatic step are kept within these bounds.
    static constexpr int kMinSpeed = 1, kMaxSpeed = 3600;
    // Sizes of the document text: 256 twips on the page, 324 on the secondary screen.
    static constexpr int kPageTwips = 256, kScreenTwips = 324;

    explicit CDocReaderDlg(QWidget* parent = nullptr);
    ~CDocReaderDlg() override;

    // Host values, set by the frame before Create.
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    ui::COLORREF m_clrScreenBack = 0;
    // ScrTextColor: on the secondary screen the text colour shows in it until the
    // operator chooses a text colour (the page's black would be lost on a dark screen).
    ui::COLORREF m_clrScreenText = 0xFFFFFF;

    // Makes the page a child window of the frame and initialises it.
    void Create(QWidget* frame);

    // The text of a document file: UTF-8 with its byte-order mark, UTF-16 with a
    // byte-order mark, UTF-8 when it reads as UTF-8 but for a few stray bytes (each shown
    // as U+FFFD), else GB18030; line ends become "\n" and every line ends with one. A file
    // that cannot be read gives an empty text.
    static QString ReadDocumentText(const QString& path);

    // ---- handlers (the controls call them; tests may too) ----
    void OnOpen();
    // Shows the text on the page and the screen (steps 3 to 5 of opening a file).
    void ShowDocument(const QString& text);
    void OnHeadScreen();
    void OnTopScreen();
    void OnNextScreen();
    void OnTailScreen();
    void OnNextSentence();
    void OnTopSentence();
    void OnAuto();
    void OnRestore();
    void OnPauseSymbols();
    void OnPromptColor();
    void OnTextColor();
    void OnFont();
    void OnTimer(int id);
    // Reads the two edits into m_strPauseText and m_nSpeed; false (after the message)
    // when the speed is not a whole number, which keeps its value.
    bool UpdateData();

    // The length of the page's text in character positions.
    int TextLength() const;

    // ---- state ----
    QString m_strAutoCaption, m_strPauseCaption;
    int m_nScreenX = 0;
    int m_nSentenceEnd = 0;
    int m_nSentenceStart = 0;
    ui::COLORREF m_clrText = 0x000000;
    bool m_bTextColourChosen = false;
    ui::COLORREF m_clrPrompt = 0x0000FF;
    QStringList m_pauseSymbols;
    QString m_strPauseText;
    int m_nSpeed = 1;

    // ---- controls ----
    CColorCombo m_comboTextColor;
    CColorCombo m_comboPromptColor;
    CRichTextCtrl m_richText;
    QLineEdit* m_editPause = nullptr;
    QLineEdit* m_editSpeed = nullptr;
    QLabel* m_staticPause = nullptr;
    QLabel* m_staticSpeed = nullptr;
    QLabel* m_staticSeconds = nullptr;
    QLabel* m_staticPromptColor = nullptr;
    QLabel* m_staticTextColor = nullptr;
    CGradientButton m_btnPauseOk;
    CGradientButton m_btnFont;
    CGradientButton m_btnOpen;
    CGradientButton m_btnAuto;
    CGradientButton m_btnRestore;
    CGradientButton m_btnHeadScreen;
    CGradientButton m_btnTopScreen;
    CGradientButton m_btnNextScreen;
    CGradientButton m_btnTailScreen;
    CGradientButton m_btnTopSentence;
    CGradientButton m_btnNextSentence;

    static const ControlPlace kPlaces[];
    static QRect Place(int id);

private:
    void OnInitDialog();
    bool IsPauseSymbol(const QString& ch) const;
    // The character (a surrogate pair counts as one) that starts or ends at pos.
    QString CharacterAt(int pos, int* width) const;
    QString CharacterBefore(int pos, int* width) const;
    // The colour on the range of the page's field and the screen's text panel; several
    // ranges in one edit of each.
    struct Range {
        int from, to;
        ui::COLORREF colour;
    };
    void ColorRange(int from, int to, ui::COLORREF colour);
    // The colour a range of the given colour gets on the secondary screen.
    ui::COLORREF ScreenColour(ui::COLORREF colour) const;
    void ColorRanges(std::initializer_list<Range> ranges);
    void ScrollBoth(int action);
    // Both controls lose their selection; their views stay where they are.
    void DropSelections();
    QTextDocument* ScreenDocument() const;

public:
    ui::WindowTimers m_timers;
};
