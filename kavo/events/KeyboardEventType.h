#pragma once
// What happened to a monitored key in a frame.

#include <functional>

#include "engine/input/Input.h"

namespace KavoUtils::Events {

enum class KeyboardEventType { UP = 0, DOWN = 1, PRESSED = 2 };

/// Handler of keyboard events: the event type and the (monitored) key.
using KeyboardDelegate = std::function<void(KeyboardEventType, engine::Key)>;

}  // namespace KavoUtils::Events
