// Parrot lotto: the offers of both levels as a table of cases, and the scene played headless at
// both levels: five right picks through the pointer win, wrong picks cost a life once each, the
// end either way after its pause, and random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/parrot_lotto/ParrotLotto.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::ParrotLotto;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::DificultyLevel;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// The values written to SelectedDifficulty. They also serve as the parameter of the scene tests
// below.
constexpr int MEDIUM = 0, HARD = 1;

// The offers follow from x and n alone, so whole arrays can be compared, order included. Pictures
// come in groups of four: x / 4 is the group and x % 4 the place in it.
TEST(ParrotLottoOffers, TheHardLevelOffersTheRightHalfOnceAndFourNearMisses) {
    struct Case {
        int x, n;
        std::array<Offer, kCards> offers;
    };
    // For 19/9 the offers are the right half, the neighbouring number (8), the same place in a
    // neighbouring group (15), the neighbour within the group (18), and a half two groups and two
    // numbers away (11/7). Each step goes upwards where there is room and otherwise down, so 0/0
    // gives 1, 4, 1 and 8/2.
    for (const Case& c : {Case{19, 9, {{{19, 9}, {19, 8}, {15, 9}, {18, 9}, {11, 7}}}},
                          Case{0, 0, {{{0, 0}, {0, 1}, {4, 0}, {1, 0}, {8, 2}}}},
                          Case{11, 8, {{{11, 8}, {11, 9}, {15, 8}, {10, 8}, {19, 6}}}},
                          Case{16, 3, {{{16, 3}, {16, 4}, {12, 3}, {17, 3}, {8, 5}}}}})
        EXPECT_EQ(hardOffers(c.x, c.n), c.offers) << c.x << "/" << c.n;
}

// Only the first and third offers are fixed; the rest are drawn at random, so the cases list sets
// of allowed values. For x = 5 the group is 4 to 7, and the same place in the next group is 5 + 4
// = 9. For 17, in the last group, it is 17 - 4 = 13.
TEST(ParrotLottoOffers, TheMediumLevelOffersOneRightHalfAndItsNeighbours) {
    struct Case {
        int x;
        std::set<int> sameGroup;
        int nextPlace;
        std::set<int> others;
    };
    // All whole numbers from from to to, both ends included, without except.
    const auto range = [](int from, int to, int except) {
        std::set<int> s;
        for (int f = from; f <= to; ++f)
            if (f != except) s.insert(f);
        return s;
    };
    // Group 1 lies between other groups, so its outsiders come in two stretches: 0 to 3, and 8 to
    // 19 without 9, which is already the third offer.
    std::set<int> aroundGroup1 = range(8, 19, 9);
    for (int f = 0; f <= 3; ++f) aroundGroup1.insert(f);
    for (const Case& c : {Case{5, {4, 6, 7}, 9, aroundGroup1}, Case{2, {0, 1, 3}, 6, range(4, 19, 6)},
                          Case{17, {16, 18, 19}, 13, range(0, 15, 13)}}) {
        // Repeated because a single draw could miss a value outside the allowed set.
        for (int round = 0; round < 40; ++round) {
            const auto offers = mediumOffers(c.x);
            EXPECT_EQ(offers[0], c.x);
            EXPECT_TRUE(c.sameGroup.count(offers[1])) << c.x << ": " << offers[1];
            EXPECT_EQ(offers[2], c.nextPlace);
            EXPECT_TRUE(c.others.count(offers[3]) && c.others.count(offers[4]))
                << c.x << ": " << offers[3] << ", " << offers[4];
            // Checked for the first and last group, here x = 2 and x = 17. For x = 5 the test
            // makes no claim that the last two offers differ.
            if (c.x / 4 == 0 || c.x / 4 == 4) {
                EXPECT_NE(offers[3], offers[4]) << "one draw for both";
            }
        }
    }
}

