#pragma once

// One notification sound: a short WAV file of the bundle resources, checked
// when opened and played through Qt Multimedia. A machine without an audio
// output plays nothing and reports nothing.

#include <QString>

#include <functional>
#include <memory>

class QSoundEffect;

class Sound {
public:
    // The sound in the file, or null when the file is missing or is not a
    // RIFF/WAVE file.
    static std::unique_ptr<Sound> Open(const QString& path);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    QString FilePath() const { return path_; }
    // The display name: the file name without ".wav".
    QString Name() const;

    // Starts playing and returns at once; safe from any thread.
    void Play() const;

    // Replaces the audio output (tests record what would be played). An empty
    // function restores it.
    using Player = std::function<void(const Sound&)>;
    static void SetPlayer(Player player);

private:
    explicit Sound(QString path);
    void PlayOnThisThread() const;

    QString path_;
    mutable std::unique_ptr<QSoundEffect> effect_;
};
