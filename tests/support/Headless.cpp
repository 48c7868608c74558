/*
 * Gives each test its own runtime, data folder and console record, and provides the helpers that
 * read pixels back and run the real executable. Setup resets process-wide state, seeds the random
 * numbers and sets the paths before it makes the runtime; teardown destroys the runtime first and
 * then resets that state again. The scene fixture adds the source assets and an empty scene on
 * top. Console messages may arrive from any thread, so one mutex guards each access to the
 * captured list.
 */
#include "support/Headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

namespace kavotest {

namespace {
// Every test runs headless: no display, no sound card.
const bool g_headlessEnvironment = [] {
    // The last argument 0 keeps a value that is already in the environment, so a run can still
    // choose a real driver. This happens during static initialisation, before main starts any
    // test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
}  // namespace

ConsoleCapture::ConsoleCapture() {
    // The handler holds a pointer to this object, so it must be removed before the object's
    // members are gone; the destructor body does that.
    id_ = engine::Console::addThreadedHandler(
        [this](const std::string& m, const std::string&, engine::LogType t) {
            std::lock_guard lock(lock_);
            messages_.push_back({m, t});
        });
}
ConsoleCapture::~ConsoleCapture() {
    engine::Console::removeThreadedHandler(id_);
}

// Returns a copy made under the lock, so the caller can walk through it while other threads keep
// logging.
std::vector<ConsoleCapture::Message> ConsoleCapture::messages() const {
    std::lock_guard lock(lock_);
    return messages_;
}

// An empty needle is found in every text, so it counts all messages of the type.
int ConsoleCapture::count(engine::LogType type, const std::string& needle) const {
    std::lock_guard lock(lock_);
    int n = 0;
    for (const auto& m : messages_)
        if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool ConsoleCapture::contains(const std::string& needle) const {
    std::lock_guard lock(lock_);
    for (const auto& m : messages_)
        if (m.text.find(needle) != std::string::npos) return true;
    return false;
}

void ConsoleCapture::clear() {
    std::lock_guard lock(lock_);
    messages_.clear();
}

TempDir::TempDir() {
    std::random_device rd;
    // The process id keeps test programs that run side by side apart, and the random number
    // separates several folders within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("kavo-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}
TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing, which in a destructor would
    // end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

engine::RuntimeConfig HeadlessTest::config() const {
    engine::RuntimeConfig c;
    c.headless = true;
    c.paced = false;
    return c;
}

void HeadlessTest::SetUp() {
    // Whatever an earlier test of this process left in singletons and static fields is gone.
    engine::ProcessState::resetAll();
    engine::Console::setOutput(engine::ConsoleOutput::None);
    // Every test draws the same numbers, so a failure repeats; KAVO_TEST_SEED tries another draw.
    const char* seed = std::getenv("KAVO_TEST_SEED");
    // Without the variable the seed is 1; text that does not start with a number parses as 0.
    engine::Random::seed(seed ? std::strtoull(seed, nullptr, 10) : 1);
    engine::Paths::init("test", dataRoot.str());
    runtime = std::make_unique<engine::Runtime>(config());
}

// The condition is tested before the first step, so one that already holds returns true without
// running a frame. The deadline is looked at only between frames, so the call can overrun it by a
// step and a sleep.
bool HeadlessTest::pump(const std::function<bool()>& done, double timeoutSeconds, int sleepMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    }
    return true;
}

void HeadlessTest::TearDown() {
    runtime.reset();
    engine::ProcessState::resetAll();
}

void HeadlessSceneTest::SetUp() {
    HeadlessTest::SetUp();
    engine::Paths::setAssetsPath(std::string(KAVO_SOURCE_DIR) + "/assets");
    engine::Resources::reset();
    engine::SceneManager::registerScene("Empty", [](engine::Scene&) {});
    engine::SceneManager::loadScene("Empty");
    runtime->step();
}

engine::Camera& HeadlessSceneTest::addCamera(engine::Vec3 at, engine::Color background) {
    engine::Object* o = engine::Object::create("Camera");
    o->transform().setPosition(at);
    auto& cam = o->addComponent<engine::Camera>();
    cam.background = background;
    return cam;
}

unsigned Image::rgb(int x, int y) const {
    // A point outside gives 0, the same value as a black pixel. An image that could not be read
    // has size 0 and therefore gives 0 everywhere.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes a pixel, rows without gaps: in an image 10 wide, (2, 1) starts at byte (10 + 2) *
    // 4 = 48.
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

unsigned Image::rgbAtWorld(engine::Vec2 world) const {
    // A main camera must exist, and its screen must have the size of the image for the two pixels
    // to correspond.
    const engine::Vec2 p = engine::Camera::main()->worldToScreen(world);
    // Screen points count from the bottom, image rows from the top.
    return rgb(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
}

// Takes the largest difference, not the sum: 0x102030 against 0x132130 gives 3. The channels
// become int before subtracting because an unsigned difference would wrap below zero.
int channelDistance(unsigned a, unsigned b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return d;
}

Image readPng(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    // Whatever the file's format, the pixels become bytes in the order R, G, B, A, which rgb()
    // relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Rows are copied one by one because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

ProcessResult runKavo(const std::vector<std::string>& args, int timeoutSeconds) {
    // The timeout command ends a program that hangs and then exits with 124, so a hang shows up as
    // an exit code and does not block the tests.
    std::string cmd = "timeout " + std::to_string(timeoutSeconds) + " '" + std::string(KAVO_BINARY) + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    ProcessResult result;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return result;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) result.output.append(buf.data(), n);
    // The output has been read to its end by now, so the child cannot be stuck on a full pipe
    // while pclose waits for it.
    const int status = pclose(p);
    // A program killed by a signal has no exit code and gives -1, like one that could not be
    // started.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace kavotest
