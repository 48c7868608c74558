// The towed swimming scene played headless: Bopsik's reach up and down by key and by arrow, the
// hits an obstacle costs (again after leaving it), the loss on the last heart and nothing after
// it, the drawing order against Bopsik and the line, the course's end after 50 s with the last
// obstacle sent before 46 s, and random input.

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
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/towed_swimming/bananaSwimm.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::TowedSwimming;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

class TowedSwimmingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game6", "towed_swimming"));
        openChapterAtGame(4, "cap4game6", "cap4gameintro6");
        SceneManager::loadScene("cap4game6");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("bananaSwimm");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<bananaSwimm>();
        alive = game->handle<bananaSwimm>();
        runtime->step();
        started = engine::Time::time();
    }
    /// Obstacles float by without touching: the template's hit box and those already sent are off.
    void harmlessRiver() {
        game->obstacles->getComponent<engine::BoxCollider2D>()->setEnabled(false);
        for (const auto& o : game->obstOnScene)
            if (o) o->getComponent<engine::BoxCollider2D>()->setEnabled(false);
        runtime->step();
    }
    /// The first obstacle, held still where it is.
    Object* heldObstacle() {
        for (int frame = 0; frame < 10 && game->obstOnScene.empty(); ++frame) runtime->step();
        Object* o = game->obstOnScene.front().get();
        engine::Tweens::kill(*o);
        return o;
    }
    void placeBopsik(float x, float y) {
        game->bopsik->transform().setPosition({x, y, 0});
        runtime->step();
        runtime->step();
    }
    void press(const std::string& arrow, bool down) {
        const engine::Vec3 p = Object::find(arrow)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, down);
        runtime->step();
    }
    float bopsikY() { return game->bopsik->transform().position().y; }
    int logged(const std::string& text) {
        const auto all = console.messages();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text == text; }));
    }
    int loggedStarting(const std::string& text) {
        const auto all = console.messages();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text.rfind(text, 0) == 0; }));
    }
    int errors() {
        return console.count(engine::LogType::Error, "") + console.count(engine::LogType::Exception, "");
    }
    std::string outro() {
        auto request = MovieConfig::Consume();
        return request ? request->targetMovie : "";
    }

    bananaSwimm* game = nullptr;
    engine::Handle<bananaSwimm> alive;
    double started = 0;
};

