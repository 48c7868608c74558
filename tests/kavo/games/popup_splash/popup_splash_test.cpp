// The pop-up splash scene played headless: which figure comes from which hole, one tap per
// figure, each figure's splash going with it, the speed-up by the count, the end of the game
// either way, and random taps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "kavo/games/popup_splash/CangooBelly.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PopupSplash;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Drives the scene through injected input and reads the result from the scene's root objects, the
// component's own fields and the console log. popUp() forces a figure instead of waiting for the
// scene's timer, tap() presses on it, and the counting helpers tell what followed. The figure
// pointers are raw and keep nothing alive, so they are good only while the figure exists.
class PopupSplashTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game4", "popup_splash"));
        openChapterAtGame(2, "cap2game4", "cap2gameintro4");
        SceneManager::loadScene("cap2game4");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("CangooBelly");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<CangooBelly>();
        alive = game->handle<CangooBelly>();
        runtime->step();
        started = engine::Time::time();
    }

    /// The figures up now, oldest first.
    std::vector<Object*> figures() {
        std::vector<Object*> found;
        for (const auto& o : SceneManager::activeScene().roots())
            if (!o->isDestroyed() && (o->name() == "bopsik(Clone)" || o->name() == "kangoo(Clone)"))
                found.push_back(o.get());
        return found;
    }
    /// Makes one figure come up now and waits until it is up; returns it.
    Object* popUp() {
        // The new figure is the one whose pointer is missing from this snapshot, so the list has
        // to be taken before slideUp(). If several came up within the 0.2 s, the first in root
        // order is returned; if none did, the result is null.
        const auto before = figures();
        game->slideUp();
        runtime->stepSeconds(0.2f);
        for (Object* f : figures())
            if (std::find(before.begin(), before.end(), f) == before.end()) return f;
        return nullptr;
    }
    // Aims half a unit below the figure's origin, where it stands now. One frame has the button
    // down and the next has it up, so that a following tap counts as a new press.
    void tap(Object* figure) {
        const engine::Vec3 p = figure->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y - 0.5f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    int splashes() {
        int n = 0;
        for (const auto& o : SceneManager::activeScene().roots())
            if (!o->isDestroyed() && o->name().rfind("splash", 0) == 0 &&
                o->name().find("(Clone)") != std::string::npos)
                ++n;
        return n;
    }
    /// Figures that came up so far.
    int comeUp() {
        // Counts log lines, not objects, so a figure that has already gone down again still
        // counts.
        const auto all = console.messages();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& m) {
            return m.text.rfind("CangooBelly: figure ", 0) == 0;
        }));
    }
    int lives() { return game->lifeHUD->_currentLifes; }

    CangooBelly* game = nullptr;
    engine::Handle<CangooBelly> alive;
    double started = 0;
};

