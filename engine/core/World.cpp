/*
 * Drives component hooks, routines, timed calls and deferred destruction for the main loop.
 * Components sit in one shared list of raw pointers, and hooks run through guarded(), so an
 * exception is logged and the pass goes on. Passes tolerate code that adds work while they run:
 * they fix their count up front or swap the queue out first. Destroyed objects and components wait
 * in queues until sweepDestroyed() runs their hooks, purges the lists that refer to them and only
 * then frees them. wantsFrames() and nextDueRealtime() tell whether frames are needed now or at
 * which time.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

// ---- guarded hooks

void guarded(const Component* c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        // The object is passed as context only while the component is not destroyed.
        Console::exception(std::current_exception(), c && c->isDestroyed() == false ? &c->object() : nullptr);
    }
}

void ComponentAccess::awake(Component& c) {
    if (c.awoken_) return;
    // Set before the hook runs, so a nested call cannot awake the component twice.
    c.awoken_ = true;
    guarded(&c, [&] { c.awake(); });
}

void ComponentAccess::enable(Component& c) {
    // Needs a component that is awake, not destroyed and not already enabled. enabledCalled_ pairs
    // each onEnable with one onDisable.
    if (c.enabledCalled_ || !c.awoken_ || c.isDestroyed()) return;
    c.enabledCalled_ = true;
    // Queued for start only once it is active and enabled, so an inactive template never keeps
    // the loop awake.
    if (!c.started_) World::get().pendingStart.push_back(c.handle());
    guarded(&c, [&] { c.onEnable(); });
}

void ComponentAccess::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(&c, [&] { c.onDisable(); });
}

// onDisable comes before onDestroy. A component that never awoke gets neither hook.
void ComponentAccess::destroyHooks(Component& c) {
    disable(c);
    if (c.awoken_) {
        c.awoken_ = false;  // so the hooks never run twice
        guarded(&c, [&] { c.onDestroy(); });
    }
}

void ComponentAccess::start(Component& c) {
    // Set first, so a start() that throws is not retried and the component still receives updates.
    c.started_ = true;
    guarded(&c, [&] { c.start(); });
}

void ComponentAccess::update(Component& c) { guarded(&c, [&] { c.update(); }); }
void ComponentAccess::fixedUpdate(Component& c) { guarded(&c, [&] { c.fixedUpdate(); }); }
void ComponentAccess::lateUpdate(Component& c) { guarded(&c, [&] { c.lateUpdate(); }); }

// ---- world

World& World::get() {
    // Never destroyed: objects freed during static destruction (an exit() with a runtime alive)
    // still find it.
    static World* world = new World;
    return *world;
}

void World::reset() {
    World& w = get();
    for (auto& r : w.routines) r.handle.destroy();
    w.routines.clear();
    w.timedCalls.clear();
    w.pendingStart.clear();
    w.destroyQueue.clear();
    w.destroyedComponents.clear();
    // The flag lives in the component, so it must be cleared to match the emptied list.
    for (Component* c : w.components) ComponentAccess::registered(*c) = false;
    w.components.clear();
}

// ---- routines

namespace {
// When routine A awaits B and B awaits C, the entry holds A but the current wait is stored in C's
// promise, so C is the one to test and resume.
Routine::handle_type leafOf(Routine::handle_type h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Time and predicate waits need a later frame than the one they were made in, so even seconds(0)
// gives up one frame. For NextFrame and EndOfFrame, w.frame is already the first frame allowed,
// hence >=.
bool ready(const RoutineWait& w, bool endOfFrame) {
    const std::uint64_t frame = Time::frameCount();
    switch (w.kind) {
        case WaitKind::None: return !endOfFrame;
        case WaitKind::EndOfFrame: return endOfFrame && frame >= w.frame;
        case WaitKind::NextFrame: return !endOfFrame && frame >= w.frame;
        case WaitKind::GameSeconds: return !endOfFrame && frame > w.frame && Time::time() >= w.until;
        case WaitKind::RealSeconds:
            return !endOfFrame && frame > w.frame && Time::realtimeSinceStartup() >= w.until;
        case WaitKind::Until: return !endOfFrame && frame > w.frame && w.predicate && w.predicate();
    }
    return false;
}

// An exception a child leaves uncaught is rethrown in its parent, so one that nobody handles ends
// up in the root's promise.
void reportRoutineError(Routine::handle_type root, Component* host) {
    if (root.promise().error)
        Console::exception(root.promise().error, host && !host->isDestroyed() ? &host->object() : nullptr);
}
}  // namespace

void detail::WaitAwaiter::await_suspend(Routine::handle_type h) {
    const std::uint64_t frame = Time::frameCount();
    RoutineWait w = std::move(wait);
    switch (w.kind) {
        case WaitKind::NextFrame: w.frame = frame + 1; break;
        // Awaited during the end-of-frame pass of frame 5, this waits for frame 6; awaited earlier
        // in frame 5, it ends in that same frame.
        case WaitKind::EndOfFrame: w.frame = World::get().inEndOfFrame ? frame + 1 : frame; break;
        case WaitKind::GameSeconds: w.until = Time::time() + w.until; w.frame = frame; break;
        case WaitKind::RealSeconds: w.until = Time::realtimeSinceStartup() + w.until; w.frame = frame; break;
        default: w.frame = frame; break;
    }
    h.promise().wait = std::move(w);
}

namespace {
detail::WaitAwaiter waitFor(WaitKind kind, double amount = 0, std::function<bool()> predicate = {}) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    // Holds a duration for now; the time is added when the wait is awaited, not when it is made.
    a.wait.until = amount;
    a.wait.predicate = std::move(predicate);
    return a;
}
}  // namespace

detail::WaitAwaiter nextFrame() { return waitFor(WaitKind::NextFrame); }
detail::WaitAwaiter endOfFrame() { return waitFor(WaitKind::EndOfFrame); }
detail::WaitAwaiter seconds(float s) { return waitFor(WaitKind::GameSeconds, std::max(0.f, s)); }
detail::WaitAwaiter realtime(float s) { return waitFor(WaitKind::RealSeconds, std::max(0.f, s)); }
detail::WaitAwaiter until(std::function<bool()> predicate) {
    return waitFor(WaitKind::Until, 0, std::move(predicate));
}

RoutineId World::start(Component& host, Routine routine) {
    // Takes over the coroutine frame, which from here on must be destroyed through the table
    // entry.
    Routine::handle_type h = routine.release();
    if (!h) return 0;
    const RoutineId id = ++lastRoutineId;
    // Entered before the first resume, so a stopAll() from the routine's opening stretch already
    // finds it.
    routines.push_back({id, ComponentAccess::lifePtr(host), &host, h});
    // Run up to the first wait now, as a started routine does.
    h.resume();
    if (h.done()) {
        reportRoutineError(h, &host);
        // Looked up again by id, since the resume may have started other routines and moved the
        // entries. The entry is emptied, not erased, because resumeRoutines() may be stepping
        // through the table by index.
        auto it = std::find_if(routines.begin(), routines.end(), [id](const auto& r) { return r.id == id; });
        if (it != routines.end() && it->handle) {
            it->handle.destroy();
            it->handle = {};
        }
    }
    return id;
}

void World::stop(RoutineId id) {
    // Only marks the entry: the routine may be the one running now, and a coroutine frame must not
    // be destroyed while it executes. An unknown id does nothing.
    for (auto& r : routines)
        if (r.id == id) r.hostComponent = nullptr;  // dropped after the current pass
}

void World::stopAll(const Component& host) {
    for (auto& r : routines)
        if (r.hostComponent == &host) r.hostComponent = nullptr;
}

void World::resumeRoutines(bool endOfFramePhase) {
    inEndOfFrame = endOfFramePhase;
    // Routines started during this pass lie beyond the count and are first checked in a later
    // pass.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        if (!routines[i].handle || !routines[i].hostComponent || !routines[i].host->alive) continue;
        Routine::handle_type leaf = leafOf(routines[i].handle);
        bool isReady = false;
        try {
            isReady = ready(leaf.promise().wait, endOfFramePhase);
        } catch (...) {
            Console::exception(std::current_exception());
            // A predicate that throws ends its routine; the cleanup below destroys the frame.
            routines[i].hostComponent = nullptr;
            continue;
        }
        if (!isReady) continue;
        // Cleared before resuming, because the resume may store the next wait in this same
        // promise.
        leaf.promise().wait = {};
        // If the leaf finishes, its final awaiter unlinks it and continues the parent within this
        // same call.
        leaf.resume();
        auto& entry = routines[i];  // re-read: resuming may have started new routines
        if (entry.handle.done()) {
            reportRoutineError(entry.handle, entry.hostComponent);
            // Destroying the root frame also frees a child it still awaits, as the awaiter inside
            // the frame owns that child.
            entry.handle.destroy();
            entry.handle = {};
        }
    }
    inEndOfFrame = false;
    std::erase_if(routines, [](RoutineEntry& r) {
        if (r.handle && (!r.hostComponent || !r.host->alive)) {
            r.handle.destroy();
            r.handle = {};
        }
        return !r.handle;
    });
}

void World::dropDeadRoutines() {
    // Covers dead hosts only, and runs before sweepDestroyed() frees them. A routine stopped on a
    // living host is left to resumeRoutines().
    std::erase_if(routines, [](RoutineEntry& r) {
        if (r.handle && !r.host->alive) {
            r.handle.destroy();
            r.handle = {};
        }
        return !r.handle;
    });
}

// ---- timed calls

void World::runTimedCalls() {
    const double now = Time::time();
    const std::size_t count = timedCalls.size();
    for (std::size_t i = 0; i < count && i < timedCalls.size(); ++i) {
        if (timedCalls[i].cancelled || !timedCalls[i].host->alive || timedCalls[i].due > now) continue;
        std::function<void()> fn = timedCalls[i].fn;  // the call may add or cancel calls
        const Component* host = timedCalls[i].hostComponent;
        // All bookkeeping comes before the call, which may grow timedCalls and move its entries.
        if (timedCalls[i].interval > 0) {
            timedCalls[i].due += timedCalls[i].interval;
            // Missed repeats are skipped, not replayed: with interval 1, due 5 and now 7.5, the
            // next due time is 8.5. At now 5.2 it stays 6, which keeps the rhythm.
            if (timedCalls[i].due <= now) timedCalls[i].due = now + timedCalls[i].interval;
        } else {
            timedCalls[i].cancelled = true;
        }
        guarded(host, fn);
    }
    std::erase_if(timedCalls, [](const TimedCall& c) { return c.cancelled || !c.host->alive; });
}

// ---- frame phases

void World::startPending() {
    if (pendingStart.empty()) return;
    std::vector<Handle<Component>> pending;
    // Components queued by a start() hook go into the emptied queue and wait for the next call.
    pending.swap(pendingStart);
    for (auto& h : pending) {
        Component* c = h.get();
        // Disabling and enabling again before the first start queues a component twice; the second
        // handle is dropped here.
        if (!c || ComponentAccess::started(*c)) continue;
        // One that is inactive by now leaves the queue; enable() queues it again.
        if (c->isActiveAndEnabled()) ComponentAccess::start(*c);
    }
}

namespace {
// Walks by index because a hook may add components and reallocate the list. The added ones lie
// beyond the count and wait for the next pass.
template <class Fn>
void forEachRunning(std::vector<Component*>& list, Fn&& fn) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!ComponentAccess::started(*c) || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}
}  // namespace

void World::updateAll() { forEachRunning(components, [](Component& c) { ComponentAccess::update(c); }); }
void World::fixedUpdateAll() { forEachRunning(components, [](Component& c) { ComponentAccess::fixedUpdate(c); }); }
void World::lateUpdateAll() { forEachRunning(components, [](Component& c) { ComponentAccess::lateUpdate(c); }); }

namespace {
// Lists an object's own components before those of its children, which is the order their destroy
// hooks run in.
void collect(Object& o, std::vector<Component*>& out) {
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) collect(*ch, out);
}

bool ancestorDead(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->isDestroyed()) return true;
    return false;
}
}  // namespace

void World::sweepDestroyed() {
    // A sweep requested from inside a hook returns at once; the rounds of the outer sweep pick up
    // what was queued.
    if (sweeping) return;
    sweeping = true;
    // onDestroy may destroy more; a few rounds settle any sane chain.
    for (int round = 0; round < 16 && (!destroyQueue.empty() || !destroyedComponents.empty()); ++round) {
        std::vector<Object*> objects;
        // Swapped out, so whatever the hooks destroy lands in a fresh queue for the next round.
        // Anything left after the last round stays queued and makes wantsFrames() return true.
        objects.swap(destroyQueue);
        std::vector<Component*> singles;
        singles.swap(destroyedComponents);

        std::vector<Component*> hooks;
        for (Object* o : objects) collect(*o, hooks);
        hooks.insert(hooks.end(), singles.begin(), singles.end());
        // Hooks run before this round frees its objects, so they can still reach one another. A
        // component listed both singly and through its object runs its hooks once, thanks to the
        // flags in destroyHooks().
        for (Component* c : hooks) ComponentAccess::destroyHooks(*c);

        // These raw pointers must go before the memory they point to is freed.
        std::erase_if(components, [](Component* c) {
            if (ComponentAccess::life(*c).alive) return false;
            ComponentAccess::registered(*c) = false;
            return true;
        });
        dropDeadRoutines();
        std::erase_if(timedCalls, [](const TimedCall& c) { return !c.host->alive; });
        std::erase_if(pendingStart, [](const Handle<Component>& h) { return !h; });

        // Done before whole objects are freed, since the owner may be among them and is needed
        // here to release the component.
        for (Component* c : singles) {
            Object& owner = c->object();
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner.components());
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        // Free each destroyed subtree once: through its topmost destroyed object.
        std::vector<Object*> tops;
        for (Object* o : objects)
            if (!ancestorDead(*o)) tops.push_back(o);
        // A separate loop, because ancestorDead() walks parent pointers that must still be valid
        // for each queued object.
        for (Object* o : tops) Object::destroyImmediate(o);
    }
    sweeping = false;
}

// ---- pacing

bool World::wantsFrames() const {
    if (!pendingStart.empty() || !destroyQueue.empty() || !destroyedComponents.empty()) return true;
    for (const auto& r : routines) {
        if (!r.handle || !r.hostComponent) continue;
        Routine::handle_type leaf = r.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const WaitKind k = leaf.promise().wait.kind;
        // These waits have no deadline to sleep towards, and a predicate must be polled each
        // frame. Timed waits are left to nextDueRealtime().
        if (k == WaitKind::NextFrame || k == WaitKind::EndOfFrame || k == WaitKind::Until || k == WaitKind::None)
            return true;
    }
    return false;
}

double World::nextDueRealtime() const {
    double best = std::numeric_limits<double>::infinity();
    const double now = Time::realtimeSinceStartup();
    const float scale = Time::timeScale();
    // Converts a game-time deadline to real time. At real time 10, game time 4 and scale 0.5, a
    // call due at 5 comes at 12. While the game is paused it never comes, hence infinity.
    auto fromGame = [&](double due) {
        if (scale <= 0) return std::numeric_limits<double>::infinity();
        return now + std::max(0.0, due - Time::time()) / scale;
    };
    for (const auto& r : routines) {
        if (!r.handle || !r.hostComponent) continue;
        Routine::handle_type leaf = r.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        const RoutineWait& w = leaf.promise().wait;
        if (w.kind == WaitKind::GameSeconds) best = std::min(best, fromGame(w.until));
        if (w.kind == WaitKind::RealSeconds) best = std::min(best, w.until);
    }
    for (const auto& c : timedCalls)
        if (!c.cancelled && c.host->alive) best = std::min(best, fromGame(c.due));
    // Infinity means that no timed wait or call is due at the present time scale.
    return best;
}

}  // namespace engine
