#include "controls/GradientButton.h"

#include <QResizeEvent>
#include <algorithm>

#include "platform/ui/CrtRand.h"
#include "platform/ui/SysColor.h"

namespace {
// The width of each rounded side edge of the hard bump at its widest (the middle row).
int BumpEdge(int width) {
    return std::min(width / 6, 16);
}
} // namespace

CGradientButton::CGradientButton(QWidget* parent) : COwnerDrawButton(parent) {}

CGradientButton::CGradientButton(const QString& text, QWidget* parent) : COwnerDrawButton(text, parent) {}

void CGradientButton::SetShade(int style, uint8_t granularity, uint8_t highlight, uint8_t coloring,
                               ui::COLORREF color) {
    m_bShaded = true;
    // Kept for resizeEvent, which has no other source for these values.
    m_shade = Shade{style, granularity, highlight, coloring, color};
    BuildShade(m_dibNormal, m_dibHover, width(), height(), style, granularity, highlight, coloring, color);
    update();
}

void CGradientButton::BuildShade(CDibImage& normal, CDibImage& hover, int W, int H, int style,
                                 uint8_t granularity, uint8_t highlight, uint8_t coloring,
                                 ui::COLORREF color) {
    hover = CDibImage();
    if (!normal.Create(W, H, 8)) // an empty size gives empty pictures
        return;
    const int g = granularity;
    const ui::COLORREF S = ui::GetSysColor(ui::COLOR_BTNSHADOW);
    const ui::COLORREF F = ui::GetSysColor(ui::COLOR_BTNFACE);
    const ui::COLORREF L = ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT);
    auto ch = [](ui::COLORREF c, int shift) { return int((c >> shift) & 0xFF); };
    for (int i = 0; i <= 128; ++i)
        normal.SetPaletteEntry(i, (ch(S, 0) * (128 - i) + ch(F, 0) * i) / 128,
                               (ch(S, 8) * (128 - i) + ch(F, 8) * i) / 128,
                               (ch(S, 16) * (128 - i) + ch(F, 16) * i) / 128);
    for (int i = 1; i <= 128; ++i)
        normal.SetPaletteEntry(127 + i, (ch(F, 0) * (128 - i) + ch(L, 0) * i) / 128,
                               (ch(F, 8) * (128 - i) + ch(L, 8) * i) / 128,
                               (ch(F, 16) * (128 - i) + ch(L, 16) * i) / 128);
    normal.BlendPalette(color, coloring);

    const int M = g == 0 ? 1 : 2 * g;
    const int D = 32767 / M;
    auto noise = [&] { return ui::Rand() / D - g; };
    uint8_t* bits = normal.GetBits();
    const int stride = normal.RowLength();
    // Rows counted from the bottom row (row 0) up, as they are stored.
    auto px = [&](int x, int y) -> uint8_t& { return bits[size_t(y) * size_t(stride) + size_t(x)]; };

    if (style == SHS_DIAGSHADE) {
        const int a = (255 - 2 * g) / 2;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                px(x, y) = uint8_t(a * (W - x) / W + a * y / H + g + noise());
    } else if (style == SHS_HARDBUMP) {
        for (int y = 0; y < H; ++y) {
            const int s = 255 * y / H - 127;
            const int t = ((s * s * s) / 128) / 128;
            const int v = t * 2 * (64 - g) / 128 + 128;
            for (int x = 0; x < W; ++x)
                px(x, y) = uint8_t(v + noise());
        }
        // The rounded side edges; skipped where their divisors would be 0.
        const int d = BumpEdge(W);
        const int A = H * H / 4;
        if (d > 0 && A > 0) {
            for (int y = 0; y < H; ++y) {
                const int v = y - H / 2;
                const int xs = d * v * v / A - d + W / 2;
                for (int x = 0; x < W; ++x) {
                    const int u = x - W / 2;
                    if (u > xs)
                        px(x, y) = uint8_t(g + 128 * (W - x) / d);
                    else if (xs + u < 0)
                        px(x, y) = uint8_t((255 - g) - 128 * x / d);
                    px(x, y) = uint8_t(px(x, y) + noise());
                }
            }
        }
    } else {
        // Other styles are not used here: the plain middle of the table.
        normal.Fill(128);
    }

    hover.CopyFrom(normal);
    hover.BlendPalette(L, highlight);
}

int CGradientButton::CaptionInset() const {
    return m_bShaded && m_shade.style == SHS_HARDBUMP && !m_dibNormal.IsEmpty() ? BumpEdge(width()) : 0;
}

void CGradientButton::OnDrawBackground(QPainter& p, const QRect& rect) {
    // The case before SetShade and for an empty size.
    if (m_dibNormal.IsEmpty()) {
        COwnerDrawButton::OnDrawBackground(p, rect);
        return;
    }
    // The pressed state counts only while the mouse is on the button; otherwise the normal picture
    // is drawn.
    if (!m_bMouseOnButton) {
        m_dibNormal.Draw(p, 0, 0);
    } else if (m_bIsPressed) {
        m_dibHover.Draw(p, 0, 0); // the first row and column keep the hover picture's edge
        m_dibHover.Draw(p, 1, 1);
    } else {
        m_dibHover.Draw(p, 0, 0);
    }
}

void CGradientButton::OnDrawBorder(QPainter& p, const QRect& rect) {
    COwnerDrawButton::OnDrawBorder(p, rect);
}

// A button given its size after SetShade gets pictures of its new size.
void CGradientButton::resizeEvent(QResizeEvent* event) {
    COwnerDrawButton::resizeEvent(event);
    if (m_bShaded && (m_dibNormal.Width() != width() || m_dibNormal.Height() != height()))
        BuildShade(m_dibNormal, m_dibHover, width(), height(), m_shade.style, m_shade.granularity,
                   m_shade.highlight, m_shade.coloring, m_shade.color);
}
