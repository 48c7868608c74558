#pragma once
// Frame pacing: whatever moves or waits on time tells the loop, so an idle screen costs nothing.

#include <functional>

namespace engine {

struct Frames {
    /// Something moves this frame (a tween, an animator, particles, a movie, an awake body):
    /// the loop runs the next frame at the display's rate instead of sleeping.
    static void keepAwake();
    /// The loop should run a frame no later than `realtimeSeconds` (Time::realtimeSinceStartup).
    static void wakeAt(double realtimeSeconds);

    /// Runtime only: whether keepAwake was called since the last clear, and the earliest wake.
    static bool awake();
    static double nextWake();
    static void clear();
};

/// Work handed to the main thread from any thread; drained once a frame, in posting order.
struct MainThread {
    /// Thread-safe. Wakes a sleeping loop.
    static void post(std::function<void()> work);
    /// Runtime only: runs what was posted so far.
    static void drain();
    /// Installed by the runtime: called by `post` to wake the loop (thread-safe).
    static void setWakeFunction(void (*wake)());
};

/// Per-frame hooks for engine modules (physics, tweens, audio, video) so the loop needs no edit
/// for a new module. Each phase runs its hooks in registration order.
enum class FramePhase { BeforeUpdate, FixedStep, AfterUpdate, AfterLateUpdate, BeforeRender, EndOfFrame };

struct FrameHooks {
    using Hook = std::function<void()>;
    /// Registers `hook` for `phase`; returns an id for `remove`.
    static int add(FramePhase phase, Hook hook);
    static void remove(int id);
    static void run(FramePhase phase);
    /// Runtime and tests only.
    static void clear();
};

}  // namespace engine
