// The falling feathers scene played headless: the boards a level deals, the feathers' fall,
// Bopsik's walk by arrow and key, what each catch does to the boards and the lives, both ends,
// and random input.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/falling_feathers/FeatherFall.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::FallingFeathers;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::DificultyLevel;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// Plays the falling feathers scene at a chosen difficulty and checks it through the game's fields,
// its log and its outro. Tests seed the engine's randomness where the deal matters, load the
// level, and then either watch the scheduled feathers or drop chosen ones on Bopsik. A dropped
// feather goes through his real trigger, so boards, lives and endings are reached as in play.
// Throughout, a board's stored number is a frame index starting at 0, so it asks for one feather
// more than that value.
constexpr int MEDIUM = 0, HARD = 1;

// Set-up stops short of loading the scene: each test calls load() itself, because the difficulty
// and any seed have to be in place before the level is dealt.
class FallingFeathersTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game3", "falling_feathers"));
        openChapterAtGame(2, "cap2game3", "cap2gameintro3");
    }
    void TearDown() override {
        engine::Input::injectKey(engine::Key::LeftArrow, false);
        engine::Input::injectKey(engine::Key::RightArrow, false);
        GameSceneTest::TearDown();
    }

    // May be called repeatedly in one test. The difficulty is a static value and is set before the
    // scene loads, so the new level is dealt with it.
    void load(int difficulty) {
        DificultyLevel::SelectedDifficulty = difficulty;
        // On a reload the old scene's FeatherFall can still be found by name for a while. Its
        // handle lets the loop below go on stepping until a different object turns up.
        const engine::Handle<Object> before = game ? game->object().handle() : engine::Handle<Object>();
        game = nullptr;
        SceneManager::loadScene("cap2game3");
        Object* host = nullptr;
        for (int frame = 0; frame < 10; ++frame, runtime->step()) {
            host = Object::find("FeatherFall");
            if (host && host != before.get()) break;
        }
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host, before.get());
        game = host->getComponent<FeatherFall>();
        alive = game->handle<FeatherFall>();
        // The clock starts when the feathers are scheduled, not when the scene appears, so the
        // times in at() line up with the feathers' two-second beat.
        for (int frame = 0; frame < 10 && !game->isInvoking("sendFeather"); ++frame) runtime->step();
        ASSERT_TRUE(game->isInvoking("sendFeather"));
        started = engine::Time::time();
    }
    void at(double seconds) {
        while (engine::Time::time() - started < seconds - 1e-6) runtime->step();
    }
    Object* bopsik() { return game->bopsik.get(); }
    float bopsikX() { return bopsik()->transform().position().x; }
    std::vector<Object*> falling() {
        std::vector<Object*> out;
        // Looks at root objects only and leaves out those already marked destroyed. The fall test
        // relies on the order, taking index 1 for the later feather.
        for (const auto& o : SceneManager::activeScene().roots())
            if (o->name() == "feather(Clone)" && !o->isDestroyed()) out.push_back(o.get());
        return out;
    }
    /// A feather of `colour` dropped onto Bopsik's head: caught through his trigger.
    void dropOnBopsik(int colour) {
        const engine::Vec3 p = bopsik()->transform().position();
        // The flight runs straight down through his position at the moment of the call, from 3.4
        // above to 3 below, so he should be standing still.
        Object* f = KavoUtils::GameUtil::sendAcross(*game->featherTemplate, {p.x, p.y + 3.4f, 0},
                                                    {p.x, p.y - 3.f, 0}, 1.f);
        f->getComponent<KavoUtils::Visual::ObjectSequence>()->setCurrentChildIndex(colour);
        // Ends as soon as the feather is destroyed, and after 40 frames at the latest, so a
        // feather that passes through him cannot hang the test. The step after it lets the effects
        // of the catch settle.
        for (int frame = 0; frame < 40 && !f->isDestroyed(); ++frame) runtime->step();
        runtime->step();
    }
    /// A colour no board asks for.
    int otherColour() { return game->featherTemplateFrames[3]; }
    int lives() { return game->lifeHUD->_currentLifes; }
    // Counts the small feathers switched on for board g, which is how the board shows its catches.
    int shownSlots(int g) {
        int n = 0;
        for (const auto& s : *game->allSmallFeathers[static_cast<std::size_t>(g)])
            n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // Points at the arrow's centre for the press and the release alike, and steps one frame so
    // that the game sees each change. Callers measuring a distance must count that frame.
    void press(const std::string& arrow, bool down) {
        const engine::Vec3 p = Object::find(arrow)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, down);
        runtime->step();
    }
    /// Fills every board but `except` to its number.
    void fillBoardsBut(int except) {
        for (int g = 0; g < kBoards; ++g)
            if (g != except)
                for (int n = 0; n <= game->numberFrames[static_cast<std::size_t>(g)]; ++n)
                    dropOnBopsik(game->frames[static_cast<std::size_t>(g)]);
    }

    // Valid only while its scene is loaded; a test that may have left the scene has to ask the
    // handle below first.
    FeatherFall* game = nullptr;
    engine::Handle<FeatherFall> alive;
    double started = 0;
};

