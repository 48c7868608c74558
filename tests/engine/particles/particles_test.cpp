/*
 * Exercises the life cycle of particle systems, their two coordinate spaces and their drawing.
 * Most tests build an effect with a shared helper, adjust its fields, advance simulated time
 * through the headless runtime and read its state and the count of done events. Emission stops
 * after the duration, but done is reported when the last particle has died, and the chosen times
 * follow from that. Drawing is checked through a context that records ellipses and through the
 * pixels of a captured frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Records what a renderer draws, in pixels of a 100 px-per-unit view centred on the origin.
class RecordingContext : public DrawContext {
public:
    std::vector<std::pair<Rect, Color>> ellipses;
    // World y points up and pixel y down, hence the subtraction: (1, 1) becomes (600, 400). The
    // factor of 100 has to agree with pixelsPerUnit().
    Vec2 toPixels(Vec2 world) const override { return {world.x * 100 + 500, 500 - world.y * 100}; }
    float pixelsPerUnit() const override { return 100; }
    // Rectangles are ignored, so a particle drawn as a square would be missing from the recorded
    // ellipses.
    void fillRectPixels(Rect, Color) override {}
    void fillEllipsePixels(Rect pixels, Color color) override { ellipses.push_back({pixels, color}); }
    void* nativeRenderer() const override { return nullptr; }
};

class ParticlesTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
    // Makes a short effect: 20 particles a second for 0.5 s, each living 0.3 s, so about ten in
    // all and the last one gone by roughly 0.8 s. The fields are set after the component is added
    // but before the next frame.
    ParticleSystem& makeSystem(bool playOnAwake = true) {
        Object* o = Object::create("effect");
        auto& ps = o->addComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.rateOverTime = 20;
        ps.lifetimeMin = ps.lifetimeMax = 0.3f;
        ps.duration = 0.5f;
        ps.looping = false;
        ps.done.add([this] { ++doneCount; });
        return ps;
    }
    int doneCount = 0;
};

TEST_F(ParticlesTest, NonLoopingSystemReportsDoneOnceWhenItsLastParticleDies) {
    // The checks fall at 0.25, 0.65 and 0.95 s: while emitting, after emission with the last
    // particles alive, and after their end at about 0.8 s.
    ParticleSystem& ps = makeSystem();
    runtime->stepSeconds(0.25f);
    EXPECT_TRUE(ps.isAlive());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    runtime->stepSeconds(0.4f);  // emission over at 0.5 s, particles still alive
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    EXPECT_EQ(doneCount, 0);
    runtime->stepSeconds(0.3f);
    EXPECT_FALSE(ps.isAlive());
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(doneCount, 1);
    runtime->stepSeconds(1.f);
    EXPECT_EQ(doneCount, 1);

    ps.play();  // played again, it reports again
    runtime->stepSeconds(1.f);
    EXPECT_EQ(doneCount, 2);
}

TEST_F(ParticlesTest, LoopingSystemReportsDoneAfterStopWhenItsParticlesEnd) {
    ParticleSystem& ps = makeSystem();
    ps.looping = true;
    runtime->stepSeconds(2.f);
    EXPECT_EQ(doneCount, 0) << "a looping system never ends by itself";
    ps.stop();
    EXPECT_TRUE(ps.isAlive()) << "its particles live on";
    // The youngest particles have up to 0.3 s left at the stop, so some remain after 0.2 s and
    // none after 0.4 s.
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(doneCount, 0);
    runtime->stepSeconds(0.2f);
    EXPECT_EQ(doneCount, 1);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticlesTest, WithoutPlayAtStartNothingHappensUntilPlayed) {
    ParticleSystem& ps = makeSystem(false);
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(doneCount, 0) << "never started, never done";
    ps.bursts = {{0, 30}};
    // With no steady emission the burst is the only source, which makes the count exactly 30.
    ps.rateOverTime = 0;
    ps.play();
    runtime->step();
    EXPECT_EQ(ps.particleCount(), 30) << "the burst at time 0";
    runtime->stepSeconds(1.f);
    EXPECT_EQ(doneCount, 1);
}

TEST_F(ParticlesTest, PausedSystemsFreezeAndDoNotEnd) {
    ParticleSystem& ps = makeSystem();
    runtime->stepSeconds(0.2f);
    ps.pause();
    EXPECT_TRUE(ps.isPaused());
    const int count = ps.particleCount();
    const Vec2 first = ps.particles().front().position;
    // Far longer than the 0.5 s duration and the 0.3 s lifetime, so an effect that kept running
    // would have lost its particles and reported done.
    runtime->stepSeconds(2.f);
    EXPECT_EQ(ps.particleCount(), count);
    EXPECT_EQ(ps.particles().front().position, first);
    EXPECT_EQ(doneCount, 0);
    ps.play();
    runtime->stepSeconds(1.f);
    EXPECT_EQ(doneCount, 1);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem& ps = makeSystem();
    // Without speed a particle stays where it was emitted, so its x tells whether it was born
    // before or after the move.
    ps.speedMin = ps.speedMax = 0;
    ps.looping = true;
    runtime->stepSeconds(0.2f);
    ps.object().transform().setPosition(Vec2{10, 0});
    runtime->stepSeconds(0.1f);
    int behind = 0, moved = 0;
    for (const Particle& p : ps.particles()) {
        const float x = ps.worldPosition(p).x;
        if (x < 0.01f) ++behind;
        if (x > 9.99f) ++moved;
    }
    EXPECT_GT(behind, 0);
    EXPECT_GT(moved, 0);
    // No particle may lie between the two places, as one would if it were dragged along with the
    // emitter.
    EXPECT_EQ(behind + moved, ps.particleCount());
}

TEST_F(ParticlesTest, LocalSpaceParticlesFollowTheEmitter) {
    ParticleSystem& ps = makeSystem(false);
    ps.worldSpace = false;
    ps.speedMin = ps.speedMax = 0;
    // Emits at once, without play() or a frame. The emitter moves afterwards, so particles fixed
    // in the world would still be at the old place.
    ps.emit(5);
    ps.object().transform().setPosition(Vec2{-5, 2});
    for (const Particle& p : ps.particles()) EXPECT_EQ(ps.worldPosition(p), (Vec2{-5, 2}));
}

TEST_F(ParticlesTest, DrawsEachParticleAsACircleOfItsColourAndSize) {
    ParticleSystem& ps = makeSystem(false);
    ps.speedMin = ps.speedMax = 0;
    ps.sizeMin = ps.sizeMax = 0.5f;
    ps.startColor = Color{1, 0, 0, 1};
    ps.color = Color{1, 1, 1, 0.5f};
    ps.object().transform().setPosition(Vec2{1, 1});
    // Emitted after the move, because particles are placed in world space by default and would
    // otherwise stay at the origin.
    ps.emit(3);
    RecordingContext ctx;
    ps.draw(ctx);
    ASSERT_EQ(ctx.ellipses.size(), 3u);
    const auto& [rect, c] = ctx.ellipses[0];
    // A size of 0.5 units at 100 pixels per unit gives 50 pixels, centred on (600, 400) for the
    // world point (1, 1).
    EXPECT_FLOAT_EQ(rect.w, 50.f);
    EXPECT_FLOAT_EQ(rect.x + rect.w / 2, 600.f);
    EXPECT_FLOAT_EQ(rect.y + rect.h / 2, 400.f);
    EXPECT_EQ(c, (Color{1, 0, 0, 0.5f})) << "the renderer's colour tints every particle";
    // Bounds are in world units: with a width of 0.5 around x = 1, the left edge is at 1 - 0.25 =
    // 0.75.
    const Rect b = ps.bounds();
    EXPECT_FLOAT_EQ(b.w, 0.5f);
    EXPECT_FLOAT_EQ(b.x, 0.75f);
}

TEST_F(ParticlesTest, TheRendererDrawsCirclesAndSpriteParticlesWhereTheyAre) {
    Object* cam = Object::create("Camera");
    cam->transform().setPosition(Vec3{0, 0, -10});
    cam->addComponent<Camera>().background = Color::black();

    ParticleSystem& dots = makeSystem(false);
    dots.speedMin = dots.speedMax = 0;
    dots.sizeMin = dots.sizeMax = 1;
    dots.startColor = Color{1, 0, 0, 1};
    dots.object().transform().setPosition(Vec2{-3, 0});
    dots.emit(1);

    Object* o = Object::create("sprites");
    o->transform().setPosition(Vec2{3, 0});
    auto& sprites = o->addComponent<ParticleSystem>();
    sprites.playOnAwake = false;
    sprites.speedMin = sprites.speedMax = 0;
    sprites.sizeMin = sprites.sizeMax = 1;
    sprites.sprite = Sprite::create(Texture::create(Bitmap(8, 8, Color{0, 1, 0, 1}), "green"));
    sprites.color = Color{1, 1, 1, 1};
    sprites.emit(1);

    const Bitmap img = RenderSystem::capture();
    ASSERT_TRUE(img.valid());
    // Screen y is counted from the bottom and bitmap rows from the top, so the row is flipped: a y
    // of 0 reads row height - 1.
    auto at = [&img](Vec2 world) {
        const Vec2 p = Camera::main()->worldToScreen(world);
        return img.pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
    };
    EXPECT_GT(at({-3, 0}).r, 0.9f);
    EXPECT_LT(at({-3, 0}).g, 0.1f);
    // This point is 0.45 off the centre both ways, about 0.64 away: outside the circle's radius of
    // 0.5 but inside a square of the same size. The sprite's point further down is about 0.57
    // away, which a circle would miss as well.
    EXPECT_LT(at({-3.45f, 0.45f}).r, 0.1f) << "a circle, not a square";
    EXPECT_GT(at({3, 0}).g, 0.9f);
    EXPECT_GT(at({3.4f, 0.4f}).g, 0.9f) << "the sprite fills its square";
    EXPECT_LT(at({0, 0}).r + at({0, 0}).g, 0.1f);
}

TEST_F(ParticlesTest, ADoneHandlerMayDestroyTheEffect) {
    ParticleSystem& ps = makeSystem();
    Object* host = &ps.object();
    // Runs after the counting handler from makeSystem and destroys the owner of the event being
    // raised. The test does not touch `ps` again after the run, since the component goes with its
    // object.
    ps.done.add([host] { Object::destroy(host); });
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(doneCount, 1);
    EXPECT_EQ(Object::find("effect"), nullptr);
}

TEST_F(ParticlesTest, CopiesOfAnInactiveTemplatePlayAndReportOnTheirOwn) {
    ParticleSystem& tmpl = makeSystem();
    // Switched off before its first frame, so it never starts although playOnAwake is set; the
    // copy takes over that setting.
    tmpl.object().setActive(false);
    runtime->stepSeconds(1.f);
    EXPECT_EQ(doneCount, 0) << "an inactive template never plays";

    Object* copy = Object::instantiate(tmpl.object(), Vec3{3, 0, 0});
    // The template is inactive, so the copy is activated explicitly before it is expected to play.
    copy->setActive(true);
    auto* ps = copy->getComponent<ParticleSystem>();
    int copyDone = 0;
    ps->done.add([&copyDone] { ++copyDone; });
    runtime->stepSeconds(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_NEAR(ps->worldPosition(ps->particles().front()).y, 0.f, 1.f);
    // Brings the copy to 1.2 s, well past the 0.8 s it needs to emit and to lose its last
    // particle.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(copyDone, 1);
    EXPECT_EQ(doneCount, 0) << "subscribers stay with the original";
}

}  // namespace
