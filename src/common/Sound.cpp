/*
 * Plays WAVE files through an installed player function or, without one, through a QSoundEffect.
 * Open yields an object only when the file's header passes the check. Play asks the player first,
 * then carries on in the application's thread. All sounds share one player, guarded by a mutex.
 */
#include "common/Sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMutex>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace {

QMutex gPlayerMutex;

// Callers hold gPlayerMutex while they use the returned reference.
Sound::Player& CurrentPlayer() {
    static Sound::Player player;
    return player;
}

bool IsWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = file.read(12);
    // Bytes 4 to 7 hold a size that is not compared, so a file cut off after its header still
    // passes.
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

} // namespace

std::unique_ptr<Sound> Sound::Open(const QString& path) {
    if (!IsWave(path)) {
        return nullptr;
    }
    // Made absolute because the file is loaded only at the first playback, when the working
    // directory may differ.
    return std::unique_ptr<Sound>(new Sound(QFileInfo(path).absoluteFilePath()));
}

Sound::Sound(QString path) : path_(std::move(path)) {}

Sound::~Sound() = default;

QString Sound::Name() const {
    return QFileInfo(path_).completeBaseName();
}

void Sound::SetPlayer(Player player) {
    QMutexLocker lock(&gPlayerMutex);
    CurrentPlayer() = std::move(player);
}

void Sound::Play() const {
    {
        QMutexLocker lock(&gPlayerMutex);
        if (CurrentPlayer()) {
            // Runs with the mutex held: a player must not call Play or SetPlayer, as QMutex is not
            // recursive.
            CurrentPlayer()(*this);
            return;
        }
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    // The sound effect lives on the application's thread.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [this] { PlayOnThisThread(); }, Qt::QueuedConnection);
        return;
    }
    PlayOnThisThread();
}

void Sound::PlayOnThisThread() const {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        return; // no sound on this machine: nothing to play, nothing to say
    }
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(path_));
    }
    effect_->play();
}
