/*
 * Once ParticleSystemDone is raised, a routine waits for the end of the frame before destroying
 * the object, so other subscribers can still use it during that frame.
 */
#include "kavo/visual/ParticleSystemCleaner.h"

#include "engine/core/Object.h"

namespace KavoUtils::Visual {

void ParticleSystemCleaner::awake() {
    ParticleSystemEvent::awake();
    subscribeSelf();
}

void ParticleSystemCleaner::subscribeSelf() {
    subscribe(ParticleSystemDone, [this](ParticleSystemEvent&) { startRoutine(destroyAtEndOfFrame()); });
}

void ParticleSystemCleaner::ResetEvent() {
    ParticleSystemEvent::ResetEvent();
    subscribeSelf();
}

engine::Routine ParticleSystemCleaner::destroyAtEndOfFrame() {
    co_await engine::endOfFrame();
    engine::Object::destroy(&object());
}

}  // namespace KavoUtils::Visual
