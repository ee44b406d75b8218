#pragma once

// One stamp placed on one page of an open document: the composed stamp
// picture, where it lies on the page (in PDF points), and the values it was
// made with, which the engine reads when it renumbers the stamps of a preset.
//
// The picture is kept compactly: the stamps of one batch (the following
// pages, every page, a range) keep only the rows in which they differ from
// the batch's first stamp (their counter), the other rows are shared. It is
// assigned from a QImage; Picture.toImage() gives the whole picture to draw.

#include "platform/RowSharedImage.h"

#include <QImage>
#include <QRectF>
#include <QString>

class CustomPic {
public:
    CustomPic() = default;
    // A blank stamp picture of that many pixels, 32 bits deep.
    CustomPic(int width, int height)
        : Picture(QImage(width, height, QImage::Format_ARGB32_Premultiplied)) {}

    // The composed stamp, at the engine's resolution factor.
    platform::RowSharedImage Picture;
    QRectF TheRect;          // left, top, width, height in points on its page
    bool IsSelected = false; // selected in the page view
    qint64 TheCounter = 0;
    QString ThePrefix;
    QString TheSuffix;
    QString TheText;
    QString TheDate;
    QString TheTime;
    QString TheDocTitle; // title of the document piece this stamp's group begins
    qint64 Multiple = 0; // group: 0 alone, else the multi-page run's number
    QString DefaultStampingPos;
    qint64 DefaultX = 0;
    qint64 DefaultY = 0;
    bool IsPageNumberPic = false;
    qint64 StampyId = 0; // ID of the preset the stamp was made from
    // Its removal gave its number back to the counter (the close-up): while
    // it is away, a stamp of any window or run of the program may print it.
    bool NumberGivenBack = false;

    void DrawSelected() const {}
    void AddDefaultStampingPos(const QString& position, qint64 x, qint64 y) {
        DefaultStampingPos = position;
        DefaultX = x;
        DefaultY = y;
    }
};