TEST_F(PopupSplashTest, BopsikFirstThenEitherFigureEachPassOfSevenFromEveryHole) {
    EXPECT_FALSE(game->tinta->activeSelf());
    // The first figure comes after 1 s, the next 5 s later.
    runtime->stepSeconds(0.9f);
    EXPECT_TRUE(figures().empty());
    // Now 1.2 s in all, 0.2 s past the first figure's start, so its rise is over before its height
    // is read.
    runtime->stepSeconds(0.3f);
    ASSERT_EQ(figures().size(), 1u);
    const float risenFrom = figures()[0]->transform().position().y - kRise;
    EXPECT_TRUE(std::abs(risenFrom - 1.0515f) < 1e-3f || std::abs(risenFrom + 4.2025f) < 1e-3f)
        << "risen out of a hole: " << risenFrom;

    std::vector<engine::Vec3> holes{figures()[0]->transform().position()};
    std::set<std::string> kinds;
    // Thirteen more make fourteen, two passes of seven. At 0.2 s each they take 2.6 s, less than
    // the 3 s stay at count 0, so the earlier ones are still up when the kinds are gathered.
    for (int n = 1; n < 14; ++n) holes.push_back(popUp()->transform().position());
    for (Object* f : figures()) kinds.insert(f->name());
    EXPECT_EQ(kinds, std::set<std::string>{"bopsik(Clone)"}) << "below three splashes only Bopsik comes";
    for (int pass = 0; pass < 2; ++pass) {
        std::set<std::pair<float, float>> distinct;
        // Pass 0 reads entries 0 to 6 and pass 1 entries 7 to 13. The set drops equal positions,
        // so seven left means that no hole was used twice within the pass.
        for (int n = 0; n < kHoles; ++n) distinct.insert({holes[pass * 7 + n].x, holes[pass * 7 + n].y});
        EXPECT_EQ(distinct.size(), 7u) << "pass " << pass;
    }
    game->counter = 3;
    for (int n = 0; n < 30; ++n) game->slideUp();
    runtime->step();
    kinds.clear();
    for (Object* f : figures()) kinds.insert(f->name());
    EXPECT_EQ(kinds.size(), 2u) << "from three splashes the kangaroo comes too";
    EXPECT_EQ(errors(), 0);
}

// Timed from the first slideUp(): the second figure starts at about 1.2 s, the taps fall between
// 1.4 and 1.5 s, the first stay is over by 3.4 s and the second ends at about 4.2 s. The count
// reaches only 2, so both stays keep their 3 s. A figure from the scene's own timer would upset
// the counts.
TEST_F(PopupSplashTest, AFigureTakesOneTapAndItsOwnSplashGoesWithIt) {
    game->cancelInvoke("slideUp");  // only the two figures made here
    Object* first = popUp();
    runtime->stepSeconds(1.f);
    Object* second = popUp();
    ASSERT_TRUE(first && second);
    tap(first);
    EXPECT_EQ(first->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex(), 1u);
    EXPECT_EQ(logged("good Hit"), 1);
    EXPECT_EQ(game->counter, 1);
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "1 / 17");
    Object* firstSplash = game->splashOf(first);
    ASSERT_NE(firstSplash, nullptr);
    EXPECT_NEAR(firstSplash->transform().position().y, first->transform().position().y + 0.7f, 1e-3f);
    tap(first);
    EXPECT_EQ(game->counter, 1) << "a second tap does nothing";
    EXPECT_EQ(game->progress->text(), "1 / 17");
    EXPECT_EQ(splashes(), 1);
    tap(second);
    ASSERT_NE(game->splashOf(second), nullptr);
    EXPECT_EQ(splashes(), 2);
    runtime->stepSeconds(0.4f);
    EXPECT_FALSE(game->splashOf(second)->getComponent<engine::Animator>()->enabled())
        << "the splash rests on its last frame";

    // The first figure's stay (3 s) ends: its splash goes, the second keeps its own.
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(game->splashOf(first), nullptr);
    ASSERT_NE(game->splashOf(second), nullptr);
    EXPECT_EQ(splashes(), 1);
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(figures().size(), 1u) << "the first went down and away";
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(splashes(), 0);
    EXPECT_EQ(errors(), 0);
}

// Among these rows the stay gets shorter at 3, 6 and 8, while the cycle restarts at 3, 5, 7 and 10
// with 5, 4, 3 and 2 s. Counts 0, 6 and 8 leave the running cycle alone.
struct PaceCase {
    int counter;
    float stay;  // a figure's stay at this count
    float next;  // seconds from this figure to the next: 4.8 when the count restarts nothing and the
                 // running 5 s cycle brings it
};

