/*
 * Drives the input system with injected touches and text in place of a device. An injection is
 * only queued; beginFrame applies the queue, so a test injects, steps a frame and then reads the
 * touches, the emulated mouse or the typed text. That state is static and shared by the tests,
 * which is why the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    static void frame() { Input::beginFrame(); }
};

TEST_F(TouchTest, PhasesFollowAFingerFromDownToUp) {
    Input::injectTouch(3, TouchPhase::Began, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0) << "applied in the next frame";
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    Input::injectTouch(3, TouchPhase::Moved, {15, 20});
    // Two moves in one frame merge: the last position wins and the delta is measured from the
    // previous frame, (18, 24) - (10, 20) = (8, 4), not from the move before it.
    Input::injectTouch(3, TouchPhase::Moved, {18, 24});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).position, (Vec2{18, 24}));
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{8, 4}));
    frame();
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{0, 0}));
    Input::injectTouch(3, TouchPhase::Ended, {18, 24});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the one frame that reports it and is gone in the next.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(TouchTest, ATapWithinOneFrameStillShowsBeganThenEnded) {
    Input::injectTouch(1, TouchPhase::Began, {5, 5});
    // Both events are queued for the same frame, yet the end is held back to the next one.
    // Otherwise a quick tap would never show its Began phase or the mouse button going down.
    Input::injectTouch(1, TouchPhase::Ended, {5, 5});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TheMouseFollowsOnlyTheFirstFinger) {
    Input::injectTouch(1, TouchPhase::Began, {100, 100});
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 100}));
    Input::injectTouch(2, TouchPhase::Began, {300, 300});
    Input::injectTouch(2, TouchPhase::Moved, {320, 300});
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 100})) << "a second finger leaves the mouse alone";
    EXPECT_TRUE(Input::getMouseButton(0));
    Input::injectTouch(2, TouchPhase::Ended, {320, 300});
    frame();
    EXPECT_TRUE(Input::getMouseButton(0)) << "still held by the first finger";
    Input::injectTouch(1, TouchPhase::Moved, {110, 90});
    // Unlike a Began and Ended pair, a move and the cancel after it take effect in one frame: the
    // mouse reaches (110, 90) and its button goes up together.
    Input::injectTouch(1, TouchPhase::Canceled, {110, 90});
    frame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{110, 90}));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(TouchTest, EmulationCanBeSwitchedOff) {
    // It is not switched back on here; undoing it is left to the reset in TearDown.
    Input::setSimulateMouseWithTouches(false);
    Input::injectTouch(1, TouchPhase::Began, {100, 100});
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{0, 0}));
}

TEST_F(TouchTest, TypedTextLastsOneFrame) {
    Input::injectText("ș");
    // Pieces typed within one frame are joined in the order they were injected.
    Input::injectText("a");
    EXPECT_EQ(Input::inputString(), "");
    frame();
    EXPECT_EQ(Input::inputString(), "șa");
    frame();
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
