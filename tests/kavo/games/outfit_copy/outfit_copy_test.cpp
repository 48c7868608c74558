// The outfit copy scene played headless: Bopsik dressed part by part from the drawers, done
// comparing the two outfits (a part never chosen counts as look 0), a mismatch costing a life and
// waiting for the next choice, the end either way, and random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/outfit_copy/IndianCopy.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::OutfitCopy;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// The start of the name decides the part and the digit after it does not matter. Names without a
// known start fall to part 3, and "pana" shows that sharing the first letters of "pantaloni" is
// not enough.
TEST(OutfitCopyChoices, AChoiceDressesThePartItsNameSays) {
    struct Case {
        const char* name;
        int part;
    };
    for (const Case& c : {Case{"bluza3", 0}, Case{"pantaloni0", 1}, Case{"fata4", 2}, Case{"decor1", 3},
                          Case{"pana", 3}, Case{"", 3}})
        EXPECT_EQ(partOfChoice(c.name), c.part) << c.name;
}

// Loads the outfit scene for each test and plays it through injected mouse clicks. Choices go
// through the real drawers, so opening and closing them is exercised along with the dressing.
class OutfitCopyTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game6", "outfit_copy"));
        openChapterAtGame(2, "cap2game6", "cap2gameintro6");
        SceneManager::loadScene("cap2game6");
        Object* host = nullptr;
        // Looks for the object for up to ten frames. The step in the loop header also runs after
        // the find succeeds.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("IndianCopy");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<IndianCopy>();
        alive = game->handle<IndianCopy>();
        runtime->step();
    }
    void click(Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
        // Press and release fall in separate frames, so the game sees both.
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    /// Opens part `p`'s drawer, presses look `look` and closes the drawer again.
    void dress(int p, int look) {
        Object* button = game->buttons[static_cast<std::size_t>(p)].get();
        click(button);
        // The drawer needs a moment to open before its looks can be clicked, and again to close.
        runtime->stepSeconds(0.15f);
        ASSERT_TRUE(game->isOpen());
        click((*game->allSmall[static_cast<std::size_t>(p)])[static_cast<std::size_t>(look)].get());
        click(button);
        runtime->stepSeconds(0.15f);
        ASSERT_FALSE(game->isOpen());
    }
    void pressDone() { click(game->doneBtn.get()); }
    int lives() { return game->lifeHUD->_currentLifes; }

    IndianCopy* game = nullptr;
    engine::Handle<IndianCopy> alive;
};

TEST_F(OutfitCopyTest, AMismatchCostsALifeAndTheCorrectedOutfitWins) {
    for (int p = 0; p < kParts; ++p) {
        EXPECT_FALSE(game->Bopsik[static_cast<std::size_t>(p)]->activeSelf()) << "Bopsik starts undressed";
        // The model must show a look for each part, because later steps use the number as an index
        // into the drawer.
        EXPECT_GE(game->modelLook(p), 0);
    }
    pressDone();
    EXPECT_EQ(logged("bad hit") + logged("end game good"), 0) << "done does nothing before a choice";

    // The next look, wrapping at the end, is a valid index that differs from the model's: the last
    // look, kLooks - 1, gives 0.
    const int wrong = (game->modelLook(0) + 1) % kLooks;
    dress(0, wrong);
    EXPECT_TRUE(game->Bopsik[0]->activeSelf());
    EXPECT_EQ(game->bopsikLook(0), wrong);
    EXPECT_EQ(logged("bluza"), 1);
    pressDone();
    EXPECT_EQ(lives(), 2);
    // Nothing was chosen since the last comparison, so the same mismatch must not cost a second
    // life.
    pressDone();
    EXPECT_EQ(lives(), 2) << "done waits for the next choice";

    // Part 0 is dressed a second time here, which replaces the wrong look from before.
    for (int p = 0; p < kParts; ++p) dress(p, game->modelLook(p));
    EXPECT_EQ(logged("pantaloni") + logged("fata") + logged("decor"), 3);
    pressDone();
    EXPECT_EQ(logged("end game good"), 1);
    EXPECT_EQ(lives(), 2);
    // The winning movie is not requested at once: it is still absent after 1.3 seconds and has to
    // be there by 1.6.
    runtime->stepSeconds(1.3f);
    EXPECT_EQ(outro(), "") << "the celebration plays first";
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(outro(), "c2o6g.mp4");
    EXPECT_EQ(errors(), 0);
}

// The model's parts set as a scene may deal them: the parts Bopsik never wears count as look 0.
TEST_F(OutfitCopyTest, APartNeverChosenMatchesLookZero) {
    // Parts 1 and 2 get look 0 and part 3 gets look 2, while part 0 keeps the look it was dealt.
    // Only the decoration can then differ from a Bopsik dressed in part 0 alone.
    for (int p = 1; p < kParts; ++p)
        game->Indian[static_cast<std::size_t>(p)]
            ->getComponent<KavoUtils::Visual::ObjectSequence>()
            ->setCurrentChildIndex(p == 3 ? 2 : 0);
    dress(0, game->modelLook(0));
    pressDone();
    EXPECT_EQ(lives(), 2) << "the decoration differs: 2 against a part never chosen";
    // This choice corrects the one difference and also makes done react again. Parts 1 and 2 are
    // still unchosen when the outfit wins.
    dress(3, 2);
    pressDone();
    EXPECT_EQ(logged("end game good"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(OutfitCopyTest, TheLastLifeLostEndsTheGameLost) {
    const int wrong = (game->modelLook(1) + 1) % kLooks;
    for (int round = 0; round < 3; ++round) {
        // The same wrong look is chosen again each round because done reacts only after a new
        // choice, and choosing a look already worn counts as one.
        dress(1, wrong);
        pressDone();
    }
    // Three lives are lost, but only the first two mistakes log this; the third logs the lost end.
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(logged("end game bad"), 1);
    // Unlike the win, the lost end requests its movie without a waiting time.
    EXPECT_EQ(outro(), "c2o6b.mp4");
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(OutfitCopyTest, RandomClicksPlayWithoutErrors) {
    game->lifeHUD->_currentLifes = 100;  // so the clicking goes on for a while
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), y(-5.f, 5.f), right(4.f, 9.5f);
    // The drawers lie on the right, so about 70 percent of the clicks are drawn from x 4 to 9.5
    // and the rest from the full width. Evenly spread clicks would seldom open a drawer and then
    // hit a look.
    std::bernoulli_distribution nearDrawers(0.7);
    for (int n = 0; n < 120 && SceneManager::activeSceneName() == "cap2game6"; ++n) {
        const float px = nearDrawers(rng) ? right(rng) : x(rng);
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({px, y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        // The longer step after the release gives a drawer time to move before the next click.
        runtime->stepSeconds(0.12f);
    }
    // Requires at least three choices, so the run cannot pass with clicks that hit nothing.
    EXPECT_GE(logged("bluza") + logged("pantaloni") + logged("fata") + logged("decor"), 3)
        << "clicks reached the choices through the pointer";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
