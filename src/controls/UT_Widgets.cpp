/*
 * Applies a gradient backdrop through a window's palette and finds the screen index of a window.
 * Both functions throw std::invalid_argument on a null window.
 */
#include "controls/UT_Widgets.h"

#include "common/UT.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace UT {

void GradientBackgroundTailleFixe(double bottomLevel, double topLevel, QWidget* window) {
    if (window == nullptr) {
        throw std::invalid_argument("UT::GradientBackgroundTailleFixe: no window");
    }
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QBrush(GradientPicture(bottomLevel, topLevel)));
    window->setPalette(palette);
    // Qt fills a child widget with its Window brush only when this is on; a top-level window gets
    // it anyway.
    window->setAutoFillBackground(true);
}

int ScreenIndex(const QWidget* window) {
    if (window == nullptr) {
        throw std::invalid_argument("UT::ScreenIndex: no window");
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->geometry());
    }
    // Calls the overload that takes rectangles, listed in the order of QGuiApplication::screens().
    return ScreenIndex(window->frameGeometry(), screens);
}

} // namespace UT
