// The sliding controls of the video player: how long a move takes from wherever the element is,
// and when the manager shows and hides them.

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kavo/video/VideoControlElement.h"
#include "kavo/video/VideoControlsManager.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::Video::VideoControlElement;
using KavoUtils::Interface::Video::VideoControlsManager;

namespace {

// Builds an element that slides between y -100 when hidden and y 100 when visible, a distance of
// 200, either on a canvas or in the plain world.
class ControlsTest : public kavotest::HeadlessTest {
protected:
    VideoControlElement& element(bool underUI) {
        Object* parent = nullptr;
        if (underUI) {
            parent = Object::create("Canvas");
            parent->addComponent<Canvas>();
        }
        Object* o = Object::create("Element", parent);
        // Added before the control element, so the element has a RectTransform from the start. Its
        // presence decides which kind of position is used.
        if (underUI) o->addComponent<RectTransform>();
        auto& e = o->addComponent<VideoControlElement>();
        e.visiblePosition = {0, 100, 0};
        e.hiddenPosition = {0, -100, 0};
        place(e, e.hiddenPosition);
        return e;
    }
    // Sets the anchored position when there is a RectTransform and the world position otherwise.
    static void place(VideoControlElement& e, Vec3 p) {
        if (auto* rt = e.object().getComponent<RectTransform>())
            rt->anchoredPosition = {p.x, p.y};
        else
            e.transform().setPosition(p);
    }
};

TEST_F(ControlsTest, MoveTakesItsShareOfTheWholeTime) {
    for (bool underUI : {true, false}) {
        SCOPED_TRACE(underUI ? "anchored position" : "world position");
        VideoControlElement& e = element(underUI);
        e.Show(1.f);
        EXPECT_TRUE(e.showing);
        runtime->stepSeconds(0.5f);
        // Half of the 200 units from -100 leads to 0. The tolerance of 8 units equals 0.04 seconds
        // of movement and absorbs frame rounding.
        EXPECT_NEAR(e.currentPosition().y, 0, 8) << "half way after half the time, linearly";
        // Turned back half way: the way back is half the distance, so half the time.
        e.Hide(1.f);
        EXPECT_FALSE(e.showing);
        // The way back is 100 of 200 units, so it takes 0.5 of the full second; 0.55 is just past
        // it.
        runtime->stepSeconds(0.55f);
        EXPECT_NEAR(e.currentPosition().y, -100, 0.01f);
        EXPECT_FALSE(e.moveTween.isActive());
        if (!underUI) {
            EXPECT_EQ(e.transform().position().y, -100.f);
        }
    }
}

TEST_F(ControlsTest, ManagerHidesAfterAQuietWhileAndShowsOnInput) {
    VideoControlElement& e = element(true);
    place(e, e.visiblePosition);
    Object* host = Object::create("Player");
    // Inactive while the fields are filled, so the manager starts with its elements and times
    // already set.
    host->setActive(false);
    auto& manager = host->addComponent<VideoControlsManager>();
    manager.elements.push_back(e.handle<VideoControlElement>());
    manager.inputDelay = 1.f;
    manager.moveSpeed = 0.2f;
    host->setActive(true);
    runtime->stepSeconds(0.8f);
    EXPECT_TRUE(e.showing);
    // Now 1.4 seconds have passed without input, beyond the delay of 1 second; the first check at
    // 0.8 was before it.
    runtime->stepSeconds(0.6f);
    EXPECT_FALSE(e.showing) << "hidden after a second without input";
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(e.currentPosition().y, -100, 0.01f);

    Input::injectMousePosition({400, 300});
    runtime->stepFrames(2);
    EXPECT_TRUE(e.showing) << "the pointer moved";
    // Longer than the 0.2 set as moveSpeed, so the element has arrived when its position is
    // checked.
    runtime->stepSeconds(0.3f);
    EXPECT_NEAR(e.currentPosition().y, 100, 0.01f);
}

}  // namespace
