// The tent puzzle scene played headless at both levels: the tent and pieces of the level, a piece
// picked and put in its slot through the pointer, wrong slots costing a life once each, a placed
// slot taking no other piece, the end either way, and random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/tent_puzzle/IndianTent.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::TentPuzzle;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::DificultyLevel;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

constexpr int MEDIUM = 0, HARD = 1;

class TentPuzzleTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game5", "tent_puzzle"));
        openChapterAtGame(2, "cap2game5", "cap2gameintro5");
    }
    void load(int difficulty) {
        DificultyLevel::SelectedDifficulty = difficulty;
        SceneManager::loadScene("cap2game5");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("IndianTent");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<IndianTent>();
        alive = game->handle<IndianTent>();
        runtime->step();
    }
    const IndianTent::Parts& slots() { return *game->allBigParts[static_cast<std::size_t>(game->lvlNr)]; }
    const IndianTent::Parts& pieces() { return *game->allSmallParts[static_cast<std::size_t>(game->lvlNr)]; }
    int frameOf(Object* piece) {
        return static_cast<int>(
            piece->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }
    /// The loose piece showing piece `n`, and the slot named `n`.
    Object* piece(int n) {
        for (const auto& p : pieces())
            if (frameOf(p.get()) == n) return p.get();
        return nullptr;
    }
    Object* slot(int n) {
        for (const auto& s : slots())
            if (s->name() == std::to_string(n)) return s.get();
        return nullptr;
    }
    float alpha(Object* o) { return o->getComponentsInChildren<engine::SpriteRenderer>().at(0)->color.a; }
    /// A press and release on the object's middle, as a child's mouse gives it.
    void click(Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
        runtime->step();
    }
    int lives() { return game->lifeHUD->_currentLifes; }

    IndianTent* game = nullptr;
    /// Empty once the game's scene is gone.
    engine::Handle<IndianTent> alive;
};

class TentPuzzleLevelTest : public TentPuzzleTest, public ::testing::WithParamInterface<int> {};

// The level's tent alone, its pieces dealt in a random order, each piece put in its slot; the
// last one celebrates and wins 1.5 s later.
TEST_P(TentPuzzleLevelTest, EveryPieceInItsSlotWins) {
    load(GetParam());
    const int n = GetParam() == HARD ? 8 : 6;
    EXPECT_EQ(game->lvlNr / 2, GetParam()) << "tents 0 and 1 are medium, 2 and 3 hard";
    for (int t = 0; t < kTents; ++t)
        EXPECT_EQ(game->lvls[static_cast<std::size_t>(t)]->activeSelf(), t == game->lvlNr);
    ASSERT_EQ(static_cast<int>(pieces().size()), n);
    std::set<int> dealt;
    for (const auto& p : pieces()) dealt.insert(frameOf(p.get()));
    EXPECT_EQ(static_cast<int>(dealt.size()), n) << "every piece once";
    for (const auto& s : slots()) EXPECT_FLOAT_EQ(alpha(s.get()), 0.f) << "slots start hidden";
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / " + std::to_string(n));

    for (int k = 0; k < n; ++k) {
        Object* p = piece(k);
        click(p);
        EXPECT_FLOAT_EQ(alpha(p), 0.3f) << "a picked piece shows faintly";
        click(slot(k));
        EXPECT_FLOAT_EQ(alpha(slot(k)), 1.f);
        EXPECT_FALSE(p->activeSelf());
        EXPECT_EQ(game->counter, k + 1);
        EXPECT_EQ(game->progress->text(), std::to_string(k + 1) + " / " + std::to_string(n));
    }
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(outro(), "") << "the celebration plays first";
    runtime->stepSeconds(1.6f);
    EXPECT_EQ(outro(), "c2o5g.mp4");
    EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, TentPuzzleLevelTest, ::testing::Values(MEDIUM, HARD),
                         [](const auto& info) { return info.param == HARD ? "Hard" : "Medium"; });

// After a wrong slot the same slot is refused for that piece and the piece cannot be changed; a
// placed slot takes no other piece; the third wrong slot loses.
TEST_F(TentPuzzleTest, WrongSlotsCostALifeEachAndTheLastLoses) {
    load(MEDIUM);
    // A slot pressed before any piece is picked shakes, and nothing is tried.
    click(slot(3));
    EXPECT_TRUE(engine::Tweens::isTweening(*slot(3)));
    EXPECT_EQ(logged("check"), 0);
    EXPECT_EQ(lives(), 3);

    Object* first = piece(0);
    click(first);
    click(slot(1));
    EXPECT_EQ(lives(), 2);
    EXPECT_EQ(logged("not ok"), 1);
    EXPECT_EQ(game->progress->text(), "0 / 6");
    click(slot(1));
    EXPECT_EQ(lives(), 2) << "a slot tried wrongly is not taken again for this piece";
    click(piece(2));
    EXPECT_EQ(game->currentSmall.get(), first) << "the piece stays picked";
    EXPECT_FLOAT_EQ(alpha(piece(2)), 1.f);

    click(slot(0));
    EXPECT_EQ(logged("ok"), 1);
    // Slot 1 may be tried again by the next piece, and the placed slot 0 takes no other piece.
    click(piece(1));
    click(slot(0));
    EXPECT_EQ(lives(), 1);
    EXPECT_FLOAT_EQ(alpha(slot(0)), 1.f);
    Object* last = slot(2);
    click(last);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c2o5b.mp4");
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TentPuzzleTest, RandomClicksPlayWithoutErrors) {
    load(HARD);
    game->lifeHUD->_currentLifes = 100;  // so the clicking goes on for a while
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 4.f);
    for (int n = 0; n < 120 && SceneManager::activeSceneName() == "cap2game5"; ++n) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.1f);
    }
    EXPECT_GE(logged("check"), 5) << "clicks reached pieces and slots through the pointer";
    EXPECT_EQ(logged("check"), logged("ok") + logged("not ok"));
    EXPECT_EQ(errors(), 0);
}

}  // namespace
