// The trampoline flight played headless: the launch, the speed limit, steering to the sides,
// the trampoline that counts only once he has left it, the storm cloud's parachute win, the fall
// that loses, and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/trampoline_flight/FlyUp.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::TrampolineFlight;
using engine::Object;
using engine::SceneManager;
using engine::Vec2;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Each test starts with Bopsik still on the trampoline, and his flight then runs by stepping the
// headless runtime. The helpers read his body and transform directly, so they may be called only
// while the scene that owns him lives.
class TrampolineFlightTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game1", "trampoline_flight"));
        openChapterAtGame(3, "cap3game1", "cap3gameintro1");
        SceneManager::loadScene("cap3game1");
        // The scene needs some frames before its host object can be found, so the wait is capped
        // at ten. If it never appears, the assertion below fails and the test body is not run.
        for (int frame = 0; frame < 10 && !Object::find("FlyUp"); ++frame) runtime->step();
        Object* host = Object::find("FlyUp");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<FlyUp>();
        alive = game->handle<FlyUp>();
        bopsik = game->bopsik.get();
        body = bopsik->getComponent<engine::Rigidbody2D>();
        // Read before the extra step below, so that the launch tests measure the dip from his
        // height before that frame moves him.
        startY = bopsik->transform().position().y;
        runtime->step();
    }
    // A failed ASSERT leaves the test body at once, possibly with a key still held, so both are
    // let go here before the base class tears down.
    void TearDown() override {
        for (auto key : {engine::Key::LeftArrow, engine::Key::RightArrow})
            engine::Input::injectKey(key, false);
        GameSceneTest::TearDown();
    }
    float x() { return bopsik->transform().position().x; }
    float y() { return bopsik->transform().position().y; }
    float speed() {
        const Vec2 v = body->velocity();
        return std::sqrt(v.x * v.x + v.y * v.y);
    }
    // Index of the child picture now shown: the tests expect 1 while he flies and 0 once the
    // parachute is open.
    int look() {
        return static_cast<int>(
            bopsik->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }
    engine::BoxCollider2D* trampolineBox() {
        return game->trambulina->object().getComponent<engine::BoxCollider2D>();
    }
    // Seconds become frames at 60 a second, so 0.5 allows 30 steps. The condition is tested before
    // each step, so one that already holds costs no frame, and once more at the end, so one met by
    // the very last step still counts.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) runtime->step();
        return done();
    }

    FlyUp* game = nullptr;
    // Tells whether the game component still exists. Test it before using the raw pointers around
    // it in any test where the flight may end and the scene change.
    engine::Handle<FlyUp> alive;
    Object* bopsik = nullptr;
    engine::Rigidbody2D* body = nullptr;
    float startY = 0;
};

TEST_F(TrampolineFlightTest, TheLaunchDipsThenFliesAndTheTrampolineCountsOnlyAfterHeLeftIt) {
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(trampolineBox()->enabled()) << "he stands on it at the start";
    runtime->stepSeconds(0.1f);
    EXPECT_LT(y(), startY - 0.03f) << "the dip";
    EXPECT_TRUE(body->isKinematic());
    // The launch moves him while his body is kinematic; physics takes over when that flag drops,
    // about 0.088 below where he stood.
    ASSERT_TRUE(runUntil([&] { return !body->isKinematic(); }, 0.3f));
    EXPECT_NEAR(y(), startY - 0.088f, 0.01f);
    EXPECT_EQ(look(), 1) << "flying";
    EXPECT_FALSE(trampolineBox()->enabled());
    ASSERT_TRUE(runUntil([&] { return y() > FlyUp::kLowY; }, 1));
    // One more frame lets the game see the new height and switch the trampoline's box on.
    runtime->step();
    EXPECT_TRUE(trampolineBox()->enabled());

    // Moved off the first cloud's column, he falls back onto the trampoline and it boosts him.
    bopsik->transform().setPosition({2.f, y(), 0});
    // Counted only now, because clouds met on the way up log the same word. The check below then
    // sees just the contacts made after this point.
    const int hitsBefore = logged("hit");
    ASSERT_TRUE(runUntil([&] { return body->velocity().y < 0 && y() < -3.f; }, 4)) << "he comes down";
    ASSERT_TRUE(runUntil([&] { return body->velocity().y > 0; }, 1)) << "the trampoline throws him up again";
    EXPECT_EQ(logged("hit"), hitsBefore + 1);
    EXPECT_FALSE(game->isGameDead());
    EXPECT_EQ(errors(), 0);
}

TEST_F(TrampolineFlightTest, HeNeverFliesFasterThanTwelveUnitsASecond) {
    float fastest = 0;
    int hits = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        runtime->step();
        // Speeds are sampled only above kLowY, which leaves the launch out of the measurement.
        if (y() > FlyUp::kLowY) fastest = std::max(fastest, speed());
        hits = logged("hit");
    }
    EXPECT_GE(hits, 5) << "clouds boosted him";
    EXPECT_GT(y(), 25.f);
    // Without this lower bound a slow flight would pass the limit check below without ever coming
    // near the limit.
    EXPECT_GT(fastest, 11.f);
    EXPECT_LE(fastest, FlyUp::kMaxSpeed + 0.01f);
    // The camera keeps him 4.11 below its middle; the marker has risen.
    EXPECT_NEAR(game->cam->transform().position().y, y() + 4.11f, 0.2f);
    EXPECT_GT(game->bar->transform().localPosition().y, game->progressBarInitialY);
}

struct SteerCase {
    const char* name;
    bool byKey;
    int direction;  // -1 left, 1 right
};

