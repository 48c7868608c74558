/*
 * Builds keyframed clips, applies them to an object tree and predicts when their output next
 * changes. The builder calls keep keys and events sorted by time, which the interpolation and the
 * searches here depend on. Sampling takes each track's value at one time and writes it to the
 * object found by the track's path; it leaves events alone, so the caller has to fire those. The
 * prediction combines tracks, events, the end and the loop wrap, so that an animator can sleep
 * while nothing moves.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"

namespace engine {

float AnimationTrack::sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the first and last key, so a key exists on
    // both sides. Among keys with equal times the last one becomes `prev`, so its value holds from
    // that moment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    if (interpolation == Interpolation::Step || next->time <= prev->time) return prev->value;
    // With keys (0, 0) and (0.3, 1), time 0.15 gives k = 0.5 and the value 0.5.
    const float k = (time - prev->time) / (next->time - prev->time);
    return prev->value + (next->value - prev->value) * k;
}

// Looks for the first pair of differing keys that ends after `time`. With keys (0, 0), (1, 0), (2,
// 5) and time 0.5, a linear track answers 1, where the slope begins, and a step track answers 2,
// where the value jumps. At 1.5 the linear track answers 1.5, as it is already moving.
float AnimationTrack::nextChange(float time) const {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (b.time <= time || a.value == b.value) continue;
        // A held value jumps at the next key; a line moves over its whole span.
        if (interpolation == Interpolation::Step || b.time <= a.time) return std::max(time, b.time);
        return std::max(time, a.time);
    }
    return std::numeric_limits<float>::infinity();
}

AnimationClip& AnimationClip::track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path,
                                    Interpolation interpolation) {
    // Stable, so keys given at the same time keep their order and can express a jump from one
    // value to the next.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    t.interpolation = interpolation;
    tracks_.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::custom(std::function<void(Object&, float)> setter, std::vector<Keyframe> keys,
                                     std::string path, Interpolation interpolation) {
    track(AnimatedProperty::Custom, std::move(keys), std::move(path), interpolation);
    // `track` appends, so the last element is the track just made.
    tracks_.back().setter = std::move(setter);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function, std::string argument) {
    AnimationEvent e{std::max(0.f, time), std::move(function), std::move(argument)};
    // Inserts behind events of equal time, so those fire in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& o) { return t < o.time; });
    events_.insert(at, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::setLength(float seconds) {
    // Clamped at zero because a negative `length_` means the length is derived from keys and
    // events.
    length_ = std::max(0.f, seconds);
    return *this;
}

AnimationClip& AnimationClip::setLoop(bool loop) {
    loop_ = loop;
    return *this;
}

float AnimationClip::length() const {
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& t : tracks_)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    return end;
}

float AnimationClip::nextChange(float time) const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float len = length();
    // Earliest change or event from `from` on within one pass, ignoring the clip's length. Events
    // are sorted, so the first match is enough.
    auto firstWithin = [this](float from) {
        float best = kNever;
        for (const AnimationTrack& t : tracks_) best = std::min(best, t.nextChange(from));
        for (const AnimationEvent& e : events_)
            if (e.time >= from) {
                best = std::min(best, e.time);
                break;
            }
        return best;
    };
    const float within = firstWithin(time);
    // Without a loop the end itself counts as something happening, even if the values are still. A
    // looping clip of zero length has no cycle to wrap and is handled here too.
    if (!loop_ || len <= 0) return time < len ? std::min(within, len) : within;
    if (within <= len) return within;
    // The cycle wraps at its length: a value that differs at the start jumps there.
    for (const AnimationTrack& t : tracks_)
        if (t.sample(len) != t.sample(0)) return std::max(time, len);
    const float next = firstWithin(0);
    // Nothing is left in this cycle and the wrap is seamless, so the answer lies in the next one:
    // length 1, time 0.5 and a sole event at 0.2 give 1.2.
    return next == kNever ? kNever : std::max(time, len) + next;
}

namespace {

void setColor(RenderComponent& r, AnimatedProperty p, float v) {
    switch (p) {
        case AnimatedProperty::ColorR:
            r.color.r = v;
            break;
        case AnimatedProperty::ColorG:
            r.color.g = v;
            break;
        case AnimatedProperty::ColorB:
            r.color.b = v;
            break;
        // Alpha; `apply` passes only the four single-colour properties.
        default:
            r.color.a = v;
            break;
    }
}

// Position and scale are read first and written back whole, so the axes a track doesn't drive keep
// their values.
void apply(const AnimationTrack& track, Object& target, float v) {
    Transform& t = target.transform();
    switch (track.property) {
        case AnimatedProperty::LocalPositionX: {
            Vec3 p = t.localPosition();
            p.x = v;
            t.setLocalPosition(p);
            break;
        }
        case AnimatedProperty::LocalPositionY: {
            Vec3 p = t.localPosition();
            p.y = v;
            t.setLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX: {
            Vec3 s = t.localScale();
            s.x = v;
            t.setLocalScale(s);
            break;
        }
        case AnimatedProperty::ScaleY: {
            Vec3 s = t.localScale();
            s.y = v;
            t.setLocalScale(s);
            break;
        }
        case AnimatedProperty::Scale:
            t.setLocalScale({v, v, t.localScale().z});
            break;
        case AnimatedProperty::Rotation:
            t.setLocalRotation(v);
            break;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorAlpha:
            if (auto* r = target.getComponent<RenderComponent>()) setColor(*r, track.property, v);
            break;
        case AnimatedProperty::ColorAlphaInChildren:
            for (auto* r : target.getComponentsInChildren<RenderComponent>(true)) r->color.a = v;
            break;
        case AnimatedProperty::Custom:
            if (track.setter) track.setter(target, v);
            break;
    }
}

}  // namespace

// Tracks run in the order added, so a later one wins over an earlier one on the same property. An
// exception from a custom setter leaves this loop and skips the remaining tracks;
// `Animator::sampleGuarded` catches it.
void AnimationClip::sample(Object& root, float time) const {
    for (const AnimationTrack& track : tracks_) {
        Object* target = track.path.empty() ? &root : root.findChild(track.path);
        if (!target || target->isDestroyed()) continue;
        apply(track, *target, track.sample(time));
    }
}

}  // namespace engine
