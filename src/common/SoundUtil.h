#pragma once

// The notification sounds: the fixed table of the 26 built-in sounds and the
// sound played after a single or a batch operation (the sound pop-up menus of
// the preferences are filled by controls/SoundUtil_Widgets.h). The preferences Pref_SoundsOn,
// Pref_SoundForOne and Pref_SoundForMultiple choose it; an index is a position in the table, -1
// means no sound. The order of the table never changes: stored preferences
// hold indexes into it.

#include "common/Sound.h"

#include <QList>
#include <QStringList>

struct Prefs;

namespace SoundUtil {

// The 26 sounds (null where a file could not be loaded) and their display
// names, in table order; empty until InitTabSound.
const QList<const Sound*>& TabSounds();
const QStringList& TabSoundName();

// Fills both tables, reading every sound file; later calls change nothing.
void InitTabSound();

// Plays the sound the preferences choose after a batch operation (true) or a
// single one (false), when sounds are on. An index of -1, outside the table,
// or of a sound that could not be loaded plays nothing.
void PlaySound(bool multiple, const Prefs& prefs);
void PlaySound(bool multiple, bool soundsOn, qint64 soundForOne, qint64 soundForMultiple);

// Plays the sound (nothing for null).
void MyPlay(const Sound* sound);

} // namespace SoundUtil
