// The playlist's pause and stop rules on the loopback device: which clip ends move it on.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/sound/SoundPlaylist.h"
#include "support/Headless.h"

using namespace KavoUtils::Sound;

namespace {

// Makes a mono clip of constant level whose sample count sets its length: 0.3 s at 48000 samples a
// second is 14400 samples.
std::shared_ptr<engine::AudioClip> tone(const std::string& name, float seconds) {
    const int rate = 48000;
    return engine::AudioClip::fromSamples(
        name, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.5f), 1, rate);
}

class PlaylistTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Uses the same rate and channel count as the clips from tone(), and is opened before any
        // sound is made.
        ASSERT_TRUE(engine::AudioDevice::openLoopback(48000, 1));
        manager = SoundManager::getInstance();
        target = engine::Object::create("Singer");
        playlist = manager->createPlaylist(
            manager->addSounds({tone("a", 0.3f), tone("b", 0.3f), tone("c", 0.3f)}, "VOICE"), target);
        // Records the index after each move. Starting on the first clip is not recorded, so a full
        // run through the three clips gives 1, 2.
        playlist->PlaylistJump.add(
            [this](std::shared_ptr<SoundPlaylist> p) { visited.push_back(p->currentSoundIndex()); });
        playlist->PlaylistComplete.add([this](std::shared_ptr<SoundPlaylist>) { ++completes; });
    }
    void TearDown() override {
        // The playlist and the manager are released before the base fixture tears down, and the
        // device closes last, after everything that plays on it.
        playlist.reset();
        manager.reset();
        HeadlessTest::TearDown();
        engine::AudioDevice::close();
    }
    std::shared_ptr<SoundManager> manager;
    std::shared_ptr<SoundPlaylist> playlist;
    engine::Object* target = nullptr;
    std::vector<int> visited;
    int completes = 0;
};

TEST_F(PlaylistTest, PlaysOnItsTargetAndJumpingSkipsTheFirstClipsEnd) {
    EXPECT_NEAR(
        manager->createPlaylist(manager->addSounds({tone("x", 1.5f), tone("y", 2.f), tone("z", 0.5f)}))
            ->totalLength(),
        4.0f, 1e-4f);
    playlist->Play();
    ASSERT_NE(playlist->currentSound(), nullptr);
    EXPECT_EQ(playlist->currentSound()->targetObjectPtr(), target);
    runtime->stepSeconds(0.1f);
    // Jumps 0.1 s into "a", which would have lasted 0.3 s. "b" and "c" then need 0.6 s, so the 0.8
    // s below covers both. An end reported for "a" would add a further move to `visited`.
    playlist->stopAndGoto(1);
    EXPECT_EQ(playlist->currentSound()->Name(), "b");
    runtime->stepSeconds(0.8f);
    // b then c: the first clip's end is never heard from.
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_EQ(completes, 1);
    EXPECT_THROW(playlist->stopAndGoto(-1), std::out_of_range);
}

TEST_F(PlaylistTest, PausedWithoutTheClipTheClipPlaysOnButTheListStays) {
    playlist->Play();
    playlist->PausePlaylist(false);
    EXPECT_FALSE(playlist->isPlaying());
    EXPECT_TRUE(playlist->currentSound()->isPlaying()) << "the current clip plays on";
    // The clip of 0.3 s ends well within this second, but its end doesn't move a paused list on:
    // there is no jump or completion, and the index stays at 0.
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(playlist->currentSoundIndex(), 0);
}

TEST_F(PlaylistTest, StopEndsTheListWithoutAnyEvent) {
    playlist->Play();
    runtime->stepSeconds(0.1f);
    // Held separately so that the clip itself can be checked after Stop(), whatever the playlist
    // then calls current.
    auto current = playlist->currentSound();
    playlist->Stop();
    EXPECT_FALSE(playlist->isPlaying());
    EXPECT_FALSE(current->isPlaying());
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(completes, 0);
    // It runs again from the first clip.
    playlist->Play();
    // Three clips of 0.3 s take 0.9 s. The same moves and a single completion show that nothing
    // from the stopped run is left over.
    runtime->stepSeconds(1.1f);
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_EQ(completes, 1);
}

}  // namespace
