#include "kavo/common/StandaloneRoutineHost.h"

namespace KavoUtils::Common {

engine::RoutineId StandaloneRoutineHost::StartRoutine(engine::Routine routine, const std::string& name,
                                                      DestroyMode destroyMode, bool persistTroughSceneLoad) {
    return StartRoutine(std::move(routine), engine::Object::create(name), destroyMode,
                        persistTroughSceneLoad);
}

engine::RoutineId StandaloneRoutineHost::StartRoutine(engine::Routine routine, engine::Object* target,
                                                      DestroyMode destroyMode, bool persistTroughSceneLoad) {
    if (!target) return 0;
    if (persistTroughSceneLoad) engine::Object::dontDestroyOnLoad(target);
    auto& host = target->addComponent<StandaloneRoutineHost>();
    return host.InternalStart(std::move(routine), destroyMode);
}

engine::RoutineId StandaloneRoutineHost::InternalStart(engine::Routine routine, DestroyMode destroyMode) {
    return startRoutine(HelperRoutine(std::move(routine), destroyMode));
}

void StandaloneRoutineHost::DestroyHost(DestroyMode destroyMode) {
    // Handles to the object are empty from here on; its memory goes at the end of the frame,
    // so the routine that is running now can finish safely.
    if (destroyMode != DestroyMode::NONE) engine::Object::destroy(&object());
}

engine::Routine StandaloneRoutineHost::HelperRoutine(engine::Routine routine, DestroyMode destroyMode) {
    // Step the wrapped routine by hand: resume its innermost awaiting routine once a frame and
    // ignore what it waits for.
    struct Owned {
        engine::Routine::handle_type h;
        ~Owned() {
            if (h) h.destroy();
        }
    } root{routine.release()};
    std::exception_ptr error;
    while (root.h && !root.h.done()) {
        auto leaf = root.h;
        while (leaf.promise().child) leaf = leaf.promise().child;
        leaf.promise().wait = {};
        leaf.resume();
        if (root.h.done()) break;
        co_await engine::nextFrame();
    }
    if (root.h) error = root.h.promise().error;
    if (!error) co_await engine::nextFrame();
    if (destroyMode == DestroyMode::DELAYED) co_await engine::endOfFrame();
    DestroyHost(destroyMode);
    if (error) std::rethrow_exception(error);
}

}  // namespace KavoUtils::Common
