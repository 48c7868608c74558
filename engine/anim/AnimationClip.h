#pragma once
// Animation clips: keyframed tracks that drive values of an object and its children over time,
// and events that call named operations at given times.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

struct Keyframe {
    float time = 0;  ///< seconds from the start of the clip
    float value = 0;
};

enum class Interpolation {
    Linear,  ///< straight lines between keys
    Step,    ///< holds each key's value until the next key (frame indices, switches)
};

/// What a track drives. Positions, scale and rotation are local (relative to the parent);
/// colours act on the target's RenderComponent (or every RenderComponent below it with
/// `ColorAlphaInChildren`, inactive ones included).
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    ScaleX,
    ScaleY,
    Scale,
    Rotation,
    ColorR,
    ColorG,
    ColorB,
    ColorAlpha,
    ColorAlphaInChildren,
    Custom,
};

struct AnimationTrack {
    /// The animated object: "" for the animator's own object, else a child path ("arm/hand").
    std::string path;
    AnimatedProperty property = AnimatedProperty::Custom;
    /// For Custom: receives the target object and the sampled value.
    std::function<void(Object&, float)> setter;
    /// Sorted by time (the clip sorts them when added).
    std::vector<Keyframe> keys;
    Interpolation interpolation = Interpolation::Linear;

    /// The value at `time`: the first key's before it, the last key's after it.
    float sample(float time) const;
    /// The earliest time at or after `time` from which the value changes (`time` itself while it
    /// is changing); infinity when it stays as it is from `time` on.
    float nextChange(float time) const;
};

/// A named operation called at `time` on the animated object (see Animator for who receives it).
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
};

/// A clip is plain data, shared by every animator that plays it. Build it once:
///   auto clip = std::make_shared<AnimationClip>("jump");
///   clip->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.3f, 1}, {0.6f, 0}}).event(0.6f, "landed");
class AnimationClip {
public:
    explicit AnimationClip(std::string name = "", bool loop = true) : name_(std::move(name)), loop_(loop) {}

    AnimationClip& track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path = "",
                         Interpolation interpolation = Interpolation::Linear);
    /// A track on any value: e.g. a sprite index with Step interpolation.
    AnimationClip& custom(std::function<void(Object&, float)> setter, std::vector<Keyframe> keys,
                          std::string path = "", Interpolation interpolation = Interpolation::Step);
    AnimationClip& event(float time, std::string function, std::string argument = "");
    /// Clip length in seconds; by default the last key or event time.
    AnimationClip& setLength(float seconds);
    AnimationClip& setLoop(bool loop);

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    float length() const;
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    /// Applies every track at `time` to `root` and its children. Missing children are skipped.
    void sample(Object& root, float time) const;
    /// The earliest clip time at or after `time` at which something happens: a value changes
    /// (`time` itself while one is changing), an event falls due, the clip ends or wraps into a
    /// different value. Past `length()` for a looping clip whose next change is in its next
    /// cycle; infinity when nothing happens any more (a held pose, a looping clip whose values
    /// never change and that has no events). Lets an animator sleep through a still stretch.
    float nextChange(float time) const;

private:
    std::string name_;
    bool loop_ = true;
    float length_ = -1;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
