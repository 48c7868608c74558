#pragma once
// Key events for a chosen set of monitored keys, a pressed flag per key, and physical keys that
// stand in for monitored ones (a letter acting as an arrow, say).

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "kavo/events/KeyboardEventType.h"

namespace KavoUtils::Events {

/// Process-wide, on its own scene object "KEYBOARD_EVENT_SYSTEM", which lives with the scene
/// it was made in. Every frame, for each monitored key in the order it was added and then for
/// each mapping in the order it was made: a key that went down sets its flag and raises DOWN,
/// one that went up clears it and raises UP, one that is held raises PRESSED (so DOWN is
/// followed by PRESSED in the frame a key goes down). Keys are the engine's key codes.
class KeyboardEventSystem : public engine::Component {
public:
    /// The one system; made (with no keys and no mappings) when there is none.
    static KeyboardEventSystem& getInstance();
    /// Destroys the system's object at once, if there is one.
    static void reset();

    /// Raised synchronously from the frame update; drop subscriptions with `remove`.
    engine::Event<KeyboardEventType, engine::Key> KeyBoardEvent;

    /// The letter keys A to Z, in alphabetical order.
    static const std::array<engine::Key, 26> LetterCodes;

    /// Monitors a key (once, however often it is added), its flag false.
    void addKey(engine::Key keyCode);
    void addKey(const std::vector<engine::Key>& keyCodes);
    /// Every key of the engine's key enumeration, in its declaration order.
    void addAllKeys();
    /// Stops monitoring; a mapping that targets the key stays.
    void removeKey(engine::Key keyCode);
    /// Lets `physicalKey` drive `monitoredKey`. Warns when the physical key is itself monitored
    /// (and maps all the same); warns and stores nothing when the target is not monitored;
    /// throws std::invalid_argument for a second mapping of the same monitored key.
    void addMap(engine::Key physicalKey, engine::Key monitoredKey);
    void removeMap(engine::Key mappedKey);
    /// The pressed flag of a monitored key, or of the first monitored key a physical key drives;
    /// false, with a warning, for any other key.
    bool isPressed(engine::Key keyCode);

    /// Raise an event for a simulated key, without touching the flags.
    void dispatchKeyDown(engine::Key keyCode);
    void dispatchKeyUp(engine::Key keyCode);
    void dispatchPressed(engine::Key keyCode);

    bool isMonitored(engine::Key keyCode) const { return _isPressed.count(keyCode) > 0 && contains(keyCode); }
    const std::vector<engine::Key>& monitoredKeys() const { return keysToCheck; }

protected:
    void update() override;
    void onDestroy() override;

private:
    bool contains(engine::Key keyCode) const;
    void checkKey(engine::Key physical, engine::Key reported);
    void raise(KeyboardEventType type, engine::Key key);

    std::map<engine::Key, bool> _isPressed;
    /// Monitored key -> the physical key that drives it, in the order the mappings were made.
    std::vector<std::pair<engine::Key, engine::Key>> map;
    std::vector<engine::Key> keysToCheck;
    static engine::Handle<KeyboardEventSystem> instance;
};

}  // namespace KavoUtils::Events
