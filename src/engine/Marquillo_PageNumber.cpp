#include "engine/Marquillo.h"

#include "common/ProgramState.h"
#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "platform/GlyphOffset.h"
#include "platform/pdf/PdfPage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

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

// The default position of a page-number stamp: the second position name.
QString PageNumberPosition(const ProgramState& state) {
    const QStringList& names = state.TabPosition;
    return names.size() > 1 ? names.at(1) : QString();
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
        platform::ClearGlyphOffsets(big, label);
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

namespace {

// The page-number stamp of a request, placed nowhere yet.
std::shared_ptr<CustomPic> MakePageNumberPic(const Prefs& prefs, const QString& position,
                                             const PageNumberRequest& request) {
    const QString label = PageNumberLabel(request.text, request.pageNumber, request.pageCount);
    const PageNumberStamp made =
        MakePageNumberStamp(prefs, label, request.pageWidth, request.pageHeight, request.rotation);
    auto stamp = std::make_shared<CustomPic>();
    stamp->Picture = platform::RowSharedImage::Packed(PictureForPlacing(made.picture));
    stamp->IsPageNumberPic = true;
    stamp->TheText = label;
    stamp->TheRect = QRectF(made.rect);
    stamp->AddDefaultStampingPos(position, -10, 10);
    return stamp;
}

} // namespace

PageNumberRequest PageNumberRequestFor(const QString& text, qint64 pageNumber, qint64 pageCount,
                                       const platform::PdfPage& page) {
    return {text,           pageNumber, pageCount, page.displayWidth(), page.displayHeight(),
            page.rotation()};
}

std::vector<std::shared_ptr<CustomPic>>
PageNumberPics(const ProgramState& state, const std::vector<PageNumberRequest>& requests) {
    // The workers read copies of what they need, taken here.
    const Prefs prefs = state.prefs();
    const QString position = PageNumberPosition(state);
    const std::function<std::shared_ptr<CustomPic>(const PageNumberRequest&)> make =
        [&prefs, &position](const PageNumberRequest& request) {
            return MakePageNumberPic(prefs, position, request);
        };
    return QtConcurrent::blockingMapped<std::vector<std::shared_ptr<CustomPic>>>(requests, make);
}

void BuildPageNumberPic(const ProgramState& state, const QString& text, qint64 pageNumber,
                        qint64 pageCount, const platform::PdfPage& page, PicturesToDraw& list) {
    // Appended, drawn over the stamps already there; a page number placed
    // before stays, so a second call draws a second one over it.
    list.ThePictures.push_back(MakePageNumberPic(
        state, PageNumberPosition(state), PageNumberRequestFor(text, pageNumber, pageCount, page)));
}

} // namespace Marquillo
