#pragma once

// Helpers of the control tests: a fixed font and style, offscreen rendering
// over a known backdrop, mouse events sent straight to a control, and the
// pop-up, picker and address hooks answered by the test.

#include "controls/ControlHooks.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace ControlTest {

// The backdrop colour every render starts from, so untouched pixels are known.
inline const QColor kBackdrop{0x123456u};

inline QRgb Rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFFu;
}
inline QRgb Rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFFu;
}

// The control, with its parts, painted over kBackdrop.
QImage Render(QWidget& widget);

// The rectangle of pixels in colour; empty when there is none.
QRect BoundsOf(const QImage& img, QRgb colour);

void Press(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Move(QWidget& widget, QPoint pos);
void Release(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget& widget, QPoint pos);

// Answers every pop-up menu with a fixed choice (or a dismissal) and records
// what was shown; restores the Qt hooks when it goes.
class MenuAnswer {
public:
    explicit MenuAnswer(std::optional<int> answer);
    ~MenuAnswer();
    MenuAnswer(const MenuAnswer&) = delete;
    MenuAnswer& operator=(const MenuAnswer&) = delete;

    int calls = 0;
    QList<ControlHooks::MenuEntry> lastEntries;
    QPoint lastPosition;
    std::optional<int> answer;
};

} // namespace ControlTest
