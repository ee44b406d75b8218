#include "pageview/StampPainter.h"

#include "engine/Marquillo.h"
#include "model/PicturesToDraw.h"

#include <QPainter>

namespace pageview {

QRect StampCanvasRect(const QRectF& rect, QPoint origin, double scale) {
    // Truncated toward zero, as the hit test and the creation at a point
    // convert between pixels and points.
    return QRect(origin.x() + static_cast<int>(rect.left() * scale),
                 origin.y() + static_cast<int>(rect.top() * scale),
                 static_cast<int>(rect.width() * scale), static_cast<int>(rect.height() * scale));
}

void PaintStamps(QPainter& g, const PicturesToDraw& stamps, QPoint origin, double scale,
                 const Prefs& prefs) {
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto& stamp : stamps.ThePictures) {
        if (!stamp || stamp->Picture.isNull())
            continue;
        const QRect target = StampCanvasRect(stamp->TheRect, origin, scale);
        if (target.isEmpty())
            continue;
        // The whole picture, made of its shared rows and its own.
        QImage picture = stamp->Picture.toImage();
        if (stamp->IsSelected)
            Marquillo::DrawSelectionCadre(prefs, picture); // on a copy: detached here
        g.drawImage(target, picture);
    }
    g.restore();
}

int StampAt(const PicturesToDraw& stamps, QPoint at, QPoint origin, double scale) {
    for (int n = static_cast<int>(stamps.ThePictures.size()) - 1; n >= 0; --n) {
        const auto& stamp = stamps.ThePictures[static_cast<size_t>(n)];
        if (!stamp)
            continue;
        const QRect r = StampCanvasRect(stamp->TheRect, origin, scale);
        // Both edges count: the stamp answers on Width + 1 columns.
        if (at.x() >= r.left() && at.x() <= r.left() + r.width() && at.y() >= r.top() &&
            at.y() <= r.top() + r.height())
            return n;
    }
    return -1;
}

} // namespace pageview
