// The popcorn catcher scene played headless: the drops, Bopsik's walk and its edges, what each
// catch does, the 24th popcorn, the last life, and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/popcorn_catcher/PopcornCatcher.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PopcornCatcher;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

class PopcornCatcherTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game6", "popcorn_catcher"));
        openChapterAtGame(3, "cap3game6", "cap3gameintro6");
        SceneManager::loadScene("cap3game6");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step())
            host = Object::find("PopcornCatcher");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<PopcornCatcher>();
        alive = game->handle<PopcornCatcher>();
        for (int frame = 0; frame < 10 && !game->isInvoking("sendCorn"); ++frame) runtime->step();
        ASSERT_TRUE(game->isInvoking("sendCorn"));
        started = engine::Time::time();
    }
    void TearDown() override {
        engine::Input::injectKey(engine::Key::LeftArrow, false);
        engine::Input::injectKey(engine::Key::RightArrow, false);
        GameSceneTest::TearDown();
    }
    void at(double seconds) {
        while (engine::Time::time() - started < seconds - 1e-6) runtime->step();
    }
    Object* bopsik() { return &game->bopsik->object(); }
    float bopsikX() { return bopsik()->transform().position().x; }
    std::vector<Object*> falling() {
        std::vector<Object*> out;
        for (const auto& o : SceneManager::activeScene().roots())
            if (!o->isDestroyed() && (o->name() == "Popcorn(Clone)" || o->name() == "stone(Clone)"))
                out.push_back(o.get());
        return out;
    }
    /// A popcorn of `look` (or a stone, look -1) dropped onto Bopsik: caught through his trigger.
    void drop(int look) {
        const engine::Vec3 p = bopsik()->transform().position();
        Object* original = look < 0 ? game->badCorn.get() : game->goodCorn.get();
        Object* f =
            KavoUtils::GameUtil::sendAcross(*original, {p.x, p.y + 3.2f, 0}, {p.x, p.y - 3.f, 0}, 1.f);
        if (look >= 0) f->getComponent<KavoUtils::Visual::ObjectSequence>()->setCurrentChildIndex(look);
        for (int frame = 0; frame < 40 && !f->isDestroyed(); ++frame) runtime->step();
        runtime->step();
    }
    /// No more drops than the test's own.
    void clearDrops() {
        game->cancelInvoke("sendCorn");
        for (Object* o : falling()) Object::destroy(o);
        runtime->step();
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    void press(const std::string& arrow, bool down) {
        const engine::Vec3 p = Object::find(arrow)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, down);
        runtime->step();
    }

    PopcornCatcher* game = nullptr;
    engine::Handle<PopcornCatcher> alive;
    double started = 0;
};

// An item every 1.5 s from x -5 to 6.85, from y 6.2 to -6.2 in 4 s, then gone; popcorn about
// twice as often as stones.
TEST_F(PopcornCatcherTest, ItemsFallEveryOneAndAHalfSecondsAndGoAtTheBottom) {
    bopsik()->getComponent<engine::BoxCollider2D>()->setEnabled(false);
    at(0.05);
    ASSERT_EQ(falling().size(), 1u);
    const engine::Handle<Object> first = falling()[0]->handle();
    const float y0 = first->transform().position().y;
    EXPECT_LE(y0, 6.2f);
    EXPECT_GT(y0, 5.9f);
    at(2.05);
    EXPECT_NEAR(first->transform().position().y, y0 - 2 * 3.1f, 0.02f) << "12.4 units in 4 s, steadily";
    EXPECT_EQ(falling().size(), 2u);
    at(4.1);
    EXPECT_FALSE(first);
    int popcorn = 0, stones = 0;
    for (int n = 0; n < 60; ++n) {
        runtime->stepSeconds(1.5f);
        for (Object* o : falling()) {
            const float x = o->transform().position().x;
            EXPECT_GE(x, -5.f);
            EXPECT_LE(x, 6.85f);
        }
    }
    popcorn = logged("ok");  // nothing is caught with the hit box off
    EXPECT_EQ(popcorn, 0);
    for (const auto& m : console.messages()) {
        popcorn += m.text.starts_with("popcorn from x") ? 1 : 0;
        stones += m.text.starts_with("stone from x") ? 1 : 0;
    }
    EXPECT_GT(popcorn, stones);
    EXPECT_GT(stones, 8);
    EXPECT_EQ(errors(), 0);
}

