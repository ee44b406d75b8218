/*
 * Draws the selection mark into the picture's own pixels, in the preferred colour.
 */
#include "engine/Marquillo.h"

#include "common/General_Utilities.h"
#include "common/Prefs.h"
#include "engine/SelectionFrame.h"

namespace Marquillo {

void DrawSelectionCadre(const Prefs& prefs, QImage& picture) {
    const QColor color = General_Utilities::StringToColor(prefs.Pref_SelectionColor);
    // At a factor of 4 the pen is 8 pixels and the circles 24.
    DrawSelectionFrame(picture, color, static_cast<int>(BigPicFactor));
}

} // namespace Marquillo
