/*
 * Keeps one replaceable function each for the pop-up menu, the colour picker and opening an
 * address, together with the Qt versions they start with. The accessors return references, so an
 * assignment through one changes what later calls run, until RestoreDefaults puts the three back.
 */
#include "controls/ControlHooks.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QMenu>

namespace ControlHooks {
namespace {

std::optional<int> QtPopupMenu(QWidget* owner, const QList<MenuEntry>& entries, QPoint screenPos) {
    QMenu menu(owner);
    for (int i = 0; i < entries.size(); ++i) {
        QAction* action = menu.addAction(entries[i].text);
        // The action carries its index, so the answer is a position in entries even when two texts
        // are equal; the third entry answers 2.
        action->setData(i);
        if (entries[i].checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    const QAction* chosen = menu.exec(screenPos);
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

std::optional<QColor> QtColorPicker(QWidget* owner, const QColor& initial, const QString& prompt) {
    const QColor chosen =
        QColorDialog::getColor(initial, owner, prompt, QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, which becomes the empty answer.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtOpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

PopupMenuFn popupMenu = QtPopupMenu;
ColorPickerFn colorPicker = QtColorPicker;
OpenUrlFn openUrl = QtOpenUrl;

} // namespace

PopupMenuFn& PopupMenu() {
    return popupMenu;
}
ColorPickerFn& ColorPicker() {
    return colorPicker;
}
OpenUrlFn& OpenUrl() {
    return openUrl;
}

void RestoreDefaults() {
    popupMenu = QtPopupMenu;
    colorPicker = QtColorPicker;
    openUrl = QtOpenUrl;
}

} // namespace ControlHooks
