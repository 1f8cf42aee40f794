// Pictures of the main window, the connect dialog, the link-failure dialog and the
// line check: backgrounds, the round module buttons with their glyphs, and the masks
// that cut the buttons to shape. Pictures by id go to System/res/<id>.png.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include "Art.h"
#include "Paint.h"

using art::PaintMicrophone;
using art::PaintStage;

namespace {

// DrawGlyph writes its coordinates for this size as plain numbers, so changing this constant alone
// would leave the glyphs off centre. Callers that want a smaller glyph scale the painter by their
// own size / kButton.
constexpr int kButton = 112; // the module buttons are 112 x 112 discs

// The glyph of each module, drawn in white in a 112 x 112 box.
enum class Glyph { LineCheck, PreMeeting, HoldMeeting, PostMeeting, Settings, Exit, Help, Refresh, Ok };

// Draws under whatever transform the caller has set, which is how one set of coordinates serves
// the discs, the pills and the line check title. The save and restore pair gives the caller back
// its pen, brush, font and hints, so a case may change them freely.
void DrawGlyph(QPainter& p, Glyph g, QColor c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(c, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF m(56, 56);
    switch (g) {
    case Glyph::LineCheck: // signal bars
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Top and height change by the same 12, so the bars share one bottom edge at y = 86: the
        // first runs from 74 to 86, the last from 38 to 86.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(30 + i * 14, 74 - i * 12, 9, 12 + i * 12), 2, 2);
        break;
    case Glyph::PreMeeting: { // clipboard with lines
        p.drawRoundedRect(QRectF(34, 28, 44, 58), 5, 5);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(46, 22, 20, 10), 3, 3);
        // The 6 wide pen suits the outline but would crowd the three text lines, which lie only 12
        // apart at y = 46, 58 and 70.
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(43, 46 + i * 12), QPointF(69, 46 + i * 12));
        break;
    }
    case Glyph::HoldMeeting: { // microphone
        p.setBrush(c);
        p.drawRoundedRect(QRectF(46, 24, 20, 38), 10, 10);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 180 and turning 180 gives the lower half, whose lowest point, y = 74, is
        // where the stem begins.
        p.drawArc(QRectF(36, 38, 40, 36), 180 * 16, 180 * 16);
        p.drawLine(QPointF(56, 74), QPointF(56, 86));
        p.drawLine(QPointF(44, 88), QPointF(68, 88));
        break;
    }
    case Glyph::PostMeeting: { // bar chart
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Bar heights, measured up from y = 84: the first bar starts at 84 - 22 = 62. The axis at
        // y = 88 is 4 wide and covers 86 to 90, which leaves a gap of 2 below the bars.
        const int h[] = {22, 40, 30, 50};
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(30 + i * 14, 84 - h[i], 10, h[i]));
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 88), QPointF(88, 88));
        break;
    }
    case Glyph::Settings: { // gear
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, 45 degrees apart. Qt applies the last transform call first, so each
            // tooth is turned about the origin and then moved to the centre; with the two calls
            // swapped the teeth would swing away from the gear.
            const double a = i * M_PI / 4;
            QTransform t;
            t.translate(m.x(), m.y());
            t.rotateRadians(a);
            gear.addPolygon(t.map(QPolygonF(QRectF(-6, -32, 12, 14))));
        }
        // The teeth reach from 18 to 32 from the centre and the disc reaches 22, so they overlap
        // by 4. The winding rule counts the overlap as filled, where the default odd-even rule
        // would leave holes. The merged outline then loses the axle hole.
        gear.addEllipse(m, 22, 22);
        gear.setFillRule(Qt::WindingFill);
        QPainterPath hole;
        hole.addEllipse(m, 9, 9);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(gear.simplified().subtracted(hole));
        break;
    }
    case Glyph::Exit: // power symbol
        // From 120 degrees the arc turns 300 and ends at 420, which is 60. The 60 degree gap is
        // centred on the top, where the vertical stroke passes through.
        p.drawArc(QRectF(30, 32, 52, 52), 120 * 16, 300 * 16);
        p.drawLine(QPointF(56, 24), QPointF(56, 56));
        break;
    case Glyph::Help: {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(64);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 112, 112), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Refresh:
        // The arc runs from 30 to 310 degrees and leaves its gap on the right. The arrowhead sits
        // at the 30 degree end, near (77, 44), and is filled without a pen so that its corners
        // stay sharp.
        p.drawArc(QRectF(32, 32, 48, 48), 30 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(78, 22), QPointF(82, 46), QPointF(60, 38)}));
        break;
    case Glyph::Ok:
        p.drawPolyline(QPolygonF({QPointF(32, 58), QPointF(50, 76), QPointF(82, 38)}));
        break;
    }
    p.restore();
}

