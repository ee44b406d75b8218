#pragma once

// The Window menu: one entry per open document window, titled like the
// window; the entry of the document window activated last is checked, and
// choosing an entry brings its window to the front. The entries stand in the
// order in which they were added. Every operation finds the Window menu by
// its name in the shared menu bar when it runs.
//
// A window has at most one entry: adding a window that has one checks and
// retitles it. Entries hold their windows by guarded pointers and leave the
// menu when their window is hidden by the program, closed or destroyed
// (WindowMenuItem), so a closed window is never kept alive nor shown again.

class QWidget;
class WindowMenuItem;

namespace GestionMenuFenetre {

// Adds an entry for the window (or finds its entry) and checks it alone.
void AddWindowInMenu(QWidget* window);
// Checks the window's entry and only that one; a window without an entry
// leaves every entry unchecked.
void CheckWindowInMenu(QWidget* window);
// Gives the window's entry the window's current title; the check marks stay.
void UpdateWindowInMenu(QWidget* window);
// Removes the window's entry; the other entries keep their check marks.
void DeleteWindowInMenu(QWidget* window);
// Unchecks every entry.
void UnCheckWIndowMenuItem();

// The window's entry, or nullptr.
WindowMenuItem* EntryOf(const QWidget* window);

} // namespace GestionMenuFenetre
