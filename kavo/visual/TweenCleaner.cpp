/*
 * The handler that awake() puts on Done starts a routine, which waits out the frame before it
 * destroys the object.
 */
#include "kavo/visual/TweenCleaner.h"

#include "engine/core/Object.h"

namespace KavoUtils::Visual {

void TweenCleaner::awake() {
    subscribe(Done, [this](engine::Object*) { startRoutine(destroyAtEndOfFrame()); });
}

engine::Routine TweenCleaner::destroyAtEndOfFrame() {
    co_await engine::endOfFrame();
    engine::Object::destroy(&object());
}

}  // namespace KavoUtils::Visual
