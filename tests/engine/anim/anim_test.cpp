/*
 * Plays animation clips on simulated frames and checks what they do to objects, events and states.
 * The fixture gives every test one object with an Animator; a test adds clips as named states,
 * advances the runtime by seconds or frames, and then reads the transform, the recorded events or
 * the console's message counts. The first state added is the default and starts without a call to
 * play(), so the order of addState() calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Hears every animation event of its object, like a game's relay component.
class Relay : public Component, public AnimationEventListener {
public:
    std::vector<std::string> heard;
    bool onAnimationEvent(const std::string& function, const std::string& argument) override {
        // Returning false means the event was not handled here; the looping test relies on this to
        // get its warning about a missing receiver.
        if (function != "sad" && function != "isDown") return false;
        heard.push_back(function + "(" + argument + ")");
        return true;
    }
};

class AnimTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
        obj = Object::create("bopsik");
        animator = &obj->addComponent<Animator>();
    }
    Object* obj = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimTest, EventsFireOnceAtTheirTimeWithTheirArgument) {
    auto clip = std::make_shared<AnimationClip>("jump", false);
    clip->track(AnimatedProperty::LocalPositionY, {{0, 0}, {1, 2}}).event(0.25f, "a").event(0.5f, "b", "x");
    animator->addState("jump", clip);
    std::vector<std::pair<std::string, double>> fired;
    animator->onEvent("a", [&](const std::string& arg) { fired.push_back({"a" + arg, Time::time()}); });
    animator->onEvent("b", [&](const std::string& arg) { fired.push_back({"b" + arg, Time::time()}); });

    animator->play("jump");
    runtime->stepSeconds(0.2f);
    EXPECT_TRUE(fired.empty());
    runtime->stepSeconds(1.f);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, "a");
    EXPECT_EQ(fired[1].first, "bx");
    // The start time is worked out from the first event, which may itself fire up to a frame late,
    // so the second is allowed a difference of one frame at 60 per second.
    const double started = fired[0].second - 0.25;
    EXPECT_NEAR(fired[1].second - started, 0.5, 1.0 / 60 + 1e-6)
        << "in the frame that passes the event's time";
    EXPECT_TRUE(animator->isFinished());
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 2.f) << "a finished clip holds its last pose";
    // Runs on past the end to show that a finished clip does not fire its events again.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(AnimTest, LoopingClipsFireEveryCycleAndListenersHearThem) {
    auto clip = std::make_shared<AnimationClip>("idle", true);
    clip->setLength(0.5f).event(0.25f, "sad", "1").event(0.4f, "nobodyKnows");
    animator->addState("idle", clip);
    auto& relay = obj->addComponent<Relay>();
    // With a length of 0.5, "sad" falls at 0.25, 0.75 and 1.25. "nobodyKnows" falls at 0.4 and
    // 0.9, and its third turn at 1.4 is not reached, hence two warnings.
    runtime->stepSeconds(1.4f);  // enters the default state, then three cycles' worth
    EXPECT_EQ(relay.heard, (std::vector<std::string>{"sad(1)", "sad(1)", "sad(1)"}));
    EXPECT_EQ(console.count(LogType::Warning, "'nobodyKnows' has no receiver"), 2) << "reported, not fatal";
    EXPECT_FALSE(animator->isFinished());
}

TEST_F(AnimTest, TracksDriveTheObjectItsChildrenAndCustomSetters) {
    Object* child = Object::create("arm", obj);
    auto& childRenderer = child->addComponent<ShapeRenderer>();
    child->setActive(false);
    // Starts at a value no key holds, so that the first key's 0 shows the setter was really
    // called.
    int frameIndex = -1;
    auto clip = std::make_shared<AnimationClip>("wave", false);
    clip->track(AnimatedProperty::Rotation, {{0, 0}, {1, 90}})
        .track(AnimatedProperty::Scale, {{0, 1}, {1, 3}})
        .track(AnimatedProperty::ColorAlphaInChildren, {{0, 1}, {1, 0}})
        .track(AnimatedProperty::LocalPositionX, {{0, 0}, {1, 4}}, "arm")
        .custom([&frameIndex](Object&, float v) { frameIndex = static_cast<int>(v); },
                {{0, 0}, {0.3f, 1}, {0.6f, 2}});
    animator->addState("wave", clip);
    animator->play("wave");
    EXPECT_EQ(frameIndex, 0) << "the first pose is applied at once";
    // Half way through, the rotation is 90 * 0.5 = 45, the scale 1 + 2 * 0.5 = 2, the child's x 4
    // * 0.5 = 2 and the alpha 0.5. The custom track is past its key at 0.3 but not yet at 0.6, so
    // it still gives 1.
    runtime->stepSeconds(0.5f);
    EXPECT_NEAR(obj->transform().localRotation(), 45.f, 0.01f);
    EXPECT_NEAR(obj->transform().localScale().x, 2.f, 1e-3f);
    EXPECT_NEAR(child->transform().localPosition().x, 2.f, 1e-3f);
    EXPECT_NEAR(childRenderer.color.a, 0.5f, 1e-3f) << "inactive children are coloured too";
    EXPECT_EQ(frameIndex, 1) << "step keys hold until the next key";
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
}

TEST_F(AnimTest, FreezeStopDisableAndStatesPlayedByName) {
    auto run = std::make_shared<AnimationClip>("run", true);
    run->track(AnimatedProperty::LocalPositionX, {{0, 0}, {1, 1}});
    auto jump = std::make_shared<AnimationClip>("jump", false);
    jump->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.5f, 1}}).event(0.5f, "landed");
    animator->addState("run", run);
    animator->addState("jump", jump);
    animator->setNextState("jump", "run");
    int landed = 0;
    animator->onEvent("landed", [&](const std::string&) { ++landed; });

    runtime->stepSeconds(0.3f);
    EXPECT_EQ(animator->currentState(), "run") << "the first state is the default";
    animator->freeze();
    const float x = obj->transform().localPosition().x;
    runtime->stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, x);
    animator->unfreeze();
    runtime->stepSeconds(0.2f);
    EXPECT_GT(obj->transform().localPosition().x, x);

    animator->play("jump");
    // The jump lasts 0.5, so this step passes its end. The event sits exactly on that end and must
    // still fire before the next state takes over.
    runtime->stepSeconds(0.6f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(animator->currentState(), "run") << "jump went on to run when it ended";

    animator->stop();
    const float stoppedX = obj->transform().localPosition().x;
    runtime->stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, stoppedX);
    EXPECT_TRUE(animator->isStopped());

    animator->play("jump", 0.5f);
    animator->setEnabled(false);
    runtime->stepSeconds(0.5f);
    EXPECT_EQ(animator->currentState(), "jump") << "a disabled animator does not run";
    animator->setEnabled(true);
    runtime->stepFrames(2);
    EXPECT_EQ(animator->currentState(), "run") << "enabled again, it starts over in its default state";

    // An unknown name gives a warning and leaves the current state playing.
    animator->play("fly");
    EXPECT_EQ(console.count(LogType::Warning, "no state named 'fly'"), 1);
    EXPECT_EQ(animator->currentState(), "run");
}

TEST_F(AnimTest, AHandlerThatPlaysAnotherStateDropsTheRestOfTheOldOnes) {
    auto react = std::make_shared<AnimationClip>("good_papagal", false);
    // Both events fall due in the same frame. The first one's handler switches state, so the
    // second must be dropped although its time has come.
    react->event(0.1f, "backToIdle").event(0.1f, "tooLate");
    auto idle = std::make_shared<AnimationClip>("idle_papagal", true);
    idle->setLength(1);
    animator->addState("idle_papagal", idle);
    animator->addState("good_papagal", react);
    int tooLate = 0;
    animator->onEvent("backToIdle", [&](const std::string&) { animator->play("idle_papagal"); });
    animator->onEvent("tooLate", [&](const std::string&) { ++tooLate; });
    animator->play("good_papagal");
    runtime->stepSeconds(0.3f);
    EXPECT_EQ(animator->currentState(), "idle_papagal");
    EXPECT_EQ(tooLate, 0);

    Object::destroy(obj);
    runtime->stepFrames(2);  // an animator going away mid-run is simply gone
}

TEST_F(AnimTest, WhatHandlersAndSettersThrowIsReportedAndPlaybackGoesOn) {
    auto clip = std::make_shared<AnimationClip>("broken", true);
    // Linear interpolation is asked for because a custom track otherwise holds each key until the
    // next, and the value would then not pass 0.5 on the way to 1.
    clip->custom(
            [](Object&, float v) {
                if (v > 0.5f) throw std::runtime_error("bad frame");
            },
            {{0, 0}, {1, 1}}, "", Interpolation::Linear)
        .event(0.25f, "explode");
    animator->addState("broken", clip);
    animator->onEvent("explode", [](const std::string&) { throw std::runtime_error("boom"); });
    runtime->stepSeconds(0.9f);
    // At least one is expected, not an exact count, since the setter throws again in each frame of
    // the clip's second half.
    EXPECT_GE(console.count(LogType::Exception, "boom"), 1);
    EXPECT_GE(console.count(LogType::Exception, "bad frame"), 1);
    EXPECT_GT(animator->time(), 0.8f) << "still playing";
}

TEST_F(AnimTest, CopiesPlayTheirDefaultStateAndTellTheirOwnListeners) {
    auto idle = std::make_shared<AnimationClip>("idle_bopsik", true);
    idle->setLength(0.5f).track(AnimatedProperty::ScaleX, {{0, 1}, {0.5f, 2}}).event(0.25f, "isDown", "c");
    animator->addState("idle_bopsik", idle);
    obj->addComponent<Relay>();
    // With the original inactive, only the copy plays. An event that reached the original's
    // listener would therefore show that the copy was still tied to it.
    obj->setActive(false);
    Object* copy = Object::instantiate(*obj, Vec3{1, 0, 0});
    copy->setActive(true);
    // Long enough for the event at 0.25 but not for its repeat at 0.75, so the copy hears it once.
    runtime->stepSeconds(0.4f);
    EXPECT_EQ(copy->getComponent<Relay>()->heard, (std::vector<std::string>{"isDown(c)"}));
    EXPECT_TRUE(obj->getComponent<Relay>()->heard.empty());
    EXPECT_EQ(copy->getComponent<Animator>()->currentState(), "idle_bopsik");
}

}  // namespace
