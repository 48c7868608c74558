// The sliding drawers on their own, stepped headless: one drawer out at a time, a drawer back at
// its place however its button is pressed mid-slide, and the other buttons asleep until a closing
// drawer is back.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/gameutil/SlidingDrawers.h"
#include "support/Headless.h"

using engine::Object;
using KavoUtils::GameUtil::SlidingDrawers;
using Press = SlidingDrawers::Press;

namespace {

class SlidingDrawersTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::SceneManager::registerScene("Drawers", [](engine::Scene&) {});
        engine::SceneManager::loadScene("Drawers");
        runtime->step();
        drawers.frame = Object::create("frame")->handle();
        for (int d = 0; d < 2; ++d) {
            Object* button = Object::create("button" + std::to_string(d));
            button->transform().setPosition({0, static_cast<float>(d), 0});
            button->addComponent<engine::BoxCollider2D>().setSize({1, 1});
            Object* item = Object::create("item" + std::to_string(d));
            item->transform().setPosition({-2, static_cast<float>(d), 0});
            drawers.drawers.push_back({button->handle(), {item->handle()}});
        }
    }
    float itemX(int d) {
        return drawers.drawers[static_cast<std::size_t>(d)].items[0]->transform().position().x;
    }
    bool buttonAwake(int d) {
        return drawers.drawers[static_cast<std::size_t>(d)]
            .button->getComponent<engine::BoxCollider2D>()
            ->enabled();
    }

    SlidingDrawers drawers;
};

TEST_F(SlidingDrawersTest, OneDrawerOutAndTheOthersAsleepUntilItIsBack) {
    EXPECT_EQ(drawers.press(0), Press::Opened);
    EXPECT_FALSE(buttonAwake(1));
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(itemX(0), 0.6f, 1e-4);
    EXPECT_NEAR(drawers.frame->transform().position().x, 2.6f, 1e-4);
    EXPECT_EQ(drawers.press(1), Press::Ignored);

    EXPECT_EQ(drawers.press(0), Press::Closing);
    EXPECT_FALSE(drawers.isOut);
    EXPECT_EQ(drawers.press(1), Press::Ignored) << "not while drawer 0 slides back";
    EXPECT_FALSE(buttonAwake(1));
    runtime->stepSeconds(0.3f);
    EXPECT_TRUE(buttonAwake(1));
    EXPECT_TRUE(drawers.nowOpen.empty());
    EXPECT_NEAR(itemX(0), -2.f, 1e-4);

    EXPECT_EQ(drawers.press(1), Press::Opened);
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(drawers.press(1), Press::Closing) << "its own button closes it";
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(itemX(1), -2.f, 1e-4);
    EXPECT_NEAR(drawers.frame->transform().position().x, 0.f, 1e-4);
}

// A press in the middle of the opening slide closes the drawer to exactly where it rests, and the
// next opening goes exactly as far out, to the left as well.
TEST_F(SlidingDrawersTest, APressMidSlideEndsAtTheRestingPlace) {
    drawers.distance = -2.649f;
    drawers.seconds = 0.1f;
    drawers.ease = engine::Ease::Linear;
    drawers.press(0);
    runtime->stepSeconds(0.05f);
    EXPECT_EQ(drawers.press(0), Press::Closing);
    runtime->stepSeconds(0.2f);
    EXPECT_NEAR(itemX(0), -2.f, 1e-4);
    drawers.press(0);
    runtime->stepSeconds(0.2f);
    EXPECT_NEAR(itemX(0), -2.f - 2.649f, 1e-4);
    EXPECT_TRUE(drawers.isOut);
}

TEST_F(SlidingDrawersTest, APressOfNoDrawerIsIgnored) {
    EXPECT_EQ(drawers.press(-1), Press::Ignored);
    EXPECT_EQ(drawers.press(2), Press::Ignored);
    EXPECT_FALSE(drawers.isOut);
}

}  // namespace
