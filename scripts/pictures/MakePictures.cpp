// Draws the application's built-in pictures (icons, toolbar images, backdrops,
// scroll-bar parts, built-in stamp pictures and the product logo) as PNG files.
// Usage: make-pictures <output folder>. See scripts/make-pictures.
//
// Every icon is drawn on a 24-unit grid scaled to its pixel size, in flat
// shapes, so that the whole set reads as one family.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Draws a fixed table of pictures and writes each one as a PNG. Pictures() pairs a file name and
// pixel size with a function that paints through the small shape helpers, and main() gives that
// function a fresh transparent image and painter, scaled to the grid when the entry asks for it,
// before saving. The helpers share no state except the painter. Pen, brush, transform and
// composition mode therefore carry over from one helper to the next within a picture, and later
// shapes cover earlier ones, so the order of calls is part of the drawing.
const QColor kWhite(255, 255, 255);
const QColor kRed(200, 30, 40);
const QColor kGrey(110, 110, 110);
const QColor kLightGrey(170, 170, 170);
const QColor kDark(60, 60, 60);
const QColor kBlue(40, 100, 190);
const QColor kGreen(40, 150, 60);

using Draw = std::function<void(QPainter&)>;

// One table entry. The size is in real pixels, while the draw function works in grid units or
// pixels depending on onGrid; it receives only the painter, so a function that needs the size must
// hold it itself.
struct Picture {
    QString file;
    QSize size;
    Draw draw;
    // Entries that leave this out are scaled from 24 units to their size. Those that set it to
    // false paint in pixels, and the size repeated inside their draw function must match the one
    // in the entry.
    bool onGrid = true; // drawn on the 24-unit grid
};

// The width is in the painter's current units: 2.0 on a 16-pixel grid icon comes out as 2 * 16 /
// 24, about 1.3 pixels. Round caps add half the width beyond both ends of a line, which shapes
// near the edge must allow for.
QPen Stroke(const QColor& color, double width = 2.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- shapes on the 24-unit grid ---------------------------------------------

void Stamp(QPainter& p, const QColor& c) {
    // Only fills are used, so a pen left by an earlier shape must not outline the parts. Knob,
    // handle and body overlap (the handle runs from 7 to 12, the body starts at 11.5) to avoid
    // antialiased seams between them.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(8.5, 1.5, 7, 7));
    p.drawRect(QRectF(10.5, 7, 3, 5));
    p.drawRoundedRect(QRectF(4, 11.5, 16, 5), 1.5, 1.5);
    p.drawRect(QRectF(3, 18, 18, 3.5));
}

// With the default width the round caps carry the bars from 3.5 to 20.5, not just from 5 to 19.
void Plus(QPainter& p, const QColor& c, double w = 3) {
    p.setPen(Stroke(c, w));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

// Uses the same horizontal bar as Plus, so paired add and remove icons line up.
void Minus(QPainter& p, const QColor& c, double w = 3) {
    p.setPen(Stroke(c, w));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

// An arrow pointing at the given angle (0 = right, 90 = up).
void Arrow(QPainter& p, const QColor& c, double angle, double w = 2.5) {
    // Works around the grid centre, and the saved state keeps that shift and turn away from later
    // shapes. QPainter turns clockwise for positive angles because y grows downwards, hence the
    // minus sign: 90 becomes -90 and moves the tip from (7, 0) to (0, -7), which is (12, 5) on the
    // grid.
    p.save();
    p.translate(12, 12);
    p.rotate(-angle);
    p.setPen(Stroke(c, w));
    p.drawLine(QPointF(-7, 0), QPointF(7, 0));
    p.drawLine(QPointF(7, 0), QPointF(1.5, -5.5));
    p.drawLine(QPointF(7, 0), QPointF(1.5, 5.5));
    p.restore();
}

// Takes angles the same way as Arrow. The tip lies 7 units from the centre, so 180 puts it at (5,
// 12).
void Triangle(QPainter& p, const QColor& c, double angle) {
    p.save();
    p.translate(12, 12);
    p.rotate(-angle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(7, 0), QPointF(-5, -8), QPointF(-5, 8)}));
    p.restore();
}

void Floppy(QPainter& p, const QColor& c) {
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(17.5, 3);
    body.lineTo(21, 6.5);
    body.lineTo(21, 21);
    body.lineTo(3, 21);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body);
    // Clear mode erases to transparency whatever the brush colour, so the label and shutter are
    // real holes that show the background behind the icon. SourceOver must come back afterwards,
    // or later shapes would erase too.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawRect(QRectF(7, 4.5, 9, 5));
    p.drawRoundedRect(QRectF(6, 13, 12, 6.5), 1, 1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Paints the slot back inside the upper hole with the body's brush, which is still set.
    p.drawRect(QRectF(13, 5, 2, 3.5));
}

void Printer(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 3, 10, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
    // Cuts the paper tray out of the body and through its lower edge at 18. The hole is one unit
    // larger on each side than the sheet drawn next, leaving room for the outer half of its 1.8
    // stroke, 0.9 units.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawRect(QRectF(6, 14.5, 12, 8));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Stroke(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 15.5, 10, 6));
}

void Info(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2));
    p.setBrush(Qt::NoBrush);
    // Half of the 2-unit stroke falls outside this rectangle, so the ring spans 1.5 to 22.5 and
    // stays inside the grid.
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(10.6, 5.8, 2.8, 2.8));
    p.drawRoundedRect(QRectF(10.7, 10, 2.6, 8.5), 1, 1);
}

