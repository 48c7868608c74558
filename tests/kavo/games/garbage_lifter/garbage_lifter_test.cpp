// The garbage lifter played headless through the pointer: balloons tied where a piece is pressed
// and their limit, popping, pieces floated into the collecting zone with their own balloons, the
// reset of a level, the four levels to the win, and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/garbage_lifter/Baloon.h"
#include "kavo/games/garbage_lifter/LiftableGarbage.h"
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::GarbageLifter;
using engine::Object;
using engine::SceneManager;
using engine::Vec2;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

class GarbageLifterTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game4", "garbage_lifter"));
        openChapterAtGame(4, "cap4game4", "cap4gameintro4");
        SceneManager::loadScene("cap4game4");
        for (int frame = 0; frame < 10 && pieces().empty(); ++frame) runtime->step();
        Object* host = Object::find("SCRIPT");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<MainGarbagLifter>();
        alive = game->handle<MainGarbagLifter>();
        ASSERT_FALSE(pieces().empty());
        runtime->step();  // the pieces have started
    }

    /// The pieces of the level being played, in their order.
    std::vector<LiftableGarbage*> pieces() {
        std::vector<LiftableGarbage*> out;
        if (!game || !game->currentLevel) return out;
        for (const auto& child : game->currentLevel->children())
            if (auto* piece = child->getComponent<LiftableGarbage>(); piece && !child->isDestroyed())
                out.push_back(piece);
        return out;
    }
    Vec2 at(const Object& o) {
        const auto p = o.transform().position();
        return {p.x, p.y};
    }
    void pointerAt(Vec2 world) {
        if (engine::Camera* cam = engine::Camera::main())
            engine::Input::injectMousePosition(cam->worldToScreen(world));
    }
    /// A press and release at a world point, as a mouse gives it.
    void press(Vec2 world) {
        pointerAt(world);
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    /// `n` presses on a piece, each a little further along it.
    void tie(LiftableGarbage* piece, int n) {
        for (int i = 0; i < n; ++i)
            press(at(piece->object()) + Vec2{-0.5f + 0.5f * static_cast<float>(i % 3), 0.1f});
    }
    /// Steps until `done` holds or `seconds` of game time have passed; whether it held.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) runtime->step();
        return done();
    }
    int live(const std::vector<engine::Handle<Object>>& list) {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const auto& h) { return bool(h); }));
    }
    /// Ties enough balloons on every piece of the level and waits until the level is collected.
    bool collectLevel() {
        const int level = game->currentLevelIndex;
        for (LiftableGarbage* piece : pieces()) tie(piece, 3);
        return runUntil([&] { return !alive || game->rounds > level; }, 12);
    }

    MainGarbagLifter* game = nullptr;
    engine::Handle<MainGarbagLifter> alive;
};

TEST_F(GarbageLifterTest, APressTiesABalloonAtThePressedPointUpToTwenty) {
    std::vector<LiftableGarbage*> level = pieces();
    ASSERT_EQ(level.size(), 2u);
    EXPECT_NE(level[0]->object().getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex(),
              level[1]->object().getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex())
        << "two pieces in a row never look the same";

    const Vec2 pressed = at(level[0]->object()) + Vec2{0.6f, 0.2f};
    pointerAt(pressed);
    engine::Input::injectMouseButton(0, true);
    runtime->step();
    ASSERT_EQ(game->countTheBaloons, 1) << "the balloon comes on the press, not the release";
    engine::Input::injectMouseButton(0, false);
    Object* first = game->curBaloons.at(0).get();
    ASSERT_NE(first, nullptr);
    auto* joint = first->getComponent<engine::HingeJoint2D>();
    EXPECT_EQ(joint->connectedBody().get(), level[0]->body.get());
    const Vec2 anchor = joint->connectedAnchor();
    EXPECT_NEAR(anchor.x, 0.6f, 0.05f);
    EXPECT_NEAR(anchor.y, 0.2f, 0.05f);
    runtime->step();
    int shown = 0;
    for (const auto& look : first->getComponent<Baloon>()->baloons) shown += look->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one colour of eight";

    // Nineteen more in the same frame; the twenty-first is refused until one is popped.
    const Object& templ = *level[0]->BaloonTemplate;
    for (int i = 1; i < MainGarbagLifter::kMaxBaloons; ++i)
        EXPECT_NE(game->tieBaloon(templ, *level[1]->body, at(level[1]->object())), nullptr);
    EXPECT_EQ(game->countTheBaloons, 20);
    EXPECT_EQ(game->tieBaloon(templ, *level[1]->body, at(level[1]->object())), nullptr);
    runtime->step();
    tie(level[0], 1);
    EXPECT_EQ(game->countTheBaloons, 20);
    EXPECT_EQ(game->curBaloons.size(), 20u);

    // A press on the first balloon pops it (it is drawn over the pieces), and one more may come.
    press(first->transform().transformPoint(Baloon::kPopPoint));
    EXPECT_FALSE(game->curBaloons.empty() || game->curBaloons.front().get() == first);
    EXPECT_EQ(game->countTheBaloons, 19);
    EXPECT_EQ(live(game->curBaloons), 19);
    EXPECT_NE(Object::find("baloonPop(Clone)"), nullptr) << "the pop shows";
    EXPECT_NE(game->tieBaloon(templ, *level[1]->body, at(level[1]->object())), nullptr);
    EXPECT_EQ(game->countTheBaloons, 20);
    EXPECT_EQ(errors(), 0);
}

