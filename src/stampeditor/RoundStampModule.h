#pragma once

// The round seal's building blocks that need no window: the designer's texts,
// how a field's text reads as a number, a text laid letter by letter along a
// circle, and the coupling of a slider with its text field.
//
// CircleText draws through a LetterSink: the painter sink puts each letter
// into a picture; a test may record the letters instead and check where they
// went and how they were turned.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

class CoupledSlider;
class CoupledTextField;
class QPainter;

namespace RoundStampModule {

#define MQ_TEXT(name, english) QString name(const QString& language = {});
#include "stampeditor/RoundStampModule_Table.inc"
#undef MQ_TEXT

// The number a field's text begins with: optional blanks, an optional sign,
// digits with an optional fraction after a full stop ("50%" is 50, "-2.7" is
// -2.7, ".5" is 0.5); 0 when the text does not begin with a number.
double NumberOf(const QString& text);

// The letters of a text as the reader sees them (grapheme clusters): an
// accented letter or a letter outside the basic plane is one letter.
QStringList Letters(const QString& text);

// Receives the letters of a circle text one by one. The anchor is where the
// letter's baseline crosses its horizontal middle; rotation is in radians,
// clockwise on screen.
class LetterSink {
public:
    virtual ~LetterSink() = default;
    virtual void DrawLetter(const QString& letter, QPointF anchor, double rotation,
                            const QColor& colour) = 0;
};

// Draws each letter into a painter with the painter's font, centred on its
// anchor. The painter's font, pen and transform are as before after each
// letter.
class PainterLetterSink : public LetterSink {
public:
    explicit PainterLetterSink(QPainter& g) : g_(g) {}
    void DrawLetter(const QString& letter, QPointF anchor, double rotation,
                    const QColor& colour) override;

private:
    QPainter& g_;
};

// Lays text along the circle of that centre and radius, the first letter at
// `angle` (radians from 3 o'clock towards 6 o'clock) and each next one an
// equal step of 2π / (letters + spacing) further: clockwise for direction 0,
// counter-clockwise for 1. Mode 1 turns each letter's top away from the
// centre, mode 2 towards it. Nothing is drawn for an empty text or when the
// circle would hold no slot.
void CircleText(LetterSink& g, const QString& text, int cx, int cy, int radius, double angle,
                int direction, int mode, const QColor& colour, int spacing);
void CircleText(QPainter& g, const QString& text, int cx, int cy, int radius, double angle,
                int direction, int mode, const QColor& colour, int spacing);

// Joins a slider to its field, each naming the other; coupling again
// replaces an earlier partner. Both must be given.
void CoupleSliderAndTextField(CoupledSlider* slider, CoupledTextField* field);

// The limits on a centre picture read from a file the user chose.
constexpr int kMaxPictureSide = 12000;
constexpr int kMaxPictureMegabytes = 512;

// A centre picture read from a file: the picture, or null with the reason.
struct PictureRead {
    QImage picture;
    QString error;
};
// Reads a picture file within the limits above.
PictureRead ReadPicture(const QString& path);

} // namespace RoundStampModule
