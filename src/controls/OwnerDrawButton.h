#pragma once
// A flat push button that keeps its states (hover, pressed, focused, disabled,
// default, checked) and paints an optional icon and its caption in state colours, a
// border while hovered or pressed and an optional focus rectangle. Background and
// border are left to OnDrawBackground and OnDrawBorder. Clicks come as clicked().
//
//     COwnerDrawButton b{this};
//     b.setGeometry(10, 10, 90, 28);
//     b.SetText(caption);
//     b.SetIcon(212);                 // picture by resource id, 16 x 16
//     b.SetFlatFocus(1, 1);
//     b.SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);
#include <QPushButton>

#include "platform/ui/Color.h"

class COwnerDrawButton : public QPushButton {
    Q_OBJECT
public:
    enum ColorIndex {
        BTNST_COLOR_BK_IN = 0,    // background while hovered or pressed
        BTNST_COLOR_FG_IN = 1,    // text while hovered or pressed
        BTNST_COLOR_BK_OUT = 2,   // background normal
        BTNST_COLOR_FG_OUT = 3,   // text normal
        BTNST_COLOR_BK_FOCUS = 4, // background focused
        BTNST_COLOR_FG_FOCUS = 5, // text focused
        BTNST_MAX_COLORS = 6,
    };
    enum { BTNST_OK = 0, BTNST_INVALIDINDEX = 3 };

    explicit COwnerDrawButton(QWidget* parent = nullptr);
    COwnerDrawButton(const QString& text, QWidget* parent);
    ~COwnerDrawButton() override;

    void SetText(const QString& caption);
    // The icon by resource id (the second id is not used); 0 removes it.
    void SetIcon(int iconId, int unusedId = 0);
    void SetIcon(const QImage& icon);
    // Returns BTNST_OK, or BTNST_INVALIDINDEX for an index above 5 (nothing changes).
    int SetColor(int index, ui::COLORREF colour, int repaint = 1);
    ui::COLORREF GetColor(int index) const;
    void SetFlatFocus(int drawFlatFocus, int repaint = 1);
    void SetFlat(int flat);
    void SetDrawBorder(int drawBorder);
    // Check-box mode: a click toggles the check; SetCheck(1 or 2) checks, else unchecks.
    void SetCheckBoxMode(int checkBox);
    void SetCheck(int check);
    int GetCheck() const { return m_nCheck; }
    // The default push button of its dialog.
    void SetDefaultButton(int isDefault);

    int m_bIsFlat = 1;
    int m_bDrawBorder = 1;
    int m_bDrawFlatFocus = 0;
    int m_bMouseOnButton = 0;
    int m_bIsPressed = 0;
    int m_bIsFocused = 0;
    int m_bIsDisabled = 0;
    int m_bIsDefault = 0;
    int m_bIsCheckBox = 0;
    int m_nCheck = 0;
    ui::COLORREF m_crColors[BTNST_MAX_COLORS];
    QImage m_hIcon;
    int m_cxIcon = 0;
    int m_cyIcon = 0;

    // Where the caption is drawn (the button less its icon and CaptionInset() on each
    // side) and the font it is drawn in: the button's, or smaller where a one-line
    // caption would be wider than that room.
    QRect CaptionRect() const;
    QFont CaptionFont() const;

protected:
    // Pixels at each side that the background leaves for its edges, kept free of the caption.
    virtual int CaptionInset() const { return 0; }
    virtual void OnDrawBackground(QPainter& p, const QRect& rect);
    virtual void OnDrawBorder(QPainter& p, const QRect& rect);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    void EndHover();

private:
    void OnClicked();
};
