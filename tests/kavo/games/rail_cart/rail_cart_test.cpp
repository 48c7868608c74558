// The rail cart ride played headless: the traffic-light countdown, jumps only from the rails,
// Bopsik's jump animation, the balloons and the bar, the reload, the ends of the ride either
// way, and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "kavo/events/ColliderEventSystem.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/rail_cart/BopsikCart.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/RideCountdown.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/TweenCallbackHelper.h"

using namespace KavoUtils::Games::RailCart;
using engine::Object;
using engine::SceneManager;
using KavoUtils::GameUtil::RideCountdown;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// The first gap starts at x 20; the cart starts at x -4 and rolls 4 units a second.
constexpr float kFirstGap = 20.f;

// Loads the ride and keeps the cart's rigid body, from which x() and the speed checks read. Tests
// that need a rolling cart call go() first, because the game stays dead and the body kinematic
// until the lights are through. `alive` tells whether the component still exists once a ride has
// ended.
class RailCartTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game2", "rail_cart"));
        openChapterAtGame(3, "cap3game2", "cap3gameintro2");
        SceneManager::loadScene("cap3game2");
        for (int frame = 0; frame < 10 && !Object::find("BopsikCart"); ++frame) runtime->step();
        Object* host = Object::find("BopsikCart");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<BopsikCart>();
        alive = game->handle<BopsikCart>();
        runtime->step();
        body = game->cart->getComponent<engine::Rigidbody2D>();
    }
    void go() {
        ASSERT_TRUE(runUntil([&] { return !game->dead; }, 4));
    }
    float x() { return body->position().x; }
    // Steps at 60 frames a second, so 1.5 s allows 90 frames. The condition is tested before each
    // step and once more at the end, so one that comes true on the last frame still counts.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) runtime->step();
        return done();
    }
    // The point is taken from the camera's x, because the camera travels with the cart and a fixed
    // world point would soon be off the screen. Press and release take one frame each.
    void pressMouse() {
        engine::Input::injectMousePosition(
            engine::Camera::main()->worldToScreen({game->camera->transform().position().x, 2.f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    std::string state() { return game->bopsikRef->getComponent<engine::Animator>()->currentState(); }
    float barY() { return game->bar->transform().localPosition().y; }
    // A handle turns false when its balloon is gone, so this counts the balloons left even if the
    // list keeps its length.
    int live() {
        return static_cast<int>(
            std::count_if(game->baloons.begin(), game->baloons.end(), [](const auto& h) { return bool(h); }));
    }

    BopsikCart* game = nullptr;
    engine::Handle<BopsikCart> alive;
    engine::Rigidbody2D* body = nullptr;
};

TEST_F(RailCartTest, TheTrafficLightStartsTheRide) {
    auto* lights = game->countdownEvent->object().getComponent<RideCountdown>();
    EXPECT_EQ(logged("Total number of baloons:10"), 1);
    const float startX = x();
    for (int light = 0; light < 3; ++light) {
        // Looks early in each light, at about 0.3, 1.3 and 2.3 s, well away from the moments when
        // they change.
        runtime->stepSeconds(light == 0 ? 0.3f : 1.f);
        EXPECT_EQ(lights->current(), light);
        EXPECT_TRUE(game->dead);
        EXPECT_TRUE(body->isKinematic());
        pressMouse();
        EXPECT_NEAR(x(), startX, 1e-3) << "no ride and no jump before the green light";
    }
    go();
    EXPECT_FALSE(body->isKinematic());
    // One second at 4 units a second gives 4 units; the 0.2 allowed is three frames of rolling.
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(body->velocity().x, 4.f, 0.01f);
    EXPECT_NEAR(x(), startX + 4.f, 0.2f);
    EXPECT_FALSE(game->countdownEvent->object().activeSelf()) << "the light is put away";
    EXPECT_NEAR(game->camera->transform().position().x - x(), game->cameraOffset, 0.01f)
        << "the camera follows";
    EXPECT_EQ(errors(), 0);
}

TEST_F(RailCartTest, AJumpOnlyFromTheRailsWithBopsiksJumpAnimation) {
    go();
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(game->grounded());
    pressMouse();
    EXPECT_GT(body->velocity().y, 5.f);
    EXPECT_EQ(state(), "jumping_up");
    runtime->stepSeconds(0.2f);
    EXPECT_FALSE(game->grounded());
    // Gravity alone can only lower this speed, so a lower value after the key press shows that
    // Space gave no new push.
    const float rising = body->velocity().y;
    engine::Input::injectKey(engine::Key::Space, true);
    runtime->step();
    engine::Input::injectKey(engine::Key::Space, false);
    runtime->step();
    EXPECT_LT(body->velocity().y, rising) << "no second jump in the air";
    ASSERT_TRUE(runUntil([&] { return state() == "jumping_down"; }, 0.5f)) << "after \"upDone\"";
    // The animation may be back at idle while the cart is still in the air, so landing is waited
    // for separately.
    ASSERT_TRUE(runUntil([&] { return state() == "idle"; }, 0.6f));
    ASSERT_TRUE(runUntil([&] { return game->grounded(); }, 2.f));
    EXPECT_FALSE(game->dead);
    EXPECT_EQ(errors(), 0);
}

TEST_F(RailCartTest, BalloonsFillTheBarAndAReloadEmptiesItWithoutBringingThemBack) {
    const float start = barY();
    ASSERT_LT(start, 0.f);
    // The bar is full at local y 0 and starts below it, so each of the ten balloons lifts it by a
    // tenth of that depth.
    EXPECT_NEAR(game->progressBarIncreaseValue, -start / 10.f, 1e-4);
    go();
    // A jump 1.5 units before the first gap reaches the balloon over it.
    ASSERT_TRUE(runUntil([&] { return x() >= kFirstGap - 1.5f; }, 8));
    pressMouse();
    ASSERT_TRUE(runUntil([&] { return live() == 9; }, 1.5f)) << "the cart took the balloon";
    EXPECT_NEAR(barY(), start + game->progressBarIncreaseValue, 1e-3);
    ASSERT_TRUE(runUntil([&] { return game->grounded(); }, 2.f));
    EXPECT_GT(x(), kFirstGap + 3.f) << "over the gap";
    // The others, as if taken one after the other: the bar stops at the top.
    for (auto& h : std::vector(game->baloons))
        if (auto* trigger = h.get()) game->baloonHit(*trigger, nullptr);
    // One balloon from the jump and nine from the loop make ten steps of -start / 10, which add up
    // to exactly the way to 0.
    EXPECT_NEAR(barY(), 0.f, 1e-4);
    runtime->step();
    EXPECT_EQ(live(), 0);

    // The click goes straight to the button's event system, without the pointer. The log, `dead`
    // and the bar are checked before any step, so the reload has to set them at once; the cart's
    // position is read a frame later.
    game->reloadGame->getComponent<KavoUtils::Events::MouseEventSystem>()->dispatchMouse(
        KavoUtils::Events::MouseEventType::CLICK);
    EXPECT_EQ(logged("reload"), 1);
    EXPECT_TRUE(game->dead);
    EXPECT_NEAR(barY(), start, 1e-4);
    runtime->step();
    EXPECT_NEAR(x(), -4.f, 0.01f);
    EXPECT_EQ(live(), 0) << "popped balloons stay popped";
    ASSERT_TRUE(game->countD);
    go();
    // go() returns on the first frame of the new ride, so the cart has hardly left its starting
    // place.
    EXPECT_NEAR(x(), -4.f, 0.2f);
    EXPECT_EQ(errors(), 0);
}

struct EndCase {
    const char* name;
    float teleportTo;  // 0: stay where it is
    const char* log;
    const char* movie;
};

class RailCartEndTest : public RailCartTest, public ::testing::WithParamInterface<EndCase> {};

// Without a jump the cart covers the 24 units from -4 to the gap in 6 s, which leaves half of the
// 12 s for the fall. The other case moves the camera along with the cart, keeping the offset
// between them.
TEST_P(RailCartEndTest, TheRideEndsOffTheTrackOrAtItsEnd) {
    const EndCase c = GetParam();
    go();
    if (c.teleportTo != 0) {
        body->movePosition({c.teleportTo, body->position().y});
        game->camera->transform().setPosition({c.teleportTo + game->cameraOffset, 0, -10});
    }
    // `alive` is tested first, because the ending may take the scene away and `game` must not be
    // read after that.
    ASSERT_TRUE(runUntil([&] { return !alive || game->isGameDead(); }, 12));
    EXPECT_EQ(logged(c.log), 1);
    EXPECT_EQ(outro(), c.movie);
    // A sum of 1 means that the ride ended one way only, and only once.
    EXPECT_EQ(logged("Dead good!") + logged("Dead bad!"), 1);
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, RailCartEndTest,
                         ::testing::Values(EndCase{"IntoTheFirstGap", 0, "Dead bad!", "c3o2b.mp4"},
                                           EndCase{"AtTheEnd", 368.f, "Dead good!", "c3o2g.mp4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RailCartTest, RandomInputPlaysWithoutErrors) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> px(-9.5f, 9.5f), py(-5.2f, 5.2f);
    std::bernoulli_distribution space(0.3);
    // At most 150 rounds of 8 frames, 20 s of play, starting while the lights still show. Both
    // inputs are released each round, whichever was pressed, so that the next one is a new press.
    for (int n = 0; n < 150 && alive && !game->isGameDead(); ++n) {
        if (space(rng)) {
            engine::Input::injectKey(engine::Key::Space, true);
        } else {
            const float cx = game->camera->transform().position().x;
            engine::Input::injectMousePosition(
                engine::Camera::main()->worldToScreen({cx + px(rng), py(rng)}));
            engine::Input::injectMouseButton(0, true);
        }
        runtime->stepFrames(2);
        engine::Input::injectKey(engine::Key::Space, false);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(6);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
