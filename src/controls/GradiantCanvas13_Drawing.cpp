// The looks of the gradient tab bar: the button and tab-bar pictures with
// their masks, and the darkened and faded copies shown while pressed or
// disabled.
//
// Shapes follow the picture model the looks were designed in: a filled
// rectangle x, y, w, h covers w x h pixels, and so does an outlined one; Qt's
// one-pixel outline covers one more, hence the rectangles one pixel smaller in
// the outline helpers below.

#include "controls/GradiantCanvas13.h"

#include "controls/Gradient.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// None draws no figure in either helper, so such a body leaves no outline and no black area in the
// mask.
enum class Shape { None, Rounded, Square, Oval };

// Maps the corner setting to a figure: 8 gives Rounded, 0 Square, -1 Oval, and a value below -1
// None.
Shape ButtonShape(int corner) {
    if (corner >= 1)
        return Shape::Rounded;
    if (corner == 0)
        return Shape::Square;
    if (corner == -1)
        return Shape::Oval;
    return Shape::None;
}

// Fills r without a pen, so no edge widens it. The rounded radius is half of corner, so 8 gives 4.
// Smoothed edges leave in-between tones, which turn into partial visibility when the figure is
// drawn as a mask.
void FillShape(QImage& g, Shape shape, const QRect& r, int corner, const QColor& colour) {
    QPainter p(&g);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (shape == Shape::Square) {
        p.fillRect(r, colour);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    if (shape == Shape::Rounded)
        p.drawRoundedRect(QRectF(r), corner / 2.0, corner / 2.0);
    else if (shape == Shape::Oval)
        p.drawEllipse(QRectF(r));
}

void OutlineShape(QImage& g, Shape shape, const QRect& r, int corner, const QColor& colour) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainter p(&g);
    // Width 0 makes a cosmetic pen, one pixel wide under any transform.
    p.setPen(QPen(colour, 0));
    p.setBrush(Qt::NoBrush);
    if (shape == Shape::Square) {
        p.drawRect(QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // A smoothed pen straddles its path; half a pixel inward puts it on the outermost pixels
    // instead of across two rows.
    const QRectF inner = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    if (shape == Shape::Rounded)
        p.drawRoundedRect(inner, corner / 2.0, corner / 2.0);
    else if (shape == Shape::Oval)
        p.drawEllipse(inner);
}

// The same colour with its brightness 0.2 lower, never below black.
QRgb Darkened(QRgb pixel) {
    // Greys come back with hue -1, which fromHsvF accepts. A brightness of 0.9 becomes 0.7, while
    // 0.1 stops at 0.
    float h, s, v;
    QColor(pixel).getHsvF(&h, &s, &v);
    return QColor::fromHsvF(h, s, std::max(0.0F, v - 0.2F)).rgb();
}

} // namespace

// "System" or an empty name starts from the widget's own font. A TextSize of 0 or less keeps that
// font's size, but bold, italic and underline are overwritten in both cases.
QFont GradiantCanvas13::textFont() const {
    QFont f = TextFont == QLatin1String("System") || TextFont.isEmpty() ? font() : QFont(TextFont);
    if (TextSize > 0)
        f.setPixelSize(TextSize);
    f.setBold(TextBold);
    f.setItalic(TextItalic);
    f.setUnderline(TextUnderline);
    return f;
}

// Needs ButtonHeight from the current build. With an ascent of 12 and a height of 30 the text sits
// at 6 + 15 - 1 = 20.
double GradiantCanvas13::baseline(const QFont& f) const {
    return QFontMetricsF(f).ascent() * 0.5 + ButtonHeight * 0.5 - 1;
}

void GradiantCanvas13::CreateRadiant(QImage& g) const {
    Gradient::PaintCornerRows(g, ButtonHeight, Corner, StartColor, EndColor);
}

// Builds the look, then runs BuildPic again in black on a white picture whose grey levels become
// the mask. The caption is drawn in both passes, so its pixels count as visible too.
void GradiantCanvas13::BuildPicButton() {
    mPic = MaskedPicture::Blank(width(), height());
    // Must come before CreateRadiant and BuildPic, which take their height from this field.
    ButtonHeight = height();
    if (mPic.isNull())
        return;
    CreateRadiant(mPic.rgb);
    BuildPic(mPic.rgb, BorderColor, TextColor, false);
    mPic.whiteTransparent = true;
    MaskedPicture m = MaskedPicture::Blank(width(), height());
    BuildPic(m.rgb, QColor(0x000000u), QColor(0x000000u), true);
    mPic.mask = MaskedPicture::MaskFrom(m.rgb);
}

// Draws icon, body and caption in that order. Each painter must end before the next one opens on
// the same image, so the icon uses a temporary and the shape helpers own theirs.
void GradiantCanvas13::BuildPic(QImage& g, const QColor& outline, const QColor& text,
                                bool forMask) {
    const int W = width();
    const int H = height();
    if (!Icon.isNull()) {
        QPoint at(0, 0);
        // For a width of 100 and a 16-pixel icon, 1 centres it at x 42, 2 puts it at 3 and 3 at
        // 82. Other values leave it in the top left corner.
        if (IconAlign == 1)
            at = QPoint((W - Icon.width()) / 2, (H - Icon.height()) / 2);
        else if (IconAlign == 2)
            at = QPoint(3, (H - Icon.height()) / 2);
        else if (IconAlign == 3)
            at = QPoint(W - Icon.width() - 2, (H - Icon.height()) / 2);
        // The icon belongs to the look, never to the mask.
        QPainter(&mPic.rgb).drawImage(at, Icon);
    }
    const QRect body(0, 0, g.width() - 1, ButtonHeight - 1);
    const Shape shape = ButtonShape(Corner);
    if (forMask) {
        // With or without border the mask takes the body's shape; the colour
        // of a new mask picture is black.
        FillShape(g, shape, body, Corner, HasBorder ? outline : QColor(0x000000u));
    } else if (HasBorder) {
        OutlineShape(g, shape, body, Corner, outline);
    }
    if (Caption.isEmpty())
        return;
    const QFont f = textFont();
    TextOffset = 5;
    QPainter p(&g);
    p.setFont(f);
    p.setPen(text);
    p.drawText(QPointF(TextOffset, baseline(f)), Caption);
}

// Paints back to front: gradient, selected tab, borders, labels. The mask comes last and holds
// only the body shape, without the labels. A Corner below 1 gives a square bar here, so there is
// no oval.
void GradiantCanvas13::BuildPicPanel() {
    const int W = width();
    const int H = height();
    mPic = MaskedPicture::Blank(W, H);
    ButtonHeight = H;
    if (mPic.isNull())
        return;
    const int BH = ButtonHeight;
    const bool rounded = Corner >= 1;
    const Shape shape = rounded ? Shape::Rounded : Shape::Square;
    const QRect whole(0, 0, W, BH);
    CreateRadiant(mPic.rgb);

    // The selected tab's highlight, as strong as SelectMask is dark.
    MaskedPicture highlight = MaskedPicture::Blank(W, H);
    FillShape(highlight.rgb, shape, rounded ? whole : QRect(1, 1, W - 2, BH - 2), Corner,
              SelectForeColor);
    MaskedPicture strength = MaskedPicture::Blank(W, H);
    // The grey level sets the strength: a SelectMask of 0xCCCCCC (204) gives an alpha of 51, about
    // a fifth. Outside a rounded shape the white stays, so the highlight cannot spill over the
    // corners.
    FillShape(strength.rgb, shape, whole, Corner, SelectMask);
    highlight.mask = MaskedPicture::MaskFrom(strength.rgb);
    // The selection counts from 1 and the tab arrays from 0. Without the size check below, a bar
    // with no tabs laid out would be indexed out of range.
    const int selected = clampedSelection() - 1;
    if (selected < TabStartPoint.size()) {
        const QRect column(TabStartPoint[selected], 0, TabWidth[selected], BH);
        highlight.drawOnto(mPic.rgb, column.topLeft(), column);
    }

    if (HasBorder) {
        OutlineShape(mPic.rgb, shape, whole, Corner, BorderColor);
        // Outlines the inner tabs only; the extra pixel of width puts the right edge on the next
        // tab's first column. With four tabs, k runs over 1 and 2, which also draws the dividers
        // of the outer tabs.
        for (int k = 1; k <= NbTab() - 2; ++k)
            OutlineShape(mPic.rgb, Shape::Square, QRect(TabStartPoint[k], 0, TabWidth[k] + 1, BH),
                         0, BorderColor);
    }
    // For two tabs the loop above runs zero times, so the single divider is drawn here,
    // independently of HasBorder.
    if (NbTab() == 2) {
        QPainter p(&mPic.rgb);
        p.setPen(BorderColor);
        p.drawLine(TabWidth[0], 0, TabWidth[0], H);
    }
    // Caption only switches the labels on; the text comes from TabName.
    if (!Caption.isEmpty()) {
        const QFont f = textFont();
        QPainter p(&mPic.rgb);
        p.setFont(f);
        p.setPen(TextColor);
        for (int k = 0; k < NbTab(); ++k)
            p.drawText(QPointF(TextOffset + TabStartPoint[k], baseline(f)), TabName[k]);
    }

    mPic.whiteTransparent = true;
    MaskedPicture q = MaskedPicture::Blank(W, H);
    FillShape(q.rgb, shape, QRect(0, 0, q.width(), BH), Corner, QColor(0x000000u));
    mPic.mask = MaskedPicture::MaskFrom(q.rgb);
}

// Copies p with its left edge at fromX into a picture toX wide and darkens it from there. A toX of
// 0 stands for width() - 1, and column toX itself is excluded. Masked parts of p are already
// blended onto white, so the result needs no mask.
MaskedPicture GradiantCanvas13::makePressedIcon(const MaskedPicture& p, int fromX, int toX) const {
    if (toX == 0)
        toX = width() - 1;
    MaskedPicture q = MaskedPicture::Blank(toX, height());
    if (q.isNull())
        return q;
    p.drawOnto(q.rgb, QPoint(fromX, 0));
    for (int y = 0; y < q.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(q.rgb.scanLine(y));
        for (int x = std::max(fromX, 0); x < toX; ++x) {
            // Pure white marks transparent pixels; darkening it would turn them into visible grey.
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                row[x] = Darkened(row[x]);
        }
    }
    q.whiteTransparent = true;
    return q;
}

// Fades p through a new mask. The white flag is set on the caller's picture and stays set after
// the call.
MaskedPicture GradiantCanvas13::makeDisabledIcon(MaskedPicture& p) const {
    p.whiteTransparent = true;
    MaskedPicture q = MaskedPicture::Blank(width(), height());
    if (q.isNull())
        return q;
    p.drawOnto(q.rgb, QPoint(0, 0));
    // Grey rows may be padded, so each one is reached through scanLine. A level of 0x7D gives an
    // alpha of 255 - 125 = 130, about half.
    q.mask = QImage(q.rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < q.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(q.rgb.constScanLine(y));
        uchar* grey = q.mask.scanLine(y);
        for (int x = 0; x < q.width(); ++x)
            grey[x] = (row[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFF : 0x7D;
    }
    return q;
}
