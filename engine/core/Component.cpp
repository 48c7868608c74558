/*
 * Connects a component to its owner object and to the world that runs it. Routines and timed calls
 * are kept in the world and matched back to their component, so starting, cancelling and querying
 * all work on the world's lists. Destruction only marks the component and queues it there.
 */
#include "engine/core/Component.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept, but no hooks run on an ownerless, destroyed or inactive component.
    if (!owner_ || isDestroyed() || !owner_->activeInHierarchy()) return;
    if (enabled) {
        ComponentAccess::awake(*this);
        ComponentAccess::enable(*this);
    } else {
        ComponentAccess::disable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && life_->alive && owner_ && owner_->activeInHierarchy();
}

void Component::destroy(Component* component) {
    if (!component || component->isDestroyed()) return;
    // Cleared at once, so handles empty immediately and a second destroy returns early instead of
    // queuing the component twice.
    component->life_->alive = false;
    World::get().destroyedComponents.push_back(component);
}

RoutineId Component::startRoutine(Routine routine) {
    if (isDestroyed()) {
        Console::warning("Component: cannot start a routine on destroyed " + std::string(typeName()));
        return 0;
    }
    return World::get().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { World::get().stop(id); }
void Component::stopAllRoutines() { World::get().stopAll(*this); }

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
    // An interval of 0 stands for a single call.
    invokeRepeating(std::move(name), delay, 0.f, std::move(fn));
}

void Component::invokeRepeating(std::string name, float delay, float interval, std::function<void()> fn) {
    if (isDestroyed()) return;
    // A negative delay counts as 0: at time 10, a delay of -2 is due at 10.
    World::get().timedCalls.push_back(
        {life_, this, std::move(name), Time::time() + std::max(0.f, delay), interval, std::move(fn)});
}

void Component::cancelInvoke(std::string_view name) {
    // Marked, not erased, so iterators into the list stay valid. Every call sharing the name is
    // cancelled.
    for (auto& call : World::get().timedCalls)
        if (call.hostComponent == this && call.name == name) call.cancelled = true;
}

void Component::cancelInvoke() {
    for (auto& call : World::get().timedCalls)
        if (call.hostComponent == this) call.cancelled = true;
}

bool Component::isInvoking(std::string_view name) const {
    // Cancelled entries can still be in the list and must not count.
    for (const auto& call : World::get().timedCalls)
        if (call.hostComponent == this && !call.cancelled && call.name == name) return true;
    return false;
}

bool Component::isInvoking() const {
    for (const auto& call : World::get().timedCalls)
        if (call.hostComponent == this && !call.cancelled) return true;
    return false;
}

}  // namespace engine
