#pragma once

// Small stateless helpers shared by every subsystem: colours as text, window
// placement, pop-up lookup, unique file names, recursive copy, closing windows
// and the name of the running system.
//
// This header includes no widget header, so headless code (model, storage,
// engine) may use the colour and file helpers; the window helpers take
// forward-declared widgets and are defined in General_Utilities_Windows.cpp.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QComboBox;
class QWidget;

namespace General_Utilities {

// --- Colours as text -------------------------------------------------------

// "&h" and eight upper-case hexadecimal digits: the transparency byte (00 for
// an opaque colour, as every stored colour is), then red, green and blue. Pure
// red is "&h00FF0000".
QString ColorToString(const QColor& color);

// Reads "&h" + transparency, red, green, blue (8 digits), "&c" + red, green,
// blue (6 digits, opaque) and "&c" + red, green, blue, transparency (8
// digits). Prefix and digits may be in either case. Any other text gives an
// invalid QColor.
QColor StringToColor(const QString& text);

// --- Windows ----------------------------------------------------------------

// Where WinCenter puts a window of the given size over a parent with the given
// frame: centred horizontally, 25 points below the parent's centre, never
// above 110; a left edge below 20 becomes 40.
QPoint CenteredPosition(const QRect& parentFrame, const QSize& windowSize);

// Moves the window to CenteredPosition over the parent.
void WinCenter(const QWidget* parent, QWidget* window);

// Index of the first row of the pop-up whose text equals the text, ignoring
// letter case; -1 when none.
int FindValueInPopMenu(const QComboBox* popup, const QString& text);

// True when the control lives in this very window (not in another top-level
// window nested under it).
bool BelongsToWindow(const QObject* control, const QObject* window);

// Every control of the given class that lives in the window, in tree order.
template <class Control> QList<Control*> ContainerControls(const QObject* window) {
    QList<Control*> found;
    for (Control* control : window->findChildren<Control*>()) {
        if (BelongsToWindow(control, window)) {
            found.append(control);
        }
    }
    return found;
}

// Closes the window when the key is "w" (either case) typed with the Control
// key (the close shortcut). True when it closed the window.
bool CommandClose(const QString& key, Qt::KeyboardModifiers modifiers, QWidget* window);

// Closes every open top-level window, the last one first. A window already
// closed by closing another is skipped.
void UT_CloseAllWindows();

// Kept for the windows that call it: a window needs no background fix here.
void Window_BackGroundColorOnWin32(QWidget* window);

// --- Files ------------------------------------------------------------------

// The tick counter: sixtieths of a second since the computer started.
qint64 Ticks();

// A file name derived from the file's name: its name without extension, "-",
// the local date and time "yyyy-MM-dd HHmmss", "-", the tick count, the suffix,
// "." and the file's extension ("Contract-2026-12-17 184500-123456Numbered.pdf").
// When that name already exists in targetFolder, "-1", "-2"... is added before
// the extension until it does not. Only the name is returned.
QString UniqueNameFromFolderItemName(const QString& filePath, const QString& suffix,
                                     const QString& targetFolder);

// Copies a file, or a folder with all its content, into the destination folder
// under its own name. An existing folder of that name is used as it is; an
// existing file is never overwritten (the copy fails). Links are copied as
// links, never followed. A folder is never copied into itself or into one of
// its own subfolders. True when everything was copied; what was copied before
// a failure stays.
bool CopyFileOrFolder(const QString& source, const QString& destinationFolder);

// --- System ------------------------------------------------------------------

// The name of the running system: on macOS "Mac OS Leopard" ...
// "Mac OS Mavericks" for 10.5 to 10.9 and "Mac Unknow" for any other release;
// elsewhere the system's own pretty name.
QString SystemName();
QString SystemName(const QString& productType, const QString& productVersion,
                   const QString& prettyName);

// --- Alerts (defined with AlertModule) ----------------------------------------

// AlertModule::Alert for texts that come as UTF-8 bytes.
int MyAlert(int alertType, const QByteArray& message, const QByteArray& explanation,
            const QByteArray& actionCaption, const QByteArray& cancelCaption,
            const QByteArray& alternateCaption, QWidget* parent = nullptr);

} // namespace General_Utilities
