#include "engine/StampComposer.h"

#include "model/Stampy.h"
#include "platform/GlyphOffset.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Marquillo {

namespace {

// The text's height, exact within the canvas (of `canvasHeight` pixels) and
// more than the canvas past it: whatever is placed below lies off it.
qreal TextHeight(const QString& text, const StampRecipe& r, qreal width, qreal canvasHeight) {
    return StampTextHeight(text, r.style, width, r.fullSize, canvasHeight);
}

void DrawText(QPainter& painter, const QString& text, const StampRecipe& r, qreal width, qreal x,
              qreal y, qreal heightLimit) {
    DrawStampText(painter, text, r.style, width, x, y, heightLimit, r.fullSize);
}

// The text from the top, or along the diagonal when the recipe asks for it
// (the layouts that give the text the whole canvas).
void DrawTextOrDiagonal(QPainter& painter, const QString& text, const StampRecipe& r, qreal width,
                        qreal heightLimit) {
    if (r.diagonal) {
        const QSize canvas(painter.device()->width(), painter.device()->height());
        DrawDiagonalText(painter, text, r.style, canvas, r.factor, r.diagonalFit);
    } else {
        DrawText(painter, text, r, width, 0, 0, heightLimit);
    }
}

// The pixel size at which the text spans the diagonal: from 7 points up, one
// point a step, until it reaches `length`, stops growing, or the cap.
qreal FittedDiagonalSize(const QString& text, const TextStyle& style, int factor, qreal length) {
    TextStyle trial = style;
    qreal previous = -1;
    for (int points = 7; points <= kMaxDiagonalPoints; ++points) {
        trial.pixelSize = qreal(points) * factor;
        const qreal width = QFontMetricsF(FontForStyle(trial)).horizontalAdvance(text);
        if (width >= length || width <= previous)
            return trial.pixelSize;
        previous = width;
    }
    return qreal(kMaxDiagonalPoints) * factor;
}

} // namespace

qreal DrawDiagonalText(QPainter& painter, const QString& text, const TextStyle& style,
                       QSize canvasSize, int factor, bool fit) {
    const qreal W = canvasSize.width();
    const qreal H = canvasSize.height();
    if (W < 1 || H < 1)
        return 0;
    const qreal length = std::sqrt(W * W + H * H);
    const qreal angle = std::atan(H / W) * 180.0 / M_PI;
    // One line along the diagonal: line ends become blanks.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (fit)
        line += QLatin1Char(' ');
    TextStyle drawn = style;
    if (fit)
        drawn.pixelSize = FittedDiagonalSize(line, style, std::max(1, factor), length);
    const QFont font = FontForStyle(drawn);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(line);
    qreal left = -width / 2; // centred on the diagonal
    if (style.alignment == 1)
        left = -length / 2;
    else if (style.alignment == 3)
        left = length / 2 - width;
    painter.save();
    painter.translate(W / 2, H / 2);
    painter.rotate(angle);
    painter.setFont(font);
    painter.setPen(drawn.color);
    // Centred across the diagonal: the baseline half the text's height
    // below it, less the descent.
    const qreal baseline = (metrics.ascent() - metrics.descent()) / 2;
    platform::ClearGlyphOffsets(font, line);
    painter.drawText(QPointF(left, baseline), line);
    painter.restore();
    return drawn.pixelSize;
}

ComposeError CanvasSizeError(QSize stampSize, int factor) {
    if (stampSize.width() < 1 || stampSize.height() < 1 || factor < 1) {
        return ComposeError::NoSize;
    }
    // In 64 bits: a custom size of a few metres must not overflow on its way
    // to a refusal.
    const qint64 w = qint64(stampSize.width()) * factor;
    const qint64 h = qint64(stampSize.height()) * factor;
    if (w > kMaxCanvasSide || h > kMaxCanvasSide || w * h * 4 > kMaxCanvasBytes) {
        return ComposeError::TooLarge;
    }
    return ComposeError::None;
}

StampImage NewCanvas(QSize stampSize, int factor, bool backgroundOn, const QColor& background,
                     bool transparentPic) {
    if (CanvasSizeError(stampSize, factor) != ComposeError::None) {
        return {};
    }
    StampImage canvas;
    canvas.image = QImage(stampSize * factor, QImage::Format_RGB32);
    if (canvas.image.isNull()) {
        return {}; // too large to allocate
    }
    ClearCanvas(canvas, backgroundOn, background, transparentPic);
    return canvas;
}

void ClearCanvas(StampImage& canvas, bool backgroundOn, const QColor& background,
                 bool transparentPic) {
    canvas.transparent = transparentPic ? 1 : 0;
    canvas.image.fill(backgroundOn ? background.rgb() : QColor(Qt::white).rgb());
}

void DrawAlignedPicture(QPainter& painter, const QImage& picture, int alignment, qreal x, qreal y,
                        int canvasWidth) {
    if (picture.isNull()) {
        return;
    }
    qreal left = 0;
    switch (alignment) {
    case 1:
        left = x;
        break;
    case 2:
        left = (canvasWidth - picture.width()) * 0.5;
        break;
    case 3:
        left = canvasWidth - picture.width() - 1;
        break;
    default:
        return;
    }
    painter.drawImage(QPointF(left, y), picture);
}

void DrawBorderFrame(QImage& canvas, const QColor& color, int pen) {
    // The outline runs from (0, 0) over width - 1 and height - 1, its pen
    // inside the rectangle: the last column and row stay free.
    const int w = canvas.width() - 1;
    const int h = canvas.height() - 1;
    if (w <= 0 || h <= 0) {
        return;
    }
    QPainter painter(&canvas);
    const int p = std::min({pen, w, h});
    painter.fillRect(0, 0, w, p, color);
    painter.fillRect(0, h - p, w, p, color);
    painter.fillRect(0, 0, p, h, color);
    painter.fillRect(w - p, 0, p, h, color);
}

