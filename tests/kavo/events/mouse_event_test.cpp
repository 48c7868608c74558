/*
 * Checks how pointer input reaches the objects of a scene. The processor finds the topmost object
 * under the pointer in each frame and hands the mouse events to the component on it, which calls
 * its subscribers. make() builds boxes that record what they receive, pointAt() places the mouse
 * in world coordinates, and frame() runs one frame and returns its records. The processor is
 * shared and remembers the last hit and its switches, so what a frame reports depends on the
 * frames before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/events/SpriteMouseEvent.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Events::MouseEventProccessor;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Events::SpriteMouseEvent;
using KavoUtils::Events::toString;

namespace {

class MouseEventTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto layers = KavoUtils::Common::SortingLayerNames::all();
        // An extra layer without digits, used to show what happens when a layer name has no number
        // to compare.
        layers.push_back("NoNumber");
        SortingLayers::set(layers);
        SceneManager::registerScene("Board", [](Scene& s) {
            Object* cam = s.createObject("Main Camera");
            cam->addComponent<Camera>();
            cam->addComponent<KavoUtils::Common::KAVOCam>();
        });
        SceneManager::loadScene("Board");
        runtime->step();
    }

    // The defaults describe an ordinary receiver, so a test names only what differs. The cases
    // fill the fields by position, so their order matters.
    struct Box {
        std::string name;
        bool mouse = true;     // has a mouse-event component
        bool renderer = true;  // has a renderer
        std::string layer = "Default";
        int order = 0;
    };
    /// A 2 x 2 box at `at`, recording the events its component receives as "name:TYPE".
    Object* make(const Box& s, Vec2 at = {0, 0}) {
        Object* o = Object::create(s.name);
        o->transform().setPosition({at.x, at.y, 0});
        // A box at the origin reaches from -1 to 1 on both axes. The tests use (0.5, 0.5) as a
        // point inside and (4, 4) as one outside.
        o->addComponent<BoxCollider2D>().setSize({2, 2});
        if (s.renderer) {
            auto& r = o->addComponent<ShapeRenderer>();
            r.size = {2, 2};
            r.sortingLayerName = s.layer;
            r.sortingOrder = s.order;
        }
        if (s.mouse) {
            auto& m = o->addComponent<MouseEventSystem>();
            // Copied because the subscriber outlives this call, while `s` may refer to a temporary
            // that is gone by then.
            const std::string name = s.name;
            m.MouseEvent.add([this, name](Object* target, MouseEventType t) {
                events.push_back(name + ":" + toString(t));
                EXPECT_EQ(target ? target->name() : "", name) << "the target is the object itself";
            });
        }
        return o;
    }
    // Input takes pixels, so world points go through the main camera. The scene therefore needs
    // one before a test can point at something.
    Vec2 pixelOf(Vec2 world) const { return Camera::main()->worldToScreen(world); }
    void pointAt(Vec2 world) { Input::injectMousePosition(pixelOf(world)); }
    std::vector<std::string> frame() {
        events.clear();
        runtime->step();
        return events;
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The rule compares step by step, and a later step counts only when the earlier ones are equal:
// able to receive, having a renderer, layer number, order within the layer.
TEST_F(MouseEventTest, TheRenderOrderRuleDecidesTheHit) {
    struct Case {
        const char* why;
        Box a, b;
        std::string winner;
    };
    // In the case of Game1 against Foreground2, 2 beats 1 although the orders are 50 and 0. In the
    // first case B leads on both layer and order, yet loses because it cannot receive.
    const Case cases[] = {
        {"a receiver is above an object that cannot receive, even drawn below it",
         {"A", true, true, "Background0"},
         {"B", false, true, "Loading9", 100},
         "A"},
        {"a receiver with a renderer is above one without", {"A", true, false}, {"B", true, true}, "B"},
        {"the higher layer number wins",
         {"A", true, true, "Game1", 50},
         {"B", true, true, "Foreground2", 0},
         "B"},
        {"Default ranks below layer 0",
         {"A", true, true, "Default", 99},
         {"B", true, true, "Background0", 0},
         "B"},
        {"on one layer the higher order wins",
         {"A", true, true, "Game1", 7},
         {"B", true, true, "Game1", 3},
         "A"},
        {"negative orders compare as numbers",
         {"A", true, true, "Game1", -5},
         {"B", true, true, "Game1", -2},
         "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Object* a = make(c.a);
        Object* b = make(c.b);
        runtime->step();
        for (int flip = 0; flip < 2; ++flip) {  // the answer must not depend on creation order
            const auto hit = MouseEventProccessor::getHit({0.3f, 0.2f}, {0, 0});
            ASSERT_TRUE(hit.object.valid());
            EXPECT_EQ(hit.object->name(), c.winner);
            // The answer is 1 when the first argument is on top and -1 when the second is. After
            // the swap the same pair is passed the other way round and must give the opposite
            // sign.
            const int ab = MouseEventProccessor::compareRenderOrder(
                {a->getComponent<BoxCollider2D>()->handle<Collider2D>(), a->handle()},
                {b->getComponent<BoxCollider2D>()->handle<Collider2D>(), b->handle()});
            EXPECT_EQ(ab, a->name() == c.winner ? 1 : -1);
            std::swap(a, b);
        }
        // Both boxes must be gone before the next case, which builds its own at the same place.
        Object::destroy(a);
        Object::destroy(b);
        runtime->step();
    }
    EXPECT_FALSE(MouseEventProccessor::getHit({5, 5}, {0, 0}).hasCollider())
        << "empty space gives an empty hit";
}

// "L3x45" gives 3 and not 45: the digits are read from the front, and reading stops at the first
// character that is not a digit.
TEST_F(MouseEventTest, LayerNumbersAreTheFirstRunOfDigits) {
    EXPECT_EQ(MouseEventProccessor::getIntFromEnd("Layer12"), 12);
    EXPECT_EQ(MouseEventProccessor::getIntFromEnd("L3x45"), 3);
    EXPECT_EQ(MouseEventProccessor::getIntFromEnd("0"), 0);
    try {
        MouseEventProccessor::getIntFromEnd("Top");
        ADD_FAILURE() << "a name without a number is refused";
    } catch (const std::invalid_argument& e) {
        // The message carries the layer name, so a log line is enough to find the layer.
        EXPECT_STREQ(e.what(), "Wrong sortingLayerName format: Top");
    }
}

// Protects against a new layer being named without a number, which would otherwise only show once
// an object on it has to be compared with another. Default is left out because it has its own rank
// below layer 0.
TEST_F(MouseEventTest, EveryApplicationLayerCarriesANumber) {
    for (const std::string& name : KavoUtils::Common::SortingLayerNames::all())
        if (name != "Default") {
            EXPECT_NO_THROW(MouseEventProccessor::getIntFromEnd(name)) << name;
        }
}

TEST_F(MouseEventTest, ADesktopMouseProducesEveryEventOnSceneObjects) {
    make({"Button"}, {0, 0});
    // ENTER, OVER and EXIT are raised only while this is on.
    MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    pointAt({4, 4});
    EXPECT_EQ(frame(), Events{});
    pointAt({0.5f, 0.5f});
    EXPECT_EQ(frame(), Events{"Button:ENTER"});
    EXPECT_EQ(frame(), Events{"Button:OVER"}) << "a still mouse is over the object every frame";
    Input::injectMouseButton(0, true);
    // Button events come before the hover event of the same frame. The frame of DOWN has no
    // PRESSED, unlike the keyboard system, which raises both together.
    EXPECT_EQ(frame(), (Events{"Button:DOWN", "Button:OVER"})) << "no PRESSED in the frame of DOWN";
    EXPECT_EQ(frame(), (Events{"Button:PRESSED", "Button:OVER"}));
    Input::injectMouseButton(0, false);
    EXPECT_EQ(frame(), (Events{"Button:UP", "Button:CLICK", "Button:OVER"}));
    pointAt({4, 4});
    // EXIT is raised once, in the first frame in which the pointer is off the object.
    EXPECT_EQ(frame(), Events{"Button:EXIT"});
    EXPECT_EQ(frame(), Events{});
}

TEST_F(MouseEventTest, MoveEventsAreOffByDefaultAndReleasingOverNothingClicksNothing) {
    make({"Button"}, {0, 0});
    pointAt({0.5f, 0.5f});
    Input::injectMouseButton(0, true);
    EXPECT_EQ(frame(), Events{"Button:DOWN"});
    // The button is still held. PRESSED, like the hover events, stays away while move events are
    // off.
    EXPECT_EQ(frame(), Events{});
    pointAt({4, 4});
    Input::injectMouseButton(0, false);
    // The release is judged by what lies under the pointer at that moment, so the object that got
    // DOWN receives neither UP nor CLICK.
    EXPECT_EQ(frame(), Events{}) << "released over empty space";
}

TEST_F(MouseEventTest, HoverMovesFromOneObjectToTheNext) {
    make({"Left"}, {-2, 0});
    make({"Right"}, {2, 0});
    MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    pointAt({-2, 0});
    EXPECT_EQ(frame(), Events{"Left:ENTER"});
    auto* left = Object::find("Left")->getComponent<MouseEventSystem>();
    EXPECT_TRUE(left->entered());
    pointAt({2, 0});
    // Both events fall in one frame, and the old object is left before the new one is entered.
    EXPECT_EQ(frame(), (Events{"Left:EXIT", "Right:ENTER"}));
    EXPECT_FALSE(left->entered());
}

TEST_F(MouseEventTest, DoubleClicksWhenEnabled) {
    auto* button = make({"Button"})->getComponent<MouseEventSystem>();
    button->hasDoubleClick = true;
    // Takes a point in time, not a distance: it steps the runtime up to that moment and then
    // dispatches a click directly to the component. at(0) throws if nothing was recorded.
    auto clickAt = [&](float seconds) {
        runtime->stepSeconds(seconds - static_cast<float>(Time::time()));
        events.clear();
        button->dispatchMouse(MouseEventType::CLICK);
        return events.at(0);
    };
    const float start = static_cast<float>(Time::time());
    EXPECT_EQ(clickAt(start + 0.0f), "Button:CLICK");
    EXPECT_EQ(clickAt(start + 0.3f), "Button:DOUBLE_CLICK");
    // Measured from the click at 0, which is 0.45 s ago. Were the last click moved by a double
    // click, the check at 1.0 could not tell, so DoubleClickDelayCountsWholeFrames covers the
    // limit itself.
    EXPECT_EQ(clickAt(start + 0.45f), "Button:DOUBLE_CLICK") << "a double click does not move the last click";
    EXPECT_EQ(clickAt(start + 1.0f), "Button:CLICK");

    // Through the pointer: two quick real clicks.
    pointAt({0, 0});
    // Lets the delay of the last direct click run out, so the first real click counts as a single
    // one.
    runtime->stepSeconds(1);
    std::vector<std::string> all;
    for (int i = 0; i < 2; ++i) {
        Input::injectMouseButton(0, true);
        for (auto& e : frame()) all.push_back(e);
        Input::injectMouseButton(0, false);
        for (auto& e : frame()) all.push_back(e);
    }
    // DOUBLE_CLICK takes the place of the second CLICK; it does not come in addition to it.
    EXPECT_EQ(all, (Events{"Button:DOWN", "Button:UP", "Button:CLICK", "Button:DOWN", "Button:UP",
                           "Button:DOUBLE_CLICK"}));
}

// At 60 frames a second, 30 frames are 0.5 s and still count as a double click, while 31 do not.
// Frame times are summed in floating point, so a bare comparison at exactly 30 frames could fall
// either way.
TEST_F(MouseEventTest, DoubleClickDelayCountsWholeFrames) {
    auto* button = make({"Button"})->getComponent<MouseEventSystem>();
    button->hasDoubleClick = true;
    struct Case {
        int interval;  // frames between the two clicks, at 60 frames a second
        const char* second;
    };
    for (const Case& c :
         {Case{29, "Button:DOUBLE_CLICK"}, Case{30, "Button:DOUBLE_CLICK"}, Case{31, "Button:CLICK"}}) {
        // The first click on many different frames: the sum of the frame times drifts with it.
        for (int attempt = 0; attempt < 40; ++attempt) {
            SCOPED_TRACE(testing::Message() << c.interval << " frames, attempt " << attempt);
            // Waits 31 to 37 frames, which is past the delay in each case and shifts the starting
            // frame from one attempt to the next.
            runtime->stepFrames(31 + attempt % 7);  // past the delay of the click before
            events.clear();
            button->dispatchMouse(MouseEventType::CLICK);
            runtime->stepFrames(c.interval);
            button->dispatchMouse(MouseEventType::CLICK);
            // Stops at the first mismatch, and the trace names the interval and attempt.
            ASSERT_EQ(events, (Events{"Button:CLICK", c.second}));
        }
    }
}

TEST_F(MouseEventTest, CaptureOffBlocksEverything) {
    make({"Button"});
    auto& processor = MouseEventProccessor::Instance();
    processor.captureMouseMouveEvents = true;
    processor.setCaptureEvents(false);
    EXPECT_EQ(console.count(LogType::Log, "Setting captureEvents to: False"), 1);
    pointAt({0, 0});
    std::vector<std::string> all;
    Input::injectMouseButton(0, true);
    for (auto& e : frame()) all.push_back(e);
    for (auto& e : frame()) all.push_back(e);
    Input::injectMouseButton(0, false);
    for (auto& e : frame()) all.push_back(e);
    // Goes past the processor's own input handling, straight to the component. The last frame()
    // left the list empty, so a record in it could only come from this call.
    Object::find("Button")->getComponent<MouseEventSystem>()->dispatchMouse(MouseEventType::CLICK);
    EXPECT_TRUE(events.empty() && all.empty()) << "and the components refuse a direct dispatch too";
    processor.setCaptureEvents(true);
    // The pointer has been over the button all along, but no hover was noted while capture was
    // off, so the object is entered now.
    EXPECT_EQ(frame(), Events{"Button:ENTER"});
}

// A touch has no hover beforehand: it lands and presses in the same frame, so DOWN comes before
// ENTER. After the finger is lifted the object still gets an OVER in that frame.
TEST_F(MouseEventTest, ATapGivesDownThenUpAndClick) {
    make({"Button"});
    MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    const Vec2 p = pixelOf({0, 0});
    Input::injectTouch(1, TouchPhase::Began, p);
    EXPECT_EQ(frame(), (Events{"Button:DOWN", "Button:ENTER"}));
    EXPECT_EQ(frame(), (Events{"Button:PRESSED", "Button:OVER"}));
    Input::injectTouch(1, TouchPhase::Ended, p);
    EXPECT_EQ(frame(), (Events{"Button:UP", "Button:CLICK", "Button:OVER"}));
}

TEST_F(MouseEventTest, FilterDisabledAndInactiveReceiversGetNothing) {
    Object* a = make({"A"});
    auto& processor = MouseEventProccessor::Instance();
    // The filter answers whether a component may receive events, and this one refuses a null
    // argument itself. It stays in force until nullptr is set, as the logged warning reminds the
    // caller.
    processor.setMouseEventFilter([](Component* c) { return c && c->object().name() != "A"; });
    EXPECT_EQ(
        console.count(LogType::Warning, "Adding mouse event filter, make sure to un-set this when done!"), 1);
    pointAt({0, 0});
    Input::injectMouseButton(0, true);
    EXPECT_EQ(frame(), Events{});
    processor.setMouseEventFilter(nullptr);
    a->getComponent<MouseEventSystem>()->setEnabled(false);
    // Each part of the test changes the button again, because a frame without a change would give
    // no event with or without the obstacle.
    Input::injectMouseButton(0, false);
    EXPECT_EQ(frame(), Events{});
    a->getComponent<MouseEventSystem>()->setEnabled(true);
    a->setActive(false);
    Input::injectMouseButton(0, true);
    EXPECT_EQ(frame(), Events{}) << "an inactive object is no hit";
}

TEST_F(MouseEventTest, AHoveredObjectThatIsDestroyedIsDroppedWithoutExit) {
    Object* a = make({"A"});
    MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    pointAt({0, 0});
    EXPECT_EQ(frame(), Events{"A:ENTER"});
    Object::destroy(a);
    // The component that would report EXIT is gone, so the hover ends silently. The processor must
    // notice this through its handle before using the object.
    EXPECT_EQ(frame(), Events{});
    EXPECT_FALSE(MouseEventProccessor::Instance().lastHit.valid());
}

// Two overlapping boxes force a comparison, and that needs the number of A's layer. The resulting
// error is logged and the frame's events are dropped, but the exception does not leave the frame.
TEST_F(MouseEventTest, ALayerWithoutANumberEndsOnlyThatFrame) {
    make({"A", true, true, "NoNumber"});
    make({"B", true, true, "Game1"});
    pointAt({0, 0});
    Input::injectMouseButton(0, true);
    EXPECT_EQ(frame(), Events{});
    EXPECT_EQ(console.count(LogType::Error, "Wrong sortingLayerName format: NoNumber"), 1);
    // Dialog3 has the number 3 and beats Game1, so A is on top. The DOWN lost in the failed frame
    // is not made up, and CLICK comes without it.
    Object::find("A")->getComponent<ShapeRenderer>()->sortingLayerName = "Dialog3";
    Input::injectMouseButton(0, false);
    EXPECT_EQ(frame(), (Events{"A:UP", "A:CLICK"})) << "the next frame works again";
}

TEST_F(MouseEventTest, ComponentsFindTheProcessorAndWarnWithoutACollider) {
    Object* o = Object::create("Bare");
    auto& sprite = o->addComponent<SpriteMouseEvent>();
    // A missing collider is only warned about. The component stays on the object and can still be
    // dispatched to directly.
    EXPECT_EQ(console.count(LogType::Warning, "2D Collider not found(Bare)!"), 1);
    // The test has not called Instance() up to here, so the check does not create the processor it
    // is looking for.
    EXPECT_TRUE(MouseEventProccessor::exists());
    EXPECT_NE(Object::find("MOUSE_EVENT_PROCCESSOR"), nullptr);
    int calls = 0;
    // The target is typed as the sprite renderer and is null when the object has none, so a
    // listener has to check it before use.
    sprite.MouseEvent.add([&](SpriteRenderer* target, MouseEventType) {
        ++calls;
        EXPECT_EQ(target, nullptr) << "no sprite renderer on the object";
    });
    sprite.dispatchMouse(MouseEventType::UP);
    sprite.RemoveAllListeners();
    sprite.dispatchMouse(MouseEventType::UP);
    EXPECT_EQ(calls, 1);
}

TEST_F(MouseEventTest, ADestroyedProcessorIsReplacedWithDefaults) {
    // Both switches are moved away from their defaults, so a replacement that took over the old
    // state would be noticed.
    auto& first = MouseEventProccessor::Instance();
    first.captureMouseMouveEvents = true;
    first.setCaptureEvents(false);
    Object::destroy(&first.object());
    runtime->step();
    // Has to be asked before Instance(), which creates a new processor. The reference `first` is
    // no longer valid here.
    EXPECT_FALSE(MouseEventProccessor::exists());
    auto& second = MouseEventProccessor::Instance();
    EXPECT_NE(Object::find("MOUSE_EVENT_PROCCESSOR"), nullptr);
    EXPECT_TRUE(second.captureEvents());
    EXPECT_FALSE(second.captureMouseMouveEvents);
    EXPECT_FALSE(second.MouseEventFilter());
}

}  // namespace
