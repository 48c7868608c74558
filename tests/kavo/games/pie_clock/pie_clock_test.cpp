// The pie clock scene played headless at both difficulty levels: which ovens take part, the pie
// a click takes out at each moment of the clock, the doors, the end of the game either way, the
// music's volume, and random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/pie_clock/PieClock.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::PieClock;
using namespace KavoUtils::Interface::InterfacePlayList;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::DificultyLevel;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

constexpr int EASY = 0, HARD = 1;
constexpr int RAW = 0, BAKED = 1, BURNT = 2;

// Oven 1 starts at the same moment on both levels: hands from 1.2 s, clickable from 1.7 s, the
// first turn ends at 5.2 s, the pie is ready until 6.8 s, the next turn ends at 10.8 s.
// Oven 2: hands from 2.4 s, clickable from 2.9 s, ready from 6.4 s to 8.0 s.
// A door shut after a click takes 0.35 + 1.5 + 0.35 s.

class PieClockTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap3game5", "pie_clock"));
        openChapterAtGame(3, "cap3game5", "cap3gameintro5");
    }

    /// Loads the game at `difficulty`; game time counts from the frame in which it started.
    void load(int difficulty) {
        DificultyLevel::SelectedDifficulty = difficulty;
        // A game loaded again replaces the one before, which must not be mistaken for it.
        const engine::Handle<Object> before = game ? game->object().handle() : engine::Handle<Object>();
        game = nullptr;
        SceneManager::loadScene("cap3game5");
        Object* host = nullptr;
        for (int frame = 0; frame < 10; ++frame, runtime->step()) {
            host = Object::find("PieClock");
            if (host && host != before.get()) break;
        }
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host, before.get());
        game = host->getComponent<PieClock>();
        alive = game->handle<PieClock>();
        // The game has started once its clocks wait to grow.
        for (int frame = 0; frame < 10 && !engine::Tweens::isTweening(*game->clocks[1]); ++frame)
            runtime->step();
        ASSERT_TRUE(engine::Tweens::isTweening(*game->clocks[1]));
        started = engine::Time::time();
    }
    /// Steps frames until `seconds` of game time have passed since the start.
    void at(double seconds) {
        while (engine::Time::time() - started < seconds - 1e-6) runtime->step();
    }
    Object* door(int i) { return &game->ovenDoors[static_cast<std::size_t>(i)]->object(); }
    Object* pie(int i) { return game->pies[static_cast<std::size_t>(i)].get(); }
    int look(int i) {
        return static_cast<int>(
            pie(i)->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }
    int lives() { return game->lifeHUD->_currentLifes; }
    /// A press and release over the door, as a child's mouse gives it; the click arrives in the
    /// frame of the release (a game that ends with it is still there until the next frame).
    void clickDoor(int i) {
        const engine::Vec3 p = door(i)->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x + 1.2f, p.y - 1.f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    /// A finger's tap near the oven's front edge, off the door's own picture.
    void tapDoor(int i) {
        const engine::Vec3 p = door(i)->transform().position();
        const engine::Vec2 at = engine::Camera::main()->worldToScreen({p.x - 1.7f, p.y + 1.6f});
        engine::Input::injectTouch(1, engine::TouchPhase::Began, at);
        runtime->step();
        engine::Input::injectTouch(1, engine::TouchPhase::Ended, at);
        runtime->step();
    }
    int copies(const std::string& name) {
        int n = 0;
        for (const auto& o : SceneManager::activeScene().roots())
            if (o->name() == name + "(Clone)" && !o->isDestroyed()) ++n;
        return n;
    }
    /// Messages logged with exactly this text ("ok" is not "not ok").

    PieClock* game = nullptr;
    /// Empty once the game's scene is gone.
    engine::Handle<PieClock> alive;
    double started = 0;
};

class PieClockLevelTest : public PieClockTest, public ::testing::WithParamInterface<int> {};

TEST_P(PieClockLevelTest, OnlyTheOvensOfTheLevelTakePartEachWithItsOwnFace) {
    const auto dealtFaces = [&] {
        std::vector<unsigned> faces;
        for (int i = 0; i < kOvens; ++i)
            if (game->clocks[static_cast<std::size_t>(i)]->activeSelf())
                faces.push_back(game->clocks[static_cast<std::size_t>(i)]
                                    ->getComponent<KavoUtils::Visual::ObjectSequence>()
                                    ->CurrentChildIndex());
        return faces;
    };
    // The same seed deals the same faces (as --seed does for a whole run).
    engine::Random::seed(42);
    load(GetParam());
    const std::vector<unsigned> first = dealtFaces();
    engine::Random::seed(42);
    load(GetParam());
    EXPECT_EQ(dealtFaces(), first);

    for (int i = 0; i < kOvens; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const bool expected = GetParam() == HARD || i == 1 || i == 2;
        for (Object* part : {game->clocks[s].get(), game->oven[s].get(), game->pies[s].get(), door(i)})
            EXPECT_EQ(part->activeSelf(), expected) << part->name();
    }
    EXPECT_EQ(std::set<unsigned>(first.begin(), first.end()).size(), GetParam() == HARD ? 4u : 2u)
        << "designs are dealt without repeats";

    // The clocks grow one after the other, oven i's at i s.
    at(0.3);
    EXPECT_NEAR(game->clocks[1]->transform().localScale().x, 0.f, 1e-3);
    at(1.6);
    EXPECT_NEAR(game->clocks[1]->transform().localScale().x, 1.f, 1e-3);
    EXPECT_NEAR(game->clocks[2]->transform().localScale().x, 0.f, 1e-3);
    if (GetParam() == HARD) {
        EXPECT_NEAR(game->clocks[0]->transform().localScale().x, 1.f, 1e-3);
    }
    EXPECT_EQ(game->piesToWin(), GetParam() == HARD ? 15 : 10);
    EXPECT_EQ(errors(), 0);
}

// Raw in the first turn, baked in the rest on the full hour, burnt after a full hour: the
// same moments of oven 1 and 2 on both levels.
TEST_P(PieClockLevelTest, APieIsRawBakedOrBurntByTheClock) {
    load(GetParam());
    at(1.5);
    clickDoor(1);
    EXPECT_EQ(logged("not ok") + logged("ok"), 0) << "oven 1 takes clicks from 1.7 s";

    at(2.5);
    clickDoor(1);
    EXPECT_EQ(logged("not ok"), 1);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(look(1), RAW);
    EXPECT_EQ(copies("burnEffect"), 0) << "a raw pie does not smoke";
    EXPECT_EQ(lives(), 2);
    EXPECT_FALSE(game->lifeHUD->hearts[2]->enabled()) << "the last heart goes first";
    EXPECT_EQ(game->ovenDoors[1]->currentState(), "down_usa_cuptor");

    // While the door is open, a click does nothing; the pie goes after 0.9 s.
    at(3.0);
    clickDoor(1);
    EXPECT_EQ(logged("not ok"), 1);
    EXPECT_TRUE(pie(1)->activeSelf());
    at(3.45);
    EXPECT_FALSE(pie(1)->activeSelf());
    // Shut again with a new raw pie after 0.35 + 1.5 + 0.35 s.
    at(4.5);
    EXPECT_FALSE(game->canClickOnOven[1]);
    at(4.9);
    EXPECT_TRUE(game->canClickOnOven[1]);
    EXPECT_TRUE(pie(1)->activeSelf());
    EXPECT_EQ(look(1), RAW);
    EXPECT_EQ(game->ovenDoors[1]->currentState(), "idle_usa_cuptor");

    // The first full hour: the hands rest on it and the pie is ready.
    at(6.0);
    EXPECT_TRUE(game->isFix[1]);
    EXPECT_NEAR(game->minutes[1]->transform().rotation(), 0.f, 0.5f);
    tapDoor(1);
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_EQ(look(1), BAKED);
    EXPECT_EQ(game->goodPiesCount, 1);
    EXPECT_EQ(lives(), 2) << "a baked pie costs nothing";
    ASSERT_EQ(copies("goodEffect"), 1);

    // Oven 2's pie sat through its full hour (6.4 s to 8.0 s): at 8.5 s it is burnt.
    at(8.5);
    EXPECT_FALSE(game->isFix[2]);
    EXPECT_EQ(game->rotateCounter[2], 1);
    clickDoor(2);
    EXPECT_EQ(look(2), BURNT);
    EXPECT_EQ(copies("burnEffect"), 1);
    EXPECT_EQ(logged("not ok"), 2);
    EXPECT_EQ(lives(), 1);
    at(10.5);
    EXPECT_EQ(copies("burnEffect"), 0) << "the effects clear themselves away";
    EXPECT_FALSE(game->isGameDead());
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PieClockLevelTest, ::testing::Values(EASY, HARD),
                         [](const auto& info) { return info.param == HARD ? "Hard" : "Easy"; });

struct WinCase {
    int difficulty;
    int bakedBefore;  // pies already baked when ovens 1 and 2 give two more
    bool wins;
};

class PieClockWinTest : public PieClockTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(PieClockWinTest, TheLastBakedPieOfTheLevelWins) {
    const WinCase c = GetParam();
    load(c.difficulty);
    game->goodPiesCount = c.bakedBefore;
    at(6.5);  // ovens 1 and 2 both rest on the full hour
    clickDoor(1);
    EXPECT_FALSE(game->isGameDead());
    clickDoor(2);
    EXPECT_EQ(logged("END GAME GOOD"), c.wins ? 1 : 0);
    EXPECT_EQ(outro(), c.wins ? "c3o5g.mp4" : "");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), c.wins ? "VideoPlayer" : "cap3game5");
    // A won game is gone with its scene; one that goes on counted both pies and still takes clicks.
    EXPECT_EQ(bool(alive), !c.wins);
    if (alive) {
        EXPECT_EQ(game->goodPiesCount, c.bakedBefore + 2);
        EXPECT_TRUE(game->canClick);
    }
    EXPECT_EQ(errors(), 0);
}

