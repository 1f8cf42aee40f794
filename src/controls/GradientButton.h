#pragma once
// The flat button of the meeting, preparation and query pages: its background is a
// shaded, slightly noisy picture that lights up under the mouse, computed once by
// SetShade for the button's size (give the button its geometry first).
//
//     CGradientButton b{this};
//     b.setGeometry(600, 620, 100, 30);
//     b.SetText(caption);
//     b.SetShade(CGradientButton::SHS_HARDBUMP, 0, 100, 5, 0xFF0000);  // common set-up
//     b.SetIcon(212);
//     b.SetFlatFocus(1, 1);
//     b.SetColor(COwnerDrawButton::BTNST_COLOR_FG_OUT, 0x000000, 1);
#include "controls/DibImage.h"
#include "controls/OwnerDrawButton.h"

class CGradientButton : public COwnerDrawButton {
    Q_OBJECT
public:
    enum { SHS_DIAGSHADE = 1, SHS_HARDBUMP = 7 };

    explicit CGradientButton(QWidget* parent = nullptr);
    CGradientButton(const QString& text, QWidget* parent);

    // style 1 (diagonal shade) or 7 (hard bump), granularity g of the noise, highlight
    // percentage of the hover picture, colouring percentage of the blend colour.
    void SetShade(int style, uint8_t granularity, uint8_t highlight, uint8_t coloring, ui::COLORREF color);

    // The two pictures, built for a width and height (the button's own by SetShade).
    static void BuildShade(CDibImage& normal, CDibImage& hover, int width, int height, int style,
                           uint8_t granularity, uint8_t highlight, uint8_t coloring, ui::COLORREF color);

    CDibImage m_dibNormal;
    CDibImage m_dibHover;

protected:
    int CaptionInset() const override;
    void OnDrawBackground(QPainter& p, const QRect& rect) override;
    void OnDrawBorder(QPainter& p, const QRect& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Shade {
        int style = 0;
        uint8_t granularity = 0, highlight = 0, coloring = 0;
        ui::COLORREF color = 0;
    };
    bool m_bShaded = false;
    Shade m_shade;
};
