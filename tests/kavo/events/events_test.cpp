/*
 * Checks the components that turn engine happenings into events: the end of a particle effect,
 * physics contacts and an event raised by hand. Time moves only when a test steps the runtime, so
 * the moment of an event can be compared with computed times. For effects, effect() builds the
 * object and subscribes, and endTimes collects one entry for each report, measured from the
 * creation of the effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/events/ArbitraryEvent.h"
#include "kavo/events/ColliderEventSystem.h"
#include "kavo/events/ParticleSystemEvent.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Events::ArbitraryEvent;
using KavoUtils::Events::ColliderEventSystem;
using KavoUtils::Events::ParticleSystemEvent;

namespace {

class EventsTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
    /// A one-shot effect of `seconds` (0.2 s particles), with its end event counted in `ends`.
    ParticleSystemEvent& effect(bool playOnAwake, float seconds, bool looping = false) {
        Object* o = Object::create("effect");
        auto& ps = o->addComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.looping = looping;
        ps.duration = seconds;
        ps.rateOverTime = 30;
        ps.lifetimeMin = ps.lifetimeMax = 0.2f;
        if (!playOnAwake) ps.stop(true);
        // Added once the particle system is on the object and configured, since this component
        // reports on the system beside it.
        auto& e = o->addComponent<ParticleSystemEvent>();
        e.ParticleSystemDone.add(
            [this](ParticleSystemEvent&) { endTimes.push_back(Time::time() - started); });
        // The subscriber reads this when the event fires. Setting it after subscribing is enough,
        // because no frame runs in between.
        started = Time::time();
        return e;
    }
    std::vector<double> endTimes;
    double started = 0;
};

// Emission lasts 2 s and a particle lives 0.2 s, so the last ones die at about 2.2 s. At 2.1 s
// nothing is emitted any more, but the effect is still alive and must not be reported.
TEST_F(EventsTest, AnEffectReportsItsEndOnceInTheFirstFrameItIsNotAlive) {
    ParticleSystemEvent& e = effect(true, 2.f);
    ParticleSystem* ps = e.attachedParticleSystem();
    ASSERT_NE(ps, nullptr);
    runtime->stepSeconds(2.1f);
    EXPECT_TRUE(ps->isAlive()) << "the last particles still live";
    EXPECT_TRUE(endTimes.empty());
    while (ps->isAlive()) runtime->step();
    // Checked right after the loop, with no further frame, so the report must come in the very
    // frame in which isAlive() turns false.
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0], 2.2, 0.1);
    runtime->stepSeconds(1);
    EXPECT_EQ(endTimes.size(), 1u);
}

// An effect that has not run is not alive either, and that must not count as its end. After play()
// it ends at about 0.5 + 0.2 = 0.7 s, which lies between the checks at 0.4 s and 0.9 s.
TEST_F(EventsTest, AnEffectStartedByCodeReportsOnlyAfterItRan) {
    ParticleSystemEvent& e = effect(false, 0.5f);
    runtime->stepSeconds(1.5f);
    EXPECT_TRUE(endTimes.empty()) << "never started";
    e.attachedParticleSystem()->play();
    runtime->stepSeconds(0.4f);
    EXPECT_TRUE(endTimes.empty());
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(endTimes.size(), 1u);
}

// A looping effect has no end of its own. The limit of 1.5 s falls in the second loop, between the
// checks at 1.4 s and 1.6 s.
TEST_F(EventsTest, MaxLifeTimeEndsALoopingEffect) {
    ParticleSystemEvent& e = effect(true, 1.f, true);
    e.maxLifeTime = 1.5f;
    runtime->stepSeconds(1.4f);
    EXPECT_TRUE(endTimes.empty());
    runtime->stepSeconds(0.2f);
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0], 1.5, 0.05);
    EXPECT_FALSE(e.attachedParticleSystem()->isPlaying()) << "stopped by force";
}

// Without the pause the effect would be over at about 0.7 s. It is held at 0.2 s for a whole
// second, and after play() the remaining 0.5 s fit into the last second stepped.
TEST_F(EventsTest, APausedEffectIsNotReportedAndResetForgetsSubscribers) {
    ParticleSystemEvent& e = effect(true, 0.5f);
    runtime->stepSeconds(0.2f);
    e.attachedParticleSystem()->pause();
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(endTimes.empty());
    e.ResetEvent();
    int later = 0;
    e.ParticleSystemDone.add([&](ParticleSystemEvent&) { ++later; });
    e.attachedParticleSystem()->play();
    runtime->stepSeconds(1.f);
    EXPECT_TRUE(endTimes.empty()) << "the first subscriber was dropped";
    EXPECT_EQ(later, 1);
}

// The ball falls from y = 2 through the trigger at the origin and lands on the ground, whose top
// edge is at -3 + 0.5 = -2.5. That fixes the order of the three events.
TEST_F(EventsTest, CollidersReportTriggersAndCollisions) {
    Object* trigger = Object::create("trigger");
    trigger->addComponent<BoxCollider2D>().setTrigger(true);
    auto& triggerEvents = trigger->addComponent<ColliderEventSystem>();
    Object* ground = Object::create("ground");
    ground->transform().setPosition({0, -3, 0});
    ground->addComponent<BoxCollider2D>().setSize({10, 1});
    auto& groundEvents = ground->addComponent<ColliderEventSystem>();
    Object* ball = Object::create("ball");
    ball->transform().setPosition({0, 2, 0});
    ball->addComponent<Rigidbody2D>();
    ball->addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});

    std::vector<std::string> seen;
    auto record = [&](const char* what) {
        return [&seen, what](ColliderEventSystem& target, Collider2D* other) {
            seen.push_back(std::string(what) + " " + target.object().name() + "<-" +
                           (other ? other->object().name() : "?"));
        };
    };
    triggerEvents.TriggerEntered.add(record("trigger-enter"));
    triggerEvents.TriggerExited.add(record("trigger-exit"));
    groundEvents.ColliderEntered.add(record("collision-enter"));
    runtime->stepSeconds(2.f);
    EXPECT_EQ(seen, (std::vector<std::string>{"trigger-enter trigger<-ball", "trigger-exit trigger<-ball",
                                              "collision-enter ground<-ball"}));
}

TEST_F(EventsTest, ArbitraryEventPassesItsObject) {
    Object* o = Object::create("worker");
    auto& e = o->addComponent<ArbitraryEvent>();
    Object* got = nullptr;
    e.Done.add([&](Object* target) { got = target; });
    // The subscribers are called within this call; no frame is needed before the result is
    // checked.
    e.dispatchEvent();
    EXPECT_EQ(got, o);
}

}  // namespace
