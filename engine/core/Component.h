#pragma once
// Components: behaviour attached to a scene object, with lifecycle hooks, routines and timed calls.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;

/// Base of all behaviour. Lifecycle, in order: awake (when added to an active object, else
/// when the object first becomes active), onEnable, start (before the first update), update
/// every frame, fixedUpdate every physics step, lateUpdate after all updates, onDisable,
/// onDestroy (at the end of the frame in which it was destroyed). An exception thrown by a hook
/// is logged as an exception and the loop goes on.
///
/// Components are copied when their object is instantiated from a template, so a component
/// that keeps state which must not be shared should define its copy constructor.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *owner_; }
    Transform& transform() const;
    /// The owning object's name.
    const std::string& name() const;
    /// Class name without namespace, e.g. "Navigator".
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, not destroyed, and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return !life_->alive; }

    template <class T = Component>
    Handle<T> handle() {
        return Handle<T>(dynamic_cast<T*>(this), life_);
    }
    /// Subscribes `handler` to `event` for this component's lifetime: once the component is
    /// destroyed the handler is never called, whoever raises the event later (so a handler may
    /// use `this`). Returns the id for an earlier `event.remove(id)`.
    template <class E, class F>
    auto subscribe(E& event, F&& handler) {
        return event.addWhile([life = life_] { return life->alive; }, std::forward<F>(handler), this);
    }
    /// Destroys only this component, at the end of the frame (handles empty at once).
    static void destroy(Component* component);

    // Routines: stopped when this component is destroyed.
    /// Runs `routine` at once up to its first wait, then resumes it from the main loop.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Timed calls of named operations, in game time; cancelled when this component is destroyed.
    /// Calls `fn` once after `delay` seconds.
    void invoke(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay` seconds, then every `interval` seconds (interval > 0).
    void invokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend struct ComponentAccess;
    Object* owner_ = nullptr;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool registered_ = false;     // listed in the world's update list
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

}  // namespace engine
