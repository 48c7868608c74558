#pragma once
// Engine-internal: the state behind objects, components, routines and timed calls, and the frame
// phases the runtime drives. Not for application code.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Scene;
class SceneLoad;

struct ComponentAccess {
    static void awake(Component& c);
    static void enable(Component& c);
    static void disable(Component& c);
    static void destroyHooks(Component& c);
    static void update(Component& c);
    static void fixedUpdate(Component& c);
    static void lateUpdate(Component& c);
    static void start(Component& c);
    static bool started(const Component& c) { return c.started_; }
    static bool awoken(const Component& c) { return c.awoken_; }
    static Liveness& life(Component& c) { return *c.life_; }
    static std::shared_ptr<Liveness> lifePtr(Component& c) { return c.life_; }
    static void setOwner(Component& c, Object* o) { c.owner_ = o; }
    static void setTypeName(Component& c, std::string name) { c.typeName_ = std::move(name); }
    static bool& registered(Component& c) { return c.registered_; }
};

struct SceneAccess {
    static std::vector<std::unique_ptr<Object>>& roots(Scene& s);
    static void markDone(SceneLoad& l);
};

/// Runs a hook and reports anything it throws as an exception, so no hook ends the loop.
void guarded(const Component* c, const std::function<void()>& fn);

struct World {
    static World& get();
    static void reset();

    // Every live component, in creation order; destroyed entries are swept at the end of a frame.
    std::vector<Component*> components;
    std::vector<Handle<Component>> pendingStart;
    std::vector<Object*> destroyQueue;  // roots of destroyed subtrees, hooks not yet run
    std::vector<Component*> destroyedComponents;  // single components destroyed
    bool sweeping = false;

    // Routines
    struct RoutineEntry {
        RoutineId id;
        std::shared_ptr<Liveness> host;
        Component* hostComponent;
        Routine::handle_type handle;
    };
    std::vector<RoutineEntry> routines;
    RoutineId lastRoutineId = 0;
    bool inEndOfFrame = false;
    RoutineId start(Component& host, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& host);
    /// Resumes the routines whose wait is over; `endOfFrame` selects which waits count.
    void resumeRoutines(bool endOfFrame);

    // Timed calls
    struct TimedCall {
        std::shared_ptr<Liveness> host;
        const Component* hostComponent;
        std::string name;
        double due;
        float interval;  // <= 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<TimedCall> timedCalls;
    void runTimedCalls();

    /// Per-frame phases in the runtime's order.
    void startPending();
    void updateAll();
    void fixedUpdateAll();
    void lateUpdateAll();
    /// Runs onDisable/onDestroy of what was destroyed this frame and frees it.
    void sweepDestroyed();
    /// Destroys the routines of every destroyed host (at once, so their frames are released).
    void dropDeadRoutines();

    /// Whether anything asks for the next frame, and the earliest real time something is due.
    bool wantsFrames() const;
    double nextDueRealtime() const;
};

}  // namespace engine
