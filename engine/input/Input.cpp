/*
 * Keeps the keyboard and mouse state that callers poll, fed by a queue of events. The inject
 * functions only append to the queue; beginFrame clears the one-frame down and up flags, applies
 * the queue in order and holds back a press or release that would clash with its opposite in the
 * same frame. The getters then read the settled flags until the next beginFrame. The state is one
 * function-local static without a lock, so injection, polling and stepping belong on one thread.
 * Touch and text input keep their own state but are stepped and reset from here.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/input/InputFrame.h"

namespace engine {

namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
struct State {
    // Held persists from frame to frame; down and up mark changes and last until the next
    // beginFrame.
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vec2 mouse{};
    // The code is a key index or a button number depending on kind, brought into range at
    // injection, so beginFrame can index with it directly. Only MoveEv uses position.
    struct Event {
        enum Kind { KeyEv, ButtonEv, MoveEv } kind;
        int code;
        bool pressed;
        Vec2 position;
    };
    std::vector<Event> queued;
};
State& state() {
    static State s;
    // Constructed once, on the first use of the state, to hand Input::reset to ProcessState.
    static const ProcessState::Registrar registrar{"Input", &Input::reset};
    return s;
}

// Indexed by Key value, so the order must match the enum exactly. An enum entry added without a
// name here would shift the later names and leave a null pointer at the end.
const char* const kNames[kKeys] = {"Unknown",     "A",
                                   "B",           "C",
                                   "D",           "E",
                                   "F",           "G",
                                   "H",           "I",
                                   "J",           "K",
                                   "L",           "M",
                                   "N",           "O",
                                   "P",           "Q",
                                   "R",           "S",
                                   "T",           "U",
                                   "V",           "W",
                                   "X",           "Y",
                                   "Z",           "Alpha0",
                                   "Alpha1",      "Alpha2",
                                   "Alpha3",      "Alpha4",
                                   "Alpha5",      "Alpha6",
                                   "Alpha7",      "Alpha8",
                                   "Alpha9",      "Keypad0",
                                   "Keypad1",     "Keypad2",
                                   "Keypad3",     "Keypad4",
                                   "Keypad5",     "Keypad6",
                                   "Keypad7",     "Keypad8",
                                   "Keypad9",     "UpArrow",
                                   "DownArrow",   "LeftArrow",
                                   "RightArrow",  "Space",
                                   "Escape",      "Return",
                                   "KeypadEnter", "Backspace",
                                   "Tab",         "Delete",
                                   "LeftShift",   "RightShift",
                                   "LeftControl", "RightControl",
                                   "F1",          "F2",
                                   "F3",          "F4",
                                   "F5",          "F6",
                                   "F7",          "F8",
                                   "F9",          "F10",
                                   "F11",         "F12",
                                   "LeftAlt",     "RightAlt"};

bool validButton(int b) {
    return b >= 0 && b < 3;
}
// Pulls a value outside the enum to the nearest end so array access stays in bounds: -1 becomes
// Unknown, and Key::Count becomes RightAlt.
int idx(Key k) {
    return std::clamp(static_cast<int>(k), 0, kKeys - 1);
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

bool Input::getKey(Key k) {
    return state().held[idx(k)];
}
bool Input::getKeyDown(Key k) {
    return state().down[idx(k)];
}
bool Input::getKeyUp(Key k) {
    return state().up[idx(k)];
}
bool Input::anyKey() {
    const State& s = state();
    // Skips index 0, so a held Unknown key does not count.
    return std::any_of(s.held.begin() + 1, s.held.end(), [](bool b) { return b; }) ||
           std::any_of(s.mouseHeld.begin(), s.mouseHeld.end(), [](bool b) { return b; });
}
bool Input::getMouseButton(int b) {
    return validButton(b) && state().mouseHeld[b];
}
bool Input::getMouseButtonDown(int b) {
    return validButton(b) && state().mouseDown[b];
}
bool Input::getMouseButtonUp(int b) {
    return validButton(b) && state().mouseUp[b];
}
Vec2 Input::mousePosition() {
    return state().mouse;
}

Key Input::keyFromName(std::string_view name) {
    const std::string n = lower(name);
    // A lone digit means the top-row key, not the keypad: "7" gives Alpha0 + 7, which is Alpha7.
    // The table has no bare digits, so this must be handled here.
    if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0])))
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[0] - '0'));
    static const std::pair<const char*, Key> aliases[] = {
        {"enter", Key::Return},   {"esc", Key::Escape},     {"up", Key::UpArrow},
        {"down", Key::DownArrow}, {"left", Key::LeftArrow}, {"right", Key::RightArrow}};
    for (auto& [alias, key] : aliases)
        if (n == alias) return key;
    // Starts after Unknown, which is the result for an unmatched or empty name anyway.
    for (int i = 1; i < kKeys; ++i)
        if (lower(kNames[i]) == n) return static_cast<Key>(i);
    return Key::Unknown;
}

std::string Input::keyName(Key key) {
    return kNames[idx(key)];
}

void Input::injectKey(Key key, bool down) {
    state().queued.push_back({State::Event::KeyEv, idx(key), down, {}});
}
void Input::injectMouseButton(int button, bool down) {
    // An invalid button is dropped here, whereas injectKey clamps its key to a valid index.
    if (validButton(button)) state().queued.push_back({State::Event::ButtonEv, button, down, {}});
}
void Input::injectMousePosition(Vec2 pixels) {
    state().queued.push_back({State::Event::MoveEv, 0, false, pixels});
}

void Input::beginFrame() {
    State& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    // A press and a release of the same key in one batch still show as down this frame and
    // up the next, so no click is lost between two frames.
    std::vector<State::Event> later;
    // One press or release of a key or button; false when it must wait for the next frame.
    auto apply = [](bool pressed, bool& held, bool& down, bool& up) {
        if (pressed) {
            if (up) return false;
            // A repeated press of a key already held raises no second down.
            if (!held) down = true;
            held = true;
        } else {
            if (down) return false;
            // A release without a press before it raises no up.
            if (held) up = true;
            held = false;
        }
        return true;
    };
    for (const auto& e : s.queued) {
        bool applied = true;
        switch (e.kind) {
            case State::Event::MoveEv:
                // Moves never wait, so the last one in the batch wins, even when a button event
                // queued before it is held back.
                s.mouse = e.position;
                break;
            case State::Event::KeyEv:
                applied = apply(e.pressed, s.held[e.code], s.down[e.code], s.up[e.code]);
                break;
            case State::Event::ButtonEv:
                applied = apply(e.pressed, s.mouseHeld[e.code], s.mouseDown[e.code], s.mouseUp[e.code]);
                break;
        }
        if (!applied) later.push_back(e);
    }
    // Held-back events go to the front of the next frame's batch, ahead of anything injected from
    // now on.
    s.queued = std::move(later);
    detail::touchBeginFrame();
    detail::textBeginFrame();
}

void Input::reset() {
    state() = State{};
    detail::touchReset();
    detail::textReset();
}

}  // namespace engine
