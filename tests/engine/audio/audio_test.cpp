#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"
#include "support/Headless.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

// Peak absolute sample value.
float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

std::shared_ptr<AudioClip> constantClip(float seconds, float level = 0.5f, const std::string& name = "tone") {
    return AudioClip::fromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), level),
                                  1, kRate);
}

// A 16-bit PCM mono WAV of a constant level.
void writeWav(const std::filesystem::path& path, float seconds, float level) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const auto sample = static_cast<std::int16_t>(level * 32767);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(sample));
}

class AudioTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(AudioDevice::openLoopback(kRate, 1));
        object = Object::create("speaker");
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        AudioDevice::close();
    }
    // Renders `seconds` of output.
    std::vector<float> listen(float seconds) {
        return AudioDevice::render(static_cast<std::size_t>(seconds * kRate));
    }

    Object* object = nullptr;
};

TEST_F(AudioTest, HeardAmplitudeFollowsVolume) {
    auto clip = constantClip(1.f);
    auto& source = object->addComponent<AudioSource>();
    source.setClip(clip);
    source.play();
    const float full = peak(listen(0.1f));
    EXPECT_GT(full, 0.2f);
    source.setVolume(0.5f);
    listen(0.02f);  // the gain change ramps in over a few milliseconds
    EXPECT_NEAR(peak(listen(0.1f)) / full, 0.5f, 0.02f);
    source.setVolume(0.f);
    listen(0.02f);
    EXPECT_LT(peak(listen(0.1f)), 1e-4f);
}

TEST_F(AudioTest, MixerGroupScalesItsSources) {
    auto clip = constantClip(1.f);
    auto group = AudioMixerGroup::create("music");
    auto& source = object->addComponent<AudioSource>();
    source.setClip(clip);
    source.setOutputGroup(group);
    source.play();
    const float full = peak(listen(0.1f));
    group->setVolume(0.25f);
    listen(0.02f);
    EXPECT_NEAR(peak(listen(0.1f)) / full, 0.25f, 0.02f);
    source.setVolume(0.5f);  // source x group
    listen(0.02f);
    EXPECT_NEAR(peak(listen(0.1f)) / full, 0.125f, 0.02f);
}

TEST_F(AudioTest, PauseResumeSeekAndEnd) {
    auto& source = object->addComponent<AudioSource>();
    source.setClip(constantClip(1.f));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    listen(0.25f);
    EXPECT_NEAR(source.time(), 0.25f, 0.01f);

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(peak(listen(0.2f)), 1e-4f);  // silent while paused
    EXPECT_NEAR(source.time(), 0.25f, 0.01f);
    source.unpause();
    listen(0.1f);
    EXPECT_NEAR(source.time(), 0.35f, 0.01f);

    // Moved while paused: stays paused, continues from there.
    source.pause();
    source.setTime(0.6f);
    EXPECT_NEAR(source.time(), 0.6f, 0.01f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_LT(peak(listen(0.1f)), 1e-4f);
    source.unpause();
    listen(0.1f);
    EXPECT_NEAR(source.time(), 0.7f, 0.01f);

    source.setTime(0.8f);
    EXPECT_NEAR(source.time(), 0.8f, 0.01f);
    listen(0.1f);
    EXPECT_NEAR(source.time(), 0.9f, 0.01f);
    listen(0.2f);  // past the end
    EXPECT_FALSE(source.isPlaying());

    // Set while stopped: where the next play starts.
    source.setTime(0.5f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.play();
    listen(0.1f);
    EXPECT_NEAR(source.time(), 0.6f, 0.01f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
}

TEST_F(AudioTest, LoopKeepsPlayingAndOneShotsOverlap) {
    auto& source = object->addComponent<AudioSource>();
    source.setClip(constantClip(0.2f));
    source.setLoop(true);
    source.play();
    listen(0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 0.01f);
    const float one = peak(listen(0.05f));
    source.playOneShot(constantClip(0.1f), 1.f);
    EXPECT_NEAR(peak(listen(0.05f)) / one, 2.f, 0.05f);  // both heard at once
    source.setLoop(false);
    listen(0.3f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, FinishedOneShotsAreReleasedWithoutKeepingTheLoopAwake) {
    auto& source = object->addComponent<AudioSource>();
    source.playOneShot(constantClip(0.5f));
    source.playOneShot(constantClip(0.2f));
    runtime->step();
    EXPECT_EQ(source.oneShotCount(), 2u);
    EXPECT_FALSE(Frames::awake());
    // The loop is asked to wake when the shorter one ends, no earlier.
    const double wakeIn = Frames::nextWake() - Time::realtimeSinceStartup();
    EXPECT_GT(wakeIn, 0.1);
    EXPECT_LT(wakeIn, 0.25);
    listen(0.3f);
    runtime->step();
    EXPECT_EQ(source.oneShotCount(), 1u);
    listen(0.3f);
    runtime->step();
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(Frames::nextWake(), std::numeric_limits<double>::infinity());
}

TEST_F(AudioTest, SourcesAndClipsSurviveADeviceChange) {
    auto clip = constantClip(1.f);
    auto& source = object->addComponent<AudioSource>();
    source.setClip(clip);
    source.setVolume(0.5f);
    source.play();
    const float before = peak(listen(0.05f));
    ASSERT_TRUE(AudioDevice::openLoopback(kRate, 1));  // the old device and its ids are gone
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(peak(listen(0.05f)), before, 0.01f);
}

TEST_F(AudioTest, ClipsLoadByNameAndBrokenFilesAreSilent) {
    const auto assets = dataRoot.path() / "assets";
    std::filesystem::create_directories(assets / "Sounds");
    writeWav(assets / "Sounds" / "beep.wav", 0.5f, 0.25f);
    std::ofstream(assets / "Sounds" / "broken.wav") << "RIFF this is not a sound";
    std::ofstream(assets / "Sounds" / "empty.wav");
    Paths::setAssetsPath(assets.string());

    auto beep = AudioClip::load("Sounds/beep");
    EXPECT_TRUE(beep->isValid());
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_NEAR(beep->length(), 0.5f, 1e-3f);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_NEAR(beep->sample(100), 0.25f, 1e-3f);
    EXPECT_EQ(AudioClip::load("Sounds/beep.wav"), beep);  // decoded once while held

    for (const char* name : {"Sounds/missing", "Sounds/broken", "Sounds/empty.wav", "../outside"}) {
        console.clear();
        auto clip = AudioClip::load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->isValid()) << name;
        EXPECT_FLOAT_EQ(clip->length(), 0.f) << name;
        EXPECT_EQ(console.count(LogType::Error, name), 1) << name;
        // Playing a silent clip is harmless and plays nothing.
        auto& source = object->addComponent<AudioSource>();
        source.setClip(clip);
        source.play();
        EXPECT_FALSE(source.isPlaying());
    }
}

}  // namespace

namespace {

using NullDeviceTest = kavotest::HeadlessTest;

// Headless runs without a loopback: the null device plays in real time into nothing.
TEST_F(NullDeviceTest, PlaysHeadless) {
    AudioDevice::close();
    auto* object = Object::create("speaker");
    auto& source = object->addComponent<AudioSource>();
    source.setClip(AudioClip::fromSamples("tone", std::vector<float>(kRate, 0.5f), 1, kRate));
    source.play();
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_FALSE(AudioDevice::isLoopback());
    EXPECT_TRUE(source.isPlaying());
    Object::destroyImmediate(object);
    AudioDevice::close();
}

}  // namespace
