/*
 * Builds two parallel lists from the sound table and plays an entry chosen by its index.
 * InitTabSound has to run first: until then the lists are empty, every index is out of range and
 * PlaySound stays silent.
 */
#include "common/SoundUtil.h"

#include "common/Prefs.h"
#include "common/SoundResources.h"

#include <QMutex>

#include <stdexcept>

namespace SoundUtil {

namespace {

QMutex gTableMutex;
QList<const Sound*> gTabSounds;
QStringList gTabSoundName;

} // namespace

const QList<const Sound*>& TabSounds() {
    return gTabSounds;
}

const QStringList& TabSoundName() {
    return gTabSoundName;
}

void InitTabSound() {
    QMutexLocker lock(&gTableMutex);
    // A sound that fails to load is still appended as null, so a filled table is not empty and
    // positions never shift.
    if (!gTabSounds.isEmpty()) {
        return;
    }
// Dropping four characters removes the extension: "Ping.wav" would be listed as "Ping".
#define MQ_SOUND(name, file)                                                                       \
    gTabSounds.append(Sounds::name());                                                             \
    gTabSoundName.append(QString::fromLatin1(file).chopped(4));
#include "common/SoundResources_Table.inc"
#undef MQ_SOUND
}

void PlaySound(bool multiple, bool soundsOn, qint64 soundForOne, qint64 soundForMultiple) {
    if (!soundsOn) {
        return;
    }
    const qint64 index = multiple ? soundForMultiple : soundForOne;
    if (index < 0 || index >= gTabSounds.size()) {
        return;
    }
    MyPlay(gTabSounds[index]);
}

void PlaySound(bool multiple, const Prefs& prefs) {
    PlaySound(multiple, prefs.Pref_SoundsOn, prefs.Pref_SoundForOne, prefs.Pref_SoundForMultiple);
}

void MyPlay(const Sound* sound) {
    if (sound != nullptr) {
        sound->Play();
    }
}

} // namespace SoundUtil
