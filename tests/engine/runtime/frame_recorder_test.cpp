// Recording the frames drawn: pictures at a steady rate of game time however long the frames
// are, only while the recorded scene is shown, and a clear failure when the file cannot be written.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/runtime/FrameRecorder.h"
#include "engine/runtime/Runtime.h"
#include "support/Headless.h"

using namespace engine;

namespace {

constexpr int kWidth = 64, kHeight = 36;

/// The camera's background turns from red to blue 1.03 s of game time after the scene starts,
/// and the scene hands over to "After" once `leaveAfter` seconds have passed (never when 0).
struct ColourClock : Component {
    double started = 0, leaveAfter = 0;
    void start() override { started = Time::unscaledTime(); }
    void update() override {
        const double t = Time::unscaledTime() - started;
        object().getComponent<Camera>()->background = t < 1.03 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        if (leaveAfter > 0 && t >= leaveAfter && SceneManager::activeSceneName() == "Recorded")
            SceneManager::loadScene("After");
    }
};

/// Calls `fn` after `delay` seconds of game time.
struct After : Component {
    float delay = 0;
    std::function<void()> fn;
    void start() override { invoke("after", delay, fn); }
};

struct Picture {
    int width = 0, height = 0;
    unsigned centre = 0;  // 0xRRGGBB
};

/// The pictures of a stream of binary PPM pictures.
std::vector<Picture> readPictures(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Picture> out;
    std::string magic;
    while (in >> magic) {
        Picture p;
        int max = 0;
        if (magic != "P6" || !(in >> p.width >> p.height >> max) || max != 255) break;
        in.get();
        std::vector<unsigned char> rgb(static_cast<std::size_t>(p.width) * p.height * 3);
        if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) break;
        const std::size_t c = (static_cast<std::size_t>(p.height / 2) * p.width + p.width / 2) * 3;
        p.centre = (rgb[c] << 16) | (rgb[c + 1] << 8) | rgb[c + 2];
        out.push_back(p);
    }
    return out;
}

struct Recording {
    int exitCode = -1;
    long frames = 0;  // frames the loop ran
    std::vector<Picture> pictures;
};

/// Runs the loop unpaced: half a second of "Before", then "Recorded" until the recording is over.
Recording record(RecordingConfig rec, float frameSeconds, double leaveAfter = 0) {
    kavotest::TempDir dir;
    Console::setOutput(ConsoleOutput::None);
    Paths::init("test", dir.str());
    if (rec.path.empty()) rec.path = dir.str() + "/frames.ppm";
    RuntimeConfig config;
    config.headless = true;
    config.paced = false;
    config.width = kWidth;
    config.height = kHeight;
    config.fixedDeltaTime = frameSeconds;
    config.recording = rec;
    Recording out;
    {
        Runtime runtime(config);
        SceneManager::registerScene("Before", [](Scene&) {
            Object* o = Object::create("Camera");
            o->transform().setPosition({0, 0, -10});
            o->addComponent<Camera>().background = Color{0, 1, 0, 1};
            auto& next = o->addComponent<After>();
            next.delay = 0.5f;
            next.fn = [] { SceneManager::loadScene("Recorded"); };
        });
        SceneManager::registerScene("Recorded", [leaveAfter](Scene&) {
            Object* o = Object::create("Camera");
            o->transform().setPosition({0, 0, -10});
            o->addComponent<Camera>();
            o->addComponent<ColourClock>().leaveAfter = leaveAfter;
        });
        SceneManager::registerScene("After", [](Scene&) {});
        SceneManager::loadScene("Before");
        // A recording that never ends would run away: the loop is stopped after 20 s of game time.
        Object* guard = Object::create("Guard");
        Object::dontDestroyOnLoad(guard);
        auto& stop = guard->addComponent<After>();
        stop.delay = 20.f;
        stop.fn = [] { Runtime::current()->quit(7); };
        out.exitCode = runtime.run();
        out.frames = static_cast<long>(Time::unscaledTime() / frameSeconds + 0.5);
    }
    out.pictures = readPictures(rec.path);
    return out;
}

