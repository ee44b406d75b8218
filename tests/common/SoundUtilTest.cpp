// Notification sounds, played into a recording player.

#include "common/SoundUtil.h"
#include "common/SoundResources.h"

#include "common/Prefs.h"
#include "controls/SoundUtil_Widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The tests see what was played as names in played: SetUp installs a player that records the name
// of each sound it is given. That lambda holds this, so TearDown must take it out before the
// object goes; otherwise a later sound would write into a dead list.
class SoundTest : public ::testing::Test {
protected:
    QStringList played;
    void SetUp() override {
        SoundUtil::InitTabSound();
        Sound::SetPlayer([this](const Sound& sound) { played.append(sound.Name()); });
    }
    void TearDown() override { Sound::SetPlayer({}); }
};

TEST_F(SoundTest, TablesHoldTheTwentySixSounds) {
    ASSERT_EQ(SoundUtil::TabSounds().size(), 26);
    ASSERT_EQ(SoundUtil::TabSoundName().size(), 26);
    EXPECT_EQ(SoundUtil::TabSoundName().first(), "Attention");
    EXPECT_EQ(SoundUtil::TabSoundName()[19], "Slide");
    EXPECT_EQ(SoundUtil::TabSoundName().last(), "Zoom");
    for (int i = 0; i < 26; ++i) {
        ASSERT_NE(SoundUtil::TabSounds()[i], nullptr) << i;
        EXPECT_EQ(SoundUtil::TabSounds()[i]->Name(), SoundUtil::TabSoundName()[i]);
    }
    // SetUp has already filled the tables, so this second call shows that filling them again adds
    // nothing.
    SoundUtil::InitTabSound();
    EXPECT_EQ(SoundUtil::TabSounds().size(), 26);
}

TEST_F(SoundTest, AccessorsHandOutOneSound) {
    EXPECT_EQ(Sounds::Slide1(), Sounds::Slide1());
    EXPECT_TRUE(Sounds::Slide1()->FilePath().endsWith("/Slide.wav"));
    EXPECT_EQ(Sounds::Zoom(), SoundUtil::TabSounds()[25]);
}

TEST_F(SoundTest, PopupRowsAreSoundIndexes) {
    QComboBox popup;
    SoundUtil::InitPmSound(&popup);
    ASSERT_EQ(popup.count(), 26);
    EXPECT_EQ(popup.itemText(0), "Attention");
    EXPECT_EQ(popup.itemText(25), "Zoom");
    // Unlike the tables, the popup is appended to: a second call on the same one gives 26 + 26 =
    // 52 rows, so row and sound index agree only if it was empty before.
    SoundUtil::InitPmSound(&popup);
    EXPECT_EQ(popup.count(), 52);
}

TEST_F(SoundTest, PlaysTheChosenSound) {
    // multiple decides whether one or many is the index. With 26 sounds the valid indexes are 0 to
    // 25, so 26 is the first beyond the end; negative ones are silent too.
    const struct {
        bool multiple;
        bool on;
        qint64 one;
        qint64 many;
        QStringList expected;
    } cases[] = {
        {false, true, 0, 25, {"Attention"}},
        {true, true, 0, 25, {"Zoom"}},
        {true, true, 0, 19, {"Slide"}},
        {false, false, 0, 25, {}},
        {false, true, -1, 3, {}},
        {true, true, 3, 26, {}},  // outside the table
        {false, true, -7, 3, {}}, // outside the table
    };
    for (const auto& c : cases) {
        played.clear();
        SoundUtil::PlaySound(c.multiple, c.on, c.one, c.many);
        EXPECT_EQ(played, c.expected) << c.one << " " << c.many;
    }
}

TEST_F(SoundTest, ReadsThePreferences) {
    Prefs prefs;
    prefs.Pref_SoundsOn = true;
    prefs.Pref_SoundForOne = 10;
    prefs.Pref_SoundForMultiple = 11;
    SoundUtil::PlaySound(false, prefs);
    SoundUtil::PlaySound(true, prefs);
    prefs.Pref_SoundsOn = false;
    SoundUtil::PlaySound(true, prefs);
    EXPECT_EQ(played, (QStringList{"DingDong", "Done"}));
}

TEST_F(SoundTest, MissingSoundPlaysNothing) {
    SoundUtil::MyPlay(nullptr);
    EXPECT_TRUE(played.isEmpty());
}

TEST(SoundFile, OnlyWaveFilesOpen) {
    QTemporaryDir folder;
    EXPECT_EQ(Sound::Open(folder.filePath("absent.wav")), nullptr);
    QFile fake(folder.filePath("fake.wav"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The length is needed because of the four NUL bytes inside. The file is a RIFF container, but
    // of the form AVI and not WAVE, so looking at the first four bytes alone would let it through.
    fake.write("RIFF\0\0\0\0AVI LIST", 16);
    fake.close();
    EXPECT_EQ(Sound::Open(fake.fileName()), nullptr);
    EXPECT_NE(Sound::Open(Sounds::Folder() + "/Bip.wav"), nullptr);
}

TEST(SoundDevice, PlayingWithoutAPlayerNeverFails) {
    // Whatever audio this machine has (often none), on the application's
    // thread and from a worker: no exception, and the call returns (a
    // blocked call would hold the join below).
    EXPECT_NO_THROW(Sounds::Tic()->Play());
    // The check stands inside the lambda because an exception that leaves a thread's function ends
    // the program; the thread that joins could not catch it.
    std::thread worker([] { EXPECT_NO_THROW(Sounds::Tic()->Play()); });
    worker.join();
    QCoreApplication::processEvents(); // the worker's request plays here
}

} // namespace
