/*
 * Drives the character components with injected keys, mouse buttons and touches and checks how
 * they move and turn. A typical test builds its object in the scene of ToolkitTest, sets the
 * component's public fields, injects input and steps the runtime before it looks at the result.
 * FlappyTest and RocketTest build on CharactersTest and add a factory for an object with a
 * collider, a body without gravity and the component under test. Expected numbers follow from
 * speeds in units a second, frames of 1/60 s and physics steps of 0.02 s, so a changed speed or
 * limit in a factory changes them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/gameutil/characters/ArrowKeyMover.h"
#include "kavo/gameutil/characters/FlappyChar.h"
#include "kavo/gameutil/characters/LookAtMouse.h"
#include "kavo/gameutil/characters/RocketChar.h"

using namespace engine;
using KavoUtils::Characters::ArrowKeyMover;
using KavoUtils::Characters::FlappyChar;
using KavoUtils::Characters::RocketChar;
using KavoUtils::GameUtil::LookAtMouse;

/// Taps on an object with this component do not make the flying character flap.
struct GameCloseButton : Component {};

namespace {

class CharactersTest : public kavotest::ToolkitTest {
protected:
    ArrowKeyMover& mover(Vec2 at = {0, 0}) {
        Object* o = Object::create("mover");
        o->transform().setPosition({at.x, at.y, 0});
        auto& m = o->addComponent<ArrowKeyMover>();
        m.canMoveUp = m.canMoveDown = m.canMoveLeft = m.canMoveRight = true;
        m.horizontalSpeed = 3;
        m.verticalSpeed = 2;
        m.minX = -4;
        m.maxX = 4;
        m.minY = -3;
        m.maxY = 3;
        return m;
    }
    /// Steps until `done` or `maxFrames`, checking that no frame moves the object faster than
    /// the mover's speeds allow. Returns the frames it took (maxFrames when not done).
    int steer(ArrowKeyMover& m, const std::function<bool(Vec3)>& done, int maxFrames = 400) {
        Vec3 last = m.transform().position();
        for (int i = 0; i < maxFrames; ++i) {
            runtime->step();
            const Vec3 p = m.transform().position();
            const float dt = Time::deltaTime();
            // Each axis is held to its own speed times the frame's time; at 3 units a second and
            // 1/60 s that is 0.05. The small slack absorbs float rounding.
            EXPECT_LE(std::abs(p.x - last.x), m.horizontalSpeed * dt + 1e-4f);
            EXPECT_LE(std::abs(p.y - last.y), m.verticalSpeed * dt + 1e-4f);
            EXPECT_TRUE(p.x >= m.minX - 1e-4f && p.x <= m.maxX + 1e-4f && p.y >= m.minY - 1e-4f &&
                        p.y <= m.maxY + 1e-4f);
            last = p;
            if (done(p)) return i + 1;
        }
        return maxFrames;
    }
};

TEST_F(CharactersTest, ArrowKeyMoverReachesATargetWithEachInputKind) {
    struct Case {
        const char* name;
        std::vector<Key> keys;    // held keys
        std::vector<int> arrows;  // on-screen arrows held: 0 up, 1 down, 2 left, 3 right
        Vec2 target;              // reached once passed on both axes
        bool byTouch = false;     // the arrow is held by a finger rather than the mouse
    };
    // Targets lie well within reach: 2 units at 3 a second take about 40 frames and 1.5 units at 2
    // a second about 45, against the 400 that steer() allows. In a diagonal case the horizontal
    // target is met first and x runs on to about 2.25, still inside the limit of 4.
    const Case cases[] = {
        {"arrow keys", {Key::RightArrow, Key::UpArrow}, {}, {2, 1.5f}},
        {"arrow keys, other way", {Key::LeftArrow, Key::DownArrow}, {}, {-2, -1.5f}},
        {"W A S D", {Key::D, Key::W}, {}, {2, 1.5f}},
        {"W A S D, other way", {Key::A, Key::S}, {}, {-2, -1.5f}},
        {"on-screen arrows", {}, {3}, {2, 0}},
        {"on-screen arrows, other way", {}, {2}, {-2, 0}},
        {"on-screen arrows by touch", {}, {0}, {0, 2}, true},
    };
    // The arrows stand to the right of the mover's rectangle, which ends at x = 4, and boxes 0.8
    // wide at these centres do not overlap, so a press hits one arrow alone.
    const Vec2 arrowAt[4] = {{7, 3}, {7, 1}, {6, 2}, {8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowKeyMover& m = mover();
        Object* arrows[4];
        for (int i = 0; i < 4; ++i) arrows[i] = boxAt("arrow" + std::to_string(i), arrowAt[i], 0.8f);
        m.upArrow = arrows[0]->getComponent<Collider2D>()->handle<Collider2D>();
        m.downArrow = arrows[1]->getComponent<Collider2D>()->handle<Collider2D>();
        m.leftArrow = arrows[2]->getComponent<Collider2D>()->handle<Collider2D>();
        m.rightArrow = arrows[3]->getComponent<Collider2D>()->handle<Collider2D>();
        runtime->step();
        for (Key k : c.keys) Input::injectKey(k, true);
        for (int a : c.arrows) {
            if (c.byTouch) {
                Input::injectTouch(1, TouchPhase::Began, screenOf(arrowAt[a]));
                runtime->step();
            } else {
                pressAt(arrowAt[a]);
            }
        }
        const int frames = steer(m, [&](Vec3 p) {
            // The sign of the target picks the side to compare. For {0, 2} the x test is 0 >= 0
            // and holds from the start, so an axis that should not move does not hold up the
            // result.
            auto passed = [](float at, float target) { return target >= 0 ? at >= target : at <= target; };
            return passed(p.x, c.target.x) && passed(p.y, c.target.y);
        });
        EXPECT_LT(frames, 400) << "target not reached";
        for (Key k : c.keys) Input::injectKey(k, false);
        if (!c.arrows.empty()) {
            // Released away from the arrow: the arrow lets go all the same.
            if (c.byTouch) {
                Input::injectTouch(1, TouchPhase::Moved, screenOf({0, -4}));
                runtime->step();
                Input::injectTouch(1, TouchPhase::Ended, screenOf({0, -4}));
                runtime->step();
            } else {
                Input::injectMousePosition(screenOf({0, -4}));
                release();
            }
            EXPECT_FALSE(m.GoLeft() || m.GoRight() || m.GoUp() || m.GoDown());
        }
        runtime->step();
        const Vec3 stopped = m.transform().position();
        runtime->stepFrames(10);
        EXPECT_EQ(m.transform().position(), stopped) << "still moving after the input ended";
        Object::destroy(&m.object());
        for (Object* a : arrows) Object::destroy(a);
        runtime->step();
    }
}

TEST_F(CharactersTest, ArrowKeyMoverKeepsItsLimits) {
    ArrowKeyMover& m = mover();
    // Held far longer than it takes to reach the edge: it stops inside the rectangle.
    Input::injectKey(Key::RightArrow, true);
    Input::injectKey(Key::UpArrow, true);
    // The condition is never met, so all 300 frames run: 5 s would carry it 15 units to the right,
    // far past the limit of 4.
    steer(
        m, [](Vec3) { return false; }, 300);
    EXPECT_LE(m.transform().position().x, 4.f);
    // A refused step can leave a gap of up to one step before the edge, here 3 / 60 = 0.05, so x
    // may rest anywhere from 3.95 to 4.
    EXPECT_GT(m.transform().position().x, 4.f - 3.f / 60.f - 1e-4f);
    EXPECT_LE(m.transform().position().y, 3.f);
    Input::injectKey(Key::RightArrow, false);
    Input::injectKey(Key::UpArrow, false);

    // A step that would leave the rectangle is refused whole.
    m.canMoveLeft = true;
    m.minX = 0;
    m.horizontalSpeed = 6;  // 0.1 a frame
    // 0.05 - 0.1 would be -0.05, below minX, so the step is dropped; the object is not moved up to
    // the edge at 0 either.
    m.transform().setPosition({0.05f, 0, 0});
    Input::injectKey(Key::LeftArrow, true);
    runtime->stepFrames(3);
    EXPECT_FLOAT_EQ(m.transform().position().x, 0.05f);
    Input::injectKey(Key::LeftArrow, false);

    // A direction that is not allowed, and the master switch.
    m.transform().setPosition({1, 0, 0});
    m.canMoveLeft = false;
    Input::injectKey(Key::A, true);
    runtime->stepFrames(5);
    EXPECT_FLOAT_EQ(m.transform().position().x, 1.f);
    // With the direction allowed again, the key still held and a whole unit of room to minX,
    // canMove is all that keeps it in place.
    m.canMoveLeft = true;
    m.canMove = false;
    runtime->stepFrames(5);
    EXPECT_FLOAT_EQ(m.transform().position().x, 1.f);
}

class FlappyTest : public CharactersTest {
protected:
    FlappyChar& flappy() {
        Object* o = boxAt("bird", {-5, 0}, 0.5f);
        auto& body = o->addComponent<Rigidbody2D>();
        // Without gravity the vertical speed comes from flaps alone, so the tests can read the
        // number of pushes from it.
        body.setGravityScale(0);
        auto& f = o->addComponent<FlappyChar>();
        f.forceToAdd = 100;
        return f;
    }
    /// Steps frames until the next physics step has run (the pushes are applied there).
    void stepPhysics() {
        // The clock has to advance by at least one fixed step, since a single frame of 1/60 s is
        // shorter than 0.02 s and may pass without physics.
        const double start = Time::time();
        while (Time::time() - start < Time::fixedDeltaTime + 1e-6) runtime->step();
    }
    // Speed gained by one push: force times step time, for a body of mass 1. With the factory's
    // force of 100 and a step of 0.02 s it is 2 units a second, so a changed forceToAdd needs a
    // change here.
    static float oneFlap() { return 100 * Time::fixedDeltaTime; }
};

TEST_F(FlappyTest, FrozenUntilInitThenFliesForwardAtItsSpeed) {
    FlappyChar& f = flappy();
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(f.body->isKinematic());
    EXPECT_NEAR(f.transform().position().x, -5, 1e-4);
    f.Init();
    const float x0 = f.transform().position().x;
    runtime->stepSeconds(1.f);
    EXPECT_FALSE(f.body->isKinematic());
    EXPECT_NEAR(f.transform().position().x - x0, 4.f, 0.15f);
    EXPECT_NEAR(f.body->velocity().x, 4.f, 1e-4);
    // Reaches a target ahead of it.
    Object* target = boxAt("target", {2, f.transform().position().y}, 0.5f);
    // As a trigger the target does not push the bird back. It lies about 3 units ahead, which
    // takes under a second at 4 units a second; the 200 frames only bound the wait.
    target->getComponent<Collider2D>()->setTrigger(true);
    for (int i = 0; i < 200 && !f.body->isTouching(*target->getComponent<Collider2D>()); ++i) runtime->step();
    EXPECT_TRUE(f.body->isTouching(*target->getComponent<Collider2D>()));

    // Frozen again: it stays where it is.
    f.dead = true;
    runtime->step();
    const Vec3 frozen = f.transform().position();
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(f.body->isKinematic());
    EXPECT_EQ(f.transform().position(), frozen);
}

TEST_F(FlappyTest, PressesAndTapsPushUpUnlessOnTheCloseButton) {
    FlappyChar& f = flappy();
    f.Init();
    runtime->step();
    Object* close = boxAt("close", {8, 4}, 1);
    close->addComponent<GameCloseButton>();

    pressAt({0, -3});
    stepPhysics();
    EXPECT_NEAR(f.body->velocity().y, oneFlap(), 1e-3) << "a press pushes once";
    release();

    // A tap: its start drives the primary button (one push), its end gives two more.
    f.body->setVelocity({4, 0});
    const Vec2 at = screenOf({0, -3});
    Input::injectTouch(1, TouchPhase::Began, at);
    runtime->step();
    Input::injectTouch(1, TouchPhase::Ended, at);
    runtime->step();
    stepPhysics();
    EXPECT_NEAR(f.body->velocity().y, 3 * oneFlap(), 1e-3);

    f.body->setVelocity({4, 0});
    pressAt({8, 4});
    release();
    Input::injectTouch(2, TouchPhase::Began, screenOf({8, 4}));
    runtime->step();
    Input::injectTouch(2, TouchPhase::Ended, screenOf({8, 4}));
    runtime->step();
    stepPhysics();
    EXPECT_NEAR(f.body->velocity().y, 0, 1e-4) << "presses and taps on the close button do not flap";
}

TEST_F(FlappyTest, RotationStaysWithinFortyFiveDegrees) {
    FlappyChar& f = flappy();
    f.Init();
    for (float spin : {720.f, -720.f}) {
        f.body->setAngularVelocity(spin);
        for (int i = 0; i < 60; ++i) {
            runtime->step();
            // Brings the angle into -180 to 180, so that 315 reads as -45. At 720 degrees a second
            // a frame turns 12, so the limit is reached within a few frames and the rest check
            // that it holds.
            const float a = std::remainder(f.body->rotation(), 360.f);
            ASSERT_GE(a, -45.01f);
            ASSERT_LE(a, 45.01f);
        }
        EXPECT_NEAR(std::abs(std::remainder(f.body->rotation(), 360.f)), 45.f, 0.01f);
    }
}

class RocketTest : public CharactersTest {
protected:
    RocketChar& rocket() {
        Object* o = boxAt("rocket", {0, 0}, 0.5f);
        auto& body = o->addComponent<Rigidbody2D>();
        body.setGravityScale(0);
        body.setMass(2);
        auto& r = o->addComponent<RocketChar>();
        r.minX = -3;
        r.maxX = 3;
        r.horizontalSpeed = 2;
        r.leftArrow = boxAt("LeftArrow", {-7, -4}, 1)->handle();
        r.rightArrow = boxAt("RightArrow", {7, -4}, 1)->handle();
        return r;
    }
};

TEST_F(RocketTest, JumpForceDependsOnTheUpwardSpeed) {
    RocketChar& r = rocket();
    runtime->step();
    struct Case {
        float vy;
        float expected;
    };
    // Mass 2, step 0.02 s: speed v costs v / 0.02 * 2 = 100 v of the 500.
    const Case cases[] = {{-7, 500}, {-0.1f, 500}, {0, 500}, {1, 400}, {4.9f, 10}, {5, 0}, {9, 0}};
    // At 9 units a second the cost of 900 exceeds the 500, and the result is 0 instead of a
    // downward force; at 4.9 it is 490 and leaves 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        r.body->setVelocity({0, c.vy});
        EXPECT_NEAR(r.addJump(), c.expected, 1e-2);
        if (c.vy < 0) {
            EXPECT_EQ(r.body->velocity().y, 0) << "a fall is stopped first";
        }
    }
}

TEST_F(RocketTest, MovesWithKeysAndArrowsWithinItsLimits) {
    RocketChar& r = rocket();
    runtime->step();
    Input::injectKey(Key::D, true);
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(r.transform().position().x, 2.f, 0.1f);
    runtime->stepSeconds(2.f);
    EXPECT_LE(r.transform().position().x, 3.f);
    EXPECT_GT(r.transform().position().x, 2.9f);
    Input::injectKey(Key::D, false);

    pressAt({-7, -4});
    EXPECT_TRUE(r.GoLeft());
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(r.transform().position().x, 1.f, 0.1f);
    release();
    EXPECT_FALSE(r.GoLeft());
    pressAt({7, -4});
    EXPECT_TRUE(r.GoRight());
    // The handler is called directly, because the one injected mouse pointer is already holding
    // the right arrow.
    r.leftMouseEvent(nullptr, KavoUtils::Events::MouseEventType::DOWN);
    EXPECT_FALSE(r.GoRight()) << "one arrow lets go of the other";
    EXPECT_TRUE(r.GoLeft());
    release();

    r.canMove = false;
    const float x = r.transform().position().x;
    Input::injectKey(Key::LeftArrow, true);
    runtime->stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(r.transform().position().x, x);
}

TEST_F(RocketTest, ReportsTriggersAndHitsButNotTheArrows) {
    RocketChar& r = rocket();
    std::vector<std::string> triggered, hit;
    r.RocketCharTriggered.add(
        [&](Object*, Collider2D* other) { triggered.push_back(other->object().name()); });
    r.RocketCharHit.add(
        [&](Object*, Collider2D* other, const Collision2D&) { hit.push_back(other->object().name()); });
    runtime->step();
    // This trigger lies in the rocket's path as the star does and differs from it only in name and
    // height, so its absence from the list below shows that the name counts.
    Object* arrowZone = boxAt("UpArrow zone", {0, 1}, 0.5f);
    arrowZone->getComponent<Collider2D>()->setTrigger(true);
    Object* star = boxAt("star", {0, 2}, 0.5f);
    star->getComponent<Collider2D>()->setTrigger(true);
    // The ceiling's lower edge is at 3, so the rocket, 0.25 from centre to top, meets it at 2.75
    // after about 0.92 s, within the 1.5 s given.
    boxAt("ceiling", {0, 3.5f}, 1);
    r.body->setVelocity({0, 3});
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(triggered, (std::vector<std::string>{"star"}));
    EXPECT_EQ(hit, (std::vector<std::string>{"ceiling"}));
}

TEST_F(CharactersTest, LookAtMouseTurnsTowardsTouchesWithinItsLimits) {
    Object* o = Object::create("pointer");
    auto& look = o->addComponent<LookAtMouse>();
    runtime->step();
    struct Case {
        Vec2 touch;
        bool clamp;
        float expected;
    };
    // Rotation is the direction's angle less 90, so right gives -90 and up gives 0. The limits
    // apply to the direction before that: down is -90, raised to 30, giving -60; {-3, 0.2} is
    // about 176, lowered to 150, giving 60.
    const Case cases[] = {
        {{3, 0}, false, -90}, {{0, 3}, false, 0},   {{-3, 0}, false, 90},
        {{3, 3}, false, -45}, {{0, -3}, true, -60}, {{-3, 0.2f}, true, 60},
    };
    look.minAngle = 30;
    look.maxAngle = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.touch.x) + "," + std::to_string(c.touch.y));
        look.clamp = c.clamp;
        Input::injectTouch(1, TouchPhase::Began, screenOf(c.touch));
        runtime->step();
        EXPECT_NEAR(std::remainder(o->transform().rotation() - c.expected, 360.f), 0, 0.5f);
        Input::injectTouch(1, TouchPhase::Ended, screenOf(c.touch));
        runtime->step();
    }
    // A touch that only rests, and the mouse, are not followed.
    look.clamp = false;
    const float before = o->transform().rotation();
    Input::injectMousePosition(screenOf({3, 3}));
    Input::injectMouseButton(0, true);
    runtime->stepFrames(2);
    Input::injectMouseButton(0, false);
    runtime->step();
    EXPECT_FLOAT_EQ(o->transform().rotation(), before);

    look.LookAtObject(*boxAt("target", {0, 3}));
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-3);
    // The object stands at this very point. Clamping must be off here, since the limits would
    // raise the angle 0 to 30.
    look.LookAtCoord({0, 0});
    EXPECT_NEAR(o->transform().rotation(), -90, 1e-3) << "no direction gives angle 0";
}

TEST_F(CharactersTest, LookAtMouseSleepsAndWakes) {
    Object* o = Object::create("pointer");
    auto& look = o->addComponent<LookAtMouse>();
    runtime->step();
    look.Sleep(2);
    runtime->step();
    EXPECT_TRUE(look.IsSleeping());
    // Awake, this would turn it to -90, so 0 shows that the call is ignored during the pause.
    look.LookAtCoord({3, 0});
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-3);
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(look.IsSleeping());
    runtime->stepSeconds(1.1f);
    EXPECT_FALSE(look.IsSleeping());
    look.LookAtCoord({3, 0});
    EXPECT_NEAR(o->transform().rotation(), -90, 1e-3);

    look.Sleep(2);
    runtime->step();
    look.WakeUp();
    EXPECT_FALSE(look.IsSleeping());
    look.LookAtCoord({0, 3});
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-3);
    runtime->stepSeconds(2.5f);
    EXPECT_FALSE(look.IsSleeping());

    // A second pause replaces the first rather than ending early with it.
    look.Sleep(1);
    runtime->stepSeconds(0.5f);
    look.Sleep(1);
    // Now 1.3 s have passed since the first pause began and 0.8 s since the second: the first
    // would have ended at 1 s, the second lasts until 1.5 s.
    runtime->stepSeconds(0.8f);
    EXPECT_TRUE(look.IsSleeping());
}

}  // namespace