// One balloon cannot lift a piece; three carry one into the zone, which takes that piece's
// balloons with it and leaves the others.
TEST_F(GarbageLifterTest, APieceReachingTheZoneTakesOnlyItsOwnBalloons) {
    std::vector<LiftableGarbage*> level = pieces();
    ASSERT_EQ(level.size(), 2u);
    const Vec2 restingAt = at(level[1]->object());
    tie(level[0], 3);
    tie(level[1], 1);
    ASSERT_EQ(game->countTheBaloons, 4);
    const engine::Handle<Object> lifted = level[0]->object().handle();
    const engine::Handle<Object> stays = game->curBaloons.back();
    ASSERT_TRUE(runUntil([&] { return game->counter == 1; }, 10)) << "three balloons lift a piece";
    EXPECT_FALSE(lifted) << "the collected piece is gone";
    EXPECT_EQ(game->countTheBaloons, 1);
    ASSERT_EQ(game->curBaloons.size(), 1u);
    EXPECT_EQ(game->curBaloons[0].get(), stays.get());
    EXPECT_EQ(stays->getComponent<engine::HingeJoint2D>()->connectedBody().get(), level[1]->body.get());
    EXPECT_NEAR(at(level[1]->object()).y, restingAt.y, 0.15f) << "one balloon does not lift a piece";
    EXPECT_EQ(game->rounds, 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(GarbageLifterTest, ResetLaysTheLevelOutAgainAndKeepsTheLevelsDone) {
    ASSERT_TRUE(collectLevel());
    ASSERT_TRUE(runUntil([&] { return game->currentLevelIndex == 1 && !pieces().empty(); }, 2));
    EXPECT_EQ(game->countTheBaloons, 0);
    std::vector<LiftableGarbage*> level = pieces();
    ASSERT_EQ(level.size(), 2u);
    std::vector<Vec2> laidOut;
    for (LiftableGarbage* piece : level) laidOut.push_back(at(piece->object()));

    tie(level[0], 3);
    ASSERT_TRUE(runUntil([&] { return game->counter == 1; }, 10));
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "3 / 10") << "the first level's two and this one";
    tie(level[1], 2);
    runtime->stepSeconds(0.5f);
    ASSERT_GT(at(level[1]->object()).y, laidOut[1].y + 0.05f) << "the second piece is on its way up";

    press(at(*game->resetBtn));
    EXPECT_EQ(logged("Pieces collected: 1"), 1);
    runtime->step();
    EXPECT_EQ(game->currentLevelIndex, 1);
    EXPECT_EQ(game->rounds, 1);
    EXPECT_EQ(game->counter, 0);
    EXPECT_EQ(game->progress->text(), "2 / 10") << "the piece laid out again is to collect again";
    EXPECT_EQ(game->countTheBaloons, 0);
    EXPECT_TRUE(game->curBaloons.empty());
    EXPECT_EQ(Object::find("baloon(Clone)"), nullptr);
    level = pieces();
    ASSERT_EQ(level.size(), 2u) << "both pieces are back";
    for (std::size_t i = 0; i < level.size(); ++i) {
        EXPECT_NEAR(at(level[i]->object()).x, laidOut[i].x, 0.05f);
        EXPECT_NEAR(at(level[i]->object()).y, laidOut[i].y, 0.1f);
    }
    EXPECT_EQ(errors(), 0);
}

// In the second between a finished level and the next, the finished level is not laid out
// again, and no balloon is left behind in the air when the next level comes.
TEST_F(GarbageLifterTest, AResetBetweenLevelsLeavesNoBalloonBehind) {
    ASSERT_TRUE(collectLevel());
    ASSERT_EQ(game->currentLevelIndex, 0);
    press(at(*game->resetBtn));
    EXPECT_TRUE(pieces().empty()) << "the finished level stays finished";
    EXPECT_EQ(logged("Pieces collected: 0"), 0);
    ASSERT_TRUE(runUntil([&] { return game->currentLevelIndex == 1 && !pieces().empty(); }, 2));
    runtime->step();
    EXPECT_EQ(Object::find("baloon(Clone)"), nullptr);
    EXPECT_EQ(game->countTheBaloons, 0);
    EXPECT_EQ(pieces().size(), 2u);
    EXPECT_EQ(errors(), 0);
}

TEST_F(GarbageLifterTest, FourLevelsOfTwoTwoThreeAndThreePiecesWin) {
    const std::vector<std::size_t> expected{2, 2, 3, 3};
    // The last piece ends the game in the frame it arrives and the scene goes with it, so the
    // display is last read one piece before the goal.
    const std::vector<std::string> shown{"2 / 10", "4 / 10", "7 / 10", "9 / 10"};
    // The display is read every frame, while it is there.
    const engine::Handle<KavoUtils::GameUtil::GameProgress> progress = game->progress;
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->text(), "0 / 10");
    std::string lastShown;
    for (std::size_t level = 0; level < expected.size(); ++level) {
        ASSERT_TRUE(runUntil(
            [&] { return game->currentLevelIndex == static_cast<int>(level) && !pieces().empty(); }, 2));
        EXPECT_EQ(pieces().size(), expected[level]) << "level " << level;
        EXPECT_FALSE(game->isGameDead());
        for (LiftableGarbage* piece : pieces()) tie(piece, 3);
        ASSERT_TRUE(runUntil(
            [&] {
                if (progress) lastShown = progress->text();
                return !alive || game->rounds > static_cast<int>(level);
            },
            12))
            << "level " << level;
        EXPECT_EQ(lastShown, shown[level]);
    }
    EXPECT_EQ(logged("end game good"), 1);
    const auto request = MovieConfig::Consume();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->targetMovie, "c4o4g.mp4");
    // Presses and Escape while the game goes: nothing ends it twice.
    engine::Input::injectKey(engine::Key::Escape, true);
    runtime->step();
    engine::Input::injectKey(engine::Key::Escape, false);
    press({0, -3.4f});
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_FALSE(MovieConfig::Consume());
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(GarbageLifterTest, RandomPressesPlayWithoutErrors) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), y(-5.2f, 5.2f), jitter(-0.8f, 0.8f);
    std::bernoulli_distribution onAPiece(0.5);
    int tied = 0;
    for (int n = 0; n < 150 && alive; ++n) {
        Vec2 p{x(rng), y(rng)};
        const std::vector<LiftableGarbage*> level = pieces();
        if (onAPiece(rng) && !level.empty())
            p = at(level[static_cast<std::size_t>(n) % level.size()]->object()) +
                Vec2{jitter(rng), jitter(rng) * 0.6f};
        const int before = game->countTheBaloons;
        press(p);
        if (!alive) break;
        tied += std::max(0, game->countTheBaloons - before);
        if (n % 10 == 0) runtime->stepSeconds(0.3f);
        if (!alive) break;
        EXPECT_LE(game->countTheBaloons, MainGarbagLifter::kMaxBaloons);
        EXPECT_EQ(game->countTheBaloons, live(game->curBaloons));
    }
    EXPECT_GT(tied, 10) << "presses reached the pieces";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
