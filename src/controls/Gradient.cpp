#include "controls/Gradient.h"

#include <algorithm>

namespace Gradient {

int Channel(int H, int y, int top, int bottom) {
    // Exact rational weights, then truncation toward zero as the integer
    // division of non-negative values does. Rows beyond H (never asked for by
    // the painters) would weigh negatively; clamp the result into a channel.
    const long long value =
        (static_cast<long long>(H - y) * top + static_cast<long long>(y) * bottom);
    long long channel = value / H;
    return static_cast<int>(std::clamp(channel, 0LL, 255LL));
}

QColor RowColor(int H, int y, const QColor& top, const QColor& bottom) {
    return QColor(Channel(H, y, top.red(), bottom.red()),
                  Channel(H, y, top.green(), bottom.green()),
                  Channel(H, y, top.blue(), bottom.blue()));
}

void FillSpan(QImage& img, int x1, int x2, int y, const QColor& colour) {
    if (y < 0 || y >= img.height())
        return;
    const int from = std::max(x1, 0);
    const int to = std::min(x2, img.width() - 1);
    const QRgb rgb = colour.rgba();
    if (img.depth() == 32) {
        // One row of a 32-bit picture: write the words directly, which is what
        // keeps a window-sized backdrop cheap on every resizing step.
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(row + from, row + std::max(from, to + 1), rgb);
        return;
    }
    for (int x = from; x <= to; ++x)
        img.setPixel(x, y, rgb);
}

void PaintRows(QImage& img, int lastRow, const QColor& top, const QColor& bottom) {
    const int H = img.height();
    if (H <= 0)
        return;
    for (int y = H; y >= lastRow; --y)
        FillSpan(img, 0, img.width(), y, RowColor(H, y, top, bottom));
}

void PaintCornerRows(QImage& img, int H, int C, const QColor& start, const QColor& end) {
    if (H <= 0)
        return;
    const int W = img.width();
    for (int i = H; i >= 0; --i) {
        const QColor colour = RowColor(H, i, start, end);
        if (C >= 1 && i < C) {
            const int x = static_cast<int>(C * 0.25 - i);
            FillSpan(img, x, W - 2 * x, i, colour);
        } else if (C >= 1 && i < H - C) {
            FillSpan(img, 0, W, i, colour);
        } else if (C >= 1) {
            const int r = H - i - 1;
            const int x = static_cast<int>(C * 0.25 - r);
            FillSpan(img, x, W - 2 * x + r, i, colour);
        } else {
            FillSpan(img, 0, W, i, colour);
        }
    }
}

} // namespace Gradient
