/*
 * Drives fade screens through simulated time and checks three things together: the alpha of the
 * black cover, the current state and the events sent on each change. The fixture steps the
 * headless runtime, so seconds pass without waiting, and it collects the state names from the
 * event in one shared list. A fade goes through IN_TRANSITION to VISIBLE or INVISIBLE, and a
 * second one is refused while the first runs. Killing a screen finishes its fade, sets the wanted
 * end state and makes later fades do nothing but warn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/shell/FadeScreen.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Visual::FadeScreen::FadeScreen;
using KavoUtils::Visual::FadeScreen::FadeState;
using KavoUtils::Visual::FadeScreen::toString;

namespace {

class FadeScreenTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
    FadeScreen& make(FadeState initial = FadeState::INVISIBLE) {
        FadeScreen& f = FadeScreen::CreateFadeScreen(initial, "Fade8");
        f.FadeEvent.add([this](FadeScreen&, FadeState s) { states.push_back(toString(s)); });
        return f;
    }
    float alpha(FadeScreen& f) const { return f.renderer()->color.a; }
    // Steps to a moment measured from the start of the test's fade and not from the last step, so
    // small overshoots of earlier steps do not add up.
    void stepTo(double from, double seconds) {
        runtime->stepSeconds(static_cast<float>(from + seconds - Time::time()));
    }
    std::vector<std::string> states;
};

TEST_F(FadeScreenTest, ANewScreenIsInactiveAndCoversAnyView) {
    FadeScreen& f = make();
    EXPECT_EQ(f.object().name(), "FadeScreen");
    EXPECT_FALSE(f.object().activeSelf());
    EXPECT_EQ(alpha(f), 0);
    EXPECT_EQ(f.renderer()->sortingLayerName, "Fade8");
    const Rect b = f.renderer()->bounds();
    EXPECT_GE(b.w, 35.f);
    EXPECT_GE(b.h, 20.f);
    EXPECT_EQ(FadeScreen::CreateFadeScreen(FadeState::VISIBLE, "Fade8").renderer()->color, Color::black());
}

TEST_F(FadeScreenTest, FadeInOutIsBlackAfterASecondAndBackAfterFour) {
    FadeScreen& f = make();
    const double t0 = Time::time();
    // One second to black, two seconds held and one second back: black at 1, fading from 3, clear
    // at 4. The checks sit slightly beside these times to allow for whole frames.
    f.FadeInOut(1, 2);
    EXPECT_TRUE(f.object().activeSelf());
    EXPECT_EQ(f.CurrentState(), FadeState::IN_TRANSITION);
    stepTo(t0, 0.5);
    EXPECT_NEAR(alpha(f), 0.5f, 0.05f);
    stepTo(t0, 1.05);
    EXPECT_EQ(f.CurrentState(), FadeState::VISIBLE);
    EXPECT_EQ(alpha(f), 1);
    stepTo(t0, 2.95);
    EXPECT_EQ(f.CurrentState(), FadeState::VISIBLE) << "still black just before three seconds";
    stepTo(t0, 3.1);
    EXPECT_EQ(f.CurrentState(), FadeState::IN_TRANSITION) << "fading back after three seconds and a frame";
    EXPECT_GT(alpha(f), 0.8f);
    stepTo(t0, 4.1);
    EXPECT_EQ(f.CurrentState(), FadeState::INVISIBLE);
    EXPECT_EQ(alpha(f), 0);
    EXPECT_FALSE(f.object().activeSelf());
    EXPECT_EQ(states, (std::vector<std::string>{"IN_TRANSITION", "VISIBLE", "IN_TRANSITION", "INVISIBLE"}));
}

TEST_F(FadeScreenTest, BusyAndKilledScreensIgnoreFades) {
    FadeScreen& f = make();
    f.FadeIn(1);
    f.FadeOut(1);
    EXPECT_EQ(console.count(LogType::Warning,
                            "Cannot start new fade operation because one is already in progress!"),
              1);
    f.KillFade(FadeState::INVISIBLE, true);
    f.FadeIn(1);
    EXPECT_EQ(
        console.count(LogType::Warning,
                      "Fade screen instance cannot be re-used after kill! Method call will be ignored!"),
        1);
    // Longer than the refused fade would have taken, so a fade that had started after all would
    // show in the alpha.
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(f.CurrentState(), FadeState::INVISIBLE);
    EXPECT_EQ(alpha(f), 0);
}

TEST_F(FadeScreenTest, KillCases) {
    struct Case {
        const char* why;
        FadeState target;
        bool trigger;
        float alpha;
        // The running fade completes first and reports VISIBLE, even when the target is INVISIBLE.
        // The trigger then adds one event for the target, which is why black with the event lists
        // VISIBLE twice.
        std::vector<std::string> events;  // after the fade-in's own IN_TRANSITION
    };
    const Case cases[] = {
        {"black without an extra event", FadeState::VISIBLE, false, 1, {"VISIBLE"}},
        {"black with the event", FadeState::VISIBLE, true, 1, {"VISIBLE", "VISIBLE"}},
        {"invisible at once", FadeState::INVISIBLE, true, 0, {"VISIBLE", "INVISIBLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FadeScreen& f = make();
        f.FadeIn(1);
        runtime->stepSeconds(0.3f);
        states.clear();
        f.KillFade(c.target, c.trigger);
        EXPECT_EQ(states, c.events) << "the fade's own completion runs first";
        EXPECT_EQ(f.CurrentState(), c.target);
        EXPECT_EQ(alpha(f), c.alpha);
        EXPECT_TRUE(f.Killed);
        runtime->stepSeconds(1);
        EXPECT_EQ(alpha(f), c.alpha) << "the tween is gone";
        Object::destroy(&f.object());
    }
    FadeScreen& f = make();
    // A screen cannot be left in transition, so this target throws before the screen is marked as
    // killed.
    EXPECT_THROW(f.KillFade(FadeState::IN_TRANSITION, true), std::invalid_argument);
    EXPECT_FALSE(f.Killed);
}

TEST_F(FadeScreenTest, KillDuringTheDelayOfFadeInOutStopsTheFadeBack) {
    FadeScreen& f = make();
    f.FadeInOut(0.5f, 1);
    // The fade ends at 0.5 and the way back would begin at about 1.5, so the kill at 1 falls into
    // the delay. The two seconds after it run well past that point.
    runtime->stepSeconds(1);
    f.KillFade(FadeState::VISIBLE, false);
    runtime->stepSeconds(2);
    EXPECT_EQ(f.CurrentState(), FadeState::VISIBLE);
    EXPECT_EQ(alpha(f), 1);
    EXPECT_EQ(console.count(LogType::Warning, "re-used after kill"), 0)
        << "the routine checks before fading back";
}

}  // namespace