void Check(QPainter& p, const QColor& c, double w = 3) {
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6)}));
}

void Folder(QPainter& p, const QColor& c) {
    QPainterPath path;
    path.moveTo(2, 5);
    path.lineTo(9, 5);
    path.lineTo(11, 7.5);
    path.lineTo(22, 7.5);
    path.lineTo(22, 20);
    path.lineTo(2, 20);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    // The lighter front panel covers the shape from 10 downwards, leaving the tab and a strip in
    // the base colour as the back. A factor of 125 raises a grey of 110 to about 137.
    p.setBrush(c.lighter(125));
    p.drawRect(QRectF(2, 10, 20, 10));
}

void Trash(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawLine(QPointF(9.5, 3.5), QPointF(14.5, 3.5));
    QPainterPath bin;
    bin.moveTo(6, 6);
    bin.lineTo(7.5, 21);
    bin.lineTo(16.5, 21);
    bin.lineTo(18, 6);
    // The path is left open at the top, where the lid line closes it visually. Qt fills open paths
    // as if they were closed, so the brush has to be off here.
    p.drawPath(bin);
    p.drawLine(QPointF(10, 10), QPointF(10.4, 17.5));
    p.drawLine(QPointF(14, 10), QPointF(13.6, 17.5));
}

void RotateArrow(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.4));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // starts at 100 degrees and sweeps 260, ending at 360, which leaves the upper right open.
    p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 260 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The head sits where the arc starts, near (10.6, 4.1), and points right, so the icon reads as
    // a clockwise turn. Changing the start angle means moving these points too.
    p.drawPolygon(QPolygonF({QPointF(10.5, 0.5), QPointF(16, 4.3), QPointF(10.5, 8)}));
}

// The opaque white fill hides what lies under the sheet; TwoPages depends on this for its overlap.
void Page(QPainter& p, const QColor& c, const QRectF& r) {
    p.setPen(Stroke(c, 1.6));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

void TwoPages(QPainter& p, const QColor& c) {
    // The back sheet goes first, so that the one 4 units further left and down covers part of it.
    Page(p, c, QRectF(8, 2.5, 12, 15));
    Page(p, c, QRectF(4, 6.5, 12, 15));
}

// The lens is centred on (9.5, 9.5), and the zoom pictures place their marks around that point.
// The 3.5-wide handle pen is still set on return.
void Magnifier(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(Stroke(c, 3.5));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

// Two branches from the top meet at (12, 14) and continue as one stem to a downward arrowhead.
void Merge(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(4, 3), QPointF(4, 8), QPointF(12, 14), QPointF(12, 20)}));
    p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 8), QPointF(12, 14)}));
    p.drawPolyline(QPolygonF({QPointF(8, 16.5), QPointF(12, 20.5), QPointF(16, 16.5)}));
}