// The parameter is the difficulty. SetUp only opens the chapter; each test calls load() itself and
// then plays through the pointer, with game and alive pointing into the loaded scene.
class ParrotLottoTest : public kavotest::GameSceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game2", "parrot_lotto"));
        openChapterAtGame(1, "cap1game2", "cap1gameintro2");
    }
    void load(int difficulty) {
        // Set before the scene loads, so that the level is in place however early the scene reads
        // it.
        DificultyLevel::SelectedDifficulty = difficulty;
        SceneManager::loadScene("cap1game2");
        Object* host = nullptr;
        // Up to ten tries with a step between them, and one more step after the try that succeeds.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("ParrotLotto");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<ParrotLotto>();
        alive = game->handle<ParrotLotto>();
        runtime->step();
    }
    // The picture's index as it is, from 0, so it can be compared directly with correctFrames and
    // correctNumbers.
    static int shown(const engine::Handle<Object>& o) {
        return static_cast<int>(o->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }
    /// The offered half with the card's picture (and on the hard level its number), read from
    /// what the scene shows.
    Object* rightHalf() {
        // counter is the card being completed, so the answer changes after each right pick. On the
        // medium level the picture alone decides; on the hard level a half with the right picture
        // and another number is a wrong one.
        for (int k = 0; k < kCards; ++k) {
            const auto s = static_cast<std::size_t>(k);
            const bool picture = shown(game->halfCardDown[s]) == game->correctFrames[game->counter];
            const bool number =
                !game->hard() || shown(game->circlesDown[s]) == game->correctNumbers[game->counter];
            if (picture && number) return game->halfCardDown[s].get();
        }
        // Nothing fits: click() then fails on the null instead of pressing somewhere.
        return nullptr;
    }
    // The nth wrong half, from 0, in the order they lie. The right one is skipped without using up
    // a count, because nth-- is evaluated only after the first comparison holds.
    Object* wrongHalf(int nth) {
        Object* right = rightHalf();
        for (const auto& h : game->halfCardDown)
            if (h.get() != right && nth-- == 0) return h.get();
        return nullptr;
    }
    void click(Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    int lives() { return game->lifeHUD->_currentLifes; }

    ParrotLotto* game = nullptr;
    engine::Handle<ParrotLotto> alive;
};

TEST_P(ParrotLottoTest, FiveRightPicksCompleteTheCardsAndWin) {
    load(GetParam());
    // Duplicates collapse in a set, so five members mean five different pictures.
    std::set<int> frames(game->correctFrames.begin(), game->correctFrames.end());
    EXPECT_EQ(frames.size(), 5u) << "five different cards";
    for (int card = 0; card < kCards; ++card) {
        const auto s = static_cast<std::size_t>(card);
        // Stops the test if the game has not moved on to this card, since rightHalf() would then
        // look for the wrong picture.
        ASSERT_EQ(game->counter, card);
        Object* half = rightHalf();
        ASSERT_NE(half, nullptr) << "the right half is offered for card " << card;
        EXPECT_EQ(game->numbersUpperUp[s]->activeSelf(), GetParam() == HARD);
        click(half);
        EXPECT_EQ(logged("ok"), card + 1);
        EXPECT_EQ(game->progress->text(), std::to_string(card + 1) + " / 5");
        EXPECT_FALSE(half->activeSelf()) << "the picked half goes onto its card";
        EXPECT_EQ(game->parrot->currentState(), "good_papagal");
        runtime->stepSeconds(0.6f);
        ASSERT_TRUE(game->fullCardUp[s]->activeSelf());
        // Four frames share one full card: frames 16 to 19 all show picture 4.
        EXPECT_EQ(shown(game->fullCardUp[s]), game->correctFrames[s] / 4) << "the full card shows its group";
        EXPECT_EQ(game->circlesUpperDown[s]->activeSelf(), GetParam() == HARD);
        // With the 0.6 s above this gives the game time to set up the next card. It is left out
        // after the last pick, so that the end's timing can be measured from there.
        if (card < kCards - 1) runtime->stepSeconds(1.f);
    }
    EXPECT_EQ(lives(), 3);
    // Brings the time since the last pick to about 1.8 s, still short of the end; the 0.8 s
    // further down takes it to about 2.6 s, just past it.
    runtime->stepSeconds(1.2f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "") << "about 2.5 s after the last pick, not before";
    runtime->stepSeconds(0.8f);
    EXPECT_EQ(outro(), "c1o2g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_P(ParrotLottoTest, WrongPicksCostALifeOnceEachAndTheLastLosesAfterAPause) {
    load(GetParam());
    // Kept in a variable so that the second click goes to the very same half.
    Object* wrong = wrongHalf(0);
    click(wrong);
    click(wrong);
    EXPECT_EQ(lives(), 2) << "the same wrong half twice costs one life";
    EXPECT_EQ(logged("bad hit"), 1);
    // Guards the dereference on the next line.
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 5");
    EXPECT_EQ(game->parrot->currentState(), "bad_papagal");
    // Halves 1 and 2, since half 0 has already been paid for and would cost nothing. They take the
    // remaining two lives.
    click(wrongHalf(1));
    click(wrongHalf(2));
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(logged("bad hit"), 2) << "no wrong-pick sound for the last life";
    click(rightHalf());
    EXPECT_EQ(logged("ok"), 0) << "no picks once the game is lost";
    // The pause before the lost ending depends on the level. The film is looked for 0.2 s before
    // the pause is over and again about 0.1 s after it.
    const float pause = GetParam() == HARD ? 1.f : 1.5f;
    runtime->stepSeconds(pause - 0.2f);
    EXPECT_EQ(outro(), "");
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(outro(), "c1o2b.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_P(ParrotLottoTest, RandomClicksPlayWithoutErrors) {
    load(GetParam());
    game->lifeHUD->_currentLifes = 100;  // so the clicking goes on for a while
    std::mt19937 rng(11);
    // Half of the clicks anywhere, half along the row of offered halves.
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 4.f), row(-4.9f, -3.5f);
    std::bernoulli_distribution onRow(0.5);
    // Five right picks win and leave the scene, so the loop may stop before 80 clicks.
    for (int n = 0; n < 80 && SceneManager::activeSceneName() == "cap1game2"; ++n) {
        // The offered halves lie in a narrow band near the bottom. Clicks spread evenly over the
        // whole screen would seldom hit them.
        const float py = onRow(rng) ? row(rng) : y(rng);
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), py}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.15f);
    }
    EXPECT_GE(logged("ok") + logged("bad hit"), 5) << "clicks reached the halves through the pointer";
    EXPECT_EQ(errors(), 0);
}

// Runs each scene test at both levels, with the level's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Levels, ParrotLottoTest, ::testing::Values(MEDIUM, HARD),
                         [](const auto& info) { return info.param == HARD ? "Hard" : "Medium"; });

}  // namespace
