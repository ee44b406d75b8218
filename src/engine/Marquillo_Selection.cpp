#include "engine/Marquillo.h"

#include "common/General_Utilities.h"
#include "core/AppPrefs.h"
#include "engine/SelectionFrame.h"

namespace Marquillo {

void DrawSelectionCadre(QImage& picture) {
    const QColor color = General_Utilities::StringToColor(CurrentApp().Pref_SelectionColor);
    DrawSelectionFrame(picture, color, static_cast<int>(BigPicFactor));
}

} // namespace Marquillo
