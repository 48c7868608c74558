// The taxi driving scene played headless: lane changes by key and by arrow, their limits and
// their lock, a bump, the arrows that are no obstacles, the finish after 30 s, the progress
// marker, and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/taxi_driving/CarGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::TaxiDriving;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

class TaxiDrivingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game2", "taxi_driving"));
        openChapterAtGame(4, "cap4game2", "cap4gameintro2");
        SceneManager::loadScene("cap4game2");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("CarGame");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<CarGame>();
        alive = game->handle<CarGame>();
        runtime->step();
        started = engine::Time::time();
    }
    /// Nothing on the road can be met.
    void clearRoad() {
        for (const auto& o : game->obstacles) o->getComponent<engine::BoxCollider2D>()->setEnabled(false);
        runtime->step();
    }
    void key(engine::Key k) {
        engine::Input::injectKey(k, true);
        runtime->step();
        engine::Input::injectKey(k, false);
        runtime->step();
    }
    void press(const std::string& arrow, bool down) {
        const engine::Vec3 p = Object::find(arrow)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, down);
        runtime->step();
    }
    float taxiX() { return game->taxi->transform().position().x; }

    CarGame* game = nullptr;
    engine::Handle<CarGame> alive;
    double started = 0;
};

// One key press, one lane; the taxi stays on the road at both sides.
TEST_F(TaxiDrivingTest, EachPressChangesOneLaneWithinTheRoad) {
    clearRoad();
    struct Step {
        engine::Key key;
        int lane;
    };
    const Step steps[] = {{engine::Key::RightArrow, 2}, {engine::Key::RightArrow, 3},
                          {engine::Key::RightArrow, 3}, {engine::Key::LeftArrow, 2},
                          {engine::Key::LeftArrow, 1},  {engine::Key::LeftArrow, 0},
                          {engine::Key::LeftArrow, 0}};
    for (const Step& s : steps) {
        key(s.key);
        runtime->stepSeconds(0.5f);
        EXPECT_EQ(game->posNr, s.lane);
        EXPECT_NEAR(taxiX(), game->taxiPosX[static_cast<std::size_t>(s.lane)], 0.01f);
        EXPECT_NEAR(game->taxi->transform().rotation(), 0.f, 0.01f);
        EXPECT_TRUE(game->canClick);
    }
    EXPECT_EQ(errors(), 0);
}

// Holding an on-screen arrow changes one lane only; a press while the taxi tilts back is lost.
TEST_F(TaxiDrivingTest, AHeldArrowChangesOneLaneAndTheTiltLocksChanges) {
    clearRoad();
    press("right", true);
    runtime->stepSeconds(1.f);
    press("right", false);
    EXPECT_EQ(game->posNr, 2);
    EXPECT_TRUE(game->canClick);

    key(engine::Key::LeftArrow);
    EXPECT_EQ(game->posNr, 1);
    EXPECT_FALSE(game->canClick) << "tilting";
    runtime->stepSeconds(0.15f);
    key(engine::Key::LeftArrow);
    EXPECT_EQ(game->posNr, 1) << "no change while the taxi tilts back";
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(game->canClick);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TaxiDrivingTest, TheArrowsAreNoObstacles) {
    game->hitSomething(Object::find("left"));
    game->hitSomething(Object::find("right"));
    EXPECT_FALSE(game->isDead);
    EXPECT_EQ(logged("end game bad"), 0);
    EXPECT_EQ(outro(), "");
}

// The first obstacle stands in the taxi's starting lane (a car among them comes down more slowly):
// the bump shows a bang, hides what was hit and ends the game lost once, after the crash sound.
TEST_F(TaxiDrivingTest, ABumpLosesOnce) {
    for (int frame = 0; frame < 12 * 60 && logged("end game bad") == 0; ++frame) runtime->step();
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_FALSE(game->obstacles[0]->activeSelf()) << "the first one in its lane";
    EXPECT_FALSE(game->canClick);
    int bangs = 0;
    for (const auto& o : SceneManager::activeScene().roots()) bangs += o->name() == "bang(Clone)" ? 1 : 0;
    EXPECT_EQ(bangs, 1);
    if (alive) game->hitSomething(game->obstacles[1].get());
    EXPECT_EQ(logged("end game bad"), 1);
    runtime->stepSeconds(1.f);
    EXPECT_EQ(outro(), "c4o2b.mp4");
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

// With nothing met the road ends after 30 s, the marker has climbed to the top, and the taxi
// drives off: won 2.5 s later.
TEST_F(TaxiDrivingTest, TheEndOfTheRoadWinsAfterThirtySeconds) {
    clearRoad();
    const float marker0 = game->progressBarInitialY;
    runtime->stepSeconds(15.f);
    EXPECT_NEAR(game->bar->transform().localPosition().y,
                marker0 * (1 + game->toMove->transform().position().y / 147.f), 0.05f);
    EXPECT_NEAR(game->bar->transform().localPosition().y, marker0 / 2, 0.2f) << "halfway";
    while (engine::Time::time() - started < 29.9) runtime->step();
    EXPECT_EQ(logged("END GAME GOOD"), 0);
    EXPECT_FALSE(game->isDead);
    runtime->stepSeconds(0.2f);
    EXPECT_TRUE(game->isDead);
    EXPECT_FALSE(game->obstacles[5]) << "the obstacles are cleared away";
    const float y = game->taxi->transform().position().y;
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(game->taxi->transform().position().y - y, 6.f, 0.3f);
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(1.6f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "c4o2g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_F(TaxiDrivingTest, RandomPressesAndKeysPlayWithoutErrors) {
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> x(-9.4f, 9.4f), y(-5.2f, 5.2f);
    std::bernoulli_distribution useKey(0.5), left(0.5);
    for (int n = 0; n < 60 && SceneManager::activeSceneName() == "cap4game2"; ++n) {
        if (useKey(rng)) {
            key(left(rng) ? engine::Key::LeftArrow : engine::Key::RightArrow);
        } else {
            engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
            engine::Input::injectMouseButton(0, true);
            runtime->stepSeconds(0.2f);
            engine::Input::injectMouseButton(0, false);
        }
        runtime->stepSeconds(0.2f);
    }
    if (alive) {
        EXPECT_GE(game->posNr, 0);
        EXPECT_LE(game->posNr, 3);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
