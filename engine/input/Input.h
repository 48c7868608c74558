#pragma once
// Keyboard and mouse state for the current frame, from the window or injected by tests and scripts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Key codes: letters, digits, arrows and the named keys the application uses.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftAlt,
    RightAlt,
    Count
};

/// Phases of a touch: Began and Ended (or Canceled) last one frame each; a touch that did not
/// move in a frame is Stationary.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Transient: read it again every frame.
struct Touch {
    int fingerId = 0;
    /// Window pixels, origin at the bottom left (as Input::mousePosition).
    Vec2 position;
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

struct Input {
    static bool getKey(Key key);      ///< held
    static bool getKeyDown(Key key);  ///< went down this frame
    static bool getKeyUp(Key key);    ///< went up this frame
    static bool anyKey();
    /// Buttons 0 (left), 1 (right), 2 (middle).
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    /// Pointer position in window pixels, origin at the bottom left.
    static Vec2 mousePosition();

    /// "Escape", "Return", "Space", "UpArrow", "A", "1", ... (case-insensitive); Unknown if none.
    static Key keyFromName(std::string_view name);
    static std::string keyName(Key key);

    // Injection (tests, the automation driver, the window's event pump). Takes effect in the
    // next frame, as a real event would.
    static void injectKey(Key key, bool down);
    static void injectMouseButton(int button, bool down);
    static void injectMousePosition(Vec2 pixels);

    /// Text typed this frame, UTF-8 (the keyboard's text events, or injected).
    static const std::string& inputString();
    static void injectText(std::string_view utf8);

    // Touches
    static int touchCount();
    /// The touch at `index` (0 .. touchCount() - 1) in the order the fingers came down; a default
    /// touch for an index out of range.
    static Touch getTouch(int index);
    static std::vector<Touch> touches();
    /// While true (the default) the first finger down drives mouse button 0 and the position.
    static bool simulateMouseWithTouches();
    static void setSimulateMouseWithTouches(bool on);
    /// Queues a touch event (Began, Moved, Ended or Canceled) for the next frame, as a real
    /// finger would; Stationary is ignored.
    static void injectTouch(int fingerId, TouchPhase phase, Vec2 pixels);

    /// Runtime only: applies the events queued since the last frame.
    static void beginFrame();
    static void reset();
};

}  // namespace engine
