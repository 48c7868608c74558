#pragma once
// A mouse-event component whose subscribers get the object itself.

#include "kavo/events/GenericMouseEvent.h"

namespace KavoUtils::Events {

class MouseEventSystem : public GenericMouseEvent<engine::Object> {};

}  // namespace KavoUtils::Events