// One stem from the bottom forks at (12, 12), and each branch ends in a corner-shaped arrowhead.
void Split(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 21), QPointF(12, 12), QPointF(5, 5)}));
    p.drawLine(QPointF(12, 12), QPointF(19, 5));
    p.drawPolyline(QPolygonF({QPointF(4.5, 10), QPointF(4.5, 4.5), QPointF(10, 4.5)}));
    p.drawPolyline(QPolygonF({QPointF(14, 4.5), QPointF(19.5, 4.5), QPointF(19.5, 10)}));
}

void Export(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2));
    p.setBrush(Qt::NoBrush);
    // The frame has no right side, so the arrow drawn next leaves through the gap.
    p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(4, 4), QPointF(4, 20), QPointF(14, 20)}));
    p.drawLine(QPointF(9, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
}

void ClipboardShape(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 4, 16, 18), 2, 2);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.5, 2, 7, 4), 1, 1);
    p.setPen(Stroke(c, 1.4));
    for (double y : {10.0, 13.5, 17.0}) {
        p.drawLine(QPointF(7.5, y), QPointF(16.5, y));
    }
}

void Gear(QPainter& p, const QColor& c) {
    p.save();
    p.translate(12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Draws one tooth above the centre eight times, turning 45 degrees after each, a full circle
    // in all. The teeth reach inwards to 5.5, and the disc of radius 7.5 drawn next covers their
    // inner ends.
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-2, -10.5, 4, 5), 1, 1);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    // Punches a transparent hub. There is no explicit return to SourceOver because restore()
    // brings back the composition mode along with the transform.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(0, 0), 3, 3);
    p.restore();
}

void Sliders(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2));
    for (double y : {6.0, 12.0, 18.0}) {
        p.drawLine(QPointF(3, y), QPointF(21, y));
    }
    // The knobs keep the line pen as well as the fill, so a radius of 2.5 shows as 3.5. Their
    // centres repeat the heights used in the loop above.
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 6), 2.5, 2.5);
    p.drawEllipse(QPointF(16, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(10, 18), 2.5, 2.5);
}

void CircularArrows(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    // The arcs cover 20 to 170 and 200 to 350 degrees, leaving two 30-degree gaps. The second arc
    // and its head are the first pair turned by half a circle around (12, 12), so a change to one
    // needs the mirrored change in the other.
    p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 150 * 16);
    p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(16.5, 9.5), QPointF(22, 9.5), QPointF(19.5, 4.5)}));
    p.drawPolygon(QPolygonF({QPointF(7.5, 14.5), QPointF(2, 14.5), QPointF(4.5, 19.5)}));
}

void Chain(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    // The radius of 3.5 is half the link's height, which makes the ends semicircles. The links
    // overlap from -1 to 1, and without a fill both outlines stay visible there.
    p.drawRoundedRect(QRectF(-10, -3.5, 11, 7), 3.5, 3.5);
    p.drawRoundedRect(QRectF(-1, -3.5, 11, 7), 3.5, 3.5);
    p.restore();
}