using art::Face;

// A disc button: white outside the disc (the mask cuts it), a glossy coloured face.
QImage DiscButton(Glyph g, Face face, QColor base) {
    QImage img(kButton, kButton, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    art::PaintGlossyDisc(p, kButton, base, face);
    // The shift comes after the disc is painted, so only the glyph moves; the disc has to stay
    // where the shared mask expects it.
    if (face == Face::Pressed)
        p.translate(1, 2);
    DrawGlyph(p, g, Qt::white);
    return img;
}

// The shape of a disc button: black inside, white outside.
QImage DiscMask(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Antialiasing is left off, so each pixel is plainly black or white. The edge at 3 lies just
    // inside the rim that PaintGlossyDisc draws, whose outer side is at 4 - 1.5 = 2.5, so the
    // blended outermost pixels are cut away.
    p.drawEllipse(QRectF(3, 3, size - 6, size - 6));
    return img;
}

// A pill-shaped dialog button (connect dialog): 96 x 36.
constexpr int kPillW = 96, kPillH = 36;

QImage PillButton(Glyph g, Face face, QColor base) {
    QImage img(kPillW, kPillH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The factors are percentages of the colour's brightness. Pressed kBlue, brightness 191, gives
    // about 248 and 119; the swap then puts the dark one on top, so the button looks pushed in.
    QColor top = base.lighter(face == Face::Hover ? 160 : 130);
    QColor bottom = base.darker(face == Face::Pressed ? 160 : 115);
    if (face == Face::Pressed)
        std::swap(top, bottom);
    QLinearGradient fill(0, 0, 0, kPillH);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(base.darker(140), 1));
    p.setBrush(fill);
    // The half pixel offset puts the 1 wide outline on whole pixels: its outer edge runs from 1 to
    // 95 across and 1 to 35 down, exactly the rectangle that PillMask fills. Change both together.
    p.drawRoundedRect(QRectF(1.5, 1.5, kPillW - 3, kPillH - 3), 16, 16);
    // The glyph alone, centred: the same picture serves every language.
    p.save();
    // Places a 30 x 30 glyph box at x = 48 - 15 = 33. The later shift by 4 is in glyph units
    // because it follows the scaling, so it moves the glyph down by only about one pixel.
    p.translate(kPillW / 2.0 - 15, 3);
    p.scale(30.0 / kButton, 30.0 / kButton);
    p.translate(0, 4);
    DrawGlyph(p, g, Qt::white);
    p.restore();
    return img;
}

QImage PillMask() {
    QImage img(kPillW, kPillH, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // A mask needs hard edges: smoothing would add grey pixels that are neither inside nor
    // outside.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(1, 1, kPillW - 2, kPillH - 2), 16, 16);
    return img;
}

// The colours must stay above kModules, and both above kRegisterModuleButtons: within one source
// file globals are initialised in the order they are defined, and each step copies from the one
// before.
const QColor kBlue(0x1f, 0x5f, 0xbf);
const QColor kTeal(0x13, 0x8a, 0x8a);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kAmber(0xc0, 0x7a, 0x12);
const QColor kSlate(0x4a, 0x5a, 0x78);
const QColor kRed(0xb8, 0x2a, 0x2a);
const QColor kPurple(0x6a, 0x4a, 0xb0);

// One button: the picture ids of its three faces, and the glyph and colour that they share.
struct ModuleButton {
    int normal, hover, pressed;
    Glyph glyph;
    QColor colour;
};

// Seven rows give 21 disc pictures. The pressed ids do not follow the other two, as in 185, 186,
// 231, so each id is written out.
const ModuleButton kModules[] = {
    {185, 186, 231, Glyph::PreMeeting, kBlue},  {199, 200, 232, Glyph::HoldMeeting, kGreen},
    {201, 202, 234, Glyph::PostMeeting, kTeal}, {203, 204, 235, Glyph::Exit, kRed},
    {205, 206, 233, Glyph::LineCheck, kAmber},  {207, 208, 236, Glyph::Settings, kSlate},
    {228, 229, 230, Glyph::Help, kPurple},
};

// Builds the same form of path that the ART_PICTURE entries spell out: 185 becomes
// System/res/185.png.
QString Res(int id) {
    return QStringLiteral("System/res/%1.png").arg(id);
}

// The connect dialog's picture, 510 x 480: a title band, a drawing of the central unit
// with delegate units along a cable, and room for the progress bar.
QImage ConnectPicture() {
    QImage img(1024, 741, QImage::Format_RGB32);
    img.fill(QColor(0xf4, 0xf6, 0xfa));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The band carries no text: the dialog writes the title on it in the interface language.
    art::PaintTitleBand(p, QRect(0, 0, 510, 120));
    // Central unit.
    p.setPen(QPen(QColor(0x34, 0x44, 0x60), 2));
    p.setBrush(QColor(0xdd, 0xe4, 0xef));
    p.drawRoundedRect(QRectF(195, 160, 120, 60), 8, 8);
    p.setBrush(QColor(0x2e, 0xcc, 0x71));
    p.drawEllipse(QPointF(215, 190), 5, 5);
    p.setBrush(QColor(0x34, 0x44, 0x60));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(235 + i * 14, 184, 8, 12));
    // Cable and units.
    p.setPen(QPen(QColor(0x34, 0x44, 0x60), 3));
    p.drawLine(255, 220, 255, 260);
    p.drawLine(75, 260, 435, 260);
    for (int i = 0; i < 5; ++i) {
        const double x = 75 + i * 90;
        p.setPen(QPen(QColor(0x34, 0x44, 0x60), 3));
        p.drawLine(QPointF(x, 260), QPointF(x, 290));
        p.setBrush(QColor(0xfa, 0xfb, 0xfd));
        p.drawRoundedRect(QRectF(x - 26, 290, 52, 26), 5, 5);
        p.setPen(QPen(QColor(0x34, 0x44, 0x60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x + 12, 290), QPointF(x + 22, 268));
        p.setBrush(QColor(0x34, 0x44, 0x60));
        p.drawEllipse(QPointF(x + 23, 266), 3, 3);
    }
    // Frame of the progress area.
    p.setPen(QColor(0xc8, 0xd0, 0xdc));
    p.drawLine(30, 350, 480, 350);
    return img;
}

QImage LineCheckPicture() {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    PaintStage(p, img.rect(), QColor(0xe9, 0xee, 0xf6), QColor(0xc4, 0xd0, 0xe2));
    // Turned on only after PaintStage, so the stage's one pixel grid lines stay crisp instead of
    // blurring over two rows.
    p.setRenderHint(QPainter::Antialiasing);
    art::PaintTitleBand(p, QRect(0, 0, 1024, 64));
    p.save();
    p.translate(18, 4);
    // A scale of 0.5 makes a 56 x 56 glyph, which leaves 4 pixels above and below it in the 64
    // high band. Without the restore the panels would also be halved and shifted.
    p.scale(56.0 / kButton, 56.0 / kButton);
    DrawGlyph(p, Glyph::LineCheck, Qt::white);
    p.restore();
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(14, 76, 996, 578), 8, 8);
    p.drawRoundedRect(QRectF(14, 664, 996, 62), 8, 8);
    return img;
}

QImage LinkErrorPicture() {
    QImage img(96, 96, QImage::Format_RGB32);
    img.fill(QColor(0xf5, 0xf8, 0xf8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(48, 8);
    tri.lineTo(90, 84);
    tri.lineTo(6, 84);
    tri.closeSubpath();
    p.setPen(QPen(QColor(0x9a, 0x5b, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf5, 0xb0, 0x2a));
    p.drawPath(tri);
    // The round cap matters twice: it rounds the stroke of the exclamation mark, and it turns the
    // single point below into a dot 8 across.
    p.setPen(QPen(QColor(0x3a, 0x26, 0x00), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 34), QPointF(48, 58));
    p.drawPoint(QPointF(48, 72));
    return img;
}

// The main window's background. The module buttons draw their part of the same
// picture (id 184) under their masks, so both come from this one drawing.
QImage MainStage() {
    QImage img(1024, 741, QImage::Format_RGB32);
    QPainter p(&img);
    // A light stage, so that the black labels under the buttons read well.
    PaintStage(p, img.rect(), QColor(0xee, 0xf2, 0xf8), QColor(0xc2, 0xcf, 0xe3));
    p.setRenderHint(QPainter::Antialiasing);
    art::PaintTitleBand(p, QRect(0, 0, 1024, 110));
    // The microphones grow more opaque towards the right, with alpha from 60 to 120 in steps of
    // 12.
    for (int i = 0; i < 6; ++i)
        PaintMicrophone(p, QPointF(640 + i * 70, 100), 0.55, QColor(255, 255, 255, 60 + i * 12));
    p.setPen(QColor(0x8f, 0xb8, 0xff));
    p.drawLine(0, 110, 1024, 110);
    p.setPen(QColor(0x9a, 0xaa, 0xc4));
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawRoundedRect(QRectF(60, 170, 904, 420), 18, 18);
    for (int i = 0; i < 9; ++i)
        PaintMicrophone(p, QPointF(90 + i * 105, 712), 0.7, QColor(0x12, 0x2c, 0x5a, 40));
    return img;
}

// Every module disc with its face for each state, and the connect dialog's buttons.
struct RegisterModuleButtons {
    // Runs while globals are being initialised, so it only stores functions and paints nothing.
    // Some glyphs draw text, which needs a QGuiApplication that cannot be expected to exist this
    // early.
    RegisterModuleButtons() {
        for (const ModuleButton& b : kModules) {
            const Glyph g = b.glyph;
            const QColor c = b.colour;
            art::Registry().push_back({Res(b.normal), [g, c] { return DiscButton(g, Face::Normal, c); }});
            art::Registry().push_back({Res(b.hover), [g, c] { return DiscButton(g, Face::Hover, c); }});
            art::Registry().push_back({Res(b.pressed), [g, c] { return DiscButton(g, Face::Pressed, c); }});
        }
        // The connect dialog's buttons: exit, search, OK.
        struct Pill {
            int normal, hover, pressed;
            Glyph glyph;
            QColor colour;
        };
        // This array is gone when the constructor returns, so the stored functions must hold
        // copies of glyph and colour, never a reference to a row.
        const Pill pills[] = {{187, 188, 189, Glyph::Exit, kRed},
                              {213, 214, 215, Glyph::Refresh, kBlue},
                              {217, 218, 219, Glyph::Ok, kGreen}};
        for (const Pill& b : pills) {
            const Glyph g = b.glyph;
            const QColor c = b.colour;
            art::Registry().push_back({Res(b.normal), [=] { return PillButton(g, Face::Normal, c); }});
            art::Registry().push_back({Res(b.hover), [=] { return PillButton(g, Face::Hover, c); }});
            art::Registry().push_back({Res(b.pressed), [=] { return PillButton(g, Face::Pressed, c); }});
        }
    }
} kRegisterModuleButtons;

} // namespace

// The main window's button background: the same stage the main window paints.
ART_PICTURE("System/res/184.png") {
    return MainStage();
}
ART_PICTURE("System/photo/MainBmp.bmp") {
    return MainStage();
}

// One mask serves all the module discs, since hover and pressed change the colours but not the
// outline.
ART_PICTURE("System/res/198.png") {
    return DiscMask(kButton);
}
// Shared by the nine pill pictures, which all have the same outline.
ART_PICTURE("System/res/254.png") {
    return PillMask();
}
ART_PICTURE("System/res/148.png") {
    return ConnectPicture();
}
ART_PICTURE("System/res/192.png") {
    return LineCheckPicture();
}
ART_PICTURE("System/res/277.png") {
    return LinkErrorPicture();
}
