#pragma once

// The presets shipped with the application: the preset files of the folder
// "Stampies" among the bundle resources, imported into the library.

#include <QString>

namespace OBIR {

// <resources>/Stampies.
QString StampiesFolder();

// Imports every text file of the folder, in name order, as a new preset at
// the end of the library. A shipped preset whose name is in the library
// already is passed over, so repeated starts never pile up copies. A refused
// file shows "This file can not be imported" and the next file follows.
// Returns the number of presets added.
int ImportStampies(const QString& folder = StampiesFolder());

} // namespace OBIR
