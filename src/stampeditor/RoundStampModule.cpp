/*
 * Turns field text into numbers, sets text around a circle, couples a slider with its field and
 * reads picture files. The painter form of CircleText only wraps the painter in a
 * PainterLetterSink, so the layout is computed in one place whatever receives the letters.
 */
#include "stampeditor/RoundStampModule.h"

#include "common/L10n.h"
#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <cmath>
#include <stdexcept>

namespace RoundStampModule {

#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("RoundStampModule", name, english)
#include "stampeditor/RoundStampModule_Table.inc"
#undef MQ_TEXT

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Returns the index of the first character that is not an ASCII digit. QChar::isDigit alone would
// also accept the digits of other scripts.
qsizetype SkipDigits(const QString& text, qsizetype i) {
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    return i;
}

} // namespace

double NumberOf(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype intEnd = SkipDigits(text, i);
    qsizetype end = intEnd;
    if (end < text.size() && text.at(end) == QLatin1Char('.'))
        end = SkipDigits(text, end + 1);
    // Digits are needed before the full stop or after it. For ".5" intEnd is 0 and end is 2, so
    // the second test holds; for a lone "." end is 1 and the result is 0.
    const bool hasDigits = intEnd > i || end > intEnd + 1;
    if (!hasDigits)
        return 0;
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    // A number too large for a double also reads as 0, so callers never receive an infinity.
    return ok && std::isfinite(value) ? value : 0;
}

QStringList Letters(const QString& text) {
    QStringList letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // The finder starts at position 0 and returns -1 once past the end of the text, which ends the
    // loop.
    while (finder.toNextBoundary() >= 0) {
        const qsizetype to = finder.position();
        if (to > from)
            letters << text.mid(from, to - from);
        from = to;
    }
    return letters;
}

void PainterLetterSink::DrawLetter(const QString& letter, QPointF anchor, double rotation,
                                   const QColor& colour) {
    const QPen pen = g_.pen();
    const QTransform transform = g_.transform();
    // Moving the origin to the anchor before rotating makes the letter turn about its own anchor
    // instead of the painter's origin.
    g_.translate(anchor);
    g_.rotate(rotation * 180.0 / M_PI);
    g_.setPen(colour);
    const double width = QFontMetricsF(g_.font(), g_.device()).horizontalAdvance(letter);
    g_.drawText(QPointF(-width / 2.0, 0), letter);
    g_.setTransform(transform);
    g_.setPen(pen);
}

void CircleText(LetterSink& g, const QString& text, int cx, int cy, int radius, double angle,
                int direction, int mode, const QColor& colour, int spacing) {
    const QStringList letters = Letters(text);
    // Counted in 64 bits so that adding the spacing cannot overflow. A negative spacing can bring
    // the count to 0 or below, which has to be refused before the division. Ten letters with
    // spacing 2 make 12 slots, a step of 30 degrees.
    const qint64 slotCount = qint64(letters.size()) + spacing;
    if (letters.isEmpty() || slotCount < 1)
        return;
    const double step = kTwoPi / double(slotCount);
    double theta = angle;
    for (const QString& letter : letters) {
        const QPointF anchor(double(cx) + std::cos(theta) * double(radius),
                             double(cy) + std::sin(theta) * double(radius));
        // At 12 o'clock theta is -π/2, so mode 1 gives a rotation of 0 and an upright letter; any
        // other mode gives -π, upside down with its top towards the centre.
        g.DrawLetter(letter, anchor, mode == 1 ? theta + kHalfPi : theta - kHalfPi, colour);
        theta = direction == 0 ? theta + step : theta - step;
    }
}

void CircleText(QPainter& g, const QString& text, int cx, int cy, int radius, double angle,
                int direction, int mode, const QColor& colour, int spacing) {
    PainterLetterSink sink(g);
    CircleText(sink, text, cx, cy, radius, angle, direction, mode, colour, spacing);
}

void CoupleSliderAndTextField(CoupledSlider* slider, CoupledTextField* field) {
    if (!slider || !field)
        throw std::invalid_argument("CoupleSliderAndTextField: a slider and a field are needed");
    slider->MyTextField = field;
    field->MySlider = slider;
}

PictureRead ReadPicture(const QString& path) {
    QImageReader reader(path);
    // This setter is static in QImageReader, so the limit applies to other readers in the program
    // too from here on.
    reader.setAllocationLimit(kMaxPictureMegabytes);
    // Asked before decoding, so an oversized picture is refused without its pixels being read. A
    // format that cannot tell its size gives -1 x -1, passes this test and is held by the
    // allocation limit alone.
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {QImage(), QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height())};
    QImage picture = reader.read();
    if (picture.isNull())
        return {QImage(), reader.errorString()};
    return {picture, QString()};
}

} // namespace RoundStampModule