void AlignLines(QPainter& p, const QColor& c, Qt::Alignment align) {
    p.setPen(Stroke(c, 2));
    const double widths[] = {16, 10, 16, 12};
    for (int i = 0; i < 4; ++i) {
        const double w = widths[i];
        // Left lines start at 4, right lines end at 20, and any other alignment is centred on 12.
        // The line of width 10 thus runs from 4 to 14, 10 to 20 or 7 to 17.
        const double x = align == Qt::AlignLeft ? 4 : align == Qt::AlignRight ? 20 - w : 12 - w / 2;
        const double y = 5 + i * 4.5;
        p.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

// Covers nearly the whole grid, so it has to be painted before the sign it carries. The gradient's
// coordinates are grid units too and scale with the picture.
void RoundButton(QPainter& p, const QColor& face, const QColor& rim) {
    QLinearGradient g(0, 2, 0, 22);
    g.setColorAt(0, face.lighter(130));
    g.setColorAt(1, face);
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
}

// --- the stamp pictures --------------------------------------------------------

void Seal(QPainter& p, const QSize& size, const QColor& c, const QString& top,
          const QString& middle) {
    // All measures are fractions of the width, and the height is not read, so the picture is
    // expected to be square. At 400 pixels the outer ring runs from 16 to 384 and the inner one
    // from 80 to 320.
    const double s = size.width();
    p.setPen(QPen(c, s * 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    p.setPen(QPen(c, s * 0.015));
    p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(s * 0.085));
    p.setFont(font);
    p.setPen(c);
    // The outer text follows the ring, one letter at a time.
    const double span = 150.0;
    for (int i = 0; i < top.size(); ++i) {
        // Splits the 150 degrees into equal slices and puts each letter in the middle of its own,
        // symmetric about the top. Nine letters give slices of about 16.7 degrees: the first
        // stands at -66.7, the fifth at 0 and the last at 66.7. Empty text skips the loop, so
        // there is no division by zero.
        const double angle = -span / 2 + span * (i + 0.5) / top.size();
        p.save();
        p.translate(s / 2, s / 2);
        p.rotate(angle);
        // With the origin at the centre, this box lies 0.32 to 0.44 of the width above it, between
        // the rings' radii of 0.3 and 0.46. The state is saved and restored per letter so that the
        // turns do not add up.
        p.drawText(QRectF(-s * 0.05, -s * 0.44, s * 0.1, s * 0.12), Qt::AlignCenter, top.mid(i, 1));
        p.restore();
    }
    font.setPixelSize(int(s * 0.11));
    p.setFont(font);
    // Still uses the pen colour set before the loop. The font size is fixed by the picture's
    // width, so longer text is not shrunk to fit the inner ring.
    p.drawText(QRectF(0, s * 0.38, s, s * 0.24), Qt::AlignCenter, middle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The dots sit halfway between the two rings, at 0.04 and 0.2 on the left and mirrored on the
    // right, below the ends of the lettering.
    for (double x : {0.12, 0.88}) {
        p.drawEllipse(QPointF(s * x, s * 0.5), s * 0.02, s * 0.02);
    }
}

// The two numbers are grey levels from 0 to 255, used alike for red, green and blue.
void Gradient(QPainter& p, const QSize& size, int top, int bottom) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(top, top, top));
    g.setColorAt(1, QColor(bottom, bottom, bottom));
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

void SliderTrack(QPainter& p, const QSize& size, bool left, bool right) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(200, 200, 200));
    g.setColorAt(1, QColor(235, 235, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    const double r = size.height() / 2.0;
    // A side that is not rounded is pushed out by one radius, so its round corners fall outside
    // the image and are cut off, leaving a flat joint. For the 4 by 12 middle piece the radius is
    // 6 and the body runs from -6 to 10; the 6 by 12 left piece runs from 0 to 12, and only its
    // rounded half shows.
    QRectF body(left ? 0 : -r, 0, size.width() + (left ? 0 : r) + (right ? 0 : r), size.height());
    p.drawRoundedRect(body, r, r);
}

void Knob(QPainter& p, const QSize& size, const QColor& c) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c);
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(g);
    // The outline is inset by half a pixel so that the 1-pixel pen covers whole pixels instead of
    // straddling two. At 24 by 12 the body is 23 by 11, and a radius of 5.5 makes the ends
    // semicircles.
    const double r = (size.height() - 1) / 2.0;
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), r, r);
}

