// The fan decorating scene played headless: the drawers open one at a time and close again by
// their own button (also when a second button is pressed while one closes), the choices go onto
// the fan, and done wins only after a choice; random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/fan_decorating/EvantaiGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"

using namespace KavoUtils::Games::FanDecorating;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

constexpr float kDrawerX = -10.6f;

class FanDecoratingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap1game3", "fan_decorating"));
        openChapterAtGame(1, "cap1game3", "cap1gameintro3");
        SceneManager::loadScene("cap1game3");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("EvantaiGame");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<EvantaiGame>();
        alive = game->handle<EvantaiGame>();
        runtime->step();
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
    Object* button(int c) { return game->buttons[static_cast<std::size_t>(c)].get(); }
    const EvantaiGame::Choices& items(int c) {
        const std::array<const EvantaiGame::Choices*, kCategories> all{&game->colorSmall, &game->formSmall,
                                                                       &game->flowerSmall, &game->snurSmall};
        return *all[static_cast<std::size_t>(c)];
    }
    /// How far drawer `c`'s choices stand out of their place off the left edge.
    float out(int c) { return items(c)[0]->transform().position().x - kDrawerX; }
    int shown(const engine::Handle<Object>& o) {
        return static_cast<int>(o->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }

    EvantaiGame* game = nullptr;
    engine::Handle<EvantaiGame> alive;
};

// Each drawer in turn: it opens alone (the other buttons take no press while it is out) and its
// own button closes it.
TEST_F(FanDecoratingTest, OneDrawerOpensAtATimeAndItsButtonClosesIt) {
    for (int c = 0; c < kCategories; ++c) {
        click(button(c));
        runtime->stepSeconds(0.3f);
        EXPECT_NEAR(out(c), 2.6f, 1e-3) << "drawer " << c;
        EXPECT_NEAR(game->cadru->transform().position().x - kDrawerX, 2.6f, 1e-3);
        const int other = (c + 1) % kCategories;
        click(button(other));
        runtime->stepSeconds(0.3f);
        EXPECT_NEAR(out(other), 0.f, 1e-3) << "drawer " << other << " stays shut while " << c << " is out";
        click(button(c));
        runtime->stepSeconds(0.3f);
        EXPECT_NEAR(out(c), 0.f, 1e-3) << "drawer " << c << " closed";
        EXPECT_FALSE(game->drawers.isOut);
        EXPECT_TRUE(game->drawers.nowOpen.empty());
    }
    EXPECT_EQ(errors(), 0);
}

// A second button pressed while a drawer slides back opens nothing; once it is back, that button
// opens its drawer and can close it again.
TEST_F(FanDecoratingTest, AButtonPressedWhileADrawerClosesLeavesNoDrawerStuck) {
    click(button(0));
    runtime->stepSeconds(0.3f);
    click(button(0));
    click(button(1));  // within the 0.2 s of the closing slide
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(out(0), 0.f, 1e-3);
    EXPECT_NEAR(out(1), 0.f, 1e-3);
    click(button(1));
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(out(1), 2.6f, 1e-3);
    click(button(1));
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(out(1), 0.f, 1e-3) << "its own button closes it";
    click(button(2));
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(out(2), 2.6f, 1e-3) << "and the others work again";
    EXPECT_EQ(errors(), 0);
}

TEST_F(FanDecoratingTest, ChoicesDecorateTheFanAndDoneWinsOnlyAfterOne) {
    click(game->doneBtn.get());
    runtime->stepSeconds(1.2f);
    EXPECT_EQ(logged("END GAME GOOD"), 0) << "done does nothing before a choice";
    EXPECT_EQ(outro(), "");

    click(button(0));
    runtime->stepSeconds(0.3f);
    click(game->colorSmall[2].get());
    click(game->colorSmall[4].get());
    const engine::Color salmon = game->fanColor();
    EXPECT_NEAR(salmon.r, 1.f, 1e-3);
    EXPECT_NEAR(salmon.g, 0.5294f, 1e-3);
    EXPECT_NEAR(salmon.b, 0.4824f, 1e-3);
    click(button(0));
    runtime->stepSeconds(0.3f);
    EXPECT_FALSE(game->flowerBig->activeSelf());
    click(button(2));
    runtime->stepSeconds(0.3f);
    click(game->flowerSmall[3].get());
    EXPECT_TRUE(game->flowerBig->activeSelf());
    EXPECT_EQ(shown(game->flowerBig), 3);
    EXPECT_FALSE(game->formBig->activeSelf()) << "only the chosen categories show";

    click(game->doneBtn.get());
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    click(game->doneBtn.get());
    runtime->stepSeconds(0.8f);
    EXPECT_EQ(outro(), "") << "the celebration plays first";
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(outro(), "c1o3g.mp4");
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FanDecoratingTest, RandomClicksPlayWithoutErrors) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> x(-9.5f, 9.5f), y(-5.f, 5.f), left(-9.5f, -5.f);
    std::bernoulli_distribution nearDrawers(0.7);
    for (int n = 0; n < 120 && SceneManager::activeSceneName() == "cap1game3"; ++n) {
        const float px = nearDrawers(rng) ? left(rng) : x(rng);
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({px, y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.12f);
    }
    if (alive) {
        // However the drawers were left, at most one is out, and it is the one its button names.
        int outCount = 0;
        for (int c = 0; c < kCategories; ++c) outCount += out(c) > 0.01f ? 1 : 0;
        EXPECT_LE(outCount, 1);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