// Joins the launched scene to a parameter, so each way of steering runs in a freshly set up
// flight.
class TrampolineSteerTest : public TrampolineFlightTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(TrampolineSteerTest, SteeringStopsAtTheSidesAndTiltsHim) {
    const SteerCase c = GetParam();
    // Steering is tried only after the launch has handed him to physics.
    ASSERT_TRUE(runUntil([&] { return !body->isKinematic(); }, 0.5f));
    // The first entry of arrows is the left button and the second the right, matching directions
    // -1 and 1.
    Object* arrow = game->arrows[c.direction < 0 ? 0 : 1].get();
    const auto key = c.direction < 0 ? engine::Key::LeftArrow : engine::Key::RightArrow;
    if (c.byKey) {
        engine::Input::injectKey(key, true);
    } else {
        const auto p = arrow->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
    }
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(bopsik->transform().rotation(), c.direction < 0 ? 18.f : -18.f, 0.5f);
    ASSERT_TRUE(runUntil([&] { return c.direction < 0 ? x() <= FlyUp::kMinX : x() >= FlyUp::kMaxX; }, 2.5f));
    // At the side he passes through the arrow button, which never counts as a contact (it would
    // end the flight as the storm cloud does).
    const int hits = logged("hit");
    // The key or button is still held here, so this half second shows that he stays within 0.11 of
    // the limit under continued steering.
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(logged("hit"), hits);
    EXPECT_FALSE(game->isDead);
    EXPECT_FALSE(game->parachute->activeSelf());
    EXPECT_NEAR(x(), c.direction < 0 ? FlyUp::kMinX : FlyUp::kMaxX, 0.11f);
    if (c.byKey)
        engine::Input::injectKey(key, false);
    else
        engine::Input::injectMouseButton(0, false);
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(bopsik->transform().rotation(), 0.f, 0.5f);
    EXPECT_FALSE(game->goingLeft || game->goingRight);

    // Far from the trampoline he falls past it: the game is lost at once.
    ASSERT_TRUE(runUntil([&] { return !alive || game->isDead; }, 5));
    EXPECT_EQ(logged("endGameBad"), 1);
    EXPECT_EQ(outro(), "c3o1b.mp4");
    EXPECT_EQ(errors(), 0);
}

// Both inputs are paired with both sides. The last argument turns each case's name into the test's
// suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, TrampolineSteerTest,
                         ::testing::Values(SteerCase{"LeftKey", true, -1}, SteerCase{"RightKey", true, 1},
                                           SteerCase{"LeftArrow", false, -1},
                                           SteerCase{"RightArrow", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrampolineFlightTest, TheStormCloudOpensTheParachuteAndWins) {
    // isDead marks the end of the flight, won or lost, so the outcome is told apart below by which
    // end message was logged.
    ASSERT_TRUE(runUntil([&] { return game->isDead; }, 40)) << "straight up from cloud to cloud";
    EXPECT_GT(y(), 140.f);
    EXPECT_TRUE(game->parachute->activeSelf());
    EXPECT_EQ(look(), 0);
    EXPECT_FALSE(bopsik->getComponent<engine::PolygonCollider2D>()->enabled());
    EXPECT_FALSE(game->canClick);
    EXPECT_NE(Object::find("rain(Clone)"), nullptr);
    // Taken on the frame the flight ended, as the zero for the descent: from 141, say, he should
    // be near 128 four seconds later.
    const float stormY = y();
    runtime->stepSeconds(4.f);
    EXPECT_NEAR(y(), stormY - 13.f, 0.3f) << "he floats 13 units down in 4 s";
    EXPECT_NEAR(game->cam->transform().position().y, y() + 4.11f, 0.2f) << "and stays in view";
    EXPECT_EQ(logged("endGameGood"), 0);
    // The win is not yet logged at 4 s but is by 4.6 s, so it comes only after the float down.
    runtime->stepSeconds(0.6f);
    EXPECT_EQ(logged("endGameGood"), 1);
    EXPECT_EQ(outro(), "c3o1g.mp4");
    EXPECT_EQ(logged("endGameBad"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TrampolineFlightTest, RandomInputPlaysWithoutErrors) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(-9.5f, 9.5f), py(-5.2f, 5.2f);
    std::uniform_int_distribution<int> what(0, 3);
    // At most 120 turns of eight frames, or 16 s of play; a flight that ends sooner stops the loop
    // through the handle.
    for (int n = 0; n < 120 && alive; ++n) {
        const auto cam = game->cam->transform().position();
        switch (what(rng)) {
            case 0:
                engine::Input::injectKey(engine::Key::LeftArrow, true);
                break;
            case 1:
                engine::Input::injectKey(engine::Key::RightArrow, true);
                break;
            // Values 2 and 3 both land here, so about half the turns are mouse presses. The height
            // is offset by the camera's, which climbs with him, to keep the points in view.
            default:
                engine::Input::injectMousePosition(
                    engine::Camera::main()->worldToScreen({px(rng), cam.y + py(rng)}));
                engine::Input::injectMouseButton(0, true);
        }
        runtime->stepFrames(4);
        // Everything is released whichever input was pressed, so no turn carries over into the
        // next.
        engine::Input::injectKey(engine::Key::LeftArrow, false);
        engine::Input::injectKey(engine::Key::RightArrow, false);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(4);
        // Checked again because the eight frames just stepped may have ended the scene, and
        // speed() reads his body.
        if (alive) {
            EXPECT_LE(speed(), FlyUp::kMaxSpeed + 0.01f);
        }
    }
    // Guards against a run that passes only because he never touched anything.
    EXPECT_GT(logged("hit"), 0);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
