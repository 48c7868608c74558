#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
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

// A 16-bit PCM WAV whose level at each fraction of its length `level` gives, the same on every
// channel.
void writeWav(const std::filesystem::path& path, float seconds, int channels,
              const std::function<double(double)>& level) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t dataBytes = frames * 2 * channels;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(kRate);
    u32(kRate * 2 * channels);
    u16(static_cast<std::uint16_t>(2 * channels));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<std::int16_t>(std::lround(level(static_cast<double>(i) / frames) * 32767));
        for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample));
    }
}

// A mono WAV of a constant level.
void writeWav(const std::filesystem::path& path, float seconds, float level) {
    writeWav(path, seconds, 1, [level](double) { return level; });
}

// A WAV whose level climbs from 0.1 to 0.9 over its length: what is heard tells where in the file
// the player is.
void writeRampWav(const std::filesystem::path& path, float seconds, int channels) {
    writeWav(path, seconds, channels, [](double at) { return 0.1 + 0.8 * at; });
}

// The ramp's level at `seconds` into a file of `length` seconds.
float rampAt(float seconds, float length) {
    return 0.1f + 0.8f * seconds / length;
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

TEST_F(AudioTest, LongClipsStreamWithTheSameControlsAndLoopWithoutAGap) {
    const auto file = dataRoot.path() / "song.wav";
    constexpr float kLength = 6.f;  // 563 KiB decoded: streamed
    writeRampWav(file, kLength, 1);
    auto clip = AudioClip::loadFile(file.string());
    ASSERT_TRUE(clip->isValid());
    ASSERT_TRUE(clip->isStreamed());
    EXPECT_TRUE(clip->pcm().empty());  // nothing decoded up front
    EXPECT_NEAR(clip->length(), kLength, 1e-3f);

    auto& source = object->addComponent<AudioSource>();
    source.setClip(clip);
    source.setLoop(true);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(AudioStream::count(), 1);
    listen(2.5f);  // more than the queue holds: it was refilled
    EXPECT_NEAR(source.time(), 2.5f, 0.01f);
    EXPECT_NEAR(listen(0.01f).back(), rampAt(2.51f, kLength), 0.01f);

    // Across the loop point: the level falls from the top of the ramp straight to its foot.
    source.setTime(kLength - 0.1f);
    const std::vector<float> wrap = listen(0.2f);
    EXPECT_NEAR(wrap.front(), rampAt(kLength - 0.1f, kLength), 0.01f);
    EXPECT_NEAR(wrap.back(), rampAt(0.1f, kLength), 0.01f);
    int drops = 0;
    for (std::size_t i = 1; i < wrap.size(); ++i) {
        EXPECT_GT(wrap[i], 0.09f) << "a gap at sample " << i;
        if (wrap[i] < wrap[i - 1] - 0.01f) ++drops;
    }
    EXPECT_EQ(drops, 1);
    EXPECT_NEAR(source.time(), 0.1f, 0.01f);
    EXPECT_TRUE(source.isPlaying());

    // Paused: silent and still; moved while paused, it stays paused and continues from there.
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    EXPECT_LT(peak(listen(0.2f)), 1e-4f);
    source.setTime(3.f);
    EXPECT_NEAR(source.time(), 3.f, 0.01f);
    EXPECT_LT(peak(listen(0.1f)), 1e-4f);
    source.unpause();
    EXPECT_NEAR(listen(0.1f).back(), rampAt(3.1f, kLength), 0.01f);

    // Without the loop it ends at the end, and is silent after it.
    source.setLoop(false);
    source.setTime(kLength - 0.3f);
    listen(1.5f);  // what was queued past the loop point before has played out by now
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    EXPECT_LT(peak(listen(0.1f)), 1e-4f);

    // Set while stopped: where the next play starts; stop rewinds.
    source.setTime(1.f);
    source.play();
    EXPECT_NEAR(listen(0.05f).back(), rampAt(1.05f, kLength), 0.01f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    EXPECT_LT(peak(listen(0.1f)), 1e-4f);

    // A streamed one-shot plays over the main clip and is let go at its end.
    source.play();
    source.playOneShot(clip);
    EXPECT_EQ(AudioStream::count(), 2);
    EXPECT_NEAR(listen(0.01f).back(), 2 * rampAt(0.01f, kLength), 0.02f);
    listen(kLength);
    runtime->step();
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(AudioStream::count(), 1);
    Object::destroyImmediate(object);
    object = nullptr;
    EXPECT_EQ(AudioStream::count(), 0);
}

TEST_F(AudioTest, ShortClipsStayDecodedAndBrokenLongFilesAreSilent) {
    const auto dir = dataRoot.path();
    writeRampWav(dir / "effect.wav", 1.f, 1);
    EXPECT_FALSE(AudioClip::loadFile((dir / "effect.wav").string())->isStreamed());
    // Stereo doubles the bytes: 1.5 s of it is over the line.
    writeRampWav(dir / "stereo.wav", 1.5f, 2);
    auto stereo = AudioClip::loadFile((dir / "stereo.wav").string());
    EXPECT_TRUE(stereo->isStreamed());
    EXPECT_EQ(stereo->channels(), 2);

    std::string noise(1 << 20, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(dir / "noise.ogg", std::ios::binary) << noise;
    std::ofstream(dir / "pages.ogg", std::ios::binary) << "OggS" << noise;
    for (const char* name : {"noise", "pages"}) {
        console.clear();
        auto clip = AudioClip::loadFile((dir / (std::string(name) + ".ogg")).string());
        EXPECT_FALSE(clip->isValid()) << name;
        EXPECT_EQ(console.count(LogType::Error, name), 1) << name;
        auto& source = object->addComponent<AudioSource>();
        source.setClip(clip);
        source.play();
        EXPECT_FALSE(source.isPlaying()) << name;
        EXPECT_LT(peak(listen(0.1f)), 1e-4f) << name;
    }
    EXPECT_EQ(AudioStream::count(), 0);

    // A file that goes away under a clip that streams from it: logged, nothing plays.
    console.clear();
    std::filesystem::remove(dir / "stereo.wav");
    auto& source = object->addComponent<AudioSource>();
    source.setClip(stereo);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(console.count(LogType::Error, "stereo"), 1);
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

// In real time the refill thread keeps a streamed loop going past its end and round again.
TEST_F(NullDeviceTest, StreamsAndLoopsInRealTime) {
    AudioDevice::close();
    const auto file = dataRoot.path() / "song.wav";
    constexpr float kLength = 1.5f;  // stereo: streamed
    writeRampWav(file, kLength, 2);
    auto* object = Object::create("speaker");
    auto& source = object->addComponent<AudioSource>();
    source.setClip(AudioClip::loadFile(file.string()));
    ASSERT_TRUE(source.clip()->isStreamed());
    source.setLoop(true);
    const auto start = std::chrono::steady_clock::now();
    source.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), std::fmod(elapsed, kLength), 0.15f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    Object::destroyImmediate(object);
    EXPECT_EQ(AudioStream::count(), 0);
    AudioDevice::close();
}

}  // namespace
