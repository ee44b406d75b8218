#pragma once

// The round seal as values and its drawing, without a window: two texts laid
// along one circle, two rings and an optional centre picture, drawn into a
// transparent picture at a zoom of so many pixels per point. The designer
// reads its controls into a SealSettings and hands it here; the benchmark and
// the tests do the same without a window.
//
// Every length is in points and is multiplied by the zoom; the picture's size,
// its centre, the angles and the spacings do not depend on it. So that no
// value can ask for an enormous drawing, each length in pixels is held within
// kMaxPixels, the reduction of the centre picture within 1 to 1000 %, and the
// centre picture is drawn through the painter's transform: no picture larger
// than the seal is ever made.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

struct SealText {
    QString text;
    double angleDegrees = 0; // position of the first letter, clockwise from 3 o'clock
    bool clockwise = false;
    int spacing = 0; // empty letter slots added to the circle
    QString font;
    double size = 0; // points
    QColor colour{0, 0, 0};
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct SealRing {
    bool drawn = false;
    double diameter = 0; // points
    int lineWidth = 1;   // points
    QColor colour{0, 0, 0};
};

struct SealPicture {
    QImage picture; // as read from its file; null for none
    double reductionPercent = 100;
    double horizontalOffset = 0; // points, to the right
    double verticalOffset = 0;   // points, downwards
    int alignment = 2;           // 1 left, 2 centre, 3 right; another draws none
};

struct SealSettings {
    QSize size{600, 600};
    double textRadius = 0; // points
    SealText top;
    SealText bottom;
    SealRing outer;
    SealRing inner;
    SealPicture centre;
};

namespace SealDrawing {

constexpr int kMaxPixels = 2400;
constexpr double kMinReduction = 1;
constexpr double kMaxReduction = 1000;

// value × zoom, held within ±kMaxPixels.
double Pixels(double value, int zoom);

// Where the centre picture goes in a seal of that size: its rectangle, or an
// empty one when the alignment draws none. The size follows the proportional
// size rule of the picture helpers; the top edge centres it vertically, the
// left edge follows the alignment (centred may end in .5).
QRectF CentrePictureRect(const QSize& seal, const SealPicture& centre, int zoom);

// The radius on which a text is laid: R for a clockwise text, else R plus
// 0.8 × its size in pixels, each truncated toward zero.
int TextRadius(double radiusPixels, double sizePixels, bool clockwise);

// Draws the whole seal into a new transparent picture of settings.size;
// null when no such picture can be made.
QImage Draw(const SealSettings& settings, int zoom);
// Draws the seal's layers, in order, into a painter over a seal of that size.
void DrawInto(QPainter& g, const SealSettings& settings, int zoom);

} // namespace SealDrawing
