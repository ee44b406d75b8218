/*
 * Turns the stamp library into the entries of a preset menu, and has a stamp button's icon part
 * rebuild its menus.
 */
#include "controls/StampyMenu.h"

#include "controls/CC1Button.h"
#include "model/StampyModule.h"

namespace StampyModule {

CanvasButton::PresetList LibraryPresetMenu(qint64 inUseID) {
    CanvasButton::PresetList list;
    for (const auto& preset : TheStampies) {
        // Null library slots are skipped, so an entry's row can differ from its library index.
        if (preset)
            list.presets.append({preset->ID, preset->StampyName});
    }
    list.inUseID = inUseID;
    return list;
}

void BtnLoadStampyMenu(CC1Button& button) {
    if (CanvasButton* icon = button.IconCanvas())
        icon->UpdateMenus();
}

} // namespace StampyModule
