/*
 * Checks when a SceneInitMonitor reports ready, how long a wait on it lasts and which settings it
 * refuses. One helper configures a monitor before activating it, and another runs the wait as a
 * routine on a separate object and records the frame in which it ended. The tests then step frames
 * and compare frame numbers, console messages and the current instance.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "kavo/common/ArgumentError.h"
#include "kavo/shell/SceneInitMonitor.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Common::ArgumentError;
using KavoUtils::Interface::Navigation::SceneInitMonitor;

namespace {

/// Runs a monitor's wait and notes when it ended.
struct Waiter : Component {
    // Passed on to WaitForInitDone; 0 leaves the monitor's own Timeout in force.
    float timeout = 0;
    bool ended = false;
    std::uint64_t endFrame = 0;
    Routine wait(SceneInitMonitor& m) {
        co_await m.WaitForInitDone(timeout);
        ended = true;
        // The exact frame is kept because some tests check the wait to the frame, which `ended`
        // alone can't show.
        endFrame = Time::frameCount();
    }
};

class SceneInitMonitorTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runtime->step();
    }
    SceneInitMonitor& monitor(float fixedDelay, float timeout, const char* name = "monitor") {
        Object* o = Object::create(name);
        o->setActive(false);
        auto& m = o->addComponent<SceneInitMonitor>();
        m.FixedDelay = fixedDelay;
        m.Timeout = timeout;
        // Activation checks both values and makes the monitor the current instance, so they have
        // to be set before this line.
        o->setActive(true);
        return m;
    }
    Waiter& wait(SceneInitMonitor& m, float timeout = 0) {
        auto& w = Object::create("waiter")->addComponent<Waiter>();
        // Set before the routine starts, because wait() reads it as soon as it runs.
        w.timeout = timeout;
        w.startRoutine(w.wait(m));
        return w;
    }
};

TEST_F(SceneInitMonitorTest, AFixedDelayReportsReadyByItself) {
    SceneInitMonitor& m = monitor(2, 0);
    EXPECT_EQ(SceneInitMonitor::Instance(), &m);
    // Brackets the delay of 2 s: not ready at 1.9 s, ready at 2.05 s, without a call to
    // InitDone().
    runtime->stepSeconds(1.9f);
    EXPECT_FALSE(m.IsInitDone());
    runtime->stepSeconds(0.15f);
    EXPECT_TRUE(m.IsInitDone());
}

TEST_F(SceneInitMonitorTest, WithoutTimeoutTheWaitLastsUntilInitDone) {
    SceneInitMonitor& m = monitor(0, 0);
    Waiter& w = wait(m);
    runtime->stepSeconds(30);
    EXPECT_FALSE(w.ended);
    m.InitDone();
    // Read between frames, right after InitDone(). If this is frame 100, the wait notices in frame
    // 101 and ends in 102.
    const auto frame = Time::frameCount();
    runtime->stepFrames(3);
    EXPECT_TRUE(w.ended);
    EXPECT_EQ(w.endFrame, frame + 2) << "seen in the next frame, then one more frame";
}

TEST_F(SceneInitMonitorTest, AReadySceneTakesExactlyOneMoreFrame) {
    SceneInitMonitor& m = monitor(0, 0);
    m.InitDone();
    const auto frame = Time::frameCount();
    Waiter& w = wait(m);
    // Even when the monitor is ready beforehand, the wait doesn't finish inside startRoutine. It
    // ends one frame later, not two, because there is no change left to notice.
    EXPECT_FALSE(w.ended);
    runtime->step();
    EXPECT_TRUE(w.ended);
    EXPECT_EQ(w.endFrame, frame + 1);
}

TEST_F(SceneInitMonitorTest, TheMonitorsTimeoutEndsTheWaitOnce) {
    SceneInitMonitor& m = monitor(0, 10);
    int timedOut = 0;
    m.TimedOut.add([&] { ++timedOut; });
    Waiter& w = wait(m);
    Time::setTimeScale(0);  // real time counts, not game time
    runtime->stepSeconds(9.9f);
    EXPECT_FALSE(w.ended);
    runtime->stepSeconds(0.2f);
    Time::setTimeScale(1);
    EXPECT_TRUE(w.ended);
    // Running out of time ends the wait but doesn't mark the scene as ready, so code after a wait
    // can't take readiness for granted.
    EXPECT_FALSE(m.IsInitDone());
    EXPECT_EQ(timedOut, 1);
    EXPECT_EQ(console.count(LogType::Error, "SceneInit timed out!"), 1);
    EXPECT_EQ(console.count(LogType::Log, "Waiting for scene to initialize (monitor)"), 1);
}

TEST_F(SceneInitMonitorTest, AnArgumentTimeoutOverridesTheFieldAndIsLogged) {
    SceneInitMonitor& m = monitor(0, 10);
    Waiter& w = wait(m, 2.5f);
    EXPECT_EQ(console.count(LogType::Log, "Arg timeout 2.5 overrides pre filled Timeout 10"), 1);
    // Just past the argument's 2.5 s and far short of the field's 10 s, so only the argument can
    // have ended the wait.
    runtime->stepSeconds(2.6f);
    EXPECT_TRUE(w.ended);
}

TEST_F(SceneInitMonitorTest, BadValuesAreRefused) {
    SceneInitMonitor& m = monitor(0, 3);
    try {
        m.SetTimeout(-1);
        // Reached only if SetTimeout doesn't throw.
        ADD_FAILURE();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Timeout must be positive!");
        EXPECT_EQ(e.paramName(), "timeout");
    }
    // The refused value has not replaced the old one. Zero is accepted below, since it stands for
    // no timeout.
    EXPECT_EQ(m.Timeout, 3);
    m.SetTimeout(0);
    EXPECT_EQ(m.Timeout, 0);

    // Breaks the rule against setting both values while another monitor exists. It replaces the
    // old instance first and is refused afterwards, so it stays the instance.
    monitor(2, 5, "both");
    EXPECT_EQ(console.count(LogType::Error,
                            "Multiple SceneInitMonitor instances detected! Overriding old instance!"),
              1);
    EXPECT_TRUE(console.contains("FixedDelay and Timeout are mutually exclusive."));
    EXPECT_EQ(SceneInitMonitor::Instance()->object().name(), "both") << "set before the refusal";
    // Longer than the refused delay of 2 s, which would have made the monitor ready by now.
    runtime->stepSeconds(3);
    EXPECT_FALSE(SceneInitMonitor::Instance()->IsInitDone()) << "no fixed delay runs";

    console.clear();
    // A negative delay is refused earlier than the case above, before the instance is replaced, so
    // "both" remains.
    monitor(-1, 0, "negative");
    EXPECT_TRUE(console.contains("Timeout must be positive!"));
    EXPECT_EQ(SceneInitMonitor::Instance()->object().name(), "both")
        << "a refused monitor is not the instance";
}

TEST_F(SceneInitMonitorTest, DestroyingTheMonitorClearsTheInstanceAndEndsTheWait) {
    SceneInitMonitor& m = monitor(0, 0);
    Waiter& w = wait(m);
    Object::destroy(&m.object());
    // No frame runs in between, so the instance is cleared during destroy(). The waiting routine
    // then ends within two frames instead of waiting for an InitDone() that can't come.
    EXPECT_EQ(SceneInitMonitor::Instance(), nullptr);
    runtime->stepFrames(2);
    EXPECT_TRUE(w.ended);
}

}  // namespace
