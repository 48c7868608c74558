// Bopsik's shared animator set-up and the straight-line flight of falling things.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "kavo/gameutil/Bopsik.h"
#include "kavo/gameutil/LinearFlight.h"
#include "kavo/gameutil/ToolkitFixture.h"

using engine::Object;
using KavoUtils::GameUtil::BopsikPose;
using KavoUtils::GameUtil::BopsikState;

namespace {

class BopsikTest : public kavotest::ToolkitTest {
protected:
    /// The names of Bopsik's poses that show.
    std::string shown(Object* b) {
        std::string out;
        // Joins the visible poses with commas in the order of this list, so a second pose left
        // showing gives, say, "idle,up" and fails a comparison with "idle". The five children must
        // exist, as the result of findChild is used at once.
        for (const char* pose : {"idle", "catching", "sad", "up", "down"})
            if (b->findChild(pose)->activeSelf()) out += std::string(out.empty() ? "" : ",") + pose;
        return out;
    }
};

// One pose at a time, the state's own; a single state hands over to its next one and fires its
// end event for the game.
TEST_F(BopsikTest, EachStateShowsItsPoseAndHandsOver) {
    Object* b = KavoUtils::GameUtil::addBopsik(
        engine::SceneManager::activeScene(), "bopsik", {1, -4}, 3,
        {BopsikState{"idle_bopsik", BopsikPose::Idle, 1.f, true, "", ""},
         BopsikState{"hop", BopsikPose::Up, 0.5f, false, "landed", "idle_bopsik"},
         BopsikState{"sad_bopsik", BopsikPose::Sad, 0.5f, false, "", ""}});
    auto* animator = b->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(shown(b), "idle") << "before the first frame";
    int landed = 0;
    // The listener goes in before "hop" plays, so that the end event of that state is counted.
    animator->onEvent("landed", [&](const std::string&) { ++landed; });
    runtime->stepFrames(2);
    EXPECT_EQ(animator->currentState(), "idle_bopsik");

    animator->play("hop");
    runtime->step();
    EXPECT_EQ(shown(b), "up");
    runtime->stepFrames(10);
    EXPECT_GT(b->findChild("up")->transform().localPosition().y, 1.4f) << "he hops above his feet";
    // Eleven frames of the hop have run, about 0.18 s, so 0.6 s more passes its 0.5 s end: the
    // event has fired and the idle state has taken over.
    runtime->stepSeconds(0.6f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(animator->currentState(), "idle_bopsik");
    EXPECT_EQ(shown(b), "idle");
    EXPECT_NEAR(b->findChild("up")->transform().localPosition().y, 1.4f, 1e-3) << "back on his feet";

    animator->play("sad_bopsik");
    // One second is twice the state's 0.5 s, long enough for a hand-over to show.
    runtime->stepSeconds(1.f);
    EXPECT_EQ(animator->currentState(), "sad_bopsik") << "a state with no next one keeps its pose";
    EXPECT_EQ(shown(b), "sad");
}

TEST_F(BopsikTest, AFlightCopiesItsTemplateMovesSteadilyAndEnds) {
    Object* original = boxAt("drop", {0, 0});
    original->setActive(false);
    Object* copy = KavoUtils::GameUtil::sendAcross(*original, {2, 5, 0}, {2, -5, 0}, 2.f);
    // The flight destroys the copy on arrival, so the last check asks this handle, which turns
    // false then; the raw pointer must not be used after that.
    const engine::Handle<Object> flying = copy->handle();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(original->activeSelf()) << "the template stays hidden";
    runtime->step();
    // The start height is read after one frame, so the first frame's move does not matter. 10
    // units in 2 s make 5 a second: 30 frames at 60 a second are 0.5 s, hence 2.5 units.
    const float y0 = copy->transform().position().y;
    runtime->stepFrames(30);
    EXPECT_NEAR(copy->transform().position().y, y0 - 2.5f, 0.05f) << "5 units a second, no easing";
    runtime->stepFrames(30);
    EXPECT_NEAR(copy->transform().position().y, y0 - 5.f, 0.05f);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 2.f);
    runtime->stepSeconds(1.2f);
    EXPECT_FALSE(flying) << "destroyed on arrival";
    EXPECT_FALSE(original->isDestroyed());
}

}  // namespace
