#include "engine/Marquillo.h"

#include "common/ProgramState.h"
#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "platform/pdf/PdfPage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Marquillo {

namespace {

// The label's font at `pixelSize` pixels (points at 72 dpi).
QFont NumberFont(const Prefs& prefs, qreal pixelSize) {
    TextStyle style;
    style.family = prefs.Pref_NumberPageFont;
    style.pixelSize = pixelSize;
    return FontForStyle(style);
}

} // namespace

QString PageNumberLabel(const QString& text, qint64 pageNumber, qint64 pageCount) {
    return text + QStringLiteral(" - page ") + QString::number(pageNumber) + QStringLiteral("/ ") +
           QString::number(pageCount) + QStringLiteral("  ");
}

PageNumberStamp MakePageNumberStamp(const Prefs& prefs, const QString& label, qint64 pageWidth,
                                    qint64 pageHeight, qint64 rotation) {
    const qint64 factor = BigPicFactor;
    const qreal size = static_cast<qreal>(std::max<qint64>(prefs.Pref_NumberPageFontSize, 1));

    // Measured at natural size: the ascent and the width of the label (its
    // trailing blanks count).
    const QFontMetricsF natural(NumberFont(prefs, size));
    const int A = static_cast<int>(std::trunc(natural.ascent()));
    const qreal Wt = natural.horizontalAdvance(label);

    PageNumberStamp out;
    out.picture.image = QImage(static_cast<int>(std::trunc(factor * Wt + 5)),
                               static_cast<int>(factor * (A + 10) + 5), QImage::Format_RGB32);
    out.picture.image.fill(Qt::white);
    {
        QPainter painter(&out.picture.image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont big = NumberFont(prefs, size * factor);
        painter.setFont(big);
        painter.setPen(prefs.Pref_NumberPageFontColor);
        const qreal lineHeight = QFontMetricsF(big).height();
        painter.drawText(QPointF(5, lineHeight + 4), label);
    }
    out.picture.transparent = 1;

    // Top right of the displayed page, 10 points wider and 10 points further
    // left than the label; a label wider than the page starts at its left
    // edge.
    const int TW = static_cast<int>(std::trunc(Wt));
    const int TH = A + 10;
    const QPoint topRight =
        StampingTopLeft(StampPosition::TopRight, pageWidth, pageHeight, rotation, TW, TH);
    const QRectF placed(topRight.x() - 10, topRight.y(), TW + 10, TH);
    out.rect =
        KeptOnPage(placed, DisplayedSize(QSizeF(pageWidth, pageHeight), rotation)).toAlignedRect();
    return out;
}

void BuildPageNumberPic(const ProgramState& state, const QString& text, qint64 pageNumber,
                        qint64 pageCount, const platform::PdfPage& page, PicturesToDraw& list) {
    const QString label = PageNumberLabel(text, pageNumber, pageCount);
    const PageNumberStamp made = MakePageNumberStamp(state, label, page.displayWidth(),
                                                     page.displayHeight(), page.rotation());

    auto stamp = std::make_shared<CustomPic>();
    stamp->Picture = platform::RowSharedImage::Packed(PictureForPlacing(made.picture));
    stamp->IsPageNumberPic = true;
    stamp->TheText = label;
    stamp->TheRect = QRectF(made.rect);
    const QStringList& positions = state.TabPosition;
    stamp->AddDefaultStampingPos(positions.size() > 1 ? positions.at(1) : QString(), -10, 10);

    // Appended, drawn over the stamps already there; a page number placed
    // before stays, so a second call draws a second one over it.
    list.ThePictures.push_back(stamp);
}

} // namespace Marquillo
