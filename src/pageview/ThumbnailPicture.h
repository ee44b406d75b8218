#pragma once

// What a thumbnail looks like, drawn in one place for every surface: the page
// list's rows, the pictures handed to callers, and the worker that makes the
// page images.
//
// A thumbnail is made of two parts. The page image (the page as displayed,
// its stamps drawn over it, scaled into the thumbnail box) is made once, off
// the interface thread, and kept by the document model. The frame (a dark
// edge under the image) and the label "Page n" are drawn when the row is
// painted, so that a label always tells the page's current place.

#include "model/PicturesToDraw.h"
#include "platform/RowSharedImage.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

// The sizes that follow the thumbnail size slider's value s.
struct ThumbNailSizes {
    static constexpr int kMinimum = 140;
    static constexpr int kMaximum = 280;

    int slider = kMinimum;
    // The box a page image is fitted into: s × (s − 50).
    int ThumbNailWidth() const { return slider; }
    int ThumbNailHeight() const { return slider - 50; }
    // The whole thumbnail picture: (s + 2) × (s − 28).
    QSize picture() const { return {slider + 2, slider - 28}; }
    int rowHeight() const { return slider - 20; }
    // The selection highlight leaves the label band (21 pixels) clear.
    int highlightHeight() const { return rowHeight() - 21; }

    // The sizes for a slider value, brought into the slider's range (a stored
    // value of 0, or one from a damaged preference, gives the nearest end).
    static ThumbNailSizes fromSlider(qint64 value);
};

// One stamp as a thumbnail needs it: its picture and its rectangle in points
// of the displayed page. Values only, so that a worker may hold them.
struct ThumbStamp {
    platform::RowSharedImage picture; // made whole only when drawn, on the worker
    QRectF rect;
};

std::vector<ThumbStamp> ThumbStampsOf(const PicturesToDraw& stamps);

// The size of the page image for a page displayed `pagePoints` large: the
// page fitted by its longer side into the box, as pictures are resized
// everywhere (a landscape page is fitted by width and may reach into the
// label band).
QSize ThumbPageImageSize(const QSizeF& pagePoints, const ThumbNailSizes& sizes);

// The resolution to render a page at for a page image of `imageSize`: twice
// the image's own (scaling down once gives smooth edges), at most 48 dpi.
double ThumbRenderResolution(const QSizeF& pagePoints, const QSize& imageSize);

// The page image: `render` (the displayed page at any resolution) scaled to
// `size`, with the stamps drawn over it where the page view draws them.
QImage ThumbPageImage(const QImage& render, const QSizeF& pagePoints,
                      const std::vector<ThumbStamp>& stamps, const QSize& size);

// "Page n" for the page at `index` (from 0).
QString ThumbNailLabel(int index);

// Paints a thumbnail whose picture's top-left corner is at `origin`: the page
// image over its dark edge, and the label under it. A null page image paints
// the label alone (a page not built yet, or one that cannot be rendered).
void PaintThumbNail(QPainter& painter, const QPointF& origin, const QImage& pageImage,
                    const QString& label, const ThumbNailSizes& sizes);

// A thumbnail picture, transparent around what PaintThumbNail draws.
QImage ThumbNailBuild(const QImage& pageImage, const QString& label, const ThumbNailSizes& sizes);