// The tenth pie wins the easy level; the hard one goes on to the fifteenth.
INSTANTIATE_TEST_SUITE_P(Levels, PieClockWinTest,
                         ::testing::Values(WinCase{EASY, 8, true}, WinCase{HARD, 8, false},
                                           WinCase{HARD, 13, true}),
                         [](const auto& info) {
                             return std::string(info.param.difficulty == HARD ? "Hard" : "Easy") + "After" +
                                    std::to_string(info.param.bakedBefore);
                         });

TEST_F(PieClockTest, AWonGameStopsTheClocksAndTakesNoMoreClicks) {
    load(HARD);
    at(2.0);
    for (int i = 0; i < kOvens; ++i)
        ASSERT_TRUE(engine::Tweens::isTweening(*game->minutes[static_cast<std::size_t>(i)]));
    game->goodEnd();
    // The scene is left in a later frame; until then nothing of the game moves or listens.
    ASSERT_TRUE(alive);
    EXPECT_FALSE(game->canClick);
    for (int i = 0; i < kOvens; ++i) {
        EXPECT_FALSE(engine::Tweens::isTweening(*game->minutes[static_cast<std::size_t>(i)]));
        EXPECT_FALSE(engine::Tweens::isTweening(*game->hours[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(outro(), "c3o5g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PieClockTest, TheLastLifeLostEndsTheGameLostDespiteBakedPies) {
    load(EASY);
    at(2.5);
    clickDoor(1);  // raw
    at(3.2);
    clickDoor(2);  // raw
    at(6.0);
    clickDoor(1);  // baked
    EXPECT_EQ(game->goodPiesCount, 1);
    EXPECT_EQ(lives(), 1);
    at(8.5);
    clickDoor(2);  // burnt, the last life
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(logged("bad hit"), 2) << "the last loss is no longer a hit";
    EXPECT_EQ(outro(), "c3o5b.mp4");
    runtime->stepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "VideoPlayer");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PieClockTest, TheMusicLoopsQuietlyWhateverTheSavedVolume) {
    // As the product applies the saved volumes to every new sound manager.
    const auto id = SoundManager::OnSoundManagerCreated.add([](std::shared_ptr<SoundManager> manager) {
        manager->getLayerByName(SoundManager::BACKGROUND)->setVolume(0.9f);
    });
    load(EASY);
    SoundManager::OnSoundManagerCreated.remove(id);
    auto manager = SoundManager::current();
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(manager->getLayerByName(SoundManager::BACKGROUND)->Volume(), 0.126f);
    const auto music = manager->getAudibleSoundsByLayer(SoundManager::BACKGROUND);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0]->loop());
    EXPECT_GT(music[0]->Length(), 1.f) << "the game's own music, not a silent stand-in";
    EXPECT_NEAR(music[0]->ActualVolume(), 0.126f, 1e-4);
    EXPECT_EQ(errors(), 0);
}

// Drawn mid-play on the easy level: the outer ovens are gone, the middle ones stand with their
// clocks, and an opened door shows the inside of its oven.
TEST_F(PieClockTest, TheEasyKitchenAsDrawn) {
    load(EASY);
    at(6.0);
    clickDoor(1);
    at(6.5);
    const std::string path = dataRoot.str() + "/pie_clock.png";
    ASSERT_TRUE(runtime->screenshot(path));
    const kavotest::Image image = kavotest::readPng(path);
    ASSERT_FALSE(image.empty());
    auto pixelAt = [&](engine::Vec2 world) { return image.rgbAtWorld(world); };
    constexpr unsigned ovenRed = 0xef6f5e, doorPink = 0xf58b7c, cavity = 0x5e3834;
    EXPECT_LE(kavotest::channelDistance(pixelAt({-2.1f - 1.6f, -2.9f}), ovenRed), 24) << "oven 1's side";
    EXPECT_LE(kavotest::channelDistance(pixelAt({2.1f + 1.6f, -2.9f}), ovenRed), 24) << "oven 2's side";
    EXPECT_GT(kavotest::channelDistance(pixelAt({-6.3f - 1.6f, -2.9f}), ovenRed), 60) << "no oven 0";
    EXPECT_GT(kavotest::channelDistance(pixelAt({6.3f + 1.6f, -2.9f}), ovenRed), 60) << "no oven 3";
    // Every face design has a strongly coloured rim; the wall behind is pale.
    const auto wall = [&](engine::Vec2 p) {
        return std::min(kavotest::channelDistance(pixelAt(p), 0xfff1d6),
                        kavotest::channelDistance(pixelAt(p), 0xffe8c2));
    };
    EXPECT_GT(wall({-2.1f - 1.23f, 1.55f}), 60) << "oven 1's clock rim";
    EXPECT_LE(wall({-6.3f - 1.23f, 1.55f}), 24) << "no clock 0";
    // Oven 1's door is open and shows the inside; oven 2's is shut.
    EXPECT_LE(kavotest::channelDistance(pixelAt({-2.1f - 1.2f, -2.2f}), cavity), 24) << "inside oven 1";
    EXPECT_LE(kavotest::channelDistance(pixelAt({2.1f - 1.2f, -2.2f}), doorPink), 24) << "oven 2's door";
}

TEST_F(PieClockTest, RandomClicksAndTapsPlayWithoutErrors) {
    load(HARD);
    game->lifeHUD->_currentLifes = 100;  // so the clicking goes on for a while
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 3.f);
    std::bernoulli_distribution touch(0.3);
    for (int n = 0; n < 60 && SceneManager::activeSceneName() == "cap3game5"; ++n) {
        const engine::Vec2 p = engine::Camera::main()->worldToScreen({x(rng), y(rng)});
        if (touch(rng)) {
            engine::Input::injectTouch(1, engine::TouchPhase::Began, p);
            runtime->step();
            engine::Input::injectTouch(1, engine::TouchPhase::Ended, p);
        } else {
            engine::Input::injectMousePosition(p);
            engine::Input::injectMouseButton(0, true);
            runtime->step();
            engine::Input::injectMouseButton(0, false);
        }
        runtime->stepSeconds(0.25f);
    }
    const int taken = logged("ok") + logged("not ok");
    EXPECT_GE(taken, 8) << "clicks reached the doors through the pointer";
    if (alive) {
        EXPECT_EQ(lives() + logged("not ok"), 100);
        EXPECT_EQ(game->goodPiesCount, logged("ok"));
    } else {
        EXPECT_FALSE(outro().empty()) << "a game that ended left its outro";
    }
    EXPECT_EQ(errors(), 0);
}

// The child sees how many pies are baked out of the level's goal, and hears what to do at the start
// and on the "?" button.
TEST_F(PieClockTest, TheBakedPiesCountOnScreenAndTheHelpIsSaid) {
    load(HARD);
    auto* progress = Object::find("GameProgress")->getComponent<KavoUtils::GameUtil::GameProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->text(), "0 / 15");
    const std::string said = "GameHelp: says games/pie_clock/voices/ro/help";
    at(1.5);
    EXPECT_EQ(logged(said), 1) << "said once the game has started";
    const auto voices = SoundManager::current()->getAudibleSoundsByLayer(SoundManager::VOICE);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_GT(voices[0]->Length(), 2.f) << "the spoken sentence, not a silent stand-in";

    const std::string before = dataRoot.str() + "/before.png", after = dataRoot.str() + "/after.png";
    ASSERT_TRUE(runtime->screenshot(before));
    at(6.0);
    clickDoor(1);  // baked
    EXPECT_EQ(progress->text(), "1 / 15");
    at(7.0);
    ASSERT_TRUE(runtime->screenshot(after));
    const kavotest::Image a = kavotest::readPng(before), b = kavotest::readPng(after);
    ASSERT_FALSE(a.empty() || b.empty());
    // The first digit's box: white outlined text where the count changed, the same wall elsewhere.
    int changed = 0, white = 0;
    for (float x = -4.4f + 0.55f - 1.3f; x < -4.4f + 0.55f - 0.6f; x += 0.05f)
        for (float y = 4.1f; y < 4.9f; y += 0.05f) {
            changed += kavotest::channelDistance(a.rgbAtWorld({x, y}), b.rgbAtWorld({x, y})) > 60;
            white += kavotest::channelDistance(b.rgbAtWorld({x, y}), 0xffffff) < 30;
        }
    EXPECT_GT(changed, 20) << "the count is redrawn";
    EXPECT_GT(white, 20) << "the count is drawn in white";
    int crust = 255;
    for (float x = -5.8f; x < -4.4f; x += 0.1f)
        for (float y = 4.4f; y < 4.9f; y += 0.1f)
            crust = std::min(crust, kavotest::channelDistance(b.rgbAtWorld({x, y}), 0xe6a24a));
    EXPECT_LE(crust, 24) << "the baked pie beside the count";
    EXPECT_LE(kavotest::channelDistance(b.rgbAtWorld({7.05f - 0.45f, 4.4f}), 0xffc93c), 24) << "the ? button";

    engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({7.05f, 4.4f}));
    engine::Input::injectMouseButton(0, true);
    runtime->step();
    engine::Input::injectMouseButton(0, false);
    runtime->stepFrames(2);
    EXPECT_EQ(logged(said), 2) << "the ? says it again";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