int countColour(const std::vector<Picture>& pictures, unsigned colour) {
    int n = 0;
    for (const Picture& p : pictures) n += p.centre == colour;
    return n;
}

struct RateCase {
    const char* name;
    float frameSeconds;
    int fps;
};

class FrameRecorderRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRecorderRateTest, PicturesFollowGameTimeWhateverTheFrameLength) {
    const RateCase& c = GetParam();
    const Recording r = record({.fps = c.fps, .scene = "Recorded", .seconds = 2}, c.frameSeconds);
    EXPECT_EQ(r.exitCode, 0) << "the app quits when the recording is over";
    ASSERT_EQ(static_cast<int>(r.pictures.size()), 2 * c.fps);
    EXPECT_EQ(r.pictures[0].width, kWidth);
    EXPECT_EQ(r.pictures[0].height, kHeight);
    // Picture i shows game time i/fps of the scene: red up to 1.03 s, blue after, none of "Before".
    EXPECT_EQ(countColour(r.pictures, 0xff0000), c.fps + 1);
    EXPECT_EQ(countColour(r.pictures, 0x0000ff), c.fps - 1);
    // The run ended with the recording: half a second before it and two seconds of it.
    EXPECT_NEAR(r.frames * c.frameSeconds, 2.5, 2 * c.frameSeconds + 1.0 / c.fps);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRecorderRateTest,
                         ::testing::Values(RateCase{"SixtyFramesTwentyFivePictures", 1.f / 60, 25},
                                           RateCase{"LongFramesStandForSeveralPictures", 0.125f, 25},
                                           RateCase{"TenPicturesASecond", 1.f / 60, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameRecorderTest, LeavingTheRecordedSceneEndsTheRecording) {
    const Recording r = record({.fps = 25, .scene = "Recorded"}, 1.f / 60, 1.5);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NEAR(static_cast<double>(r.pictures.size()), 1.5 * 25, 1.0);
    EXPECT_EQ(countColour(r.pictures, 0x00ff00), 0) << "nothing of the scene before";
}

TEST(FrameRecorderTest, AFileThatCannotBeWrittenFailsTheRunWithAnError) {
    kavotest::ConsoleCapture console;
    const Recording r =
        record({.path = "/nonexistent-folder/frames.ppm", .fps = 25, .scene = "Recorded"}, 1.f / 60);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.pictures.empty());
    EXPECT_EQ(
        console.count(LogType::Error, "Recorder: the recording to /nonexistent-folder/frames.ppm ended"), 1);
}

TEST(FrameRecorderTest, PicturesAreCountedFromTheFirstFrameOfTheScene) {
    FrameRecorder recorder({.path = "/dev/null", .fps = 25, .scene = "Game", .seconds = 1});
    EXPECT_EQ(recorder.due(3.0, "Menu"), 0);
    EXPECT_EQ(recorder.due(4.0, "Game"), 1);  // picture 0 at the start
    const std::uint8_t pixel[3] = {1, 2, 3};
    EXPECT_TRUE(recorder.write(pixel, 1, 1, 1));
    EXPECT_EQ(recorder.due(4.02, "Game"), 0);
    EXPECT_EQ(recorder.due(4.2, "Game"), 5);  // a long frame stands for every picture it skipped
    EXPECT_TRUE(recorder.write(pixel, 1, 1, 5));
    EXPECT_EQ(recorder.due(9.0, "Game"), 19) << "never more than the recording's length";
    EXPECT_TRUE(recorder.write(pixel, 1, 1, 19));
    EXPECT_TRUE(recorder.done());
    EXPECT_FALSE(recorder.failed());
    EXPECT_EQ(recorder.pictures(), 25);
}

}  // namespace
