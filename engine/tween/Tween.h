#pragma once
// Tweens: a value of an object (position, scale, rotation, colour, anything with a getter and a
// setter) moved to an end value over time, with delay, ease, loops and a completion callback.
//
//   Tweens::move(*obj, {2, 0, 0}, 0.5f).ease(Ease::Linear).delay(0.2f).onComplete([] { ... });
//   Tweens::kill(*obj);          // stops where it is, no callback
//   Tweens::kill(*obj, true);    // jumps to the end and calls back once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class RenderComponent;

/// Identifies one tween; 0 is none.
using TweenId = std::uint64_t;

enum class LoopType {
    Restart,  ///< each cycle runs from start to end
    Yoyo,     ///< cycles alternate start -> end -> start
};

enum class RotateMode {
    Fast,           ///< the shortest way to the angle (at most 180 degrees)
    FastBeyond360,  ///< the angle as given: 720 from 0 turns twice
};

/// A handle to a running tween: settings chain, and a finished or killed tween ignores them.
/// Settings take effect when given before the tween starts (they are normally given at once).
class Tween {
public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    /// Seconds to wait before starting; start values are read when the delay has passed.
    Tween& delay(float seconds);
    Tween& ease(Ease ease);
    /// Number of cycles (-1 forever). A completion callback runs after the last one.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    /// Counts unscaled real frame time instead of game time (runs while the game is paused).
    Tween& unscaled(bool on = true);
    /// Called once when the tween ends by itself or is killed with completion; not when it is
    /// killed without completion or its target is destroyed.
    Tween& onComplete(std::function<void()> callback);

    TweenId id() const { return id_; }
    /// Running or waiting for its delay.
    bool isActive() const;
    /// Stops it; with `complete` the end value of its last cycle is set (the start for an
    /// endless yoyo) and the callback runs (once).
    void kill(bool complete = false);

private:
    TweenId id_ = 0;
};

/// Starting, killing and counting tweens. Durations are seconds (0 jumps to the end at the next
/// frame). A tween starts counting in the frame after it was made, in the after-update phase;
/// a tween whose target object (or component) is destroyed ends silently.
struct Tweens {
    // Transform: world position, local scale, world rotation about z.
    static Tween move(Object& target, Vec3 to, float duration);
    static Tween moveX(Object& target, float x, float duration);
    static Tween moveY(Object& target, float y, float duration);
    /// Moves by `offset` from wherever the object is when the tween starts.
    static Tween moveBy(Object& target, Vec3 offset, float duration);
    static Tween moveLocal(Object& target, Vec3 to, float duration);
    static Tween scale(Object& target, Vec3 to, float duration);
    static Tween scale(Object& target, float uniform, float duration);
    static Tween rotate(Object& target, float degrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween rotateBy(Object& target, float degrees, float duration);
    /// Shakes the rotation by up to `degrees`, dying away, and comes back to the start: `vibrato`
    /// swings over the duration (10 typical); `elasticity` 0 swings only towards `degrees`, 1 as far
    /// back the other way.
    static Tween punchRotation(Object& target, float degrees, float duration, int vibrato = 10,
                               float elasticity = 1);
    /// Endless pulse: the local scale grows to `factor` times its start in `halfPeriod` seconds
    /// and back, until killed (killing with completion leaves the start scale).
    static Tween pulse(Object& target, float factor, float halfPeriod);

    // Colour of a renderer.
    static Tween color(RenderComponent& target, Color to, float duration);
    static Tween fade(RenderComponent& target, float alpha, float duration);

    // Any value with a getter and a setter; `owner` is the object whose destruction ends the tween
    // and by which `kill` finds it (e.g. the UI element whose anchored position moves).
    static Tween value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);
    static Tween value(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                       float duration);
    static Tween value(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                       float duration);

    /// Ends every tween of `target` (those on its components too). Returns how many.
    static int kill(Object& target, bool complete = false);
    static int killAll(bool complete = false);
    static bool isTweening(const Object& target);
    /// Tweens running or waiting for their delay.
    static int activeCount();
};

}  // namespace engine
