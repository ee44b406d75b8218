/*
 * Builds Qt mouse and wheel events and delivers them with sendEvent, which returns after the
 * widget has handled them, so a test can check the result at once without an event loop. It also
 * turns a widget into an image and searches one row or column of it for a colour.
 */
#include "ScrollTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace ScrollTest {
namespace {

void Send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

void Press(QWidget& widget, QPoint pos) {
    Send(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void Drag(QWidget& widget, QPoint pos) {
    // A move has no button that caused it; the left button appears as held, which is what marks
    // the move as a drag.
    Send(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void Release(QWidget& widget, QPoint pos) {
    Send(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void Wheel(QWidget& widget, QPoint angleDelta, QPoint pos) {
    QWheelEvent event(QPointF(pos), QPointF(widget.mapToGlobal(pos)), QPoint(), angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::pair<int, int> RunInRow(const QImage& img, int y, QRgb colour) {
    std::pair<int, int> run{-1, -1};
    for (int x = 0; x < img.width(); ++x) {
        // Other colours are skipped and do not end the run, so it may contain gaps: matches at 3,
        // 4 and 9 give (3, 9).
        if (Rgb(img, x, y) != colour)
            continue;
        if (run.first < 0)
            run.first = x;
        run.second = x;
    }
    return run;
}

std::pair<int, int> RunInColumn(const QImage& img, int x, QRgb colour) {
    std::pair<int, int> run{-1, -1};
    for (int y = 0; y < img.height(); ++y) {
        if (Rgb(img, x, y) != colour)
            continue;
        if (run.first < 0)
            run.first = y;
        run.second = y;
    }
    return run;
}

} // namespace ScrollTest
