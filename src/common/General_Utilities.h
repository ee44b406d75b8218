#pragma once

// Small stateless helpers shared by every subsystem: colours as text, unique
// file names, recursive copy and the name of the running system. The window
// helpers of the same module live with the interface, in
// controls/General_Utilities_Widgets.h.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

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

} // namespace General_Utilities
