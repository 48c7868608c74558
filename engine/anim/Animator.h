#pragma once
// Animators: named states, each playing a clip on the object, with animation events that call
// named operations on the object's components.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class AnimationClip;

/// A component that derives from this hears every animation event of its object's animator.
class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    /// Return true when `function` was one of yours, so an event nobody knows is reported.
    virtual bool onAnimationEvent(const std::string& function, const std::string& argument) = 0;
};

/// Plays one state at a time. States are added by the scene builder; the first added is the
/// default, entered when the animator first runs and whenever it is enabled again. Clips advance
/// after all components' updates, by game time times the speed.
///
/// Animation events fire once each time playback passes their time (a looping clip fires them
/// every cycle), after the pose of that frame is applied. They reach, in order, the handlers
/// registered with `onEvent` for that name, then every active AnimationEventListener on the
/// object. An event nobody handles is logged as a warning. A handler may play another state; the
/// old state's remaining events of that frame are then dropped.
class Animator : public Component {
public:
    Animator() = default;
    /// Copies states and settings; event handlers stay with the original (they name its parts).
    Animator(const Animator& other);
    ~Animator() override;

    // States
    /// Adds (or replaces) state `name` playing `clip` at `speed` times its rate.
    void addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    /// The state entered at start and on enable (default: the first added).
    void setDefaultState(std::string name);
    /// When the non-looping state `from` ends, play `to` (an exit transition).
    void setNextState(std::string from, std::string to);
    bool hasState(std::string_view name) const;

    // Playback
    /// Plays `state` from `normalizedTime` (0 start, 1 end), restarting it if it is playing;
    /// the pose is applied at once. An unknown state is logged as a warning and changes nothing.
    void play(std::string_view state, float normalizedTime = 0);
    const std::string& currentState() const { return current_; }
    bool isPlaying(std::string_view state) const { return !stopped_ && current_ == state; }
    /// Seconds into the current state's clip, and that as a fraction of its length.
    float time() const { return time_; }
    float normalizedTime() const;
    /// The current state is not looping and has reached its end (or playback was stopped).
    bool isFinished() const { return stopped_ || finished_; }
    /// Multiplies the animator's rate; 0 freezes the pose where it is.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    void freeze() { setSpeed(0); }
    void unfreeze() { setSpeed(1); }
    /// Stops playback, keeping the current pose; `play` starts again.
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    // Events
    using EventHandler = std::function<void(const std::string& argument)>;
    /// Calls `handler` whenever an event named `function` fires. Several may share one name.
    void onEvent(std::string function, EventHandler handler);
    void removeEvents(std::string_view function);
    /// Every event that fired: function name, argument.
    Event<const std::string&, const std::string&> eventFired;

    /// Runtime only: advances every animator by one frame.
    static void stepAll();

protected:
    void awake() override;
    void onEnable() override;

private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    void advance(float dt);
    void sampleGuarded(const AnimationClip& clip);
    void dispatch(const std::string& function, const std::string& argument);
    const State* state() const;

    std::map<std::string, State, std::less<>> states_;
    std::map<std::string, std::string, std::less<>> next_;
    std::map<std::string, std::vector<EventHandler>, std::less<>> handlers_;
    std::string default_;
    std::string current_;
    float time_ = 0;
    float speed_ = 1;
    bool stopped_ = false;
    bool finished_ = false;
    bool fireAtStart_ = false;     // events at the very start time are due at the next advance
    std::uint64_t playCount_ = 0;  // tells a handler's play() apart from the state being fired
    std::uint64_t playedFrame_ = 0;
};

}  // namespace engine
