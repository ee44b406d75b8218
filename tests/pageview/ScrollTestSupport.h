#pragma once

// Helpers of the scroll-bar tests: mouse and wheel events sent straight to a
// bar, signal recording, and pixels of a grab.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ScrollTest {

// A drawn bar of the given style, size and range, its track built (Init) but
// not opened, so that nothing has moved its knob yet. The bar sits in a
// parent, as in the page view, so that it counts as visible; the pointer
// keeps the parent alive.
template <typename Bar>
std::shared_ptr<Bar> MakeBar(int style, QSize size, int minimum, int maximum) {
    auto parent = std::make_shared<QWidget>();
    auto* bar = new Bar(parent.get());
    bar->Style = style;
    bar->Minimum = minimum;
    bar->Maximum = maximum;
    bar->resize(size);
    bar->Init();
    return std::shared_ptr<Bar>(parent, bar);
}

void Press(QWidget& widget, QPoint pos);
void Drag(QWidget& widget, QPoint pos);
void Release(QWidget& widget, QPoint pos);
// A wheel turn of angleDelta eighths of a degree (120 a notch; a positive y
// turns away from the user).
void Wheel(QWidget& widget, QPoint angleDelta, QPoint pos = QPoint(5, 5));

// The widget as the user sees it.
QImage Grab(QWidget& widget);
inline QRgb Rgb(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFFu;
}
// The first and last x of row y whose colour is `colour`; (-1, -1) if none.
std::pair<int, int> RunInRow(const QImage& img, int y, QRgb colour);
// The first and last y of column x whose colour is `colour`; (-1, -1) if none.
std::pair<int, int> RunInColumn(const QImage& img, int x, QRgb colour);

// Records every emission of a signal with its arguments.
template <typename Sender, typename Base, typename... Args>
auto Record(Sender* sender, void (Base::*signal)(Args...)) {
    using Call = std::tuple<std::decay_t<Args>...>;
    auto calls = std::make_shared<std::vector<Call>>();
    QObject::connect(sender, signal, [calls](Args... args) { calls->emplace_back(args...); });
    return calls;
}

} // namespace ScrollTest
