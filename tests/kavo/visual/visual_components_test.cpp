/*
 * Runs the visual components through real runtime frames and checks what they leave behind on
 * transforms, renderers, colliders and animators. The tests build objects in code, set the
 * component's public fields, step the runtime and read the result back; where a check comes with
 * no step in between, the effect must happen as the component is added or activated. Time is game
 * time, advanced only by stepping, so the waits below do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "kavo/visual/AnimRandomStart.h"
#include "kavo/visual/BackgroundRepeater.h"
#include "kavo/visual/FloatingText.h"
#include "kavo/visual/FollowerCam.h"
#include "kavo/visual/Geom.h"
#include "kavo/visual/KAVOGrayscale.h"
#include "kavo/visual/NoCollider.h"
#include "kavo/visual/RendererLayer.h"
#include "kavo/visual/ScalingBar.h"
#include "kavo/visual/TimeCalculator.h"
#include "support/Headless.h"

using namespace engine;
using namespace KavoUtils::Visual;

namespace {

class VisualTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // One frame has already run when a test body starts, so objects are created in a running
        // game and not before its first frame.
        runtime->step();
    }
};

TEST(GeomTest, AnglesTimesAndMidpoints) {
    EXPECT_EQ(Geom::normalRotation(-90), 270);
    EXPECT_EQ(Geom::normalRotation(720), 0);
    EXPECT_EQ(Geom::normalRotation(360), 0);
    EXPECT_EQ(Geom::getMidPont({0, 0, 0}, {2, 4, 6}), (Vec3{1, 2, 3}));
    TimeCalculator tc(10, 2);
    // Distance 10 in time 2 is a speed of 5, so distance 5 takes 1.
    EXPECT_FLOAT_EQ(tc.calcTime(5), 1);
    // The points are 5 apart (3-4-5) and the time is 5, which is speed 1; the second pair is 10
    // apart and so takes 10.
    EXPECT_FLOAT_EQ(TimeCalculator({0, 0, 0}, {3, 4, 0}, 5).calcTime({0, 0, 0}, {6, 8, 0}), 10);
    // A try block is used because the message is compared too; ADD_FAILURE reports the case where
    // nothing is thrown.
    try {
        TimeCalculator bad(0, 2);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Distance and/or time cannot be 0");
    }
}

TEST_F(VisualTest, ScalingBarFollowsItsPercentage) {
    Object* o = Object::create("bar");
    o->transform().setLocalScale({3, 2, 1});
    auto& bar = o->addComponent<ScalingBar>();
    bar.setPrecentage(50);
    runtime->step();
    // Half of the starting height 2 is 1, while x and z keep their values.
    EXPECT_EQ(o->transform().localScale(), (Vec3{3, 1, 1}));
    bar.setPrecentage(150);
    EXPECT_EQ(bar.precentage(), 100);
    runtime->step();
    // The height returns to 2 although it was 1 a frame ago, so the bar must scale from its
    // original height and not from the current one.
    EXPECT_EQ(o->transform().localScale().y, 2);
    // Both values need more than 32 bits, so this fails if they are narrowed to int on the way.
    EXPECT_FLOAT_EQ(ScalingBar::calculatePrecentage(std::int64_t{1} << 40, std::int64_t{1} << 41), 50);
}

TEST_F(VisualTest, FollowerCamFollowsOneAxisWithinBounds) {
    Object* target = Object::create("target");
    Object* cam = Object::create("cam");
    cam->transform().setPosition({0, 1, -10});
    auto& follow = cam->addComponent<FollowerCam>();
    follow.target = target->handle();
    follow.followOnX = true;
    follow.constrainedOnX = true;
    follow.minX = 0;
    follow.maxX = 10;
    runtime->step();
    // The last position lies beyond maxX, so the expected x is 3, 8 and then 10. The target's y of
    // 7 must not reach the camera, which keeps its own y and z.
    for (float x : {3.f, 8.f, 25.f}) {
        target->transform().setPosition({x, 7, 0});
        runtime->step();
        EXPECT_EQ(cam->transform().position(), (Vec3{std::min(x, 10.f), 1, -10})) << x;
    }
}

TEST_F(VisualTest, SmoothFollowApproachesTheTarget) {
    Object* target = Object::create("target");
    Object* cam = Object::create("cam");
    auto& follow = cam->addComponent<FollowerCam>();
    follow.target = target->handle();
    follow.followOnX = follow.followOnY = true;
    follow.useSmoothFollow = true;
    follow.smoothing = 0.3f;
    runtime->step();
    target->transform().setPosition({4, 2, 0});
    runtime->step();
    // After one frame a camera that jumped would be at 4 and one that ignored the target at 0;
    // smoothing has to land strictly between.
    const float early = cam->transform().position().x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 4);
    runtime->stepSeconds(5);
    EXPECT_NEAR(cam->transform().position().x, 4, 0.05f);
    EXPECT_NEAR(cam->transform().position().y, 2, 0.05f);
}

TEST_F(VisualTest, BackgroundRepeaterWrapsEveryRepeatLength) {
    Object* o = Object::create("bg");
    o->transform().setPosition({1, 0, 0});
    auto& rep = o->addComponent<BackgroundRepeater>();
    rep.scrollSpeed = 1;
    rep.tileSizeZ = 5;
    runtime->step();
    const double t0 = Time::time();
    // The argument is a time since t0, not a further wait: the call with 5 after the call with 2
    // steps only about 3 seconds. The result is how far the object has moved left from its
    // starting x of 1.
    auto offsetAfter = [&](double s) {
        runtime->stepSeconds(static_cast<float>(t0 + s - Time::time()));
        return 1 - o->transform().position().x;
    };
    // The expected offset follows game time modulo the tile size, so it is not 0 at t0. With t0 at
    // 0.05, for example, the offsets are 2.05 after 2 seconds and 0.05 after 5. The tolerance of
    // 0.02 leaves room for one frame of 1/60 second at speed 1.
    const double start = std::fmod(t0, 5.0);
    EXPECT_NEAR(offsetAfter(2), std::fmod(start + 2, 5.0), 0.02);
    EXPECT_NEAR(offsetAfter(5), start, 0.02) << "back where it was after one repeat length";
}

TEST_F(VisualTest, GrayscaleGreysAndRestoresASprite) {
    Bitmap red(2, 2, Color{1, 0, 0, 1});
    auto sprite = Sprite::create(Texture::create(red, "red"));
    Object* o = Object::create("picture");
    auto& r = o->addComponent<SpriteRenderer>();
    r.setSprite(sprite);
    auto& g = o->addComponent<KAVOGrayscale>();
    // Read without a step, so the grey sprite must be in place once the component is added. Pure
    // red turns into its luminance weight, 0.299, in all channels.
    const Color grey = r.sprite->texture()->image().pixel(0, 0);
    EXPECT_NEAR(grey.r, 0.299f, 0.01f);
    EXPECT_NEAR(grey.g, grey.r, 0.01f);
    g.SetColored();
    EXPECT_EQ(r.sprite, sprite) << "intensity 0 is the sprite's own colours";
    g.SetEffectIntensity(5);
    // Blue is 0 in the source picture, so 0.299 here can come only from the grey version.
    EXPECT_NEAR(r.sprite->texture()->image().pixel(1, 1).b, 0.299f, 0.01f) << "clamped to 1";
    EXPECT_EQ(g.Intensity(), 1) << "SetEffectIntensity does not change Intensity";

    Object::create("bare")->addComponent<KAVOGrayscale>();
    EXPECT_EQ(console.count(LogType::Warning, "no sprite renderer"), 1);
}

TEST_F(VisualTest, LayerEnforcersAndNoCollider) {
    Object* o = Object::create("o");
    auto& shape = o->addComponent<ShapeRenderer>();
    o->addComponent<RendererLayer>().sortingLayer = "Game1";
    Object* line = Object::create("line");
    auto& lr = line->addComponent<LineRenderer>();
    line->addComponent<LineRendererLayer>().sortingLayer = "Foreground2";
    runtime->step();
    EXPECT_EQ(shape.sortingLayerName, "Game1");
    EXPECT_EQ(lr.sortingLayerName, "Foreground2");
    shape.sortingLayerName = "Default";
    runtime->step();
    EXPECT_EQ(shape.sortingLayerName, "Game1") << "kept every frame";

    Object* quiet = Object::create("quiet");
    // The collider is added first because no frame runs before the check: it must exist when
    // NoCollider arrives.
    auto& box = quiet->addComponent<BoxCollider2D>();
    quiet->addComponent<KavoUtils::Interface::Android::NoCollider>();
    EXPECT_FALSE(box.enabled());
}

TEST_F(VisualTest, AnimRandomStartEnablesTheAnimatorLater) {
    Object* o = Object::create("bird");
    // The object stays inactive while the range is set, so that activation picks from 1 to 3 and
    // not from the fields' defaults.
    o->setActive(false);
    auto& anim = o->addComponent<Animator>();
    auto& rs = o->addComponent<AnimRandomStart>();
    rs.MinStartTime = 1;
    rs.MaxStartTime = 3;
    o->setActive(true);
    EXPECT_FALSE(anim.enabled());
    // The start time is a whole number and the upper bound is excluded, so 3 is not a valid
    // result.
    EXPECT_TRUE(rs.ActualStartTime == 1 || rs.ActualStartTime == 2);
    // The extra 0.1 second is several frames, enough for the one that enables the animator to have
    // run.
    runtime->stepSeconds(static_cast<float>(rs.ActualStartTime) + 0.1f);
    EXPECT_TRUE(anim.enabled());
}

TEST_F(VisualTest, FloatingTextIsLaunchedRightAndFalls) {
    Object* o = FloatingText::makeFloatingText("+1", {0, 0, 0}, Color::white(), "NoSuchFont");
    EXPECT_EQ(o->name(), "floatingT");
    runtime->stepSeconds(0.5f);
    EXPECT_GT(o->transform().position().x, 0);
    EXPECT_LT(o->transform().position().y, 0) << "under gravity";
    Object* plain = Object::create("plain");
    // An object with no component added to it cannot be launched, and the call must say so by
    // throwing.
    EXPECT_THROW(Geom::launchObj(*plain, {0, 0, 0}, {1, 1, 0}, 10), std::invalid_argument);
}

}  // namespace