QImage WithTransparencyInAlpha(const StampImage& stamp) {
    QImage out = stamp.image.convertToFormat(QImage::Format_ARGB32);
    if (stamp.transparent != 1) {
        return out;
    }
    // Every placed stamp passes here: one pass over the pixels, the sizes
    // read once (QImage's accessors are calls the loop could not hoist).
    const int w = out.width();
    const int h = out.height();
    const qsizetype stride = out.bytesPerLine();
    uchar* bits = out.bits();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF) {
                line[x] = 0x00FFFFFF;
            }
        }
    }
    return out;
}

ComposeResult ComposeStamp(const StampRecipe& r) {
    ComposeResult result;
    result.error = ComposeStampInto(result.stamp, r);
    return result;
}

namespace {

// No more of a text than a stamp can show: a text stored before presets had
// a bound draws its beginning, in the time that text takes.
void KeepShowable(ExpandedText& expanded) {
    qsizetype keep = Stampy::kMaxTextLength;
    if (expanded.text.size() <= keep)
        return;
    if (expanded.text.at(keep - 1).isHighSurrogate())
        --keep; // never half a character
    expanded.text.truncate(keep);
    expanded.picturePosition = std::min(expanded.picturePosition, keep);
}

// The text of a recipe with its tags replaced. A preset without a picture
// drops every picture tag, whatever picture a previous preset left loaded.
ExpandedText ExpandedRecipeText(const StampRecipe& r) {
    StampTags tags = r.tags;
    tags.pictureAvailable = r.hasPicturePath && !r.picture.isNull();
    ExpandedText expanded = ExpandTags(r.text, tags);
    KeepShowable(expanded);
    return expanded;
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.family == b.family && a.pixelSize == b.pixelSize && a.alignment == b.alignment &&
           a.color == b.color && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline;
}

} // namespace

bool ComposesAlike(const StampRecipe& a, const StampRecipe& b) {
    const bool samePicture = a.picture.cacheKey() == b.picture.cacheKey() || a.picture == b.picture;
    if (!samePicture || a.hasPicturePath != b.hasPicturePath || !SameStyle(a.style, b.style) ||
        a.picAlignment != b.picAlignment || a.pictureBehindText != b.pictureBehindText ||
        a.backgroundOn != b.backgroundOn || a.backgroundColor != b.backgroundColor ||
        a.transparentPic != b.transparentPic || a.border != b.border ||
        a.borderColor != b.borderColor || a.stampSize != b.stampSize || a.factor != b.factor ||
        a.fullSize != b.fullSize || a.diagonal != b.diagonal || a.diagonalFit != b.diagonalFit)
        return false;
    const ExpandedText x = ExpandedRecipeText(a), y = ExpandedRecipeText(b);
    return x.text == y.text && x.picturePosition == y.picturePosition;
}

ComposeError ComposeStampInto(StampImage& target, const StampRecipe& r) {
    if (const ComposeError sizeError = CanvasSizeError(r.stampSize, r.factor);
        sizeError != ComposeError::None) {
        return sizeError;
    }
    const QSize pixels = r.stampSize * r.factor;
    // The canvas is cleared and drawn again when it has the right size and no
    // one else holds it; a new one is made otherwise.
    if (target.image.size() == pixels && target.image.format() == QImage::Format_RGB32 &&
        target.image.isDetached()) {
        ClearCanvas(target, r.backgroundOn, r.backgroundColor, r.transparentPic);
    } else {
        target =
            NewCanvas(r.stampSize, r.factor, r.backgroundOn, r.backgroundColor, r.transparentPic);
        if (target.isNull()) {
            return ComposeError::TooLarge; // the memory could not be had
        }
    }
    QImage& canvas = target.image;
    const int W = canvas.width();
    const int H = canvas.height();
    const int M = 2 * r.factor; // the text margin
    const qreal wrap = W - M;

    const ExpandedText expanded = ExpandedRecipeText(r);
    const QString& out = expanded.text;
    const qsizetype at = expanded.picturePosition;
    const int P = r.picture.height();

    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (at < 0) { // text only
            DrawTextOrDiagonal(painter, out, r, wrap, H);
        } else if (r.pictureBehindText) {
            DrawAlignedPicture(painter, r.picture, r.picAlignment, 0, 0, W);
            DrawTextOrDiagonal(painter, out, r, wrap, H);
        } else if (at == out.size()) { // picture last (or the text is only the picture)
            DrawText(painter, out, r, wrap, 0, 0, H);
            DrawAlignedPicture(painter, r.picture, r.picAlignment, 0,
                               std::trunc(TextHeight(out, r, wrap, H)), W);
        } else if (at == 0) { // picture first
            DrawAlignedPicture(painter, r.picture, r.picAlignment, 0, 0, W);
            DrawText(painter, out, r, wrap, 0, P + 1, H);
        } else { // picture inside
            const QString before = out.left(at);
            const QString after = out.mid(at);
            const qreal hb = std::trunc(TextHeight(before, r, wrap, H));
            DrawText(painter, before, r, wrap, M, 0, H);
            DrawAlignedPicture(painter, r.picture, r.picAlignment, 0, hb, W);
            DrawText(painter, after, r, wrap, 0, hb + P + 1, H);
        }
    }
    if (r.border) {
        DrawBorderFrame(canvas, r.borderColor, r.fullSize ? 4 : 1);
    }
    // Without a background colour the white background is see-through.
    if (!r.backgroundOn) {
        target.transparent = 1;
    }
    return ComposeError::None;
}

} // namespace Marquillo
