#pragma once
// A mouse-event component whose subscribers get the object's sprite renderer.

#include "engine/render/SpriteRenderer.h"
#include "kavo/events/GenericMouseEvent.h"

namespace KavoUtils::Events {

class SpriteMouseEvent : public GenericMouseEvent<engine::SpriteRenderer> {};

}  // namespace KavoUtils::Events
