#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/runtime/Frames.h"

namespace engine {

namespace {

struct Registry {
    std::vector<Animator*> animators;
    std::weak_ptr<int> hookToken;

    // A new runtime clears the frame hooks; the token dies with the hook, so register again.
    void ensureHook() {
        if (!hookToken.expired()) return;
        auto token = std::make_shared<int>(0);
        hookToken = token;
        FrameHooks::add(FramePhase::AfterUpdate, [token] { Animator::stepAll(); });
    }
};

Registry& registry() {
    static Registry* r = new Registry();  // never destroyed: animators may outlive static teardown
    return *r;
}

}  // namespace

Animator::Animator(const Animator& other)
    : Component(other),
      states_(other.states_),
      next_(other.next_),
      default_(other.default_),
      speed_(other.speed_) {}

Animator::~Animator() {
    std::erase(registry().animators, this);
}

void Animator::awake() {
    Registry& r = registry();
    r.ensureHook();
    if (std::find(r.animators.begin(), r.animators.end(), this) == r.animators.end())
        r.animators.push_back(this);
}

void Animator::onEnable() {
    // Enabled again, the animator starts over in its default state, at the next frame.
    current_.clear();
    stopped_ = false;
    finished_ = false;
}

void Animator::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (!clip) {
        Console::error("ANIMATOR: state '" + name + "' has no clip", &object());
        return;
    }
    if (default_.empty()) default_ = name;
    states_[std::move(name)] = State{std::move(clip), speed};
}

void Animator::setDefaultState(std::string name) {
    default_ = std::move(name);
}

void Animator::setNextState(std::string from, std::string to) {
    next_[std::move(from)] = std::move(to);
}

bool Animator::hasState(std::string_view name) const {
    return states_.find(name) != states_.end();
}

const Animator::State* Animator::state() const {
    auto it = states_.find(current_);
    return it == states_.end() ? nullptr : &it->second;
}

void Animator::play(std::string_view name, float normalizedTime) {
    auto it = states_.find(name);
    if (it == states_.end()) {
        Console::warning("ANIMATOR: no state named '" + std::string(name) + "'", &object());
        return;
    }
    current_ = it->first;
    const float length = it->second.clip->length();
    time_ = std::clamp(normalizedTime, 0.f, 1.f) * length;
    stopped_ = false;
    finished_ = false;
    fireAtStart_ = true;
    ++playCount_;
    playedFrame_ = Time::frameCount();
    sampleGuarded(*it->second.clip);
    Frames::keepAwake();
}

// A custom track's setter is the game's code; what it throws is reported, not let into the loop.
void Animator::sampleGuarded(const AnimationClip& clip) {
    try {
        clip.sample(object(), time_);
    } catch (...) {
        Console::exception(std::current_exception(), &object());
    }
}

float Animator::normalizedTime() const {
    const State* s = state();
    if (!s) return 0;
    const float length = s->clip->length();
    return length > 0 ? time_ / length : 1.f;
}

void Animator::onEvent(std::string function, EventHandler handler) {
    handlers_[std::move(function)].push_back(std::move(handler));
}

void Animator::removeEvents(std::string_view function) {
    if (auto it = handlers_.find(function); it != handlers_.end()) handlers_.erase(it);
}

void Animator::dispatch(const std::string& function, const std::string& argument) {
    bool handled = false;
    auto guarded = [this](const std::function<void()>& fn) {
        try {
            fn();
        } catch (...) {
            Console::exception(std::current_exception(), &object());
        }
    };
    if (auto it = handlers_.find(function); it != handlers_.end()) {
        const std::vector<EventHandler> list = it->second;  // a handler may register more
        for (const EventHandler& h : list) {
            guarded([&] { h(argument); });
            handled = true;
        }
    }
    if (eventFired.hasSubscribers()) {
        guarded([&] { eventFired.invoke(function, argument); });
        handled = true;
    }
    std::vector<Handle<Component>> listeners;
    for (Component* c : object().getComponents<Component>())
        if (dynamic_cast<AnimationEventListener*>(c)) listeners.push_back(c->handle());
    for (const Handle<Component>& h : listeners) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        guarded([&] {
            handled =
                dynamic_cast<AnimationEventListener*>(c)->onAnimationEvent(function, argument) || handled;
        });
    }
    if (!handled) Console::warning("ANIMATOR: event '" + function + "' has no receiver", &object());
}

