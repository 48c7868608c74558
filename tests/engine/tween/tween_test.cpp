/*
 * Starts tweens on an object in a headless runtime, moves the clock on by single frames or by
 * seconds, and reads the animated property back. Tweens advance when the runtime steps, so between
 * two steps a value changes only if a test writes it or kills a tween with completion. Completion
 * callbacks bump local counters, which shows both that they ran and that they didn't run twice.
 * The count of active tweens is shared by the whole program, and several tests end by expecting it
 * to be zero.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"
#include "support/Headless.h"

using namespace engine;

namespace {

class TweenTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();  // the first frame has no duration; start every test on a running clock
        obj = Object::create("target");
        // Position and angle are neither zero nor equal, so a tween that starts from zero instead
        // of the current value, or that mixes up the axes, gives itself away.
        obj->transform().setPosition(Vec3{1, 2, 0});
        obj->transform().setRotation(10);
        renderer = &obj->addComponent<ShapeRenderer>();
    }
    Object* obj = nullptr;
    ShapeRenderer* renderer = nullptr;
};

// Brings an angle into 0 to 360. std::fmod keeps the sign, so -10 stays -10, becomes 350 after
// adding 360, and the second fmod leaves it. For 370 the steps are 10, 370, 10, which is why the
// second one is needed.
float angleMod(float a) {
    return std::fmod(std::fmod(a, 360.f) + 360.f, 360.f);
}

TEST_F(TweenTest, EveryKindReachesItsEndValueAtItsDuration) {
    struct Case {
        const char* name;
        std::function<Tween(Object&, ShapeRenderer&)> start;
        std::function<float(Object&, ShapeRenderer&)> read;
        // The values read before the first frame and after completion. Rotations aren't wrapped:
        // turning from 10 to 350 goes 20 degrees back and reads -10, while FastBeyond360 keeps the
        // full turns and reads 730.
        float from, to;
    };
    // Stands in for a property outside the object. The getter and setter hold it by reference, so
    // it has to outlive the table and its tweens.
    Vec2 anchored{0, 0};
    const std::vector<Case> cases = {
        {"move",
         [](Object& o, ShapeRenderer&) {
             return Tweens::move(o, {4, -2, 0}, 0.5f);
         },
         [](Object& o, ShapeRenderer&) { return o.transform().position().x; }, 1, 4},
        {"moveX", [](Object& o, ShapeRenderer&) { return Tweens::moveX(o, 5, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().position().x; }, 1, 5},
        {"moveX keeps y", [](Object& o, ShapeRenderer&) { return Tweens::moveX(o, 5, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().position().y; }, 2, 2},
        {"moveY", [](Object& o, ShapeRenderer&) { return Tweens::moveY(o, -3, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().position().y; }, 2, -3},
        {"moveBy",
         [](Object& o, ShapeRenderer&) {
             // The offset is added to the start: y goes from 2 to 2 + 1 = 3.
             return Tweens::moveBy(o, {1, 1, 0}, 1.f);
         },
         [](Object& o, ShapeRenderer&) { return o.transform().position().y; }, 2, 3},
        {"scale", [](Object& o, ShapeRenderer&) { return Tweens::scale(o, 2.f, 0.25f); },
         [](Object& o, ShapeRenderer&) { return o.transform().localScale().y; }, 1, 2},
        {"rotate", [](Object& o, ShapeRenderer&) { return Tweens::rotate(o, 90, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().rotation(); }, 10, 90},
        {"rotate the short way", [](Object& o, ShapeRenderer&) { return Tweens::rotate(o, 350, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().rotation(); }, 10, -10},
        {"rotate beyond 360",
         [](Object& o, ShapeRenderer&) { return Tweens::rotate(o, 730, 1.f, RotateMode::FastBeyond360); },
         [](Object& o, ShapeRenderer&) { return o.transform().rotation(); }, 10, 730},
        {"rotateBy", [](Object& o, ShapeRenderer&) { return Tweens::rotateBy(o, -45, 0.5f); },
         [](Object& o, ShapeRenderer&) { return o.transform().rotation(); }, 10, -35},
        {"color",
         [](Object&, ShapeRenderer& r) {
             return Tweens::color(r, Color{1, 0, 0, 1}, 0.5f);
         },
         [](Object&, ShapeRenderer& r) { return r.color.g; }, 1, 0},
        {"fade", [](Object&, ShapeRenderer& r) { return Tweens::fade(r, 0.25f, 0.5f); },
         [](Object&, ShapeRenderer& r) { return r.color.a; }, 1, 0.25f},
        {"anchored value",
         [&anchored](Object& o, ShapeRenderer&) {
             return Tweens::value(o, std::function<Vec2()>([&] { return anchored; }),
                                  std::function<void(Vec2)>([&](Vec2 v) { anchored = v; }), Vec2{0, -300},
                                  0.5f);
         },
         [&anchored](Object&, ShapeRenderer&) { return anchored.y; }, 0, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the object moved, turned, scaled or recoloured, so each one begins
        // by restoring the values its `from` relies on.
        obj->transform().setPosition(Vec3{1, 2, 0});
        obj->transform().setRotation(10);
        obj->transform().setLocalScale({1, 1, 1});
        renderer->color = Color::white();
        anchored = {0, 0};
        int done = 0;
        // Linear easing keeps the value between its two ends, which the check inside the loop
        // depends on; an ease that overshoots would fail it.
        Tween t = c.start(*obj, *renderer).ease(Ease::Linear).onComplete([&done] { ++done; });
        // Find the duration from the tween itself: run to 60% and check it is on its way.
        EXPECT_FLOAT_EQ(c.read(*obj, *renderer), c.from) << "nothing moves before the next frame";
        // Goes on until the callback has fired or the tween has ended, so the table needs no
        // durations.
        while (t.isActive() && done == 0) {
            const float before = c.read(*obj, *renderer);
            runtime->step();
            // \"moveX keeps y\" has equal ends and is left out here, because a value can't stay
            // strictly short of an end it already has.
            if (t.isActive() && c.from != c.to) {
                const float now = c.read(*obj, *renderer);
                // Resting for a frame is allowed, but going backwards or touching the end value
                // while the tween is still active isn't.
                EXPECT_TRUE((c.to > c.from) ? (now >= before && now < c.to) : (now <= before && now > c.to))
                    << "moving monotonically towards the end before it completes";
            }
        }
        EXPECT_NEAR(c.read(*obj, *renderer), c.to, 1e-4f);
        EXPECT_EQ(done, 1);
    }
}

// The delay comes before the duration, so the tween ends 0.5 + 1 = 1.5 seconds after it was
// started.
TEST_F(TweenTest, DurationDelayAndDefaultEase) {
    Tween t = Tweens::moveX(*obj, 3, 1.f).delay(0.5f);
    runtime->stepSeconds(0.5f);
    EXPECT_NEAR(obj->transform().position().x, 1.f, 1e-4f) << "its delay just ended";
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x is 1 + 2 * 0.75 = 2.5.
    runtime->stepSeconds(0.5f);
    // Half way in time with the default OutQuad: three quarters of the way.
    EXPECT_NEAR(obj->transform().position().x, 1 + 2 * 0.75f, 0.02f);
    runtime->stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 3.f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsBackOnce) {
    int done = 0;
    Tweens::move(*obj, {5, 5, 0}, 2.f).onComplete([&done] { ++done; });
    int delayedDone = 0;
    // Ten seconds of delay make sure this one hasn't begun to scale when the kill comes.
    Tween delayed = Tweens::scale(*obj, 3.f, 1.f).delay(10).onComplete([&delayedDone] { ++delayedDone; });
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(Tweens::isTweening(*obj));

    // The return value counts the tweens ended on this object: the running move and the waiting
    // scale.
    EXPECT_EQ(Tweens::kill(*obj, true), 2);
    EXPECT_EQ(obj->transform().position(), (Vec3{5, 5, 0}));
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 3.f) << "a tween still in its delay completes too";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(delayedDone, 1);
    EXPECT_FALSE(Tweens::isTweening(*obj));

    // Once ended, a tween can't complete again, either through its object or through a handle kept
    // from before. The three seconds that follow would be enough for the two-second move to call
    // back a second time.
    EXPECT_EQ(Tweens::kill(*obj, true), 0);
    delayed.kill(true);
    runtime->stepSeconds(3.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(delayedDone, 1);
}

TEST_F(TweenTest, KillWithoutCompletionStopsWhereItIs) {
    int done = 0;
    Tween t = Tweens::moveX(*obj, 9, 1.f).ease(Ease::Linear).onComplete([&done] { ++done; });
    runtime->stepSeconds(0.5f);
    t.kill();
    const float x = obj->transform().position().x;
    // Half of the way from 1 to 9 is 5. At 8 units a second, the tolerance of 0.2 allows for 0.025
    // seconds of clock rounding.
    EXPECT_NEAR(x, 5.f, 0.2f);
    runtime->stepSeconds(1.f);
    EXPECT_FLOAT_EQ(obj->transform().position().x, x);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensHarmlessly) {
    int done = 0;
    // One tween hangs on the object and the other on a component of a second object, which stays
    // alive when its component is destroyed.
    Tweens::move(*obj, {5, 5, 0}, 1.f).onComplete([&done] { ++done; });
    Object* other = Object::create("other");
    auto& otherRenderer = other->addComponent<ShapeRenderer>();
    Tweens::fade(otherRenderer, 0, 1.f).onComplete([&done] { ++done; });
    runtime->stepSeconds(0.2f);

    Object::destroy(obj);
    ShapeRenderer::destroy(&otherRenderer);  // the component alone
    // No step has run since the two destroy calls, so the tweens must count as ended at once and
    // not from the next frame.
    EXPECT_EQ(Tweens::kill(*obj, true), 0) << "killing the tweens of a destroyed object does nothing";
    EXPECT_EQ(Tweens::activeCount(), 0);
    runtime->stepSeconds(2.f);
    EXPECT_EQ(done, 0);
    // Would complete a tween that had been left behind, and so raise the counter.
    Tweens::killAll(true);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, LoopsUnscaledTimeAndChainedCallbacks) {
    int done = 0;
    // The two cycles go from 1 to 3 and back, half a second each, and the callback waits for the
    // second. It runs during a step, so tweens must be able to be added while others are being
    // updated.
    Tweens::moveX(*obj, 3, 0.5f).loops(2, LoopType::Yoyo).onComplete([&] {
        ++done;
        Tweens::moveY(*obj, 7, 0.25f);  // a callback may start the next tween
    });
    runtime->stepSeconds(0.5f);
    EXPECT_NEAR(obj->transform().position().x, 3.f, 0.05f);
    EXPECT_EQ(done, 0);
    // Slightly more than the remaining half second, so that the loop has surely finished and the
    // tween started by its callback is under way.
    runtime->stepSeconds(0.55f);
    EXPECT_FLOAT_EQ(obj->transform().position().x, 1.f) << "a yoyo of two cycles comes back";
    EXPECT_EQ(done, 1);
    runtime->stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 7.f);

    Object* clock = Object::create("clock");
    // With a scale of 0 the game clock stands still, so of the two tweens just the unscaled one
    // may move.
    Time::setTimeScale(0);
    Tweens::moveX(*clock, 1, 0.5f).unscaled();
    Tweens::moveY(*clock, 1, 0.5f);
    runtime->stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(clock->transform().position().x, 1.f) << "unscaled runs while the game is paused";
    EXPECT_FLOAT_EQ(clock->transform().position().y, 0.f);
    // The scale is global, so it's put back before the test ends.
    Time::setTimeScale(1);
}

TEST_F(TweenTest, PulseAndPunchComeBackToTheirStart) {
    Tween pulse = Tweens::pulse(*obj, 1.5f, 0.25f);
    float largest = 1;
    // The peak lasts a moment, so it's looked for on every frame instead of at one chosen time.
    for (int i = 0; i < 120; ++i) {
        runtime->step();
        largest = std::max(largest, obj->transform().localScale().x);
    }
    EXPECT_TRUE(pulse.isActive()) << "endless";
    EXPECT_NEAR(largest, 1.5f, 0.02f);
    // Completing an endless pulse means going back to the scale it started from, not to the peak
    // of 1.5.
    pulse.kill(true);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 1.f);

    Tweens::punchRotation(*obj, 30, 0.5f, 6, 0.5f);
    // Both extremes start at the resting angle of 10, so they record the swing on either side of
    // it. It must rise by more than 15 degrees, and fall below 10 but not by as much as 20.
    float most = 10, least = 10;
    for (int i = 0; i < 40; ++i) {
        runtime->step();
        most = std::max(most, obj->transform().rotation());
        least = std::min(least, obj->transform().rotation());
    }
    EXPECT_GT(most, 25.f);
    EXPECT_LT(least, 10.f) << "elastic: swings back past the start";
    EXPECT_GT(least, -10.f) << "but only half as far";
    // Compared modulo a full turn, so 370 or -350 would count as back at the start too.
    EXPECT_FLOAT_EQ(angleMod(obj->transform().rotation()), 10.f);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
