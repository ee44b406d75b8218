#include "engine/Marquillo.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "model/StampySizesModule.h"
#include "platform/pdf/PdfPage.h"

#include <algorithm>
#include <utility>

namespace Marquillo {

int PositionIndex(const QString& name) {
    // Looked up in the current language at each call, in this order.
    const QString names[] = {Strings::kTopLeft(), Strings::kTopRight(), Strings::kBottomLeft(),
                             Strings::kBottomRight(), Strings::kCenter()};
    for (int i = 0; i < 5; ++i) {
        if (name.compare(names[i], Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QRectF NewGetTheStampingRect(const QString& position, qint64 pageWidth, qint64 pageHeight,
                             qint64 rotation) {
    const int index = PositionIndex(position);
    if (index < 0) {
        return {};
    }
    const QPoint topLeft =
        StampingTopLeft(static_cast<StampPosition>(index), pageWidth, pageHeight, rotation,
                        StampySizesModule::TamponWidth, StampySizesModule::TamponHeight);
    return QRectF(topLeft, QSizeF(0, 0));
}

QRectF KeptOnPage(const QRectF& rect, QSizeF page) {
    // The far edge first, so that the near edge wins for a stamp larger
    // than the page.
    const double left = std::max(0.0, std::min(rect.left(), page.width() - rect.width()));
    const double top = std::max(0.0, std::min(rect.top(), page.height() - rect.height()));
    return QRectF(left, top, rect.width(), rect.height());
}

namespace {

// `stamp` made smaller, its proportions kept, until it fits inside a
// displayed page of `page` points; `stamp` itself when it fits.
QSizeF FittedOnPage(const QSizeF& stamp, const QSizeF& page) {
    if (!(stamp.width() > 0) || !(stamp.height() > 0))
        return stamp;
    const double scale =
        std::min({1.0, page.width() / stamp.width(), page.height() / stamp.height()});
    return scale < 1.0 ? stamp * scale : stamp;
}

// The top-left corner of a stamp of `stamp` at the named position of a
// displayed page of `page`; the top-left corner for a name that is none of the
// five.
QPointF NamedTopLeft(const QString& position, const QSizeF& page, const QSizeF& stamp) {
    const int index = PositionIndex(position);
    return index < 0 ? QPointF(0, 0)
                     : Marquillo::NamedTopLeft(static_cast<StampPosition>(index), page, stamp);
}

} // namespace

QRectF WholeOnPage(const QRectF& rect, QSizeF page) {
    return KeptOnPage(QRectF(rect.topLeft(), FittedOnPage(rect.size(), page)), page);
}

QRectF PlaceOnPage(const QString& position, const platform::PdfPage& page, qint64 rotation,
                   qint64 x, qint64 y) {
    const QSizeF displayed = DisplayedSize(page.displayBox().size(), rotation);
    const QSizeF stamp(StampySizesModule::TamponWidth, StampySizesModule::TamponHeight);
    const QSizeF fitted = FittedOnPage(stamp, displayed);
    if (fitted != stamp) {
        // Wider or taller than the page: smaller, its proportions kept, so
        // that the whole stamp shows, at its position.
        const QPointF corner = NamedTopLeft(position, displayed, fitted);
        return WholeOnPage(QRectF(corner + QPointF(x, y), fitted), displayed);
    }
    const QRectF named =
        NewGetTheStampingRect(position, page.displayWidth(), page.displayHeight(), rotation);
    const QRectF rect(named.left() + x, named.top() + y, StampySizesModule::TamponWidth,
                      StampySizesModule::TamponHeight);
    return KeptOnPage(rect, displayed);
}

QRectF CopiedOrPlaced(const QRectF& copied, const platform::PdfPage& from, qint64 fromRotation,
                      const QString& position, const platform::PdfPage& page, qint64 rotation,
                      qint64 x, qint64 y) {
    const bool alike = NormalisedRotation(rotation) == NormalisedRotation(fromRotation) &&
                       page.displayWidth() <= from.displayWidth() &&
                       page.displayHeight() <= from.displayHeight();
    if (alike && platform::PdfLiesInside(copied, DisplayedSize(page.displayBox().size(), rotation)))
        return copied;
    return PlaceOnPage(position, page, rotation, x, y);
}

void CopyRectProperties(const QRectF& source, QRectF& target) {
    target = source;
}

QString GetTheStampingPosition(const ProgramState& state) {
    const qint64 i = state.Pref_DocListPositionInd;
    if (i >= 0 && i < state.TabPosition.size()) {
        return state.TabPosition.at(i);
    }
    return state.TabPosition.isEmpty() ? Strings::kTopLeft() : state.TabPosition.first();
}

bool isPageRotatedMac(const platform::PdfPage& page) {
    return NormalisedRotation(page.rotation()) != 0;
}

QPointF& GereRotationMac(QPointF& point, const platform::PdfPage& page) {
    if (IsSideways(page.rotation())) {
        point = QPointF(point.y(), point.x());
    }
    return point;
}

} // namespace Marquillo