void Animator::advance(float dt) {
    if (current_.empty()) {
        if (default_.empty() || !hasState(default_)) return;
        play(default_);
        return;  // entered this frame: it runs from the next one
    }
    if (stopped_ || finished_ || playedFrame_ == Time::frameCount()) return;
    const State* s = state();
    if (!s) return;
    // Held for the whole step: a handler may replace the state (and its clip) or destroy us.
    const std::shared_ptr<const AnimationClip> clipHold = s->clip;
    const AnimationClip& clip = *clipHold;
    const Handle<Animator> self = handle<Animator>();
    const float length = clip.length();
    const float rate = speed_ * s->speed;
    if (rate <= 0 && !fireAtStart_) return;

    // Which events are due: those passed in (from, to], plus the start time when just entered.
    std::vector<const AnimationEvent*> due;
    auto collect = [&](float from, float to, bool includeFrom) {
        for (const AnimationEvent& e : clip.events())
            if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) due.push_back(&e);
    };
    float from = time_;
    float to = time_ + dt * std::max(0.f, rate);
    bool includeFrom = fireAtStart_;
    fireAtStart_ = false;
    if (clip.loop() && length > 0) {
        int wraps = 0;
        while (to >= length && wraps++ < 1000) {
            collect(from, length, includeFrom);
            to -= length;
            from = 0;
            // Time 0 of the next cycle coincides with the end of this one; fire each event once.
            includeFrom = std::none_of(clip.events().begin(), clip.events().end(),
                                       [length](const AnimationEvent& e) { return e.time >= length; });
        }
        collect(from, to, includeFrom);
        time_ = to;
    } else {
        to = std::min(to, length);
        collect(from, to, includeFrom);
        time_ = to;
        if (time_ >= length) finished_ = true;
    }
    sampleGuarded(clip);

    const std::uint64_t playing = playCount_;
    for (const AnimationEvent* e : due) {
        if (!self || playCount_ != playing) return;  // gone, or a handler changed the state
        dispatch(e->function, e->argument);
    }
    if (self && finished_ && playCount_ == playing) {
        if (auto it = next_.find(current_); it != next_.end()) play(it->second);
    }
}

void Animator::stepAll() {
    std::vector<Handle<Animator>> list;
    for (Animator* a : registry().animators) list.push_back(a->handle<Animator>());
    bool moving = false;
    double wake = std::numeric_limits<double>::infinity();
    for (const Handle<Animator>& h : list) {
        Animator* a = h.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->advance(Time::deltaTime());
        if (!h) continue;
        const State* s = a->state();
        const float rate = s ? a->speed_ * s->speed : 0.f;
        if (a->stopped_ || a->finished_ || !s || rate <= 0) continue;
        // Frames only while a value changes: a still stretch (a looping clip that holds its pose)
        // sleeps until its next change or event, or for good.
        const float next = s->clip->nextChange(a->time_);
        if (next <= a->time_ || a->fireAtStart_ || a->playedFrame_ == Time::frameCount()) {
            moving = true;
        } else if (std::isfinite(next) && Time::timeScale() > 0) {
            wake = std::min(wake, static_cast<double>(next - a->time_) / (rate * Time::timeScale()));
        }
    }
    if (moving) Frames::keepAwake();
    if (std::isfinite(wake)) Frames::wakeAt(Time::realtimeSinceStartup() + wake);
}

}  // namespace engine
