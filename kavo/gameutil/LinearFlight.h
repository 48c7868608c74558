#pragma once
// Things that fall or float across the screen: a copy of a template on a straight move at a
// steady speed, gone when it arrives.

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

/// Makes an active copy of `original` (a root object, usually kept inactive as a template) at
/// `from` and moves it to `to` in `seconds` at a constant speed; the copy destroys itself on
/// arrival. Returns the copy, which the caller may dress (a look, a sway) before it leaves.
engine::Object* sendAcross(const engine::Object& original, engine::Vec3 from, engine::Vec3 to, float seconds);

}  // namespace KavoUtils::GameUtil