// The order here only decides the order of writing. File names must stay unique, as a later entry
// would overwrite an earlier one.
std::vector<Picture> Pictures() {
    // The grid pictures in the table are square; main() scales width and height separately, so
    // another shape would stretch the drawing.
    const QSize s12(12, 12), s16(16, 16), s18(18, 18), s20(20, 20), s22(22, 22), s24(24, 24);
    const QSize s25(25, 25), s40(40, 40), s60(60, 60);
    std::vector<Picture> list = {
        {"BigGradientBK3.png",
         {1200, 800},
         [](QPainter& p) {
             Gradient(p, {1200, 800}, 236, 196);
         },
         false},
        {"GradientBK4.png",
         {800, 600},
         [](QPainter& p) {
             Gradient(p, {800, 600}, 244, 214);
         },
         false},
        {"TamponRouge24.png", s24, [](QPainter& p) { Stamp(p, kRed); }},
        {"Marquillo128.png",
         {128, 128},
         [](QPainter& p) {
             QLinearGradient g(0, 0, 0, 24);
             g.setColorAt(0, QColor(250, 246, 240));
             g.setColorAt(1, QColor(225, 215, 200));
             p.setPen(Qt::NoPen);
             p.setBrush(g);
             p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 5, 5);
             // Shrinks the stamp to three quarters inside the tile: its base, 3 to 21, lands on
             // 5.25 to 18.75, centred on 12. Nothing is drawn afterwards, so the transform needs
             // no restoring.
             p.translate(3, 2.5);
             p.scale(0.75, 0.75);
             Stamp(p, kRed);
         }},
        {"TextAlignCenter.png", s16, [](QPainter& p) { AlignLines(p, kDark, Qt::AlignHCenter); }},
        {"TextAlignLeft.png", s16, [](QPainter& p) { AlignLines(p, kDark, Qt::AlignLeft); }},
        {"TextAlignRight.png", s16, [](QPainter& p) { AlignLines(p, kDark, Qt::AlignRight); }},
        {"TB_pageDown.png", s24,
         [](QPainter& p) {
             TwoPages(p, kDark);
             Arrow(p, kBlue, -90);
         }},
        {"TB_pageUp.png", s24,
         [](QPainter& p) {
             TwoPages(p, kDark);
             Arrow(p, kBlue, 90);
         }},
        {"TB_actualSize.png", s24,
         [](QPainter& p) {
             Magnifier(p, kDark);
             // Magnifier leaves its thick handle pen set, so the mark needs its own.
             p.setPen(Stroke(kDark, 2));
             p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
         }},
        {"TB_zoomIn.png", s24,
         [](QPainter& p) {
             Magnifier(p, kDark);
             p.setPen(Stroke(kDark, 2));
             p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
             p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
         }},
        {"TB_zoomOut.png", s24,
         [](QPainter& p) {
             Magnifier(p, kDark);
             p.setPen(Stroke(kDark, 2));
             p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
         }},
        {"information_20.png", s20, [](QPainter& p) { Info(p, kBlue); }},
        {"PicAdd.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(235, 235, 235), kLightGrey);
             Plus(p, kDark, 2.5);
         }},
        {"PicAddDisabled.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(245, 245, 245), QColor(215, 215, 215));
             Plus(p, kLightGrey, 2.5);
         }},
        {"PicAddPressed.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(190, 190, 190), kGrey);
             Plus(p, kDark, 2.5);
         }},
        {"PicRemove.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(235, 235, 235), kLightGrey);
             Minus(p, kDark, 2.5);
         }},
        {"PicRemoveDisabled.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(245, 245, 245), QColor(215, 215, 215));
             Minus(p, kLightGrey, 2.5);
         }},
        {"PicRemovePressed.png", s24,
         [](QPainter& p) {
             RoundButton(p, QColor(190, 190, 190), kGrey);
             Minus(p, kDark, 2.5);
         }},
        {"edit_add.png", s16, [](QPainter& p) { Plus(p, kGreen, 4); }},
        {"edit_remove.png", s16, [](QPainter& p) { Minus(p, kRed, 4); }},
        {"button_ok.png", s16,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawEllipse(QRectF(1, 1, 22, 22));
             Check(p, kWhite, 3);
         }},
        {"ClipboardPic.png", s24, [](QPainter& p) { ClipboardShape(p, kDark); }},
        {"redled16.png", s16,
         [](QPainter& p) {
             // The highlight is centred up and left of the disc's centre at (12, 12), which makes
             // it look round. Parts of the lower right rim lie more than 11 units away and keep
             // the gradient's last colour.
             QRadialGradient g(QPointF(9, 9), 11);
             g.setColorAt(0, QColor(255, 140, 140));
             g.setColorAt(1, QColor(170, 0, 0));
             p.setPen(QPen(QColor(120, 0, 0), 1));
             p.setBrush(g);
             p.drawEllipse(QRectF(3, 3, 18, 18));
         }},
        {"ctl-ProgressWheel.png", s16,
         [](QPainter& p) {
             p.translate(12, 12);
             for (int i = 0; i < 8; ++i) {
                 QColor c = kDark;
                 // The opacity climbs from 60 for the top spoke to 60 + 7 * 24 = 228 for the last,
                 // going clockwise. More spokes or a larger step must keep it within 255.
                 c.setAlpha(60 + i * 24);
                 p.setPen(Stroke(c, 2.6));
                 p.drawLine(QPointF(0, -5), QPointF(0, -10));
                 p.rotate(45);
             }
         }},
        {"TamponRouge16.png", s16, [](QPainter& p) { Stamp(p, kRed); }},
        {"printer.png", s24, [](QPainter& p) { Printer(p, kDark); }},
        {"DupStamps24.png", s24,
         [](QPainter& p) {
             // The lighter copy is painted first and ends up behind. Its shift and scale are
             // undone before the front copy is placed; otherwise the two would multiply.
             p.save();
             p.translate(4, -1);
             p.scale(0.8, 0.8);
             Stamp(p, kRed.lighter(140));
             p.restore();
             p.translate(0, 4);
             p.scale(0.8, 0.8);
             Stamp(p, kRed);
         }},
        {"Rotate22.png", s22, [](QPainter& p) { RotateArrow(p, kDark); }},
        {"save22.png", s22, [](QPainter& p) { Floppy(p, kBlue); }},
        {"Save16.png", s16, [](QPainter& p) { Floppy(p, kBlue); }},
        {"MarquilloStamp.png",
         {400, 400},
         [](QPainter& p) {
             Seal(p, {400, 400}, QColor(30, 60, 160), "MARQUILLO", "STAMP");
         },
         false},
        {"VeltraneStampStamp.png",
         {400, 400},
         [](QPainter& p) {
             Seal(p, {400, 400}, QColor(20, 110, 70), "VELTRANE", "VELTRANE");
         },
         false},
        {"Merge20.png", s20, [](QPainter& p) { Merge(p, kDark); }},
        {"Split20.png", s20, [](QPainter& p) { Split(p, kDark); }},
        {"TamponRougeSplit24.png", s24,
         [](QPainter& p) {
             p.save();
             p.scale(0.75, 0.75);
             Stamp(p, kRed);
             p.restore();
             // Puts the fork in the lower right corner: 24 units at 0.58 take up 13.9, so from 10
             // it ends just inside the grid.
             p.translate(10, 10);
             p.scale(0.58, 0.58);
             Split(p, kDark);
         }},
        {"folder_grey18.png", s18, [](QPainter& p) { Folder(p, kGrey); }},
        {"LeftArrowGrey60.png", s60, [](QPainter& p) { Triangle(p, kGrey, 180); }},
        {"RightArrowGrey60.png", s60, [](QPainter& p) { Triangle(p, kGrey, 0); }},
        {"UpArrowGrey60.png", s60, [](QPainter& p) { Triangle(p, kGrey, 90); }},
        {"DownArrowGrey60.png", s60, [](QPainter& p) { Triangle(p, kGrey, -90); }},
        {"ThumbDisabled12.png", s12,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(200, 200, 200));
             // Twenty units on a 12-pixel image make a dot 10 pixels wide with a 1-pixel margin.
             p.drawEllipse(QRectF(2, 2, 20, 20));
         }},
        {"ThumbNormal12.png", s12,
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kGrey);
             p.drawEllipse(QRectF(2, 2, 20, 20));
         }},
        {"SliderGKnobDisabled.png",
         {24, 12},
         [](QPainter& p) {
             Knob(p, {24, 12}, QColor(205, 205, 205));
         },
         false},
        {"SliderGKnobNormal.png",
         {24, 12},
         [](QPainter& p) {
             Knob(p, {24, 12}, QColor(150, 150, 150));
         },
         false},
        {"SliderGKnobPressed.png",
         {24, 12},
         [](QPainter& p) {
             Knob(p, {24, 12}, QColor(105, 105, 105));
         },
         false},
        {"SliderGLeft.png",
         {6, 12},
         [](QPainter& p) {
             SliderTrack(p, {6, 12}, true, false);
         },
         false},
        {"SliderGMiddle.png",
         {4, 12},
         [](QPainter& p) {
             // The gradient is vertical only and both ends are flat, so all columns are alike and
             // the piece can be repeated or stretched sideways.
             SliderTrack(p, {4, 12}, false, false);
         },
         false},
        {"SliderGRight.png",
         {6, 12},
         [](QPainter& p) {
             SliderTrack(p, {6, 12}, false, true);
         },
         false},
        {"ORLIVEStamp.png",
         {400, 400},
         [](QPainter& p) {
             Seal(p, {400, 400}, QColor(170, 30, 30), "ORLIVE", "ORLIVE");
         },
         false},
        {"simpleStampWhite20.png", s20, [](QPainter& p) { Stamp(p, kWhite); }},
        {"plusWhite20.png", s20, [](QPainter& p) { Plus(p, kWhite); }},
        {"moinsWhite20.png", s20, [](QPainter& p) { Minus(p, kWhite); }},
        {"fusionWhite20.png", s20, [](QPainter& p) { Merge(p, kWhite); }},
        {"exportWhite20.png", s20, [](QPainter& p) { Export(p, kWhite); }},
        {"fusionIndexWhite20.png", s20,
         [](QPainter& p) {
             Merge(p, kWhite);
             p.setPen(Qt::NoPen);
             p.setBrush(kWhite);
             // The dot fills the space between the two branches, which start at 4 and 20.
             p.drawEllipse(QPointF(12, 4), 2.2, 2.2);
         }},
        {"multipleStampWhite20.png", s20,
         [](QPainter& p) {
             p.save();
             p.translate(5, -1);
             p.scale(0.75, 0.75);
             Stamp(p, kWhite);
             p.restore();
             p.translate(0, 5);
             p.scale(0.75, 0.75);
             Stamp(p, kWhite);
         }},
        {"rotateWhite20.png", s20, [](QPainter& p) { RotateArrow(p, kWhite); }},
        {"delWhite20.png", s20, [](QPainter& p) { Trash(p, kWhite); }},
        {"informationWhite20.png", s20, [](QPainter& p) { Info(p, kWhite); }},
        {"printWhite20.png", s20, [](QPainter& p) { Printer(p, kWhite); }},
        {"saveWhite20.png", s20, [](QPainter& p) { Floppy(p, kWhite); }},
        {"check-markWhite25.png", s25, [](QPainter& p) { Check(p, kWhite); }},
        {"General4-removebg-40W.png", s40, [](QPainter& p) { Sliders(p, kWhite); }},
        {"Update-removebg-40W.png", s40, [](QPainter& p) { CircularArrows(p, kWhite); }},
        {"Liaison2-removebg-40W.png", s40, [](QPainter& p) { Chain(p, kWhite); }},
        {"Advanced-removebg-40W.png", s40, [](QPainter& p) { Gear(p, kWhite); }},
    };
    return list;
}

} // namespace

// Returns 2 for wrong usage, 1 when the folder or a picture cannot be written, and 0 when the
// whole table was saved.
int main(int argc, char** argv) {
    // Must exist before any picture is drawn, because Qt needs the application object for fonts
    // and text.
    QGuiApplication app(argc, argv);
    // Counted only after Qt has taken out the options it handles itself, such as -platform
    // offscreen, so these do not upset the check.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make-pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    int written = 0;
    for (const Picture& picture : Pictures()) {
        // The alpha channel is needed for the transparent background and for the shapes that erase
        // with Clear mode.
        QImage image(picture.size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it has to be cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (picture.onGrid) {
            // From here a draw function can use 0 to 24 whatever the image size; a 16-pixel icon
            // gets a factor of 0.67.
            painter.scale(picture.size.width() / 24.0, picture.size.height() / 24.0);
        }
        picture.draw(painter);
        // Painting must be finished before the image is read for saving.
        painter.end();
        // The first failure ends the run. Pictures saved before it stay in the folder, and the
        // summary is not printed.
        if (!image.save(out.filePath(picture.file), "PNG")) {
            std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(picture.file));
            return 1;
        }
        ++written;
    }
    std::printf("make-pictures: %d pictures written to %s\n", written, argv[1]);
    return 0;
}