class FallingFeathersLevelTest : public FallingFeathersTest, public ::testing::WithParamInterface<int> {};

// The boards ask for three different numbers of the level's range, in three different colours;
// the fourth falling colour is none of them. Seen over several seeds.
TEST_P(FallingFeathersLevelTest, TheBoardsAskForDifferentNumbersAndColours) {
    const int most = GetParam() == HARD ? 9 : 5;
    // Gathers the numbers asked over all six seeds, since a single deal may happen to stay small
    // even on the hard level.
    std::set<int> largest;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Seeded before the load because the numbers and colours are drawn while the level is set
        // up.
        engine::Random::seed(seed);
        load(GetParam());
        const auto& n = game->numberFrames;
        // A set drops duplicates, so a size of 3 means that no two boards ask for the same number.
        EXPECT_EQ(std::set<int>(n.begin(), n.end()).size(), 3u);
        for (int g = 0; g < kBoards; ++g) {
            const auto s = static_cast<std::size_t>(g);
            EXPECT_GE(n[s] + 1, 1);
            EXPECT_LE(n[s] + 1, most);
            largest.insert(n[s] + 1);
            // The picture on the board must show the number the game counts towards; both use the
            // same index starting at 0.
            EXPECT_EQ(
                game->numbers[s]->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex(),
                static_cast<unsigned>(n[s]));
            EXPECT_EQ(game->mainSmallFeathers[s]
                          ->getComponent<KavoUtils::Visual::ObjectSequence>()
                          ->CurrentChildIndex(),
                      static_cast<unsigned>(game->frames[s]));
            EXPECT_EQ(shownSlots(g), 0);
        }
        const auto& c = game->featherTemplateFrames;
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 4u);
        // The boards' colours are the first three falling ones in the same order. That leaves
        // index 3 as the colour that nobody wants, which otherColour() relies on.
        EXPECT_TRUE(std::equal(game->frames.begin(), game->frames.end(), c.begin()));
    }
    if (GetParam() == HARD) {
        EXPECT_GT(*largest.rbegin(), 5) << "the hard level asks for more than five somewhere";
    }
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FallingFeathersLevelTest, ::testing::Values(MEDIUM, HARD),
                         [](const auto& info) { return info.param == HARD ? "Hard" : "Medium"; });

TEST_F(FallingFeathersTest, AFeatherFallsEveryTwoSecondsAndIsGoneAtTheBottom) {
    load(MEDIUM);
    // Out of Bopsik's way, so nothing is caught.
    bopsik()->getComponent<engine::BoxCollider2D>()->setEnabled(false);
    at(0.1);
    auto first = falling();
    ASSERT_EQ(first.size(), 1u);
    // A handle rather than the raw pointer, because the feather is destroyed during the test and
    // must still be askable afterwards.
    const engine::Handle<Object> one = first[0]->handle();
    const float x = first[0]->transform().position().x;
    EXPECT_GE(x, -8.17f);
    EXPECT_LE(x, 5.24f);
    at(2.05);
    // Linear: halfway down after half of its 4 s.
    EXPECT_NEAR(one->transform().position().y, 0.f, 0.15f);
    ASSERT_EQ(falling().size(), 2u);
    EXPECT_NE(falling()[1]->transform().position().x, x) << "never the same x twice in a row";
    at(4.2);
    EXPECT_FALSE(one) << "destroyed at the bottom";
    // Feathers start at about 0, 2, 4, 6 and 8 s and live for 4 s. By now the first three are
    // gone, and those of 6 s and 8 s remain.
    at(8.05);
    EXPECT_EQ(falling().size(), 2u);
    EXPECT_EQ(errors(), 0);
}

