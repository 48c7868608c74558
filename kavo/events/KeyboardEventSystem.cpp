/*
 * Polls the monitored keys on every update and turns their state into DOWN, UP and PRESSED events.
 * keysToCheck says which keys are polled, _isPressed remembers the state of each, and map lets
 * another physical key report as a monitored one. update sends both lists through checkKey, so
 * subscribers get the same events from either source. A key has to be added before it can be the
 * target of a mapping.
 */
#include "kavo/events/KeyboardEventSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace KavoUtils::Events {

using engine::Input;
using engine::Key;

engine::Handle<KeyboardEventSystem> KeyboardEventSystem::instance;
static const engine::ProcessState::Registrar g_keyboardReset{"KeyboardEventSystem",
                                                             &KeyboardEventSystem::reset};

// Counts up from Key::A, so it relies on the 26 letters having consecutive values in Key.
const std::array<Key, 26> KeyboardEventSystem::LetterCodes = [] {
    std::array<Key, 26> letters{};
    for (int i = 0; i < 26; ++i)
        letters[static_cast<std::size_t>(i)] = static_cast<Key>(static_cast<int>(Key::A) + i);
    return letters;
}();

// Creates the scene object on first use, and again whenever the handle no longer gives a
// component.
KeyboardEventSystem& KeyboardEventSystem::getInstance() {
    if (KeyboardEventSystem* existing = instance.get()) return *existing;
    engine::Object* o = engine::Object::create("KEYBOARD_EVENT_SYSTEM");
    auto& system = o->addComponent<KeyboardEventSystem>();
    instance = system.handle<KeyboardEventSystem>();
    return system;
}

void KeyboardEventSystem::reset() {
    if (KeyboardEventSystem* existing = instance.get()) engine::Object::destroyImmediate(&existing->object());
    instance.reset();
}

bool KeyboardEventSystem::contains(Key keyCode) const {
    return std::find(keysToCheck.begin(), keysToCheck.end(), keyCode) != keysToCheck.end();
}

void KeyboardEventSystem::addKey(Key keyCode) {
    // Adding a key twice must not reset its flag, or a key held down at that moment would read as
    // released.
    if (contains(keyCode)) return;
    _isPressed[keyCode] = false;
    keysToCheck.push_back(keyCode);
}

void KeyboardEventSystem::addKey(const std::vector<Key>& keyCodes) {
    for (Key k : keyCodes) addKey(k);
}

void KeyboardEventSystem::addAllKeys() {
    // Unknown and Count are only the bounds of the walk and are not monitored themselves.
    for (int i = static_cast<int>(Key::Unknown) + 1; i < static_cast<int>(Key::Count); ++i)
        addKey(static_cast<Key>(i));
}

void KeyboardEventSystem::removeKey(Key keyCode) {
    _isPressed.erase(keyCode);
    std::erase(keysToCheck, keyCode);
}

void KeyboardEventSystem::addMap(Key physicalKey, Key monitoredKey) {
    if (contains(physicalKey))
        engine::Console::warning("Mapping unsuccessfull, original key is akready monitored.");
    if (!contains(monitoredKey)) {
        engine::Console::warning("Mapping unsuccessfull, mapped key is not monitored");
        return;
    }
    // Entries are pairs of monitored key and physical key. A monitored key accepts one physical
    // key, and a second mapping for it throws.
    for (const auto& [mapped, physical] : map)
        if (mapped == monitoredKey)
            throw std::invalid_argument("KeyboardEventSystem: " + Input::keyName(monitoredKey) +
                                        " is already mapped to " + Input::keyName(physical));
    map.emplace_back(monitoredKey, physicalKey);
}

void KeyboardEventSystem::removeMap(Key mappedKey) {
    std::erase_if(map, [mappedKey](const auto& entry) { return entry.first == mappedKey; });
}

// Mappings are searched first: with B mapped to the monitored key A, asking for B answers with the
// flag of A.
bool KeyboardEventSystem::isPressed(Key keyCode) {
    for (const auto& [mapped, physical] : map) {
        if (physical != keyCode) continue;
        // The driven key may have stopped being monitored since; it then reads as not pressed.
        auto flag = _isPressed.find(mapped);
        return flag != _isPressed.end() && flag->second;
    }
    if (auto flag = _isPressed.find(keyCode); flag != _isPressed.end() && contains(keyCode))
        return flag->second;
    engine::Console::warning("You are trying to check that status of:" + Input::keyName(keyCode) +
                             " but this key is not being monitored!");
    return false;
}

void KeyboardEventSystem::raise(KeyboardEventType type, Key key) {
    if (KeyBoardEvent.hasSubscribers()) KeyBoardEvent.invoke(type, key);
}

// The dispatch methods raise the event without touching _isPressed, so isPressed does not see a
// key sent this way.
void KeyboardEventSystem::dispatchKeyDown(Key keyCode) {
    raise(KeyboardEventType::DOWN, keyCode);
}
void KeyboardEventSystem::dispatchKeyUp(Key keyCode) {
    raise(KeyboardEventType::UP, keyCode);
}
void KeyboardEventSystem::dispatchPressed(Key keyCode) {
    raise(KeyboardEventType::PRESSED, keyCode);
}

void KeyboardEventSystem::checkKey(Key physical, Key reported) {
    if (Input::getKeyDown(physical)) {
        // The flag changes before the event is raised, so a handler that calls isPressed gets the
        // new state.
        _isPressed[reported] = true;
        raise(KeyboardEventType::DOWN, reported);
    }
    if (Input::getKeyUp(physical)) {
        _isPressed[reported] = false;
        raise(KeyboardEventType::UP, reported);
    }
    // The three tests are independent, so one call can raise several events, in the order DOWN,
    // UP, PRESSED.
    if (Input::getKey(physical)) raise(KeyboardEventType::PRESSED, reported);
}

void KeyboardEventSystem::update() {
    // Copies, so a handler that adds or removes keys changes the next frame, not this walk.
    const std::vector<Key> keys = keysToCheck;
    for (Key k : keys) checkKey(k, k);
    // Copied after the first walk, so a mapping added by a handler during that walk is already
    // polled in this frame.
    const auto mappings = map;
    for (const auto& [mapped, physical] : mappings) checkKey(physical, mapped);
}

void KeyboardEventSystem::onDestroy() {
    KeyBoardEvent.clear();
    if (!instance) instance.reset();
}

}  // namespace KavoUtils::Events
