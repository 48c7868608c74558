// The grown-up gate on the main menu: the ring fills while the button is held, letting go early
// refuses, and a held button runs its action once.

#include "InterfaceFixture.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/interface/SettingsCanvas.h"

using namespace KavoUtils::Interface;

namespace {

class GrownUpGateTest : public kavotest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Application state is reached through static calls, and the last test here ends with
        // isQuitting() true. It is cleared before the menu opens, so the order of the tests does
        // not matter.
        engine::Application::reset();
        open("Interface");
    }
    GrownUpGate* gate(const std::string& name) { return find(name)->getComponent<GrownUpGate>(); }
};

TEST_F(GrownUpGateTest, TheRingFillsWhileHeldAndLettingGoEarlyRefuses) {
    auto* settingsGate = gate("settingsButton");
    ASSERT_TRUE(settingsGate && settingsGate->gated());
    auto* ring = find("settingsButtonGateRing")->getComponent<engine::LineRenderer>();
    pointAt(find("settingsButton"));
    engine::Input::injectMouseButton(0, true);
    // One second brings progress to about 0.5, so a full hold takes about two seconds. The
    // tolerance of 0.05 leaves room for frame steps.
    runtime->stepSeconds(1.0f);
    EXPECT_TRUE(settingsGate->holding());
    EXPECT_NEAR(settingsGate->progress(), 0.5f, 0.05f);
    const std::size_t half = ring->positionCount();
    EXPECT_GT(half, 10u) << "half a ring is drawn";
    engine::Input::injectMouseButton(0, false);
    runtime->stepFrames(2);
    EXPECT_FALSE(settingsGate->holding());
    EXPECT_EQ(ring->positionCount(), 0u) << "the ring empties when let go";
    EXPECT_FALSE(component<UI::SettingsCanvas>()->isVisible());
    EXPECT_EQ(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (settingsButton)"), 1);
    engine::Object* hint = find("settingsButtonGateHint");
    ASSERT_NE(hint, nullptr) << "the hint shows";
    // The check after the wait goes through a handle, so it can first ask whether the hint still
    // exists. The hint must be switched off, not destroyed.
    const auto shown = hint->handle();
    runtime->stepSeconds(3);
    ASSERT_TRUE(shown.valid());
    EXPECT_FALSE(shown->activeSelf()) << "the hint goes away by itself";

    hold("settingsButton");
    EXPECT_TRUE(component<UI::SettingsCanvas>()->isVisible());
    EXPECT_EQ(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (settingsButton)"), 1)
        << "the release after a full hold is no refusal";
}

TEST_F(GrownUpGateTest, EscapeAndQuickTapsNeverQuitAHeldXDoes) {
    for (int i = 0; i < 3; ++i) click("closeButton");
    engine::Input::injectKey(engine::Key::Escape, true);
    // One frame runs with Escape down, so the press is seen before the release is injected.
    runtime->step();
    engine::Input::injectKey(engine::Key::Escape, false);
    runtime->stepFrames(2);
    EXPECT_FALSE(engine::Application::isQuitting());
    // Three clicks and one Escape came before this. The count is a lower bound, so the test does
    // not fix how many of them are logged.
    EXPECT_GE(console.count(engine::LogType::Log, "GrownUpGate: ask a grown-up (closeButton)"), 2);
    hold("closeButton");
    EXPECT_TRUE(engine::Application::isQuitting());
}

}  // namespace
