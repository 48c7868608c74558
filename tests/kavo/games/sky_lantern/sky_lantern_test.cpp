// The sky lantern scene played headless: the steady rise with the camera and the height marker,
// steering and its edges, tears and glows, a fully torn lantern whatever the hearts, the flight
// off at the top, and random input.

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
#include "kavo/games/sky_lantern/LampionGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::SkyLantern;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Plays the sky lantern scene frame by frame without a window: keys, pointer presses and planted
// colliders go in, and the lantern's position, tears, lives, log lines and outro film are read
// back. The fixture keeps a raw pointer to the game component for use while its scene lives, and a
// handle that tells whether it still does. Tests of steering, tears and lives first empty the
// course, so that only what they plant there can be met. Input helpers step the runtime
// themselves, so each call already costs game time.
class SkyLanternTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game3", "sky_lantern"));
        openChapterAtGame(3, "cap3game3", "cap3gameintro3");
        SceneManager::loadScene("cap3game3");
        Object* host = nullptr;
        // The object may take some frames to appear, so up to ten are tried. The loop steps once
        // more after finding it, before the condition is checked again.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("SCRIPT");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<LampionGame>();
        alive = game->handle<LampionGame>();
        runtime->step();
    }
    void TearDown() override {
        // Both keys are let go here too, so a test that stops early while holding one still ends
        // with it up.
        engine::Input::injectKey(engine::Key::LeftArrow, false);
        engine::Input::injectKey(engine::Key::RightArrow, false);
        GameSceneTest::TearDown();
    }
    Object* lantern() { return game->lampion.get(); }
    engine::Vec3 at() { return lantern()->transform().position(); }
    /// A thing of the sky named `name` put just above the lantern, met in the next frames.
    void meet(const std::string& name) {
        Object* thing = Object::create(name, Object::find("course"));
        const engine::Vec3 p = at();
        // The lantern climbs 20 * 0.05 = 1 unit in the frames below, which brings its position
        // level with the box's lower edge at 1.4 - 0.4 = 1.0 above the start.
        thing->transform().setPosition({p.x, p.y + 1.4f, 0});
        auto& box = thing->addComponent<engine::BoxCollider2D>();
        box.setSize({0.8f, 0.8f});
        box.setTrigger(true);
        runtime->stepFrames(20);
    }
    /// Out of the way of the course's own rows.
    void clearCourse() {
        // Only the children go; the course object itself must stay, because meet() looks it up by
        // name as the parent of what it plants.
        for (const auto& o : Object::find("course")->children()) Object::destroy(o.get());
        runtime->step();
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    void press(const std::string& arrow, bool down) {
        // The arrows ride with the camera, so the place is looked up again for the press and for
        // the release; a stored point would soon lie below the arrow.
        const engine::Vec3 p = Object::find(arrow)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, down);
        runtime->step();
    }

    LampionGame* game = nullptr;
    // Tested before `game` is used wherever the scene may have ended by itself, since the raw
    // pointer does not tell.
    engine::Handle<LampionGame> alive;
};

// 0.05 units a frame; the camera keeps the lantern at the same place on the screen, and the
// marker climbs its track from its start towards 0 over 103 units.
TEST_F(SkyLanternTest, TheLanternRisesSteadilyWithTheCameraAndTheMarker) {
    clearCourse();
    Object* camera = game->myCamera.get();
    const float y0 = at().y, cam0 = camera->transform().position().y;
    const float marker0 = game->progressBarInitialY;
    // With a start at 0 the formula below would give 0 at any height, and a marker that never
    // moved would pass.
    EXPECT_LT(marker0, -1.f);
    runtime->stepFrames(120);
    EXPECT_NEAR(at().y - y0, 120 * 0.05f, 0.01f);
    EXPECT_NEAR(camera->transform().position().y - cam0, at().y - y0, 0.01f);
    // The marker is compared with the height one frame earlier, hence the 0.05. It stands at its
    // start for a height of -2.75 and halfway at 48.75, where (48.75 + 2.75) / 103 = 0.5.
    const float expected = marker0 * (1 - (at().y - 0.05f + 2.75f) / 103.f);
    EXPECT_NEAR(game->bar->transform().localPosition().y, expected, 0.01f);
    EXPECT_NEAR(Object::find("left_arrow")->transform().position().y - camera->transform().position().y,
                -4.4f, 0.01f)
        << "the arrows ride with the camera";
    EXPECT_EQ(errors(), 0);
}

struct SteerCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    bool useKey;
    bool left;
};

