// The desert runner played headless: the obstacles in groups of four kinds, the jump and slide
// cycles by key and on-screen arrow, a hit (the pit's tilt, a life, the ostrich closing in), the
// end of the run either way, the drifting sand's pauses, and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/desert_runner/DesertRunner.h"
#include "kavo/games/desert_runner/RandomEffectDesert.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"

using namespace KavoUtils::Games::DesertRunner;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Loads the desert runner scene for each test and drives it frame by frame, through injected input
// or obstacles placed directly on the runner. Set-up waits for the game's object, then records the
// clock and the runner's height, against which the tests measure their moments and jumps. Results
// are read from the game's own fields, its log messages and the outro it picks. Since a finished
// run may take the scene away, the game is held both by a raw pointer and by a handle that tells
// whether it still exists.
class DesertRunnerTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game6", "desert_runner"));
        openChapterAtGame(1, "cap1game6", "cap1gameintro6");
        SceneManager::loadScene("cap1game6");
        // The scene does not have to be there right after the load call, so the host is awaited
        // for up to ten frames; the ASSERT below reports a scene that never came.
        for (int frame = 0; frame < 10 && !Object::find("DesertRunner"); ++frame) runtime->step();
        Object* host = Object::find("DesertRunner");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<DesertRunner>();
        alive = game->handle<DesertRunner>();
        // One more frame passes before the clock zero and the resting height are taken, so every
        // time given to at() counts from after this step.
        runtime->step();
        started = engine::Time::time();
        runner = &game->animator->object();
        runY = runner->transform().position().y;
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT while holding the key would otherwise leave it
        // pressed.
        engine::Input::injectKey(engine::Key::UpArrow, false);
        GameSceneTest::TearDown();
    }
    // Takes a moment since the start, not a duration, so at(1.1) after at(0.25) runs another 0.85
    // s. It stops early if the game is gone, and the 1e-6 keeps rounding in the summed frame times
    // from costing an extra frame.
    void at(double seconds) {
        while (alive && engine::Time::time() - started < seconds - 1e-6) runtime->step();
    }
    float y() { return runner->transform().position().y; }
    // Rebuilds the order of the obstacles from the log; "Obstacle: " is 10 characters long, and
    // what follows is the kind.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& m : console.messages())
            if (m.text.rfind("Obstacle: ", 0) == 0) out.push_back(m.text.substr(10));
        return out;
    }

    DesertRunner* game = nullptr;
    engine::Handle<DesertRunner> alive;
    Object* runner = nullptr;
    float runY = 0;
    double started = 0;
};

