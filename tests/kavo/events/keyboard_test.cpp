/*
 * Checks how key states become DOWN, PRESSED and UP events. The system watches only keys that were
 * added, and a second physical key can be mapped to stand in for one of them. Tests inject key
 * changes, run one frame and compare the events recorded by the subscriber from recorded().
 * Injected keys stay down until they are injected as up, so the steps of a test build on one
 * another. The system lives on an object of the current scene and goes with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "kavo/events/KeyboardEventSystem.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Events::KeyboardEventSystem;
using KavoUtils::Events::KeyboardEventType;

namespace {

class KeyboardEventsTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SceneManager::registerScene("Keys", [](Scene&) {});
        SceneManager::loadScene("Keys");
        runtime->step();
    }
    /// Subscribes and records every event as "TYPE Key".
    KeyboardEventSystem& recorded() {
        KeyboardEventSystem& k = KeyboardEventSystem::getInstance();
        k.KeyBoardEvent.add([this](KeyboardEventType type, Key key) {
            events.push_back(text(type) + " " + Input::keyName(key));
        });
        return k;
    }
    // The switch has no default, so a compiler can warn when an enumerator is added and not
    // handled. The last return serves values outside the enumeration.
    static std::string text(KeyboardEventType t) {
        switch (t) {
            case KeyboardEventType::UP:
                return "UP";
            case KeyboardEventType::DOWN:
                return "DOWN";
            case KeyboardEventType::PRESSED:
                return "PRESSED";
        }
        return "?";
    }
    /// Runs one frame and returns the events it raised.
    std::vector<std::string> frame() {
        // Cleared first, so events from an earlier frame or a direct dispatch are not taken for
        // this one's.
        events.clear();
        runtime->step();
        return events;
    }
    std::vector<std::string> events;
};

TEST_F(KeyboardEventsTest, HeldPressedAndReleasedKeysInOrder) {
    using V = std::vector<std::string>;
    KeyboardEventSystem& k = recorded();
    // Events within a frame follow this order, not the order in which the keys went down. UpArrow
    // is pressed second below and is still reported before Space.
    k.addKey({Key::UpArrow, Key::Space});
    // The physical key comes first, then the monitored key it stands in for. W therefore raises
    // its events under the name UpArrow.
    k.addMap(Key::W, Key::UpArrow);
    struct Step {
        const char* what;
        std::vector<std::pair<Key, bool>> inject;
        V expected;
        bool upPressed;
    };
    // DOWN and the first PRESSED share a frame, while the frame of UP has no PRESSED for that key.
    // Held keys inject nothing, and the order of the rows matters because each starts from the
    // state the row above left.
    const Step steps[] = {
        {"nothing held", {}, {}, false},
        {"space goes down", {{Key::Space, true}}, {"DOWN Space", "PRESSED Space"}, false},
        {"space held", {}, {"PRESSED Space"}, false},
        {"up goes down beside it",
         {{Key::UpArrow, true}},
         {"DOWN UpArrow", "PRESSED UpArrow", "PRESSED Space"},
         true},
        {"space goes up", {{Key::Space, false}}, {"PRESSED UpArrow", "UP Space"}, true},
        {"up goes up", {{Key::UpArrow, false}}, {"UP UpArrow"}, false},
        {"W stands in for up", {{Key::W, true}}, {"DOWN UpArrow", "PRESSED UpArrow"}, true},
        {"W held", {}, {"PRESSED UpArrow"}, true},
        {"W released", {{Key::W, false}}, {"UP UpArrow"}, false},
        {"an unmonitored key", {{Key::Q, true}}, {}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto [key, down] : s.inject) Input::injectKey(key, down);
        EXPECT_EQ(frame(), s.expected);
        EXPECT_EQ(k.isPressed(Key::UpArrow), s.upPressed);
    }
    Input::injectKey(Key::W, true);
    frame();
    EXPECT_TRUE(k.isPressed(Key::W)) << "a physical key reads its monitored key's flag";
    EXPECT_TRUE(k.isPressed(Key::UpArrow));
    EXPECT_EQ(console.count(LogType::Warning, "not being monitored"), 0);
}

// Both changes arrive before a single frame. Looking only at the final state would miss the tap,
// so the release is held back to the next frame.
TEST_F(KeyboardEventsTest, AKeyTappedBetweenTwoFramesStillRaisesDownAndUp) {
    KeyboardEventSystem& k = recorded();
    k.addKey(Key::Return);
    Input::injectKey(Key::Return, true);
    Input::injectKey(Key::Return, false);
    const std::vector<std::string> first = frame();
    const std::vector<std::string> second = frame();
    EXPECT_EQ(first, (std::vector<std::string>{"DOWN Return", "PRESSED Return"}));
    EXPECT_EQ(second, (std::vector<std::string>{"UP Return"}));
    EXPECT_FALSE(k.isPressed(Key::Return));
}

TEST_F(KeyboardEventsTest, MonitoringAndMappingRules) {
    KeyboardEventSystem& k = recorded();
    k.addKey(Key::A);
    k.addKey(Key::A);
    EXPECT_EQ(k.monitoredKeys(), (std::vector<Key>{Key::A})) << "one entry per key";

    // The physical key is monitored itself: warned, mapped all the same.
    k.addKey(Key::LeftArrow);
    // A is now watched for itself and also stands in for LeftArrow, so one press raises both sets
    // of events.
    k.addMap(Key::A, Key::LeftArrow);
    EXPECT_EQ(console.count(LogType::Warning, "Mapping unsuccessfull, original key is akready monitored."),
              1);
    Input::injectKey(Key::A, true);
    EXPECT_EQ(frame(),
              (std::vector<std::string>{"DOWN A", "PRESSED A", "DOWN LeftArrow", "PRESSED LeftArrow"}));

    // The target is not monitored: warned, nothing stored.
    k.addMap(Key::D, Key::RightArrow);
    EXPECT_EQ(console.count(LogType::Warning, "Mapping unsuccessfull, mapped key is not monitored"), 1);
    Input::injectKey(Key::D, true);
    // D adds nothing. The two events come from A, which is still held down from before.
    EXPECT_EQ(frame(), (std::vector<std::string>{"PRESSED A", "PRESSED LeftArrow"}));

    // A second mapping of the same monitored key is an error.
    EXPECT_THROW(k.addMap(Key::J, Key::LeftArrow), std::invalid_argument);
    // Takes the monitored key, not the physical one. With the mapping from A gone, LeftArrow can
    // be mapped to J.
    k.removeMap(Key::LeftArrow);
    k.addMap(Key::J, Key::LeftArrow);

    // Neither monitored nor mapped: warned, false.
    EXPECT_FALSE(k.isPressed(Key::Z));
    EXPECT_EQ(console.count(LogType::Warning,
                            "You are trying to check that status of:Z but this key is not being monitored!"),
              1);
    k.removeKey(Key::A);
    EXPECT_FALSE(k.isPressed(Key::A));
    // A is now neither monitored nor mapped, since its mapping was removed above, so asking for it
    // warns and gives false.
    EXPECT_EQ(console.count(LogType::Warning, "status of:A but"), 1);

    // Simulated keys raise events without touching the flags.
    k.addKey(Key::Space);
    events.clear();
    // A direct dispatch does not ask whether the key is monitored: F5 was never added and still
    // raises its event.
    k.dispatchKeyDown(Key::Space);
    k.dispatchPressed(Key::F5);
    k.dispatchKeyUp(Key::LeftArrow);
    EXPECT_EQ(events, (std::vector<std::string>{"DOWN Space", "PRESSED F5", "UP LeftArrow"}));
    EXPECT_FALSE(k.isPressed(Key::Space));
    // No frame has run since A's mapping was removed, so the flag is as the last frame left it,
    // and the simulated UP did not clear it.
    EXPECT_TRUE(k.isPressed(Key::LeftArrow)) << "A, still held, set it through the old mapping";

    k.addAllKeys();
    EXPECT_EQ(k.monitoredKeys().size(), static_cast<std::size_t>(Key::Count) - 1);
    // A was removed earlier, which moved LeftArrow to the front. The missing keys are appended
    // behind those already there.
    EXPECT_EQ(k.monitoredKeys()[0], Key::LeftArrow) << "keys already monitored keep their place";
    EXPECT_EQ(KeyboardEventSystem::LetterCodes.front(), Key::A);
    EXPECT_EQ(KeyboardEventSystem::LetterCodes.back(), Key::Z);
}

TEST_F(KeyboardEventsTest, OneSystemOnItsOwnObjectUntilReset) {
    KeyboardEventSystem& first = recorded();
    first.addKey(Key::Space);
    EXPECT_EQ(&KeyboardEventSystem::getInstance(), &first);
    Object* o = Object::find("KEYBOARD_EVENT_SYSTEM");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getComponent<KeyboardEventSystem>(), &first);

    // The object is gone at once, without a frame. The reference `first` must not be used from
    // here on, and subscribers have to be added again to the new system.
    KeyboardEventSystem::reset();
    EXPECT_EQ(Object::find("KEYBOARD_EVENT_SYSTEM"), nullptr);
    KeyboardEventSystem& fresh = KeyboardEventSystem::getInstance();
    EXPECT_TRUE(fresh.monitoredKeys().empty());
    EXPECT_FALSE(fresh.KeyBoardEvent.hasSubscribers());

    // It goes with its scene; the next scene gets a new one.
    SceneManager::registerScene("Next", [](Scene&) {});
    SceneManager::loadScene("Next");
    runtime->step();
    EXPECT_EQ(Object::find("KEYBOARD_EVENT_SYSTEM"), nullptr);
    EXPECT_TRUE(KeyboardEventSystem::getInstance().monitoredKeys().empty());
}

}  // namespace
