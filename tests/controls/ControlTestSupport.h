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

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ControlTest {

// The backdrop colour every render starts from, so untouched pixels are known.
inline const QColor kBackdrop{0x123456u};

inline QRgb Rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFFu;
}
inline QRgb Rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFFu;
}

// A picture of the given size in one colour, standing in for an icon.
inline QImage SolidPicture(QColor colour, QSize size = QSize(20, 20)) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// The control, with its parts, painted over kBackdrop.
QImage Render(QWidget& widget);

// The rectangle of pixels in colour; empty when there is none.
QRect BoundsOf(const QImage& img, QRgb colour);
// The rectangle of pixels drawn over kBackdrop (antialiased text included).
QRect DrawnBounds(const QImage& img, QRgb background = kBackdrop.rgb() & 0xFFFFFFu);
// The rectangle of pixels within tolerance of colour on every channel.
QRect BoundsNear(const QImage& img, QRgb colour, int tolerance = 48);
// Whether some pixel lies within tolerance of colour on every channel.
bool HasColourNear(const QImage& img, QRgb colour, int tolerance = 48);

void Press(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Move(QWidget& widget, QPoint pos);
void Release(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
void Click(QWidget& widget, QPoint pos);

// Records every emission of a signal with its arguments.
template <typename Sender, typename... Args>
auto Record(Sender* sender, void (Sender::*signal)(Args...)) {
    using Call = std::tuple<std::decay_t<Args>...>;
    auto calls = std::make_shared<std::vector<Call>>();
    QObject::connect(sender, signal, [calls](Args... args) { calls->emplace_back(args...); });
    return calls;
}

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