TEST_F(DesertRunnerTest, ObstaclesComeInGroupsOfFourKindsUntil44SecondsAndTheRunIsWonAt54AndAHalf) {
    game->lifeHUD->_currentLifes = 100;  // every obstacle hits; the run goes on
    at(44.5);
    const std::vector<std::string> kinds = sent();
    // The tenth comes at 2 + 9 x 4.5 = 42.5 s; an eleventh would be due at 47 s, past the limit.
    ASSERT_EQ(kinds.size(), 10u) << "one at 2 s and then every 4.5 s up to 42.5 s";
    // No kind may repeat within a group of four. The ninth and tenth obstacles begin a third
    // group, too short to be checked this way.
    EXPECT_EQ(std::set<std::string>(kinds.begin(), kinds.begin() + 4).size(), 4u);
    EXPECT_EQ(std::set<std::string>(kinds.begin() + 4, kinds.begin() + 8).size(), 4u);
    at(50.2);
    EXPECT_EQ(sent().size(), 10u) << "nothing after 44 s";
    // isEnd marks the closing stretch, not the result: isGameDead is still false at 54.3 s, four
    // seconds later.
    EXPECT_TRUE(game->isEnd);
    EXPECT_NEAR(y(), -4.49f, 1e-3);
    at(54.3);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(game->isGameDead());
    // The win lies between the checks at 54.3 s and 54.7 s. From here on the game may be gone, so
    // its fields are no longer read.
    at(54.7);
    EXPECT_EQ(outro(), "c1o6g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_F(DesertRunnerTest, HoldingUpJumpsAgainAsSoonAsHeRunsAndTheDownArrowSlides) {
    engine::Input::injectKey(engine::Key::UpArrow, true);
    runtime->step();
    // canClick is false while a jump or slide is under way, which keeps the held key from starting
    // a second jump in the air.
    EXPECT_FALSE(game->canClick);
    at(0.25);
    EXPECT_NEAR(y(), runY + DesertRunner::kJumpHeight, 0.02f);
    at(1.1);
    EXPECT_NEAR(y(), runY + DesertRunner::kJumpHeight, 0.02f) << "he hangs in the air";
    at(1.45);
    EXPECT_LT(y(), runY + 0.6f) << "and comes down";
    at(1.75);
    EXPECT_GT(y(), runY + 0.3f) << "the held key jumps again at once";
    engine::Input::injectKey(engine::Key::UpArrow, false);
    // Releasing the key does not cut the jump short. The slide can begin only once he runs again,
    // so up to 240 frames are allowed for landing.
    ASSERT_TRUE([&] {
        for (int f = 0; f < 240 && !game->canClick; ++f) runtime->step();
        return game->canClick;
    }());
    // A press on the down arrow slides him: the low hit area takes over until he is up again.
    Object* down = Object::find("down_arrow");
    const auto p = down->transform().position();
    engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
    engine::Input::injectMouseButton(0, true);
    // The press needs a frame of its own: released before this step, it would never be seen as
    // held.
    runtime->step();
    engine::Input::injectMouseButton(0, false);
    runtime->stepFrames(2);
    EXPECT_FALSE(game->canClick);
    EXPECT_FALSE(game->upCol->activeSelf());
    EXPECT_TRUE(game->downCol->activeSelf());
    // Long enough for the whole slide, after which both hit areas must have swapped back.
    runtime->stepSeconds(1.6f);
    EXPECT_TRUE(game->canClick);
    EXPECT_TRUE(game->upCol->activeSelf());
    EXPECT_FALSE(game->downCol->activeSelf());
    EXPECT_EQ(game->animator->currentState(), "bopsik_running");
    EXPECT_EQ(errors(), 0);
}

TEST_F(DesertRunnerTest, APitTiltsHimCostsALifeAndTheOstrichClosesInForAMoment) {
    const float ostrichX = game->ostrich->transform().position().x;
    const float x = runner->transform().position().x;
    // Placed at the runner's own x, so they overlap without waiting for the obstacle to travel.
    Object* pit = Object::instantiate(*game->obstacles[1], {x, game->posForObstacles[1].y, 0});
    pit->setActive(true);
    runtime->stepFrames(3);
    EXPECT_EQ(logged("Groapa(Clone)"), 1);
    // Three frames of overlap must count as one hit and cost one life.
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(game->lifeHUD->_currentLifes, 2);
    runtime->stepSeconds(0.12f);
    // Sampled in mid-tilt, before he is back upright; a single later check would pass even if he
    // never tilted.
    EXPECT_LT(runner->transform().rotation(), -10.f);
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(runner->transform().rotation(), 0.f, 0.5f) << "upright again 0.3 s later";
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(game->ostrich->transform().position().x, ostrichX + 3.68f, 0.05f);
    runtime->stepSeconds(3.f);
    EXPECT_NEAR(game->ostrich->transform().position().x, ostrichX, 0.05f) << "and back after a pause";
    Object::destroy(pit);
    EXPECT_EQ(errors(), 0);
}

TEST_F(DesertRunnerTest, TheLastLifeLostEndsTheRunAtOnce) {
    game->lifeHUD->_currentLifes = 1;
    const float x = runner->transform().position().x;
    Object* lizard = Object::instantiate(*game->obstacles[2], {x, game->posForObstacles[2].y, 0});
    lizard->setActive(true);
    // The outro must be chosen within these three frames, as the lost run has no delay before its
    // end.
    runtime->stepFrames(3);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c1o6b.mp4");
    EXPECT_EQ(errors(), 0);
}

// Each pause of the drifting sand is measured from the end of the drift before it.
TEST_F(DesertRunnerTest, TheSandDriftsAfterAFullPauseEachTime) {
    // The two pauses may last 10 s each, so obstacles will hit him meanwhile; spare lives keep the
    // run from ending.
    game->lifeHUD->_currentLifes = 100;
    auto* drift = Object::find("RandomEffectDesert")->getComponent<RandomEffectDesert>();
    for (int round = 0; round < 2; ++round) {
        // In the second round this is read right after the first drift has ended, which is what
        // ties the pause to that end.
        const double pauseFrom = engine::Time::time();
        const int pause = drift->interval();
        EXPECT_GE(pause, 5);
        EXPECT_LE(pause, 10);
        // Stops 0.1 s before the pause is over; the 0.2 s step below then crosses the moment, so
        // the drift must start within that window.
        while (engine::Time::time() < pauseFrom + pause - 0.1) {
            runtime->step();
            ASSERT_FALSE(drift->showingEffect) << "round " << round;
        }
        runtime->stepSeconds(0.2f);
        ASSERT_TRUE(drift->showingEffect);
        runtime->stepSeconds(RandomEffectDesert::kDriftSeconds - 0.1f);
        while (drift->showingEffect) runtime->step();
    }
    EXPECT_EQ(logged("Show effect!"), 2);
}

TEST_F(DesertRunnerTest, RandomInputPlaysWithoutErrors) {
    // A fixed seed repeats the same presses on each run, so a failure can be reproduced.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> px(-9.5f, 9.5f), py(-5.2f, 5.2f);
    std::uniform_int_distribution<int> what(0, 2);
    // The handle is tested first, since reading isGameDead through the pointer is valid only while
    // the game exists.
    for (int n = 0; n < 150 && alive && !game->isGameDead(); ++n) {
        const int w = what(rng);
        if (w == 0) engine::Input::injectKey(engine::Key::UpArrow, true);
        if (w == 1) engine::Input::injectKey(engine::Key::DownArrow, true);
        if (w == 2) {
            engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({px(rng), py(rng)}));
            engine::Input::injectMouseButton(0, true);
        }
        runtime->stepFrames(3);
        // Everything is released whichever input was chosen, so no press carries over into the
        // next round. A round takes 3 + 9 = 12 frames, at most 1800 in all.
        engine::Input::injectKey(engine::Key::UpArrow, false);
        engine::Input::injectKey(engine::Key::DownArrow, false);
        engine::Input::injectMouseButton(0, false);
        runtime->stepFrames(9);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
