#pragma once

// The presets shipped with the application: the preset files of the folder
// "Stampies" among the bundle resources, imported into the library.

#include <QString>

struct ProgramState;

namespace OBIR {

// <resources>/Stampies.
QString StampiesFolder();

// Imports every text file of the folder, in name order, as a new preset at
// the end of the library. A shipped preset whose name is in the library
// already is passed over, so repeated starts never pile up copies. A refused
// file reports "This file can not be imported" and the next file follows.
// Returns the number of presets added. When presets were added and one was
// current, it is chosen again; loading its picture is the caller's step.
int ImportStampies(ProgramState& state, const QString& folder = StampiesFolder());

} // namespace OBIR
