// Pictures of the discussion page: its background (227), the four seat states of the
// seat map (281 microphone open, 282 closed, 284 forbidden, 285 offline; 42 x 42 on a
// transparent ground, so a room picture shows around them) and the legend pictures
// beside the legend texts (288 closed, 289 offline, 290 open, 291 asking for the
// floor, 293 forbidden; 24 x 24).
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Art.h"
#include "Paint.h"

namespace {

enum class Seat { Open, Closed, Forbidden, Offline, Request };

struct SeatColours {
    QColor top, bottom, edge, glyph;
};

SeatColours ColoursOf(Seat s) {
    switch (s) {
    case Seat::Open:
        return {QColor(0x5c, 0xdb, 0x6e), QColor(0x1c, 0x9a, 0x34), QColor(0x0e, 0x5e, 0x1e), Qt::white};
    case Seat::Closed:
        return {QColor(0x7d, 0x93, 0xb5), QColor(0x44, 0x58, 0x7a), QColor(0x2a, 0x37, 0x50),
                QColor(0xf2, 0xf5, 0xfa)};
    case Seat::Forbidden:
        return {QColor(0x8a, 0x8a, 0x8e), QColor(0x55, 0x55, 0x5a), QColor(0x33, 0x33, 0x36),
                QColor(0xdd, 0xdd, 0xdd)};
    case Seat::Offline:
        return {QColor(0xe4, 0xe6, 0xea), QColor(0xc6, 0xc9, 0xcf), QColor(0x9a, 0x9e, 0xa6),
                QColor(0xa4, 0xa8, 0xb0)};
    case Seat::Request:
        return {QColor(0xff, 0xd4, 0x5c), QColor(0xe0, 0x9a, 0x10), QColor(0x8a, 0x5a, 0x00), Qt::white};
    }
    return {};
}

// The microphone glyph inside a box of side s at the origin: head, holder, stem, foot.
void PaintMicGlyph(QPainter& p, double s, QColor c) {
    const double w = s * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(s * 0.5 - w / 2, s * 0.2, w, s * 0.34), w / 2, w / 2);
    QPen pen(c, std::max(1.2, s * 0.055), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.31, s * 0.3, s * 0.38, s * 0.34), 180 * 16, 180 * 16);
    p.drawLine(QPointF(s * 0.5, s * 0.64), QPointF(s * 0.5, s * 0.74));
    p.drawLine(QPointF(s * 0.38, s * 0.76), QPointF(s * 0.62, s * 0.76));
}

// One delegate unit seen from above, filling a square of side s.
QImage SeatPicture(int size, Seat state) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const SeatColours c = ColoursOf(state);

    // A soft glow around a live microphone.
    if (state == Seat::Open || state == Seat::Request) {
        QRadialGradient glow(QPointF(s / 2, s / 2), s * 0.55);
        QColor g = c.top;
        g.setAlpha(150);
        glow.setColorAt(0.6, g);
        glow.setColorAt(1.0, QColor(g.red(), g.green(), g.blue(), 0));
        p.fillRect(img.rect(), glow);
    }

    const QRectF body(s * 0.09, s * 0.09, s * 0.82, s * 0.82);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    QPen edge(c.edge, std::max(1.0, s * 0.03));
    if (state == Seat::Offline)
        edge.setStyle(Qt::DashLine);
    p.setPen(edge);
    p.setBrush(fill);
    p.drawRoundedRect(body, s * 0.17, s * 0.17);

    // Gloss on the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(
        QRectF(body.x() + s * 0.05, body.y() + s * 0.04, body.width() - s * 0.1, body.height() * 0.42),
        s * 0.12, s * 0.12);
    QLinearGradient shine(0, body.y(), 0, body.y() + body.height() * 0.46);
    shine.setColorAt(0, QColor(255, 255, 255, state == Seat::Offline ? 70 : 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(gloss, shine);

    PaintMicGlyph(p, s, c.glyph);

    // The unit's ring light: lit while it speaks or asks, dark otherwise.
    const QRectF led(s * 0.72, s * 0.17, s * 0.12, s * 0.12);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    if (state == Seat::Open)
        p.setBrush(QColor(0xff, 0x3b, 0x30));
    else if (state == Seat::Request)
        p.setBrush(QColor(0xff, 0xff, 0xff));
    else
        p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(led);

    if (state == Seat::Open) {
        // Sound waves beside the microphone.
        p.setPen(QPen(QColor(255, 255, 255, 220), std::max(1.0, s * 0.04), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(s * 0.16, s * 0.28, s * 0.2, s * 0.24), 120 * 16, 120 * 16);
        p.drawArc(QRectF(s * 0.64, s * 0.28, s * 0.2, s * 0.24), -60 * 16, 120 * 16);
    } else if (state == Seat::Forbidden) {
        // A red no-entry ring across the microphone.
        const QRectF ring(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        QPen red(QColor(0xe0, 0x1b, 0x1b), std::max(2.0, s * 0.085), Qt::SolidLine, Qt::RoundCap);
        p.setPen(red);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        p.drawLine(QPointF(s * 0.29, s * 0.71), QPointF(s * 0.71, s * 0.29));
    } else if (state == Seat::Request) {
        // Three dots: waiting for the floor.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x5a, 0x00));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(s * (0.34 + 0.16 * i), s * 0.86), s * 0.035, s * 0.035);
    }
    return img;
}

// The page: a light panel under the seat map for the controls, with a strip for the
// legend of the seat states.
QImage DiscussBackground() {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    art::PaintStage(p, img.rect(), QColor(0xee, 0xf1, 0xf7), QColor(0xd2, 0xda, 0xe8));
    p.setRenderHint(QPainter::Antialiasing);
    // The control panel.
    const QRectF panel(3, 553, 804, 116);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    fill.setColorAt(1, QColor(0xe4, 0xea, 0xf3));
    p.setPen(QPen(QColor(0x9a, 0xaa, 0xc4), 1));
    p.setBrush(fill);
    p.drawRoundedRect(panel, 6, 6);
    // The legend strip.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5a, 0xa8, 22));
    p.drawRoundedRect(QRectF(6, 631, 798, 35), 4, 4);
    p.setPen(QPen(QColor(0x9a, 0xaa, 0xc4, 160), 1));
    p.drawLine(QPointF(12, 630.5), QPointF(798, 630.5));
    // A thin accent along the top of the panel.
    art::PaintTitleBand(p, QRect(4, 553, 802, 3));
    return img;
}

} // namespace

ART_PICTURE("System/res/227.png") {
    return DiscussBackground();
}
ART_PICTURE("System/res/281.png") {
    return SeatPicture(42, Seat::Open);
}
ART_PICTURE("System/res/282.png") {
    return SeatPicture(42, Seat::Closed);
}
ART_PICTURE("System/res/284.png") {
    return SeatPicture(42, Seat::Forbidden);
}
ART_PICTURE("System/res/285.png") {
    return SeatPicture(42, Seat::Offline);
}
ART_PICTURE("System/res/288.png") {
    return SeatPicture(24, Seat::Closed);
}
ART_PICTURE("System/res/289.png") {
    return SeatPicture(24, Seat::Offline);
}
ART_PICTURE("System/res/290.png") {
    return SeatPicture(24, Seat::Open);
}
ART_PICTURE("System/res/291.png") {
    return SeatPicture(24, Seat::Request);
}
ART_PICTURE("System/res/293.png") {
    return SeatPicture(24, Seat::Forbidden);
}
