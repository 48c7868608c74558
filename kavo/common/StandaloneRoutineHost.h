#pragma once
// Runs a routine on a scene object of its own, so code that is not a component can run one.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace KavoUtils::Common {

class StandaloneRoutineHost : public engine::Component {
public:
    enum class DestroyMode {
        NONE = 0,       // the host object stays
        DELAYED = 1,    // destroyed at the end of the frame
        IMMIDIATE = 2,  // destroyed at once
    };

    /// Creates a scene object named `name` and runs `routine` on it (see below).
    static engine::RoutineId StartRoutine(engine::Routine routine, const std::string& name,
                                          DestroyMode destroyMode, bool persistTroughSceneLoad);
    /// Adds a host to `target` (kept across scene loads when `persistTroughSceneLoad`) and runs
    /// `routine` on it: the routine advances exactly once a frame whatever it waits for, and
    /// when it has finished the host waits one more frame and then destroys `target` as
    /// `destroyMode` says. An error the routine raises destroys the object the same way and is
    /// reported.
    static engine::RoutineId StartRoutine(engine::Routine routine, engine::Object* target,
                                          DestroyMode destroyMode, bool persistTroughSceneLoad);
    engine::RoutineId InternalStart(engine::Routine routine, DestroyMode destroyMode);

private:
    engine::Routine HelperRoutine(engine::Routine routine, DestroyMode destroyMode);
    void DestroyHost(DestroyMode destroyMode);
};

}  // namespace KavoUtils::Common
