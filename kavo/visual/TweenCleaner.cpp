#include "kavo/visual/TweenCleaner.h"

#include "engine/core/Object.h"

namespace KavoUtils::Visual {

void TweenCleaner::awake() {
    Done.add([this](engine::Object*) { startRoutine(destroyAtEndOfFrame()); }, this);
}

engine::Routine TweenCleaner::destroyAtEndOfFrame() {
    co_await engine::endOfFrame();
    engine::Object::destroy(&object());
}

}  // namespace KavoUtils::Visual
