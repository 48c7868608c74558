/*
 * Checks that redrawing only the changed parts of a frame gives the same picture as redrawing all
 * of it, and that the redrawn area stays small. A test builds a scene, draws it once, then changes
 * something and calls the comparing helper. The renderer remembers what it drew last, so each
 * change is measured against the frame the previous step left behind. The helper ends with a whole
 * redraw, which gives the next step a correct starting picture even after a mismatch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextRenderer.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// The headless renderer draws into a surface that keeps its picture, as a window's does: what
// drawChanges leaves there must be, pixel for pixel, the frame drawn whole.
class ChangedPartsTest : public kavotest::HeadlessSceneTest {
protected:
    SpriteRenderer& addSprite(const std::string& sprite, Vec3 at, Vec2 size = {0, 0}, int order = 0,
                              Scene* scene = nullptr) {
        // The scene argument serves the scene-loading callback below, which must fill the scene it
        // is handed.
        Object* o = scene ? scene->createObject(sprite) : Object::create(sprite);
        o->transform().setPosition(at);
        auto& sr = o->addComponent<SpriteRenderer>();
        sr.sprite = Resources::loadSprite("engine/gallery/" + sprite);
        sr.size = size;
        sr.sortingOrder = order;
        return sr;
    }

    // A backdrop of overlapping pictures, like a game's scene at rest.
    void buildScene() {
        camera = &addCamera({0, 0, -10}, Color::hex(0x336699));
        // The orders leave room at 0 and from 4 upwards, so a test can slip sprites under the
        // pictures or lay them on top.
        addSprite("white", {0, -3, 0}, {19.2f, 4}, -10).color = Color::hex(0x88cc66);
        addSprite("star", {-4, 1, 0}, {4, 4}, 1);
        addSprite("fish", {3, 0.5f, 0}, {5, 3}, 2);
        addSprite("green", {0, 2, 0}, {3, 3}, 3);
    }

    // Draws the changes, then the same frame whole, and compares; the share of the frame the
    // changes covered goes to `share`.
    ::testing::AssertionResult drawnPartsMatchTheWhole(double& share) {
        std::vector<RenderSystem::PixelRect> rects;
        RenderSystem::drawChanges(rects);
        long long area = 0;
        for (const auto& r : rects) area += static_cast<long long>(r.w) * r.h;
        // Adds up the rectangles, so overlapping ones count twice. At 1280 by 720, one rectangle
        // of 192 by 144 gives 27648 / 921600 = 0.03.
        share = double(area) / (double(Display::width()) * Display::height());
        const Bitmap cheap = RenderSystem::readFrame();
        // The partial picture has to be copied out before this, because the whole redraw goes to
        // the same surface. The share is also worked out earlier, as rects is filled anew below.
        RenderSystem::redrawAll();
        RenderSystem::drawChanges(rects);
        const Bitmap whole = RenderSystem::readFrame();
        // The loop uses one index for both buffers, so their sizes must agree first.
        if (!cheap.valid() || cheap.rgba.size() != whole.rgba.size())
            return ::testing::AssertionFailure() << "no frame";
        std::size_t differing = 0, first = 0;
        // Steps one four-byte pixel at a time. Only the first mismatch sets `first`: byte 5124 is
        // pixel 1281, reported as (1, 1) at a width of 1280.
        for (std::size_t i = 0; i < whole.rgba.size(); i += 4)
            if (std::memcmp(&cheap.rgba[i], &whole.rgba[i], 4) != 0 && differing++ == 0) first = i / 4;
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differing << " pixels differ, the first at (" << first % Display::width() << ", "
               << first / Display::width() << ")";
    }

    // Null until buildScene runs.
    Camera* camera = nullptr;
};

TEST_F(ChangedPartsTest, OnlyWhatChangedIsDrawnAndTheFrameEqualsTheWholeOne) {
    buildScene();
    SpriteRenderer& mover = addSprite("red", {-6, 0, 0}, {1.5f, 1.5f}, 0);  // under star, fish, green
    SpriteRenderer& hand = addSprite("blue", {0, 0, 0}, {0.4f, 3}, 5);      // turns over everything
    SpriteRenderer& above = addSprite("ball", {2, -1, 0}, {2, 2}, 4);
    std::vector<RenderSystem::PixelRect> rects;
    EXPECT_TRUE(RenderSystem::drawChanges(rects));  // the first frame: whole
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, Display::width());
    EXPECT_FALSE(RenderSystem::drawChanges(rects)) << "nothing changed, nothing drawn";
    // The rectangle from the first call must be gone: the list describes this call only.
    EXPECT_TRUE(rects.empty());

    struct Case {
        const char* what;
        std::function<void()> change;
        double maxShare;  // of the frame drawn; 1 = whole
    };
    // Filled when the "one is created" case runs and used by the next one, hence the capture by
    // reference.
    Object* spawned = nullptr;
    // The order matters, as each case starts from the scene the earlier ones left. The mover's
    // second move begins where its first ended, and the sprite that is switched off already has
    // its outline and its lower order.
    const Case cases[] = {
        {"a sprite moves under others",
         [&] {
             mover.transform().setPosition({-5.3f, 0.4f, 0});
         },
         0.05},
        {"it moves again, a fraction of a pixel",
         [&] {
             // 0.003 units is about 0.2 of a pixel at 66.7 pixels per unit, yet it shifts the
             // smoothed edges and so must count as a change.
             mover.transform().setPosition({-5.297f, 0.4f, 0});
         },
         0.05},
        {"it slides under the fish and the star",
         [&] {
             // The old and new places are 6.5 units apart. Both need drawing: one to uncover what
             // lay beneath, the other to show the sprite.
             mover.transform().setPosition({1.2f, 0.9f, 0});
         },
         0.25},
        {"a hand turns", [&] { hand.transform().setRotation(37); }, 0.05},
        {"the hand turns on and the mover moves",
         [&] {
             hand.transform().setRotation(101.5f);
             mover.transform().setPosition({1.4f, 1.0f, 0});
         },
         0.1},
        {"a sprite on top fades", [&] { above.color.a = 0.5f; }, 0.05},
        {"a sprite gets an outline",
         [&] {
             // The outline lies outside the sprite's own edge, so the redrawn area must reach
             // further than the sprite's bounds.
             above.effects.outline = true;
             above.effects.outlineWidth = 6;
             above.effects.outlineColor = Color::hex(0xffcc00);
         },
         0.05},
        {"it goes under the fish", [&] { above.sortingOrder = 1; }, 0.05},
        {"a sprite is switched off", [&] { above.setEnabled(false); }, 0.05},
        {"one is created",
         [&] {
             spawned = &addSprite("star", {6, 3, 0}, {2, 2}, 9).object();
         },
         0.05},
        {"and destroyed", [&] { Object::destroyImmediate(spawned); }, 0.05},
        {"the camera moves",
         [&] {
             camera->object().transform().setPosition({0.5f, 0, -10});
         },
         1},
        {"the background colour changes", [&] { camera->background = Color::hex(0x993366); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        double share = 0;
        EXPECT_TRUE(drawnPartsMatchTheWhole(share));
        // Zero would mean that the change went unnoticed.
        EXPECT_GT(share, 0);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST_F(ChangedPartsTest, TextRunningOutOfItsBoxIsRedrawnWhole) {
    buildScene();
    Object* o = Object::create("Label");
    o->transform().setPosition({0, -3, 0});
    auto& label = o->addComponent<TextRenderer>();
    label.text = "A";
    label.fontSize = 10;
    // The box is far smaller than the long text, so it cannot serve as the measure of what to
    // redraw.
    label.rectSize = {1, 1};
    label.wordWrap = false;
    label.sortingOrder = 8;
    std::vector<RenderSystem::PixelRect> rects;
    RenderSystem::drawChanges(rects);
    double share = 0;
    // A long word, unwrapped, runs far out of its one-unit box; then it shrinks back.
    label.text = "Abracadabra, a long word";
    EXPECT_TRUE(drawnPartsMatchTheWhole(share));
    EXPECT_LE(share, 0.2);
    label.text = "A";
    // Shrinking is the harder direction: the area must cover where the long text used to be, or
    // its letters would stay on the surface.
    EXPECT_TRUE(drawnPartsMatchTheWhole(share));
    EXPECT_LE(share, 0.2);
}

TEST_F(ChangedPartsTest, ASceneChangeRedrawsEverything) {
    buildScene();
    std::vector<RenderSystem::PixelRect> rects;
    RenderSystem::drawChanges(rects);
    SceneManager::registerScene("Next", [&](Scene& s) {
        // The new scene brings its own camera. The fixture's camera member is not updated, so code
        // after the load must not rely on it.
        auto& cam = s.createObject("Camera")->addComponent<Camera>();
        cam.object().transform().setPosition({0, 0, -10});
        cam.background = Color::hex(0x202020);
        addSprite("fish", {0, 0, 0}, {4, 3}, 0, &s);
    });
    SceneManager::loadScene("Next");
    runtime->stepFrames(1);
    double share = 0;
    EXPECT_TRUE(drawnPartsMatchTheWhole(share));
    // Exact equality works because one full-frame rectangle divides to precisely 1.
    EXPECT_EQ(share, 1);
}

}  // namespace
