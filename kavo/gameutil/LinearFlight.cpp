/*
 * Launches a copy of a template on a linear tween that destroys it at the end.
 */
#include "kavo/gameutil/LinearFlight.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace KavoUtils::GameUtil {

engine::Object* sendAcross(const engine::Object& original, engine::Vec3 from, engine::Vec3 to,
                           float seconds) {
    engine::Object* copy = engine::Object::instantiate(original, from);
    copy->setActive(true);
    // Captures a handle because other code may destroy the copy before the move completes.
    engine::Tweens::move(*copy, to, seconds).ease(engine::Ease::Linear).onComplete([item = copy->handle()] {
        if (engine::Object* o = item.get()) engine::Object::destroy(o);
    });
    return copy;
}

}  // namespace KavoUtils::GameUtil
