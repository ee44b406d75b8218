#pragma once

// The places where a control hands control to the user or to the desktop: a
// modal pop-up menu, the colour picker and opening a web address. Each goes
// through a replaceable function, so that tests answer in place of the user
// and never block or launch anything. The defaults use Qt.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace ControlHooks {

struct MenuEntry {
    QString text;
    bool checked = false;
};

// Pops up a menu of entries with its top-left corner at screenPos and waits
// until it closes; the index of the chosen entry, or nothing when the menu was
// dismissed.
using PopupMenuFn = std::function<std::optional<int>(
    QWidget* owner, const QList<MenuEntry>& entries, QPoint screenPos)>;
// Shows the modal colour picker starting at initial; the confirmed colour, or
// nothing when the user cancelled.
using ColorPickerFn = std::function<std::optional<QColor>(QWidget* owner, const QColor& initial,
                                                          const QString& prompt)>;
// Opens a checked web address with the desktop's default handler.
using OpenUrlFn = std::function<bool(const QUrl& url)>;

PopupMenuFn& PopupMenu();
ColorPickerFn& ColorPicker();
OpenUrlFn& OpenUrl();

// Puts the three hooks back to their Qt defaults.
void RestoreDefaults();

} // namespace ControlHooks
