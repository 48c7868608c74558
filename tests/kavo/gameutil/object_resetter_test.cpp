/*
 * Checks that an ObjectResetter returns its object to a recorded state: GetOriginal records,
 * DoReset writes back. Position, scale and rotation are restored regardless of ResetColor, while
 * the sprite's colour takes part only when that flag is set.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/gameutil/ObjectResetter.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::GameUtil::ObjectResetter;

namespace {

class ObjectResetterTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SceneManager::registerScene("Reset", [](Scene&) {});
        SceneManager::loadScene("Reset");
        runtime->step();
    }
};

TEST_F(ObjectResetterTest, PutsPlaceSizeTurnAndColourBack) {
    Object* parent = Object::create("parent");
    parent->transform().setPosition({1, 1, 0});
    Object* o = Object::create("piece", parent);
    o->transform().setPosition({2, 3, 0});
    o->transform().setLocalScale({2, 2, 1});
    o->transform().setRotation(30);
    auto& sprite = o->addComponent<SpriteRenderer>();
    sprite.color = Color::hex(0x336699);
    auto& resetter = o->addComponent<ObjectResetter>();  // takes its snapshot now
    resetter.ResetColor = true;
    // Recorded again because GetOriginal looks at ResetColor, which was still off when the
    // component was added.
    resetter.GetOriginal();

    o->transform().setPosition({-4, 0, 0});
    o->transform().setLocalScale({0.5f, 0.5f, 1});
    o->transform().setRotation(-120);
    sprite.color = Color::white();
    // Moving the parent tells world from local: the recorded local offset was (1, 2), so restoring
    // that would put the piece at (1, 2) instead of (2, 3).
    parent->transform().setPosition({0, 0, 0});
    resetter.DoReset();
    EXPECT_EQ(o->transform().position(), Vec3(2, 3, 0)) << "the world position is restored";
    EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 1));
    EXPECT_NEAR(o->transform().rotation(), 30, 1e-4);
    EXPECT_EQ(sprite.color, Color::hex(0x336699));

    resetter.ResetColor = false;
    sprite.color = Color::black();
    resetter.DoReset();
    EXPECT_EQ(sprite.color, Color::black()) << "the colour is left alone without ResetColor";
}

TEST_F(ObjectResetterTest, ResetColorWithoutASpriteFails) {
    // Adding the component without a sprite is fine while ResetColor is off; only recording with
    // the flag on throws.
    auto& resetter = Object::create("bare")->addComponent<ObjectResetter>();
    resetter.ResetColor = true;
    EXPECT_THROW(resetter.GetOriginal(), std::logic_error);
}

}  // namespace
