#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "support/Headless.h"

using namespace engine;

namespace {

class RenderTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Resources::reset();
        SceneManager::registerScene("Empty", [](Scene&) {});
        SceneManager::loadScene("Empty");
        runtime->step();
    }
    Camera& addCamera(Vec3 at = {0, 0, -10}) {
        Object* o = Object::create("Camera");
        o->transform().setPosition(at);
        auto& cam = o->addComponent<Camera>();
        cam.background = Color::hex(0x202020);
        return cam;
    }
    SpriteRenderer& addSprite(const std::string& name, Vec3 at, const std::string& sprite) {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        auto& sr = o->addComponent<SpriteRenderer>();
        sr.sprite = Resources::loadSprite(sprite);
        return sr;
    }
};

::testing::AssertionResult near(Color a, Color b, float tol = 0.03f) {
    if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ") want (" << b.r << ", "
                                         << b.g << ", " << b.b << ")";
}

TEST_F(RenderTest, SpriteDrawnAtItsPlaceAndSize) {
    addCamera();
    addSprite("Red", {0, 0, 0}, "engine/gallery/red");
    const Bitmap img = RenderSystem::capture();
    ASSERT_TRUE(img.valid());
    // 2 units at 720 / 10.8 px per unit: 133 px wide, centred at (640, 360).
    EXPECT_TRUE(near(img.pixel(640, 360), {1, 0, 0, 1}));
    EXPECT_TRUE(near(img.pixel(640 - 60, 360 + 60), {1, 0, 0, 1}));
    EXPECT_TRUE(near(img.pixel(640 - 72, 360), Color::hex(0x202020)));
}

}  // namespace
