#pragma once

// Small stateless file, text and picture helpers shared by every subsystem.
// The window helpers of the same module live with the interface, in
// controls/UT_Widgets.h.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

class QPainter;

namespace UT {

// A length in PDF points (72 to the inch) in millimetres, to two decimals:
// 595 gives 209.9.
double PixelToMm(qint64 points);

// The background of a list-box cell: light grey (240) on even rows, row 0
// included, white on odd ones; the column plays no part.
QColor AlternateRowColor(qint64 row);
void ListBoxAlternateRow_2(QPainter& g, const QRect& cell, qint64 row, qint64 column);

// Deletes a folder tree. Lists the folder first, then deletes its files, then
// each subfolder (emptied and removed, stopping at its first failure), then,
// with deleteSelf and no failure, the folder itself. With continueOnError a
// failure is remembered and the work goes on; without it the first failure
// ends the work. Links are deleted, never followed. Answers 0, or the errno of
// the first failed deletion. A missing folder answers 0; a plain file has no
// items and is deleted only with deleteSelf.
int DeleteEntireFolder(const QString& folder, bool continueOnError, bool deleteSelf);

// The same with the deletion of one item given (answers 0 or an errno); for
// tests that need a deletion to fail.
using Remover = std::function<int(const std::filesystem::path&)>;
int DeleteEntireFolder(const std::filesystem::path& folder, bool continueOnError, bool deleteSelf,
                       const Remover& remove);

// Empties the temporary folder, which must be an absolute path strictly inside
// the given data folder and not a link; anything else is refused with EINVAL
// and nothing is deleted. Otherwise as DeleteEntireFolder(folder, true, false).
int EmptyTemporaryFolder(const QString& folder, const QString& dataFolder);

// Reads a file whole. Nothing when it is missing, not a regular file (a pipe
// or a device could block or never end), unreadable, or longer than
// `maxBytes`: by its size, before anything is read, or by what it yields
// (a file that grows, a file of /proc whose size says 0).
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes);

// The 2000 x 1200 grey gradient: the first row at top level, falling linearly
// toward the bottom level (levels are fractions of full brightness).
QImage GradientPicture(double bottomLevel, double topLevel);

// Index of the screen that holds the whole window, or at least half of it,
// taken in order; else the screen with the largest share; -1 when the window
// has no area or lies on no screen.
int ScreenIndex(const QRect& window, const QList<QRect>& screens);

// Whether `c` may stand in a file name: not one of "/", "\", "?", "%", "*",
// ":", "|", the double quote, "<", ">", the no-break space, nor a control
// character.
bool IsFileNameCharacter(QChar c);
// The text without the characters a file name must not hold, nothing else
// changed (an edited title as the lists show it).
QString WithoutFileNameCharacters(const QString& text);

// Removes from text the characters a file name must not hold ("/", "\", "?",
// "%", "*", ":", "|", the double quote, "<", ">", the no-break space) and the
// control characters, then the blanks and dots at either end. The result is
// never empty, "." or "..": Strings::kDocument() stands in then. It is cut,
// on a character boundary, to at most maxBytes bytes of UTF-8.
QString FilterChrforFileNames(const QString& text, int maxBytes = 255);

// The full type name of an exception ("std::runtime_error"), or empty.
QString Type(const std::exception& error);

} // namespace UT
