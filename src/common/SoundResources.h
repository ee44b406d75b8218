#pragma once

// The 26 built-in notification sounds, one accessor each, named as the sound
// (Sounds::Attention()). The first call reads the WAV file from the "sounds"
// folder of the bundle resources and the sound is kept for the rest of the
// run; a file that is missing or not a WAV file gives null, on that call and
// every later one (it is not tried again). The names and file names are
// listed in SoundResources_Table.inc, in their fixed order; the files are made
// by scripts/make-sounds.

#include "common/Sound.h"

#include <QString>

namespace Sounds {

#define MQ_SOUND(name, file) const Sound* name();
#include "common/SoundResources_Table.inc"
#undef MQ_SOUND

// The folder the sound files are read from.
QString Folder();

} // namespace Sounds
