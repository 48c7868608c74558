#pragma once
// Frame time: scaled game time, unscaled real time, time scale and frame count.

#include <cstdint>

namespace engine {

/// Read-only frame clock, advanced by the runtime once per frame. All values are seconds.
struct Time {
    /// Scaled seconds since the previous frame (0 on the first frame).
    static float deltaTime();
    /// Unscaled seconds since the previous frame.
    static float unscaledDeltaTime();
    /// Scaled seconds since start-up; what `seconds(t)` waits and timed calls count.
    static double time();
    /// Unscaled frame seconds since start-up.
    static double unscaledTime();
    /// Wall-clock seconds since start-up, read now (not per frame).
    static double realtimeSinceStartup();
    /// Multiplier of game time; 1 normally, 0 pauses game time. Negative values are clamped to 0.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Number of frames started so far; the first frame is frame 1.
    static std::uint64_t frameCount();
    /// Fixed physics step in seconds (0.02).
    static constexpr float fixedDeltaTime = 0.02f;

    /// Runtime only: starts a frame that lasted `unscaledDelta` seconds.
    static void beginFrame(float unscaledDelta);
    /// Runtime and tests only: back to frame 0, time scale 1.
    static void reset();
};

}  // namespace engine