class SkyLanternSteerTest : public SkyLanternTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SkyLanternSteerTest, SteeringTiltsAndStopsAtTheEdge) {
    const SteerCase c = GetParam();
    clearCourse();
    // Both ways of steering take exactly one frame per call, so the distances measured below are
    // the same for keys and arrows.
    const auto hold = [&](bool down) {
        if (c.useKey) {
            engine::Input::injectKey(c.left ? engine::Key::LeftArrow : engine::Key::RightArrow, down);
            runtime->step();
        } else {
            press(c.left ? "left_arrow" : "right_arrow", down);
        }
    };
    hold(true);
    // Read after the first held frame, so the 30 frames that follow should add 30 * 0.05 = 1.5
    // units.
    const float x1 = at().x;
    runtime->stepFrames(30);
    EXPECT_NEAR(std::abs(at().x - x1), 30 * 0.05f, 0.01f);
    EXPECT_NEAR(lantern()->transform().rotation(), c.left ? 23.f : -23.f, 0.01f);
    runtime->stepSeconds(4);
    // The value must equal the edge, not just lie near it: stopping part of a 0.05 step too far
    // would fail.
    EXPECT_FLOAT_EQ(at().x, c.left ? -LampionGame::kEdge : LampionGame::kEdge);
    hold(false);
    runtime->stepFrames(10);
    EXPECT_NEAR(lantern()->transform().rotation(), 0.f, 0.01f) << "upright again when let go";
    EXPECT_EQ(game->tears(), 0) << "the arrow beside the edge is not an obstacle";
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SkyLanternSteerTest,
                         ::testing::Values(SteerCase{"LeftArrowButton", false, true},
                                           SteerCase{"RightArrowButton", false, false},
                                           SteerCase{"LeftKey", true, true},
                                           SteerCase{"RightKey", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A glow on an intact lantern is only collected; an obstacle tears and costs a life; a glow
// then mends one tear and costs nothing.
TEST_F(SkyLanternTest, ObstaclesTearAndGlowsMend) {
    clearCourse();
    meet("GlowBlue9");
    EXPECT_EQ(game->tears(), 0);
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(Object::find("GlowBlue9"), nullptr) << "collected";
    meet("bird");
    EXPECT_EQ(game->tears(), 1);
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(logged("bad hit"), 1);
    // The second tear takes the lives from 3 to 2; the glow after it brings the tears back to 1
    // but leaves the lives at 2.
    meet("kite");
    EXPECT_EQ(game->tears(), 2);
    meet("GlowBlue10");
    EXPECT_EQ(game->tears(), 1);
    EXPECT_EQ(lives(), 2);
    EXPECT_FALSE(game->isDead);
    EXPECT_EQ(errors(), 0);
}

// However many hearts are left, the fourth tear ends the game lost: the lantern cannot fly on.
TEST_F(SkyLanternTest, AFullyTornLanternLosesEvenWithHeartsLeft) {
    clearCourse();
    // Three birds leave two of these five hearts, so the hearts cannot be what ends the game at
    // the fourth tear.
    game->lifeHUD->_currentLifes = 5;
    for (int n = 0; n < 3; ++n) meet("bird");
    EXPECT_EQ(game->tears(), 3);
    EXPECT_FALSE(game->isDead);
    ASSERT_TRUE(alive);
    meet("kite");
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c3o3b.mp4");
    // From here on only the log, the outro and the scene name are read, because the game component
    // goes with its scene.
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

// The opposite case to the one above: two hearts, and a glow between two obstacles. The kite makes
// only the first tear on a mended lantern, so the loss must come from the hearts running out.
TEST_F(SkyLanternTest, TheLastLifeLosesBeforeTheLanternIsTorn) {
    clearCourse();
    game->lifeHUD->_currentLifes = 2;
    meet("bird");
    EXPECT_EQ(logged("bad hit"), 1);
    meet("GlowBlue1");
    EXPECT_EQ(game->tears(), 0) << "mended, but the heart stays lost";
    EXPECT_EQ(lives(), 1);
    meet("kite");
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c3o3b.mp4");
    EXPECT_EQ(errors(), 0);
}

// Above 105 the lantern flies off even with birds still ahead, and the game ends won 2.3 s later.
TEST_F(SkyLanternTest, AboveTheTopTheLanternFliesOffAndWins) {
    // Starts 0.03 below the limit: one frame of 0.05 takes the lantern to 105.02, and the second
    // frame leaves room for the game to notice.
    lantern()->transform().setPosition({-3.5f, 104.97f, 0});
    runtime->stepFrames(2);
    EXPECT_EQ(logged("end game good"), 1);
    EXPECT_TRUE(game->isDead);
    EXPECT_FALSE(game->canClick);
    const float y = at().y;
    runtime->stepSeconds(1.f);
    EXPECT_NEAR(at().y - y, 7.5f, 0.3f) << "15 units up in 2 s";
    EXPECT_EQ(outro(), "");
    // Together with the second above this makes 2.4 s, just past the 2.3 s after which the game
    // ends.
    runtime->stepSeconds(1.4f);
    EXPECT_EQ(outro(), "c3o3g.mp4");
    EXPECT_EQ(logged("end game bad"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(SkyLanternTest, RandomPressesAndKeysPlayWithoutErrors) {
    // Keeps the hearts from ending the run early. Four tears can still end it, so the loop checks
    // the scene before it touches `game`.
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> x(-9.4f, 9.4f), y(-5.2f, 5.2f);
    std::bernoulli_distribution key(0.4), left(0.5);
    for (int n = 0; n < 60 && SceneManager::activeSceneName() == "cap3game3"; ++n) {
        const engine::Vec3 cam = game->myCamera->transform().position();
        if (key(rng)) {
            const engine::Key k = left(rng) ? engine::Key::LeftArrow : engine::Key::RightArrow;
            engine::Input::injectKey(k, true);
            runtime->stepSeconds(0.4f);
            engine::Input::injectKey(k, false);
        } else {
            engine::Input::injectMousePosition(
                engine::Camera::main()->worldToScreen({x(rng), cam.y + y(rng)}));
            engine::Input::injectMouseButton(0, true);
            runtime->stepSeconds(0.2f);
            engine::Input::injectMouseButton(0, false);
        }
        runtime->stepSeconds(0.2f);
    }
    if (alive) {
        EXPECT_LE(std::abs(at().x), LampionGame::kEdge);
        EXPECT_LE(game->tears(), LampionGame::kFullyTorn);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