class PopupSplashPaceTest : public PopupSplashTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PopupSplashPaceTest, FiguresComeMoreOftenAndStayShorterAsTheCountGrows) {
    const PaceCase c = GetParam();
    // The first figure came at 1 s, so the 5 s cycle is due again at 6 s. Forcing one at 1.2 s
    // leaves 6 - 1.2 = 4.8 s, unless slideUp() restarts the cycle for this count.
    runtime->stepSeconds(1.2f);  // the first figure is up; the next is 5 s away
    game->counter = c.counter;
    game->slideUp();
    const double from = engine::Time::time();
    // Read after slideUp(), so that the forced figure is not taken for the next one. The wait
    // gives up after 10 s, and the time check then fails.
    const int up = comeUp();
    while (comeUp() == up && engine::Time::time() - from < 10) runtime->step();
    EXPECT_NEAR(engine::Time::time() - from, c.next, 0.1) << "the next figure";
    EXPECT_FLOAT_EQ(CangooBelly::stayTime(c.counter), c.stay);
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PopupSplashPaceTest,
                         ::testing::Values(PaceCase{0, 3.f, 4.8f}, PaceCase{3, 2.f, 5.f},
                                           PaceCase{5, 2.f, 4.f}, PaceCase{6, 1.5f, 4.8f},
                                           PaceCase{7, 1.5f, 3.f}, PaceCase{8, 1.f, 4.8f},
                                           PaceCase{10, 1.f, 2.f}),
                         [](const auto& info) { return "Count" + std::to_string(info.param.counter); });

TEST_F(PopupSplashTest, TheKangarooAtTheLastLifeLosesAndTheSeventeenthBopsikWins) {
    game->counter = 3;
    Object* kangaroo = nullptr;
    // The game picks the kind, so figures are forced until a kangaroo comes: forty tries of 0.2 s,
    // 8 s at most.
    for (int n = 0; n < 40 && !kangaroo; ++n) {
        Object* f = popUp();
        if (f && f->name() == "kangoo(Clone)") kangaroo = f;
    }
    ASSERT_NE(kangaroo, nullptr);
    game->lifeHUD->_currentLifes = 1;
    tap(kangaroo);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(logged("bad hit"), 0);
    EXPECT_EQ(outro(), "c2o4b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");

    openChapterAtGame(2, "cap2game4", "cap2gameintro4");
    SceneManager::loadScene("cap2game4");
    runtime->stepFrames(3);
    // The lost game left its scene, so the component is looked up afresh; the old pointer must not
    // be used from here on.
    game = Object::find("CangooBelly")->getComponent<CangooBelly>();
    game->counter = kBopsiksToWin - 1;
    Object* bopsik = nullptr;
    for (int n = 0; n < 40 && !bopsik; ++n) {
        Object* f = popUp();
        if (f && f->name() == "bopsik(Clone)") bopsik = f;
    }
    ASSERT_NE(bopsik, nullptr);
    tap(bopsik);
    EXPECT_EQ(game->progress->text(), "17 / 17");
    EXPECT_EQ(logged("End Game Good"), 1);
    EXPECT_FALSE(game->canClick);
    EXPECT_EQ(outro(), "c2o4g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PopupSplashTest, RandomTapsPlayWithoutErrors) {
    // A hundred lives keep taps on kangaroos from ending the game, and a count of 3 lets both
    // kinds come. A win can still leave the scene, which the loop condition watches for.
    game->lifeHUD->_currentLifes = 100;
    game->counter = 3;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-8.f, 8.f), y(-5.f, 3.f);
    for (int n = 0; n < 100 && SceneManager::activeSceneName() == "cap2game4"; ++n) {
        if (n % 10 == 0) game->slideUp();
        const auto up = figures();
        engine::Vec2 p{x(rng), y(rng)};
        // Every third round aims at the newest figure, at most 34 of the 100, so that the final
        // check does not depend on random points happening to hit one.
        if (!up.empty() && n % 3 == 0)
            p = {up.back()->transform().position().x, up.back()->transform().position().y - 0.5f};
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen(p));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.1f);
    }
    EXPECT_GT(logged("good Hit") + logged("bad hit"), 3) << "taps reached the figures";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
