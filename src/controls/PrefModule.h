#pragma once

// The interface theme: the colours and font sizes with which the toolbar
// canvases draw, with which every window's standard controls are restyled and
// between which the window backdrops are shaded.
//
// The values are process-wide and live only in memory: every run starts from
// the start values below, the end of the application's start-up resets them
// with ByDefault, and the interface-settings window edits them in place. They
// are read and written on the main thread only; readers see a change the next
// time they paint or the next time their window is restyled.
//
// This header includes no widget header, so widget-free code may read the
// theme; the operations that take a window only forward-declare QWidget.

#include <QColor>

class QImage;
class QWidget;

namespace PrefModule {

// Text colour of the toolbar canvases.
extern QColor ButtonTextColor;
// Background of the toolbar buttons' icon parts.
extern QColor ButtonBackGroundColor;
// Highlight of a held toolbar button.
extern QColor ButtonColorSelect;
// Caption size of the toolbar containers, in points.
extern qint64 ButtonTextSize;
// Bottom and top colours of the window backdrop gradient.
extern QColor WindowStartColor;
extern QColor WindowEndColor;
// Tab colours and size: edited in the interface-settings window; no control
// draws with them.
extern QColor TabBaseColor;
extern QColor TabPressedColor;
extern QColor TabSelectedColor;
extern QColor TabBorderColor;
extern QColor TabTextColor;
extern qint64 TabTextSize;
// Text fields and labels.
extern QColor TextAreaBackGroundColor;
extern QColor TextAreaTextColor;
// Edited in the interface-settings window; the page view does not read it.
extern QColor PdfBackGroundColor;
extern qint64 TextAreaFontSize;
// Bevel buttons, check boxes, group boxes and pop-up menus.
extern qint64 ObjectFontSize;
// Top and bottom colours of the preferences window's backdrop; never reset.
extern QColor PrefWindowEndColor;
extern QColor PrefWindowStartColor;

// A theme size as a control can take it: the sizes are whole numbers of any
// value that the interface-settings window accepts, so 0 or less (the
// control keeps its own size) gives 0, and a size above 96 points gives 96.
int UsableSize(qint64 size);

// Puts the seventeen resettable values back to their defaults. Leaves the
// preferences-window colours alone, redraws nothing and restyles no window.
void ByDefault();

// Shades img from WindowEndColor at the top (row 0) towards WindowStartColor
// at row img.height(), painting rows from the bottom up to lastRow. A picture
// without rows is left as it is.
void CreateRadiant(QImage& img, int lastRow);
// The same between PrefWindowEndColor and PrefWindowStartColor.
void CreateRadiantPrefWindow(QImage& img, int lastRow);

// Gives a theme-aware window (see ThemedWindow.h) a new backdrop of its own
// size; any other widget is left unchanged.
void UpdateBackDrop(QWidget* w);
// Sets the theme's font sizes and colours on w's standard controls and the
// caption size and icon background of its toolbar button containers.
void UpdateControlInWindow(QWidget* w);

} // namespace PrefModule
