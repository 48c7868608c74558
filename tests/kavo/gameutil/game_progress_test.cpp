// The progress display headless: the count it shows stays within 0 and the goal, only a rise
// bounces it, and its picture keeps the proportions of the art it is given.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"
#include "kavo/gameutil/GameProgress.h"
#include "support/Headless.h"

using KavoUtils::GameUtil::GameProgress;

namespace {

class GameProgressTest : public kavotest::HeadlessSceneTest {
protected:
    // Runs one step after building the display, so a test reads it after its first frame. Displays
    // added by repeated calls stay side by side in the same scene.
    GameProgress& add(int goal, const std::string& art = "") {
        auto& p =
            KavoUtils::GameUtil::addGameProgress(engine::SceneManager::activeScene(), {0, 4}, goal, 5, art);
        runtime->step();
        return p;
    }
    // Searches only beneath this display's own object, so two displays in one scene are not mixed
    // up. A missing icon reads as size 0 x 0, which fails the size checks instead of dereferencing
    // null.
    engine::Vec2 iconSize(GameProgress& p) {
        engine::Object* icon = p.object().findInChildren("GameProgressIcon");
        return icon ? icon->getComponent<engine::SpriteRenderer>()->size : engine::Vec2{0, 0};
    }
};

struct Step {
    int set;
    const char* shown;
    bool bounces;
};

TEST_F(GameProgressTest, TheCountStaysWithinTheGoalAndOnlyARiseBounces) {
    GameProgress& p = add(5);
    EXPECT_EQ(p.label->text, "0 / 5");
    // The order matters, since each step starts from the count the one before left. Going from 0,
    // 9 is cut to 5 and still counts as a rise; 7 is then cut to 5 again, so nothing rises and
    // nothing bounces.
    const Step steps[] = {{1, "1 / 5", true}, {3, "3 / 5", true},  {2, "2 / 5", false}, {-4, "0 / 5", false},
                          {9, "5 / 5", true}, {7, "5 / 5", false}, {5, "5 / 5", false}};
    for (const Step& s : steps) {
        p.set(s.set);
        EXPECT_EQ(p.text(), s.shown) << s.set;
        EXPECT_EQ(p.label->text, s.shown) << "the label is rewritten at once";
        // A tenth of a second lands inside the bounce; the 0.4 s further down lets it end, so the
        // next step starts from scale 1.
        runtime->stepSeconds(0.1f);
        const float scale = p.label->object().transform().localScale().x;
        if (s.bounces)
            EXPECT_GT(scale, 1.05f) << s.set;
        else
            EXPECT_NEAR(scale, 1.f, 1e-3f) << s.set;
        runtime->stepSeconds(0.4f);
        EXPECT_NEAR(p.label->object().transform().localScale().x, 1.f, 1e-3f) << "back to its size";
    }
}

TEST_F(GameProgressTest, ThePictureFitsOneUnitAndKeepsItsProportions) {
    // A tall tea bag (160 x 220) and a wide figure (180 x 150).
    const engine::Vec2 tall = iconSize(add(15, "games/tea_bag/bag0"));
    // The longer side becomes 1 and the other shrinks by the same factor: 160 / 220 is about 0.727
    // wide here, and 150 / 180 about 0.833 high for the wide figure.
    EXPECT_NEAR(tall.y, 1.f, 1e-3f);
    EXPECT_NEAR(tall.x, 160.f / 220.f, 1e-3f);
    const engine::Vec2 wide = iconSize(add(17, "games/popup_splash/bopsik0"));
    EXPECT_NEAR(wide.x, 1.f, 1e-3f);
    EXPECT_NEAR(wide.y, 150.f / 180.f, 1e-3f);
}

}  // namespace
