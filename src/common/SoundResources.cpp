/*
 * Gives each entry of the sound table a slot of its own that reads its file when the accessor is
 * first called. The slot keeps ownership, so callers get a plain pointer they must not delete.
 */
#include "common/SoundResources.h"

#include "platform/Folders.h"

#include <QDir>

#include <mutex>

namespace Sounds {

QString Folder() {
    return QDir(platform::ResourcesFolder()).filePath(QStringLiteral("sounds"));
}

namespace {

// One sound's slot: loaded once, on the first call, failure included.
struct SoundSlot {
    std::once_flag loaded;
    std::unique_ptr<Sound> permaSound;

    const Sound* Get(const char* file) {
        // Threads that arrive together wait here for a single load, then all return the same
        // pointer.
        std::call_once(loaded, [&] {
            permaSound = Sound::Open(QDir(Folder()).filePath(QString::fromLatin1(file)));
        });
        return permaSound.get();
    }
};

} // namespace

// The static sits inside the accessor, so no two sounds share a slot.
#define MQ_SOUND(name, file)                                                                       \
    const Sound* name() {                                                                          \
        static SoundSlot slot;                                                                     \
        return slot.Get(file);                                                                     \
    }
#include "common/SoundResources_Table.inc"
#undef MQ_SOUND

} // namespace Sounds