struct WalkCase {
    const char* name;
    bool useKey;
    bool left;
};

class PopcornCatcherWalkTest : public PopcornCatcherTest, public ::testing::WithParamInterface<WalkCase> {};

// 0.07 a frame while held, to x -6.85 or 7.43, where the arrow beside him is not mistaken for a
// catch; letting go stops him.
TEST_P(PopcornCatcherWalkTest, BopsikWalksWhileHeldAndStopsAtTheEdge) {
    const WalkCase c = GetParam();
    clearDrops();  // only the arrow is near him
    const auto hold = [&](bool down) {
        if (c.useKey) {
            engine::Input::injectKey(c.left ? engine::Key::LeftArrow : engine::Key::RightArrow, down);
            runtime->step();
        } else {
            press(c.left ? "left" : "right", down);
        }
    };
    hold(true);
    const float x1 = bopsikX();
    runtime->stepFrames(20);
    EXPECT_NEAR(std::abs(bopsikX() - x1), 20 * 0.07f, 0.02f);
    runtime->stepSeconds(4);
    EXPECT_FLOAT_EQ(bopsikX(), c.left ? PopcornCatcher::kLeftmost : PopcornCatcher::kRightmost);
    hold(false);
    const float stopped = bopsikX();
    runtime->stepFrames(20);
    EXPECT_FLOAT_EQ(bopsikX(), stopped);
    EXPECT_TRUE(Object::find(c.left ? "left" : "right")) << "the arrow is still there";
    EXPECT_EQ(logged("not ok") + logged("ok"), 0);
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, PopcornCatcherWalkTest,
                         ::testing::Values(WalkCase{"LeftArrowButton", false, true},
                                           WalkCase{"RightArrowButton", false, false},
                                           WalkCase{"LeftKey", true, true},
                                           WalkCase{"RightKey", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 24th popcorn wins: the row shows every look caught, the count "n / 24" follows each catch,
// the win effects appear, what still falls is ignored, and the game ends 1.5 s later.
TEST_F(PopcornCatcherTest, TheTwentyFourthPopcornWins) {
    clearDrops();
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 24");
    for (int n = 0; n < kCorns - 1; ++n) {
        drop(n % 5);
        EXPECT_EQ(game->counter, n + 1);
        EXPECT_EQ(game->progress->text(), std::to_string(n + 1) + " / 24");
        const auto& slot = game->allSmallCorns[static_cast<std::size_t>(n)];
        EXPECT_TRUE(slot->activeSelf());
        EXPECT_EQ(slot->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex(),
                  static_cast<unsigned>(n % 5));
    }
    EXPECT_EQ(game->bopsik->currentState(), "eating_bopsik");
    EXPECT_FALSE(game->allSmallCorns[kCorns - 1]->activeSelf());
    EXPECT_FALSE(game->isDead);
    drop(2);
    EXPECT_EQ(game->progress->text(), "24 / 24");
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_TRUE(game->isDead);
    EXPECT_FALSE(game->canClick);
    EXPECT_FALSE(game->isInvoking("sendCorn"));
    EXPECT_FALSE(bopsik()->getComponent<engine::BoxCollider2D>()->enabled());
    int effects = 0;
    for (const auto& o : SceneManager::activeScene().roots())
        effects += o->name() == "endEffect(Clone)" ? 1 : 0;
    EXPECT_EQ(effects, 5);
    drop(-1);
    EXPECT_EQ(lives(), 3) << "a stone after the win passes through";
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(outro(), "c3o6g.mp4");
    EXPECT_EQ(errors(), 0);
}

// The count under the row of bowls is drawn: white outlined digits that change with a catch,
// beside a popcorn.
TEST_F(PopcornCatcherTest, TheCountOfPopcornCaughtIsDrawnUnderTheBowls) {
    clearDrops();
    const std::string before = dataRoot.str() + "/before.png", after = dataRoot.str() + "/after.png";
    ASSERT_TRUE(runtime->screenshot(before));
    drop(0);
    EXPECT_EQ(game->progress->text(), "1 / 24");
    runtime->stepSeconds(0.5f);  // the bounce is over
    ASSERT_TRUE(runtime->screenshot(after));
    const kavotest::Image a = kavotest::readPng(before), b = kavotest::readPng(after);
    ASSERT_FALSE(a.empty() || b.empty());
    // The first digit's box, left in the text centred 0.55 right of the display's centre.
    const engine::Vec2 at = game->progress->object().transform().position().xy();
    int changed = 0, white = 0;
    for (float x = at.x + 0.55f - 1.3f; x < at.x + 0.55f - 0.6f; x += 0.05f)
        for (float y = at.y - 0.4f; y < at.y + 0.4f; y += 0.05f) {
            changed += kavotest::channelDistance(a.rgbAtWorld({x, y}), b.rgbAtWorld({x, y})) > 60;
            white += kavotest::channelDistance(b.rgbAtWorld({x, y}), 0xffffff) < 30;
        }
    EXPECT_GT(changed, 20) << "the count is redrawn";
    EXPECT_GT(white, 20) << "the count is drawn in white";
    // The popcorn picture on its left: gone when the display is hidden, near its own cream there.
    const std::string hidden = dataRoot.str() + "/hidden.png";
    game->progress->object().setActive(false);
    ASSERT_TRUE(runtime->screenshot(hidden));
    const kavotest::Image c = kavotest::readPng(hidden);
    int popcorn = 0;
    for (float x = at.x - 1.5f; x < at.x - 0.7f; x += 0.05f)
        for (float y = at.y - 0.35f; y < at.y + 0.35f; y += 0.05f)
            popcorn += kavotest::channelDistance(b.rgbAtWorld({x, y}), c.rgbAtWorld({x, y})) > 30 &&
                       kavotest::channelDistance(b.rgbAtWorld({x, y}), 0xfffdf5) < 30;
    EXPECT_GT(popcorn, 20) << "the popcorn beside the count";
    EXPECT_EQ(errors(), 0);
}

// Stones cost a life each; the last one ends the game lost at once, and what is caught after it
// changes nothing and ends nothing again.
TEST_F(PopcornCatcherTest, TheLastLifeLostEndsTheGameOnce) {
    clearDrops();
    drop(0);
    drop(-1);
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(logged("not ok"), 1);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(game->bopsik->currentState(), "bad_bopsik");
    runtime->stepSeconds(2.5f);
    EXPECT_EQ(game->bopsik->currentState(), "idle_bopsik") << "standing again 1.5 s after the fright";
    drop(-1);
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(game->counter, 1);
    EXPECT_EQ(game->progress->text(), "1 / 24") << "stones take nothing off the count";
    // Two stones at once on the last life: the first ends the game, the second changes nothing.
    const engine::Vec3 p = bopsik()->transform().position();
    for (int n = 0; n < 2; ++n)
        KavoUtils::GameUtil::sendAcross(*game->badCorn, {p.x + 0.1f * n, p.y + 2.f, 0}, {p.x, p.y - 3.f, 0},
                                        1.f);
    // The game leaves its scene soon after: only its log and its outro are read from here on.
    for (int frame = 0; frame < 10 && logged("end game bad") == 0; ++frame) runtime->step();
    runtime->step();
    EXPECT_EQ(logged("not ok"), 3);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c3o6b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PopcornCatcherTest, RandomPressesAndKeysPlayWithoutErrors) {
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> x(-9.4f, 9.4f), y(-5.2f, 5.2f);
    std::bernoulli_distribution key(0.4), left(0.5);
    for (int n = 0; n < 80 && SceneManager::activeSceneName() == "cap3game6"; ++n) {
        if (key(rng)) {
            const engine::Key k = left(rng) ? engine::Key::LeftArrow : engine::Key::RightArrow;
            engine::Input::injectKey(k, true);
            runtime->stepSeconds(0.4f);
            engine::Input::injectKey(k, false);
        } else {
            engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
            engine::Input::injectMouseButton(0, true);
            runtime->stepSeconds(0.2f);
            engine::Input::injectMouseButton(0, false);
        }
        runtime->stepSeconds(0.2f);
    }
    if (alive) {
        EXPECT_EQ(lives() + logged("not ok"), 100);
        EXPECT_EQ(game->counter, logged("ok"));
        EXPECT_TRUE(Object::find("left") && Object::find("right"));
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
