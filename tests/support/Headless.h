#pragma once
// Test support: a headless runtime in a fresh data root, and a capture of the console.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Math.h"
#include "engine/runtime/Runtime.h"

namespace engine {
class Camera;
}

namespace kavotest {

/// Every console message reported while it lives, from any thread.
class ConsoleCapture {
public:
    struct Message {
        std::string text;
        engine::LogType type;
    };
    ConsoleCapture();
    ~ConsoleCapture();
    std::vector<Message> messages() const;
    /// Messages of one type whose text contains `needle`.
    int count(engine::LogType type, const std::string& needle) const;
    bool contains(const std::string& needle) const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<Message> messages_;
    engine::EventId id_;
};

/// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// A headless runtime (unpaced, 60 frames a game second) with its data under a fresh folder.
/// Process-wide state (engine::ProcessState) is reset before the runtime is made and after it is
/// gone, so a test starts as in a fresh process.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    engine::RuntimeConfig config() const;
    /// Steps frames until `done` or the wall-clock timeout, for what runs in real time (movies,
    /// downloads). A longer `sleepMs` gives such threads more real time per game frame.
    bool pump(const std::function<bool()>& done, double timeoutSeconds = 8, int sleepMs = 2);

    TempDir dataRoot;
    ConsoleCapture console;
    std::unique_ptr<engine::Runtime> runtime;
};

/// A PNG read back as RGBA pixels (empty when it cannot be read).
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool empty() const { return rgba.empty(); }
    /// The pixel at (x, y) from the top left, as 0xRRGGBB.
    unsigned rgb(int x, int y) const;
    /// The pixel under world point `world` as the main camera showed it, as 0xRRGGBB.
    unsigned rgbAtWorld(engine::Vec2 world) const;
};
/// The largest difference of one colour channel between two 0xRRGGBB colours.
int channelDistance(unsigned a, unsigned b);
Image readPng(const std::string& path);

/// A headless runtime showing an empty scene, with the source assets, for drawing tests.
class HeadlessSceneTest : public HeadlessTest {
protected:
    void SetUp() override;
    /// A camera at `at` (z -10 looks at the scene) with a background colour.
    engine::Camera& addCamera(engine::Vec3 at = {0, 0, -10},
                              engine::Color background = engine::Color::black());
};

/// Runs the kavo executable with `args`; returns its exit code and what it printed.
struct ProcessResult {
    int exitCode = -1;
    std::string output;
};
ProcessResult runKavo(const std::vector<std::string>& args, int timeoutSeconds = 60);

}  // namespace kavotest