// One way of walking: by key or on-screen arrow, to the left or right. The name becomes part of
// the test's name.
struct WalkCase {
    const char* name;
    bool useKey;
    bool left;
};

class FallingFeathersWalkTest : public FallingFeathersTest, public ::testing::WithParamInterface<WalkCase> {};

// 0.07 units a frame at 60 frames a second, by the on-screen arrow or the key, up to the edge of
// his stretch of beach; letting go stops him.
TEST_P(FallingFeathersWalkTest, BopsikWalksWhileHeldAndStopsAtTheEdge) {
    const WalkCase c = GetParam();
    load(MEDIUM);
    // He would catch feathers on his way, and lost lives could end the game during the long walk.
    bopsik()->getComponent<engine::BoxCollider2D>()->setEnabled(false);
    const float x0 = bopsikX();
    // Both branches step exactly one frame, so the measurements below hold for key and arrow
    // alike.
    auto hold = [&](bool down) {
        if (c.useKey) {
            engine::Input::injectKey(c.left ? engine::Key::LeftArrow : engine::Key::RightArrow, down);
            runtime->step();
        } else {
            press(c.left ? "left_arrow" : "right_arrow", down);
        }
    };
    hold(true);
    // Taken after the frame in which the press arrived, so the next 30 frames are all walking: 30
    // x 0.07 = 2.1 units.
    const float x1 = bopsikX();
    runtime->stepFrames(30);
    EXPECT_NEAR(std::abs(bopsikX() - x1), 30 * 0.07f, 0.02f);
    EXPECT_EQ(bopsikX() < x0, c.left);
    // Five seconds would allow 300 x 0.07 = 21 units, so it is the edge that stops him, and he
    // must rest on it exactly.
    runtime->stepSeconds(5);
    EXPECT_FLOAT_EQ(bopsikX(), c.left ? FeatherFall::kLeftmost : FeatherFall::kRightmost);
    hold(false);
    // Back the other way a little, then let go: he stays.
    const char* other = c.left ? "right_arrow" : "left_arrow";
    // The way back uses the on-screen arrow even in the key cases, so those also cover a change
    // from one input to the other.
    press(other, true);
    runtime->stepFrames(10);
    press(other, false);
    const float stopped = bopsikX();
    runtime->stepFrames(20);
    EXPECT_FLOAT_EQ(bopsikX(), stopped);
    // Shows that he did leave the edge; without it, a walk back that never began would pass the
    // check for standing still.
    EXPECT_NE(stopped, c.left ? FeatherFall::kLeftmost : FeatherFall::kRightmost);
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, FallingFeathersWalkTest,
                         ::testing::Values(WalkCase{"LeftArrowButton", false, true},
                                           WalkCase{"RightArrowButton", false, false},
                                           WalkCase{"LeftKey", true, true},
                                           WalkCase{"RightKey", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallingFeathersTest, AFingerSlidingOffTheArrowLetsGo) {
    load(MEDIUM);
    press("left_arrow", true);
    runtime->stepFrames(5);
    ASSERT_TRUE(game->goingLeft);
    // The finger moves away while still down and is lifted over empty beach, so the arrow gets no
    // release on itself and has to let go because the pointer left it.
    engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({0, 2}));
    runtime->step();
    engine::Input::injectMouseButton(0, false);
    runtime->step();
    const float x = bopsikX();
    runtime->stepFrames(10);
    EXPECT_FALSE(game->goingLeft);
    EXPECT_FLOAT_EQ(bopsikX(), x);
}

// Each catch, by what it is: a wanted colour fills the next slot of its board, the board's number
// completes it, and the other colour or a full board's colour costs a life.
TEST_F(FallingFeathersTest, CatchesFillTheBoardsOrCostALife) {
    engine::Random::seed(3);
    load(MEDIUM);
    game->cancelInvoke("sendFeather");  // only the feathers dropped here
    const int need0 = game->numberFrames[0] + 1;
    // Each of the three stored numbers needs its own + 1; need0 already includes the first.
    const std::string asked = std::to_string(need0 + game->numberFrames[1] + 1 + game->numberFrames[2] + 1);
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / " + asked) << "what the three boards ask together";
    for (int n = 1; n <= need0; ++n) {
        dropOnBopsik(game->frames[0]);
        EXPECT_EQ(game->countGr0, n);
        EXPECT_EQ(game->progress->text(), std::to_string(n) + " / " + asked);
        EXPECT_EQ(shownSlots(0), n);
        EXPECT_EQ(game->animator->currentState(), "down_bopsik");
    }
    EXPECT_TRUE(game->done0);
    EXPECT_EQ(logged("DONE gr 0"), 1);
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(shownSlots(1) + shownSlots(2), 0);

    // The same colour that was right a moment ago is now a mistake: the count stays at need0 and a
    // life goes.
    dropOnBopsik(game->frames[0]);  // board 0 is full
    EXPECT_EQ(game->countGr0, need0);
    EXPECT_EQ(game->progress->text(), std::to_string(need0) + " / " + asked)
        << "a feather too many counts not";
    EXPECT_EQ(logged("BAD FEATHER"), 1);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(game->animator->currentState(), "sad_bopsik");
    runtime->stepSeconds(2.2f);
    EXPECT_EQ(game->animator->currentState(), "idle_bopsik") << "sad, then idle after a second";

    dropOnBopsik(otherColour());
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(logged("bad hit"), 2);
    dropOnBopsik(otherColour());
    EXPECT_EQ(lives(), 0);
    EXPECT_EQ(logged("end game bad"), 1);
    // Set by a lost game here and by a won one in the win test, so it means that the game is
    // decided.
    EXPECT_TRUE(game->isDead);
    EXPECT_FALSE(game->canClick);
    // Decided: a feather caught in the last second changes nothing and ends nothing twice.
    dropOnBopsik(otherColour());
    // Three bad feathers were counted before the last drop, one for the full board and two of the
    // other colour. The fourth must add nothing.
    EXPECT_EQ(logged("BAD FEATHER"), 3);
    // The outro waits for about a second after the decision. The drop above takes at most 41
    // frames, so it falls inside that wait.
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(1.f);
    EXPECT_EQ(outro(), "c2o3b.mp4");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(console.count(engine::LogType::Warning, "die"), 0);
}

// The last needed feather of the last board wins while other feathers still fall, whichever
// board is the last one.
class FallingFeathersWinTest : public FallingFeathersTest, public ::testing::WithParamInterface<int> {};

TEST_P(FallingFeathersWinTest, TheLastFeatherOfTheLastBoardWins) {
    // The board completed last. Running the test for each of the three shows that winning does not
    // depend on the order in which they fill.
    const int last = GetParam();
    engine::Random::seed(7);
    load(HARD);
    fillBoardsBut(last);
    EXPECT_FALSE(game->isDead);
    const auto s = static_cast<std::size_t>(last);
    // With < instead of <=, this drops one feather fewer than asked. A board that stores 4 asks
    // for five and gets four here; one that stores 0 gets none.
    for (int n = 0; n < game->numberFrames[s]; ++n) dropOnBopsik(game->frames[s]);
    EXPECT_FALSE(game->isDead) << "one more to go";
    const int livesBefore = lives();
    dropOnBopsik(game->frames[s]);
    runtime->step();
    EXPECT_EQ(game->progress->text(),
              std::to_string(game->progress->goal) + " / " + std::to_string(game->progress->goal));
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_TRUE(game->isDead);
    EXPECT_FALSE(game->canClick);
    // Winning stops new feathers and switches off his trigger, so those still in the air can
    // neither cost a life nor start a second ending.
    EXPECT_FALSE(game->isInvoking("sendFeather")) << "no more feathers";
    EXPECT_FALSE(bopsik()->getComponent<engine::BoxCollider2D>()->enabled());
    // A feather still falling passes through him.
    dropOnBopsik(otherColour());
    EXPECT_EQ(lives(), livesBefore);
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(1.f);
    EXPECT_EQ(outro(), "c2o3g.mp4");
    // The outro is chosen first and the video scene follows, so a few frames pass before the
    // active scene is compared.
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, FallingFeathersWinTest, ::testing::Values(0, 1, 2));

// Mid-play as a child sees it: the beach, Bopsik, the three boards with their first slots filled.
TEST_F(FallingFeathersTest, TheBeachAsDrawn) {
    engine::Random::seed(2);
    load(MEDIUM);
    // A scheduled feather could fall across one of the sampled points and change its colour.
    game->cancelInvoke("sendFeather");
    dropOnBopsik(game->frames[1]);
    runtime->stepSeconds(2.5f);  // down with it, up again, and back to standing
    // The picture depends on his pose, so the fur sample further down is valid only once he is
    // standing again.
    ASSERT_EQ(game->animator->currentState(), "idle_bopsik");
    const std::string path = dataRoot.str() + "/falling_feathers.png";
    ASSERT_TRUE(runtime->screenshot(path));
    const kavotest::Image image = kavotest::readPng(path);
    ASSERT_FALSE(image.empty());
    constexpr unsigned wood = 0xd79a5b, fur = 0xf59f3a;
    // Colours are compared with a tolerance of 30, so shading and smoothing at the sampled point
    // do not fail the test.
    EXPECT_LE(kavotest::channelDistance(image.rgbAtWorld({7.75f - 0.29f, 0.65f}), wood), 30)
        << "board 1's wood";
    EXPECT_LE(kavotest::channelDistance(image.rgbAtWorld({bopsikX() + 0.55f, -3.6f}), fur), 30) << "Bopsik";
    // The filled slot must differ clearly from the pale colour, by more than 40. The empty slot of
    // board 0 is sampled at the same offset from its board and must match its own pale colour.
    EXPECT_GT(kavotest::channelDistance(image.rgbAtWorld({7.75f + 0.13f, 0.65f + 0.8f}), 0xfbe8c4), 40)
        << "board 1's first slot holds a feather";
    EXPECT_LE(kavotest::channelDistance(image.rgbAtWorld({7.75f + 0.13f, 3.75f + 0.8f}), 0xf3dcb0), 30)
        << "board 0's first slot is empty";
}

TEST_F(FallingFeathersTest, RandomPressesAndKeysPlayWithoutErrors) {
    load(HARD);
    // At most 80 rounds of half a second make 40 s. With a feather every two seconds, a hundred
    // lives cannot run out, so random play does not end in a loss.
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-9.4f, 9.4f), y(-5.2f, 5.2f);
    std::bernoulli_distribution key(0.3), left(0.5);
    // Catches could still fill all three boards, and the win would then load another scene; the
    // loop stops instead of pressing on there.
    for (int n = 0; n < 80 && SceneManager::activeSceneName() == "cap2game3"; ++n) {
        if (key(rng)) {
            const engine::Key k = left(rng) ? engine::Key::LeftArrow : engine::Key::RightArrow;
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
    }
    // After such a win the game no longer exists, and bopsikX() and lives() would read through a
    // stale pointer.
    if (alive) {
        EXPECT_GE(bopsikX(), FeatherFall::kLeftmost);
        EXPECT_LE(bopsikX(), FeatherFall::kRightmost);
        // Each bad feather costs exactly one life, so lives left and bad feathers logged always
        // add up to the starting 100.
        EXPECT_EQ(lives() + logged("BAD FEATHER"), 100);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
