// The tea bag scene played headless: the lids taking turns, a bag pressed over an open tin
// dropping in and a new tin coming up, presses over closed tins costing a life once per bag, the
// end of the game either way, and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/tea_bag/TeaGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::TeaBag;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Plays the tea bag scene without a window by pressing on bags through the pointer and reading
// back lids, lives, counter, progress text, log and outro film. The fixture waits for the first
// lid to open, so a test can start from an open tin. The helpers pick a tin by whether its lid is
// open and press its bag; a drop then blocks further presses until a new tin is up, so tests let
// about 2 s pass before the next one. Bags, tins, lids and strings share one index.
class TeaBagTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game1", "tea_bag"));
        openChapterAtGame(2, "cap2game1", "cap2gameintro1");
        SceneManager::loadScene("cap2game1");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("TeaGame");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<TeaGame>();
        alive = game->handle<TeaGame>();
        // Started once the first lid is open.
        for (int frame = 0; frame < 10 && !openLid(); ++frame) runtime->step();
        // Tests take the value of openLid() straight away, so one without an open lid must not
        // begin.
        ASSERT_TRUE(openLid());
    }

    // An optional, because tin 0 is a valid answer: `if (openLid())` asks whether a lid is open,
    // not whether its number is nonzero. It is empty in the pause between two lids.
    std::optional<int> openLid() const {
        for (int i = 0; i < kTins; ++i)
            if (game->isOpen[static_cast<std::size_t>(i)]) return i;
        return std::nullopt;
    }
    Object* bag(int i) { return game->teaBags[static_cast<std::size_t>(i)].get(); }
    Object* can(int i) { return game->cans[static_cast<std::size_t>(i)].get(); }
    /// A press and release on the bag's body, below the string's end.
    void pressBag(int i) {
        const engine::Vec3 p = bag(i)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x + 0.3f, p.y - 1.6f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    /// A bag above a closed tin.
    int closedOne() {
        // Gives the lowest closed tin: 0 as a rule, or 1 while tin 0 is the open one.
        for (int i = 0; i < kTins; ++i)
            if (!game->isOpen[static_cast<std::size_t>(i)]) return i;
        return -1;
    }
    /// Waits for the next lid to open and drops its bag; back in the waiting state after.
    void dropNext() {
        // Both conditions are needed, because a press is ignored while canClick is false. The
        // limit of 400 frames makes a lid that never opens a failure instead of an endless wait.
        for (int frame = 0; frame < 400 && !(game->canClick && openLid()); ++frame) runtime->step();
        // A failure here leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(openLid());
        pressBag(*openLid());
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    // The number of the design being shown; a tin, its lid and its bag belong together when their
    // numbers are equal.
    unsigned look(Object* o) {
        return o->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex();
    }

    TeaGame* game = nullptr;
    engine::Handle<TeaGame> alive;
};

TEST_F(TeaBagTest, EveryTinTakesPartAndNoLidOpensTwiceInARow) {
    std::set<unsigned> dealt;
    for (int i = 0; i < kTins; ++i) {
        dealt.insert(look(can(i)));
        EXPECT_EQ(look(can(i)), look(game->caps[static_cast<std::size_t>(i)].get())) << "lid matches its tin";
        EXPECT_EQ(look(can(i)), look(bag(i)));
    }
    EXPECT_EQ(dealt.size(), 4u) << "four different tins";

    // Each lid opens for 2 s, one every 3 s: watch 24 of them.
    std::vector<int> opened{*openLid()};
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(openLid()) << "still open after 1 s";
    // 2.2 s in all: past the 2 s a lid stays open, but before the next one opens at 3 s.
    runtime->stepSeconds(1.2f);
    EXPECT_FALSE(openLid()) << "closed after 2 s";
    EXPECT_NEAR(game->caps[static_cast<std::size_t>(opened[0])]->transform().rotation(), 0.f, 0.5f);
    while (opened.size() < 24) {
        runtime->step();
        if (openLid() && *openLid() != opened.back()) opened.push_back(*openLid());
        // 24 lids at one every 3 s take about 70 s, so this limit is reached only if the lids stop
        // taking turns.
        ASSERT_LT(engine::Time::time(), 120.0);
    }
    for (std::size_t n = 1; n < opened.size(); ++n) EXPECT_NE(opened[n], opened[n - 1]) << "draw " << n;
    EXPECT_EQ(std::set<int>(opened.begin(), opened.end()).size(), 4u) << "tin 0 opens too";
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TeaBagTest, ABagOverTheOpenTinDropsInAndANewTinComesUp) {
    // Kept in a variable, because another lid is open by the end of the test.
    const int i = *openLid();
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 15");
    runtime->stepSeconds(0.3f);  // the lid is up
    EXPECT_NEAR(game->caps[static_cast<std::size_t>(i)]->transform().rotation(), -90.f, 0.5f);
    pressBag(i);
    EXPECT_FALSE(game->canClick);
    // The next tin, going round from 3 to 0. Its lid is closed, so this press would cost a life if
    // it were not ignored.
    const int other = (i + 1) % kTins;
    pressBag(other);  // ignored while the bag drops
    EXPECT_EQ(lives(), 3);
    runtime->stepSeconds(0.3f);
    EXPECT_FALSE(bag(i)->activeSelf()) << "the bag went into its tin";
    EXPECT_NE(Object::find("steam(Clone)"), nullptr);
    // The string follows its bag.
    const auto* line = game->linePoints[static_cast<std::size_t>(i)].get();
    // The string's second point must stay at the bag's height even while the bag is hidden in its
    // tin.
    EXPECT_NEAR(line->points[1].y, bag(i)->transform().position().y, 1e-3);
    runtime->stepSeconds(1.f);
    EXPECT_LT(can(i)->transform().position().y, -7.f) << "the tin went down";
    EXPECT_EQ(game->counter, 1);
    EXPECT_EQ(game->progress->text(), "1 / 15") << "the bag in its tin counts";
    // About 2.1 s after the press the whole exchange is over: the tin has gone down, and a new one
    // stands at the old height with its bag back above it.
    runtime->stepSeconds(0.8f);
    EXPECT_NEAR(can(i)->transform().position().y, -3.98f, 1e-3) << "a new tin is up";
    EXPECT_NEAR(bag(i)->transform().position().y, 4.88f, 1e-3);
    EXPECT_TRUE(bag(i)->activeSelf());
    EXPECT_TRUE(game->canClick);
    ASSERT_TRUE(openLid()) << "the lids start over at once";
    EXPECT_NE(*openLid(), i);
    EXPECT_EQ(Object::find("steam(Clone)"), nullptr) << "the puff cleared itself away";
    EXPECT_EQ(errors(), 0);
}

// Follows the three lives down to none: one for the first wrong press, one after a drop has made
// the bags count again, and the last for a bag not yet pressed since that drop.
TEST_F(TeaBagTest, AClosedTinsBagCostsALifeOncePerDrop) {
    const int wrong = closedOne();
    pressBag(wrong);
    pressBag(wrong);
    EXPECT_EQ(lives(), 2) << "the second press on the same bag is free";
    EXPECT_EQ(game->progress->text(), "0 / 15");
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_TRUE(engine::Tweens::isTweening(*bag(wrong))) << "but it still swings";
    dropNext();
    // Lets the drop finish, since presses are ignored until the new tin is up.
    runtime->stepSeconds(2.f);
    const int again = closedOne();
    pressBag(again);
    EXPECT_EQ(lives(), 1) << "after a drop a bag can cost again";
    // The last life ends the game at once.
    int last = -1;
    // Must be a closed tin other than `again`, whose bag is free until the next drop. With `again`
    // 0 and tin 3 open, this ends at 2.
    for (int i = 0; i < kTins; ++i)
        if (i != again && !game->isOpen[static_cast<std::size_t>(i)]) last = i;
    pressBag(last);
    EXPECT_EQ(logged("end game bad"), 1);
    // Three presses cost a life but only two log this: the last one logs the end of the game
    // instead.
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(outro(), "c2o1b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(TeaBagTest, TheFifteenthBagWinsWithoutANewTin) {
    // Starts at 13 of 15, so the first drop is an ordinary one with a new tin and the second is
    // the winning one.
    game->counter = kBagsToWin - 2;
    dropNext();
    runtime->stepSeconds(2.f);
    EXPECT_EQ(game->counter, kBagsToWin - 1);
    EXPECT_EQ(game->progress->text(), "14 / 15");
    EXPECT_EQ(logged("END GAME GOOD"), 0);
    dropNext();
    // The tin the last bag is falling into, read now because dropNext() does not return it.
    const int i = game->openedCapNr;
    runtime->stepSeconds(0.75f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(game->progress->text(), "15 / 15");
    EXPECT_FALSE(game->isGameDead()) << "it ends 0.4 s later";
    // Until the game ends its tin stays where it is.
    float lowest = can(i)->transform().position().y;
    // Follows the lowest point, not just the final one, so a tin that sank and came back would be
    // noticed. `alive` is asked again after each step, as the step itself may end the scene.
    for (int frame = 0; frame < 30 && alive && !game->isGameDead(); ++frame) {
        runtime->step();
        if (alive) lowest = std::min(lowest, can(i)->transform().position().y);
    }
    EXPECT_NEAR(lowest, -3.98f, 1e-3) << "the tin stays";
    EXPECT_EQ(outro(), "c2o1g.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(TeaBagTest, RandomPressesPlayWithoutErrors) {
    // More lives than the 80 presses below can cost, so the scene cannot be lost. The roughly 16 s
    // of play are also too short for 15 drops of about 2 s each, so `game` can still be read after
    // the loop.
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-8.f, 8.f), y(-5.f, 5.f);  // clear of the close button
    for (int n = 0; n < 80 && SceneManager::activeSceneName() == "cap2game1"; ++n) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.2f);
    }
    // A press that reaches a bag either costs a life or drops it in, so the sum shows that the
    // random points did not all miss.
    EXPECT_GT(logged("bad hit") + game->counter, 3) << "presses reached the bags";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
