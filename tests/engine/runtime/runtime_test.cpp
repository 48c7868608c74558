// The windowed loop: it sleeps while nothing moves and still runs timed calls and waits on time.

#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/runtime/Frames.h"
#include "engine/tween/Tween.h"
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
    SceneManager::registerScene(
        "Idle", [&](Scene& s) { waiter = &s.createObject("waiter")->addComponent<IdleWaiter>(); });
    SceneManager::loadScene("Idle");
    const double start = Time::realtimeSinceStartup();
    EXPECT_EQ(runtime.run(), 0);
    ASSERT_NE(waiter, nullptr);
    EXPECT_NEAR(waiter->invoked, 0.5, 0.25);
    EXPECT_NEAR(waiter->waited, 0.8, 0.25);
    EXPECT_LT(Time::realtimeSinceStartup() - start, 3.0);
    EXPECT_LT(runtime.framesDrawn(), 60) << "the loop slept instead of drawing every frame";
}

struct StillClipCase {
    const char* name;
    std::vector<Keyframe> keys;
    Interpolation interpolation;
    bool moves;  // whether the loop runs at the display's rate
};

// A looping clip keeps the loop awake only while it changes a value: a held pose sleeps, and a
// held value that jumps later wakes the loop once, on time.
TEST(RuntimeTest, LoopingClipsKeepTheLoopAwakeOnlyWhileAValueChanges) {
    const StillClipCase cases[] = {
        {"held pose", {{0, 1}, {1, 1}}, Interpolation::Linear, false},
        {"jump at 0.6 s", {{0, 1}, {0.6f, 2}, {1.5f, 2}}, Interpolation::Step, false},
        {"swinging", {{0, 1}, {0.5f, 2}, {1, 1}}, Interpolation::Linear, true},
    };
    for (const StillClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        kavotest::TempDir dir;
        Console::setOutput(ConsoleOutput::None);
        Paths::init("test", dir.str());
        Runtime runtime(RuntimeConfig{});  // windowed on the dummy display driver: it may sleep
        Object* door = nullptr;
        float at900ms = 0;
        SceneManager::registerScene("Door", [&](Scene& s) {
            door = s.createObject("door");
            auto clip = std::make_shared<AnimationClip>("idle", true);
            clip->track(AnimatedProperty::ScaleY, c.keys, "", c.interpolation).setLength(1.5f);
            door->addComponent<Animator>().addState("idle", clip);
            auto& timer = s.createObject("timer")->addComponent<Component>();
            timer.invoke("look", 0.9f, [&] { at900ms = door->transform().localScale().y; });
            timer.invoke("end", 1.2f, [&] { runtime.quit(0); });
        });
        SceneManager::loadScene("Door");
        EXPECT_EQ(runtime.run(), 0);
        const auto frames = Time::frameCount();
        if (c.moves) {
            EXPECT_GT(frames, 30u) << "a moving clip must be drawn at the display's rate";
            EXPECT_LT(frames, 110u) << "the loop must keep to 60 frames a second, vsync or not";
        } else {
            EXPECT_LT(frames, 15u) << "a clip that holds its values kept the loop awake";
            EXPECT_FLOAT_EQ(at900ms, c.keys.back().value) << "the value due while the loop slept";
        }
    }
}

// A tween waiting out its delay changes nothing: the loop sleeps until it starts, then draws
// every frame of its movement.
TEST(RuntimeTest, ADelayedTweenLetsTheLoopSleepUntilItStarts) {
    kavotest::TempDir dir;
    Console::setOutput(ConsoleOutput::None);
    Paths::init("test", dir.str());
    Runtime runtime(RuntimeConfig{});
    Object* box = nullptr;
    std::uint64_t framesWhenMoved = 0;
    SceneManager::registerScene("Wait", [&](Scene& s) {
        box = s.createObject("box");
        Tweens::moveX(*box, 3.f, 0.3f).delay(1.f).onComplete([&] {
            framesWhenMoved = Time::frameCount();
            runtime.quit(0);
        });
    });
    SceneManager::loadScene("Wait");
    EXPECT_EQ(runtime.run(), 0);
    EXPECT_FLOAT_EQ(box->transform().position().x, 3.f);
    EXPECT_GT(framesWhenMoved, 10u) << "the movement itself is drawn at the display's rate";
    EXPECT_LT(framesWhenMoved, 40u) << "the second of delay kept the loop awake";
}

/// Keeps the loop awake every frame and, when told, changes one thing about the picture.
struct Fidget : Component {
    std::function<void(ShapeRenderer&, int frame)> change;
    int frame = 0;
    void update() override {
        Frames::keepAwake();
        if (change) change(*object().getComponent<ShapeRenderer>(), ++frame);
    }
};

// Frames the loop runs for something that shows nothing new (a wait, a sound) draw nothing; any
// change to what is drawn is drawn on its frame.
TEST(RuntimeTest, AFrameThatWouldShowTheSamePictureIsNotDrawnAgain) {
    struct Case {
        const char* name;
        std::function<void(ShapeRenderer&, int)> change;
        long minDrawn, maxDrawn;  // of 30 frames
    };
    const Case cases[] = {
        {"nothing changes", nullptr, 0, 1},
        {"moves",
         [](ShapeRenderer& r, int f) {
             r.transform().setLocalPosition({f * 0.01f, 0, 0});
         },
         29, 30},
        {"fades", [](ShapeRenderer& r, int f) { r.color.a = 1 - f / 60.f; }, 29, 30},
        {"grows every other frame",
         [](ShapeRenderer& r, int f) {
             r.size = {1 + (f / 2) * 0.1f, 1};
         },
         14, 16},
        {"disabled once", [](ShapeRenderer& r, int f) { r.setEnabled(f < 10); }, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kavotest::TempDir dir;
        Console::setOutput(ConsoleOutput::None);
        Paths::init("test", dir.str());
        Runtime runtime(RuntimeConfig{});  // windowed on the dummy display driver
        SceneManager::registerScene("Still", [&](Scene& s) {
            s.createObject("camera")->addComponent<Camera>().object().transform().setPosition({0, 0, -10});
            Object* o = s.createObject("shape");
            o->addComponent<ShapeRenderer>();
            o->addComponent<Fidget>().change = c.change;
        });
        SceneManager::loadScene("Still");
        runtime.stepFrames(2);  // built and shown
        const long before = runtime.framesDrawn();
        runtime.stepFrames(30);
        const long drawn = runtime.framesDrawn() - before;
        EXPECT_GE(drawn, c.minDrawn);
        EXPECT_LE(drawn, c.maxDrawn);
    }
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
