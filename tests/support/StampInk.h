#pragma once

// The ink of a placed stamp: how many pixels of its picture are dark. A text
// drawn at a real size leaves thousands; a label drawn at no size, a handful.

#include "model/CustomPic.h"

#include <QImage>

inline int StampInk(const CustomPic& stamp) {
    const QImage picture = stamp.Picture.toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}