// Held long enough, each way of steering takes Bopsik to his limit and no further; he moves
// 0.05 a frame at 60 frames a second.
TEST_F(TowedSwimmingTest, SteeringStopsAtTheBanks) {
    harmlessRiver();
    struct Case {
        const char* name;
        bool key;
        engine::Key k;
        const char* arrow;
        float limit;
    };
    const Case cases[] = {
        {"up arrow key", true, engine::Key::UpArrow, "", bananaSwimm::kTop},
        {"down arrow key", true, engine::Key::DownArrow, "", bananaSwimm::kBottom},
        {"W key", true, engine::Key::W, "", bananaSwimm::kTop},
        {"on-screen up", false, engine::Key::UpArrow, "up", bananaSwimm::kTop},
        {"on-screen down", false, engine::Key::DownArrow, "down", bananaSwimm::kBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeBopsik(-5.5f, 0);
        const float from = bopsikY();
        if (c.key)
            engine::Input::injectKey(c.k, true);
        else
            press(c.arrow, true);
        runtime->stepSeconds(0.5f);
        EXPECT_NEAR(std::abs(bopsikY() - from), 1.5f, 0.1f) << "3 units a second";
        runtime->stepSeconds(3.f);
        EXPECT_FLOAT_EQ(bopsikY(), c.limit);
        if (c.key)
            engine::Input::injectKey(c.k, false);
        else
            press(c.arrow, false);
        runtime->step();
        const float rest = bopsikY();
        runtime->stepSeconds(0.3f);
        EXPECT_FLOAT_EQ(bopsikY(), rest) << "let go, he stays";
        // Pressed again at the bank he cannot go further, but his float rocks.
        if (c.key)
            engine::Input::injectKey(c.k, true);
        else
            press(c.arrow, true);
        runtime->stepFrames(4);
        EXPECT_GT(std::abs(game->bopsik->transform().rotation()), 0.3f);
        EXPECT_FLOAT_EQ(bopsikY(), c.limit);
        if (c.key)
            engine::Input::injectKey(c.k, false);
        else
            press(c.arrow, false);
        runtime->stepSeconds(0.5f);
        EXPECT_NEAR(game->bopsik->transform().rotation(), 0.f, 0.01f);
    }
    EXPECT_EQ(errors(), 0);
}

// An obstacle met costs a heart and splashes; leaving it and meeting it again costs another; the
// arrows are no obstacles. The last heart ends the game lost, once: the end of the course after
// it changes nothing.
TEST_F(TowedSwimmingTest, EachMeetingCostsAHeartAndTheLastLoses) {
    Object* obstacle = heldObstacle();
    const engine::Vec3 at = obstacle->transform().position();
    game->hitSomething(Object::find("up"));
    game->hitSomething(Object::find("down"));
    EXPECT_EQ(game->lifeHUD->_currentLifes, 3);

    placeBopsik(at.x, at.y);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(game->lifeHUD->_currentLifes, 2);
    int splashes = 0;
    for (const auto& o : SceneManager::activeScene().roots())
        splashes += o->name() == "splash(Clone)" ? 1 : 0;
    EXPECT_EQ(splashes, 1);
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(logged("bad hit"), 1) << "staying on it costs nothing more";
    EXPECT_TRUE(obstacle->activeSelf()) << "it keeps floating";

    placeBopsik(at.x, at.y + 3);
    placeBopsik(at.x, at.y);
    EXPECT_EQ(logged("bad hit"), 2);
    placeBopsik(at.x, at.y + 3);
    // The last heart, and in the same frame the end of the course and another meeting.
    game->hitSomething(obstacle);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_FALSE(game->canClick);
    game->endGame();
    game->hitSomething(obstacle);
    EXPECT_EQ(game->lifeHUD->_currentLifes, 0);
    EXPECT_EQ(outro(), "c4o6b.mp4");
    runtime->stepSeconds(4.f);
    EXPECT_EQ(logged("END GAME GOOD"), 0);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "");
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

// Lower on the river is nearer: an obstacle below Bopsik or below the line's start is drawn in
// front and the line behind; above both, behind with the line in front; level with both,
// nothing changes.
TEST_F(TowedSwimmingTest, DrawingOrderFollowsTheHeight) {
    harmlessRiver();
    Object* obstacle = heldObstacle();
    Object* start = game->startLine.get();
    engine::Tweens::kill(*start);
    auto* seq = obstacle->getComponent<KavoUtils::Visual::ObjectSequence>();
    auto look = [&] {
        return seq->children[static_cast<std::size_t>(seq->CurrentChildIndex())]
            ->getComponent<engine::RenderComponent>();
    };
    struct Case {
        const char* name;
        float obstacleY, bopsikY, lineY;
        int obstacleOrder, lineOrder;
    };
    const int front = bananaSwimm::kFrontOrder, behind = bananaSwimm::kBehindOrder;
    const Case cases[] = {
        {"below both", -2, 1, 1, front, behind},
        {"below the line's start only", 0, -1, 2, front, behind},
        {"below Bopsik only", 0, 2, -1, front, behind},
        {"above both", 3, 0, 1, behind, front},
        {"level with both keeps the last", 1, 1, 1, behind, front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        obstacle->transform().setPosition({2, c.obstacleY, 0});
        start->transform().setPosition({10.4f, c.lineY, 0});
        placeBopsik(-5.5f, c.bopsikY);
        EXPECT_EQ(look()->sortingOrder, c.obstacleOrder);
        EXPECT_EQ(game->linePoint->sortingOrder, c.lineOrder);
        EXPECT_NEAR(game->linePoint->points.back().y, c.lineY, 1e-4f) << "the line ends at its start";
    }
}

// Untouched, obstacles come every 2 s until 46 s, the marker climbs with the scenery, and at 50 s
// Bopsik is towed off to the right; won 3.2 s later.
TEST_F(TowedSwimmingTest, TheEndOfTheCourseWinsAfterFiftySeconds) {
    harmlessRiver();
    const float marker0 = game->progressBarInitialY;
    ASSERT_LT(marker0, 0.f);
    runtime->stepSeconds(25.f);
    EXPECT_NEAR(game->bar->transform().localPosition().y,
                marker0 * (1 + game->movingBg->transform().position().x / 172.f), 0.01f);
    EXPECT_NEAR(game->bar->transform().localPosition().y, marker0 / 2, 0.1f) << "halfway";
    while (engine::Time::time() - started < 46.1) runtime->step();
    const int sent = loggedStarting("obstacle ");
    EXPECT_EQ(sent, 23) << "one at once and one every 2 s up to 44 s";
    while (engine::Time::time() - started < 49.9) runtime->step();
    EXPECT_EQ(loggedStarting("obstacle "), sent) << "none after 46 s";
    EXPECT_FALSE(game->isEnd);
    for (int frame = 0; frame < 30 && !game->isEnd; ++frame) runtime->step();
    EXPECT_TRUE(game->isEnd);
    EXPECT_LT(engine::Time::time() - started, 50.2);
    // Everything pressed at once while he is towed off: no steering any more.
    const float y = bopsikY();
    engine::Input::injectKey(engine::Key::UpArrow, true);
    press("down", true);
    const float x = game->bopsik->transform().position().x;
    EXPECT_FALSE(game->canClick);
    EXPECT_TRUE(game->obstOnScene.empty());
    runtime->stepSeconds(1.5f);
    EXPECT_NEAR(game->bopsik->transform().position().x - x, 9.f, 0.2f) << "18 units in 3 s";
    EXPECT_FLOAT_EQ(bopsikY(), y);
    engine::Input::injectKey(engine::Key::UpArrow, false);
    press("down", false);
    EXPECT_NEAR(game->bar->transform().localPosition().y, marker0 * (1 - 171.35f / 172.f), 0.01f);
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(1.7f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "c4o6g.mp4");
    engine::Input::injectKey(engine::Key::Escape, true);
    runtime->step();
    engine::Input::injectKey(engine::Key::Escape, false);
    runtime->stepSeconds(4.f);
    EXPECT_EQ(outro(), "") << "ended once";
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TowedSwimmingTest, RandomPressesAndKeysPlayWithoutErrors) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> x(-9.4f, 9.4f), y(-5.2f, 5.2f);
    std::bernoulli_distribution useKey(0.5), upward(0.5);
    for (int n = 0; n < 60 && SceneManager::activeSceneName() == "cap4game6"; ++n) {
        if (useKey(rng)) {
            const engine::Key k = upward(rng) ? engine::Key::UpArrow : engine::Key::DownArrow;
            engine::Input::injectKey(k, true);
            runtime->stepSeconds(0.3f);
            engine::Input::injectKey(k, false);
        } else {
            engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
            engine::Input::injectMouseButton(0, true);
            runtime->stepSeconds(0.2f);
            engine::Input::injectMouseButton(0, false);
        }
        runtime->stepSeconds(0.2f);
        if (alive) {
            EXPECT_LE(bopsikY(), bananaSwimm::kTop);
            EXPECT_GE(bopsikY(), bananaSwimm::kBottom);
        }
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
