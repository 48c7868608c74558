// The windowed loop: it sleeps while nothing moves and still runs timed calls and waits on time.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"
#include "support/Headless.h"

using namespace engine;

namespace {

/// Waits in both ways a screen does while idle, then ends the run.
struct IdleWaiter : Component {
    double started = 0, invoked = -1, waited = -1;
    void start() override {
        started = Time::realtimeSinceStartup();
        invoke("call", 0.5f, [this] { invoked = Time::realtimeSinceStartup() - started; });
        startRoutine(waitThenQuit());
    }
    Routine waitThenQuit() {
        co_await seconds(0.8f);
        waited = Time::realtimeSinceStartup() - started;
        Runtime::current()->quit(0);
    }
};

TEST(RuntimeTest, IdleWindowedLoopKeepsTimeForCallsAndWaits) {
    kavotest::TempDir dir;
    Console::setOutput(ConsoleOutput::None);
    Paths::init("test", dir.str());
    RuntimeConfig config;  // windowed (on the dummy display driver in tests): the loop sleeps when idle
    Runtime runtime(config);
    IdleWaiter* waiter = nullptr;
    SceneManager::registerScene("Idle", [&](Scene& s) { waiter = &s.createObject("waiter")->addComponent<IdleWaiter>(); });
    SceneManager::loadScene("Idle");
    const double start = Time::realtimeSinceStartup();
    EXPECT_EQ(runtime.run(), 0);
    ASSERT_NE(waiter, nullptr);
    EXPECT_NEAR(waiter->invoked, 0.5, 0.25);
    EXPECT_NEAR(waiter->waited, 0.8, 0.25);
    EXPECT_LT(Time::realtimeSinceStartup() - start, 3.0);
    EXPECT_LT(runtime.framesDrawn(), 60) << "the loop slept instead of drawing every frame";
}

}  // namespace

namespace {

class FrameHookTest : public kavotest::HeadlessTest {};

TEST_F(FrameHookTest, AFailingModuleHookIsLoggedAndTheFrameGoesOn) {
    int later = 0;
    FrameHooks::add(FramePhase::BeforeUpdate, [] { throw std::runtime_error("module broke"); });
    FrameHooks::add(FramePhase::BeforeUpdate, [&] { ++later; });
    runtime->stepFrames(3);
    EXPECT_EQ(later, 3);
    EXPECT_EQ(console.count(LogType::Exception, "module broke"), 3);
}

}  // namespace
