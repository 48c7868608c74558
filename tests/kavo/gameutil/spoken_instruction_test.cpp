// The spoken instruction headless: its clips said one after the other for their own lengths,
// the end reported once, replays refused while it talks, the music left playing, and the button
// pulsing only while it talks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "support/Headless.h"

using KavoUtils::GameUtil::SpokenInstruction;
using KavoUtils::Sound::SoundClip;
using KavoUtils::Sound::SoundManager;

namespace {

// Gives each test one instruction in the active scene and counts in said how often it reports its
// end, so a test can tell one report from none or two.
class SpokenInstructionTest : public kavotest::HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        manager = SoundManager::getInstance();
        instruction =
            &KavoUtils::GameUtil::addSpokenInstruction(engine::SceneManager::activeScene(), {0, 0}, 0);
        // The callback holds this fixture, so the count belongs to the running test.
        instruction->Said.add([this] { ++said; });
        runtime->step();
    }
    // Makes a mono clip whose length is exact: 8000 samples per second, so 0.6 seconds are 4800
    // samples. The tests' timings rest on this.
    std::shared_ptr<SoundClip> tone(const std::string& name, float seconds, const std::string& layer) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 8000), 0.25f);
        return manager->addSound(engine::AudioClip::fromSamples(name, samples, 1, 8000), layer);
    }
    std::vector<std::string> playing(const std::string& layer) {
        std::vector<std::string> names;
        // The layer may also list sounds that are not playing, so they are filtered out.
        for (const auto& s : manager->getAudibleSoundsByLayer(layer))
            if (s->isPlaying()) names.push_back(s->Name());
        return names;
    }
    float pulse() { return instruction->pulsingArt->transform().localScale().x; }

    std::shared_ptr<SoundManager> manager;
    SpokenInstruction* instruction = nullptr;
    int said = 0;
};

TEST_F(SpokenInstructionTest, SaysEachClipForItsLengthThenReportsTheEndOnce) {
    auto music = tone("music", 5.f, SoundManager::BACKGROUND);
    manager->Play(music)->setLoop(true);
    // Three seconds long, so it would still be heard right after say() if the instruction did not
    // silence it.
    auto chime = tone("chime", 3.f, SoundManager::SFX);
    manager->Play(chime);
    const auto colour = tone("colour", 0.6f, SoundManager::VOICE);
    const auto number = tone("number", 0.4f, SoundManager::VOICE);

    // The null clip is passed over and takes no place in the count: number is later the current
    // clip with index 1, not 2.
    instruction->say({colour, nullptr, number});
    EXPECT_TRUE(instruction->speaking());
    EXPECT_EQ(playing(SoundManager::VOICE), std::vector<std::string>{"colour"});
    EXPECT_TRUE(playing(SoundManager::SFX).empty()) << "an effect does not talk over the instruction";
    EXPECT_EQ(playing(SoundManager::BACKGROUND), std::vector<std::string>{"music"});

    runtime->stepSeconds(0.3f);
    EXPECT_GT(pulse(), 1.01f) << "the button pulses while it talks";
    EXPECT_FALSE(instruction->replay()) << "no replay while it talks";
    runtime->stepSeconds(0.4f);
    // 0.7 seconds in. The first clip ended at 0.6 and the second runs from there to 1.0.
    EXPECT_EQ(playing(SoundManager::VOICE), std::vector<std::string>{"number"});
    EXPECT_EQ(instruction->currentClip(), 1u);
    EXPECT_EQ(said, 0);
    // Now at 1.15 seconds, past the end of both clips at 1.0.
    runtime->stepSeconds(0.45f);
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(instruction->speaking());
    EXPECT_FLOAT_EQ(pulse(), 1.f);
    EXPECT_EQ(playing(SoundManager::BACKGROUND), std::vector<std::string>{"music"}) << "the music goes on";

    // Said again from its start, and reported again.
    EXPECT_TRUE(instruction->replay());
    EXPECT_EQ(playing(SoundManager::VOICE), std::vector<std::string>{"colour"});
    runtime->stepSeconds(1.2f);
    EXPECT_EQ(said, 2);
    // A further second with nothing left to say shows that the end is not reported again.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(said, 2);
}

TEST_F(SpokenInstructionTest, ANewInstructionCutsTheOldOneShortAndStopIsSilent) {
    instruction->say({tone("long", 2.f, SoundManager::VOICE)});
    runtime->stepSeconds(0.5f);
    instruction->say({tone("short", 0.3f, SoundManager::VOICE)});
    EXPECT_EQ(playing(SoundManager::VOICE), std::vector<std::string>{"short"});
    // One second in. The short clip started at 0.5 and ended at 0.8, while the long one would have
    // run until 2.0.
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(said, 1) << "only the instruction said to its end is reported";
    // Goes on past 2.0 seconds, when the cut clip would have ended, to show that its report does
    // not come late.
    runtime->stepSeconds(2.f);
    EXPECT_EQ(said, 1);

    instruction->say({tone("again", 0.5f, SoundManager::VOICE)});
    instruction->stop();
    EXPECT_TRUE(playing(SoundManager::VOICE).empty());
    // Longer than the stopped clip's 0.5 seconds, so an end still pending would show up here.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(instruction->speaking());
}

TEST_F(SpokenInstructionTest, NothingToSayIsSaidInTheNextFrame) {
    instruction->say({});
    // Even an empty instruction reports its end, so whoever waits for it goes on. The report waits
    // for a later frame, so the caller of say() can finish its own work first.
    EXPECT_EQ(said, 0) << "never from inside say()";
    runtime->stepFrames(2);
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(instruction->replay()) << "nothing to say again";
    // A destroyed button stops talking without a word in the log.
    instruction->say({tone("bye", 1.f, SoundManager::VOICE)});
    engine::Object::destroy(&instruction->object());
    // Runs past the one-second clip whose speaker is gone. The instruction pointer must not be
    // used from here on.
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(said, 1);
    EXPECT_EQ(console.count(engine::LogType::Error, ""), 0);
}

}  // namespace
