#pragma once

// The window helpers of UT: a window's gradient backdrop and the screen that
// holds a window.

class QWidget;

namespace UT {

// Makes the gradient of UT::GradientPicture the window's backdrop.
void GradientBackgroundTailleFixe(double bottomLevel, double topLevel, QWidget* window);

// UT::ScreenIndex for the window's frame on the screens of the display.
int ScreenIndex(const QWidget* window);

} // namespace UT
