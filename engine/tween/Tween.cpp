/*
 * Changes object properties over time. Each Tweens function packs callbacks that read the start
 * and write the value into a TweenData and hands it to one process-wide manager, which returns a
 * Tween holding just an id. A frame hook steps the manager after update: it counts down the delay,
 * reads the start values, applies eased progress and at the end calls onComplete. Tween's methods
 * look the entry up by id, so they do nothing once it has ended. Ending a tween only flags it as
 * killed; step erases it later, which keeps its data in memory while its own callbacks run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/Console.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"
#include "engine/runtime/Frames.h"

namespace engine {

namespace {

// Frame times summed in float drift by a few millionths; a tween due at the frame that reaches
// its duration must end in that frame, not one later.
constexpr float kTimeSlack = 1e-4f;

// One tween's settings and progress. The settings may change through its Tween while it runs, so
// advance reads them afresh each frame.
struct TweenData {
    Handle<Object> object;        // ends the tween when destroyed; what kill(Object&) matches
    Handle<Component> component;  // set when the tween acts on a component
    bool needsComponent = false;
    float duration = 0;
    float delayLeft = 0;
    // Seconds into the current cycle, not since the start: advance takes off one duration per
    // finished cycle.
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    // -1 repeats without end; Tween::loops keeps other counts at 1 or more.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int cyclesDone = 0;
    bool forward = true;
    bool unscaled = false;
    bool started = false;
    bool killed = false;
    std::uint64_t createdFrame = 0;
    std::function<void()> begin;                  // reads the start values
    std::function<void(float k, float t)> apply;  // eased and raw progress of the current cycle
    std::function<void()> onComplete;

    // An empty component handle could mean either that there was no component or that it was
    // destroyed; needsComponent tells the two apart.
    bool targetAlive() const { return object && (!needsComponent || component); }
};

class TweenManager {
public:
    static TweenManager& get() {
        static TweenManager* m = new TweenManager();  // never destroyed: reachable from any exit path
        return *m;
    }

    // ensureHook comes first because it may clear the map, which would drop the new entry. Ids
    // keep growing across such a clear, so an old Tween doesn't come to name a newer tween.
    Tween add(std::unique_ptr<TweenData> data) {
        ensureHook();
        data->createdFrame = Time::frameCount();
        const TweenId id = ++lastId_;
        tweens_.emplace(id, std::move(data));
        Frames::keepAwake();
        return Tween(id);
    }

    TweenData* find(TweenId id) {
        auto it = tweens_.find(id);
        return (it == tweens_.end() || it->second->killed) ? nullptr : it->second.get();
    }

    // Jumps to the final value and calls onComplete, whatever delay or cycles are left. The killed
    // flag goes up first, so a setter or callback that kills this same tween finds nothing to do.
    // A dead target ends it without a callback. A tween that hasn't started runs begin now,
    // because apply needs the start values.
    void complete(TweenData& d) {
        if (d.killed) return;
        d.killed = true;
        if (!d.targetAlive()) return;
        if (!d.started) {
            d.begin();
            d.started = true;
        }
        // The last cycle's end: for a finite yoyo that is the start again after an even count.
        // An endless yoyo (a pulse) ends where it started.
        bool endForward = d.forward;
        // With loops 3, 3 % 2 is 1 and the tween ends at its end value; with 2 it ends at the
        // start; -1 fails the first test and ends at the start too.
        if (d.loopType == LoopType::Yoyo) endForward = d.loops > 0 && (d.loops % 2) == 1;
        applyGuarded(d, endForward ? 1.f : 0.f);
        finish(d);
    }

    // Returns how many tweens matched when the snapshot was taken; those that callbacks start
    // meanwhile are neither touched nor counted.
    int killWhere(const std::function<bool(const TweenData&)>& match, bool completeThem) {
        // Snapshot ids: a completion callback may start or kill tweens.
        std::vector<TweenId> ids;
        for (auto& [id, d] : tweens_)
            if (!d->killed && match(*d)) ids.push_back(id);
        // Each id is looked up again, since the callback of an earlier one may have ended it.
        for (TweenId id : ids) {
            TweenData* d = find(id);
            if (!d) continue;
            if (completeThem)
                complete(*d);
            else
                d->killed = true;
        }
        return static_cast<int>(ids.size());
    }

    int count(const std::function<bool(const TweenData&)>& match) const {
        int n = 0;
        for (const auto& [id, d] : tweens_)
            if (!d->killed && d->targetAlive() && match(*d)) ++n;
        return n;
    }

    // Runs once a frame from the hook. It walks a snapshot of ids because advance can call user
    // code that adds tweens, then erases the dead and tells the frame loop when it is next needed.
    void step() {
        std::vector<TweenId> ids;
        ids.reserve(tweens_.size());
        for (auto& [id, d] : tweens_) ids.push_back(id);
        for (TweenId id : ids) {
            TweenData* d = find(id);
            if (!d) continue;
            if (!d->targetAlive()) {
                d->killed = true;
                continue;
            }
            // A tween made this frame first advances in the next one, so a frame's delta from
            // before it existed isn't charged to it.
            if (d->createdFrame == Time::frameCount()) continue;
            advance(*d, d->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
        }
        // Erasing waits until the loop is over, so no TweenData vanishes while advance is still
        // using it.
        std::erase_if(tweens_, [](const auto& e) { return e.second->killed; });
        // Frames while a tween moves its target; one that waits out its delay changes nothing
        // yet, so the loop may sleep until it starts.
        bool moving = false;
        double wake = std::numeric_limits<double>::infinity();
        for (const auto& [id, d] : tweens_) {
            // A new tween counts as moving even if it has a delay, since its countdown begins only
            // with the next frame.
            if (d->delayLeft <= kTimeSlack || d->createdFrame == Time::frameCount()) {
                moving = true;
                break;
            }
            const float scale = d->unscaled ? 1.f : Time::timeScale();
            // Delays run in the tween's clock, the wake time in real seconds: 2 s left at time
            // scale 0.5 is 4 s away. At scale 0 the delay doesn't shrink, so no wake is asked for.
            if (scale > 0) wake = std::min(wake, static_cast<double>(d->delayLeft) / scale);
        }
        if (moving)
            Frames::keepAwake();
        else if (std::isfinite(wake))
            Frames::wakeAt(Time::realtimeSinceStartup() + wake);
    }

private:
    // The hook's closure owns the token and the manager only watches it, so an expired token means
    // the hook is gone and has to be added again. While it lives, this returns at once and step
    // isn't hooked twice.
    void ensureHook() {
        if (!hookToken_.expired()) return;
        // A new runtime cleared the hooks: tweens of the previous one are gone with its objects.
        tweens_.clear();
        auto token = std::make_shared<int>(0);
        hookToken_ = token;
        FrameHooks::add(FramePhase::AfterUpdate, [token] { TweenManager::get().step(); });
    }

    // A setter that throws is reported and its tween killed, so it doesn't throw again every
    // frame. advance checks the flag afterwards and then skips onComplete.
    void applyGuarded(TweenData& d, float t) {
        try {
            d.apply(evaluateEase(d.ease, t), t);
        } catch (...) {
            Console::exception(std::current_exception(), d.object.get());
            d.killed = true;
        }
    }

    // The callback is moved out and cleared before the call, so it can run only once, and its
    // captures are released on return. As killed is already set, the callback sees its own tween
    // as inactive and may start a new one.
    void finish(TweenData& d) {
        d.killed = true;
        if (!d.onComplete) return;
        auto callback = std::move(d.onComplete);
        d.onComplete = nullptr;
        try {
            callback();
        } catch (...) {
            Console::exception(std::current_exception(), d.object.get());
        }
    }

    // Moves one tween on by dt seconds: first the delay, then the start, then as many cycles as
    // the time covers, and last a single apply for where it stands.
    void advance(TweenData& d, float dt) {
        if (d.delayLeft > 0) {
            d.delayLeft -= dt;
            if (d.delayLeft > kTimeSlack) return;
            // Time beyond the delay goes to the tween: with 0.01 s left and a dt of 0.03,
            // delayLeft becomes -0.02 and the tween starts 0.02 s in.
            dt = std::max(0.f, -d.delayLeft);
            d.delayLeft = 0;
        }
        // Start values are read here, after the delay, so a tween queued behind another starts
        // from where that one left the object.
        if (!d.started) {
            d.started = true;
            try {
                d.begin();
            } catch (...) {
                Console::exception(std::current_exception(), d.object.get());
                d.killed = true;
                return;
            }
        }
        d.elapsed += dt;
        // One long frame may finish several cycles: with duration 0.5 and 1.2 s elapsed, an
        // endless tween goes 1.2, 0.7, 0.2 and ends the frame at t = 0.4. A yoyo turns round at
        // each step, so here it faces its old direction again.
        while (d.elapsed >= d.duration - kTimeSlack) {
            ++d.cyclesDone;
            if (d.loops >= 0 && d.cyclesDone >= d.loops) {
                applyGuarded(d, d.forward ? 1.f : 0.f);
                if (!d.killed) finish(d);
                return;
            }
            if (d.duration <= 0) {  // an endless tween of no length would never leave this loop
                applyGuarded(d, d.forward ? 1.f : 0.f);
                return;
            }
            // Thanks to the slack a cycle may end slightly early, which would leave a negative
            // remainder; it becomes 0.
            d.elapsed = std::max(0.f, d.elapsed - d.duration);
            if (d.loopType == LoopType::Yoyo) d.forward = !d.forward;
        }
        const float t = d.elapsed / d.duration;
        // A zero duration has returned inside the loop, so t is not a division by zero. Backwards,
        // the ease is given 1 - t, so a yoyo retraces the same curve: 0.25 into the way back
        // evaluates it at 0.75.
        applyGuarded(d, d.forward ? t : 1.f - t);
    }

    std::map<TweenId, std::unique_ptr<TweenData>> tweens_;
    TweenId lastId_ = 0;
    std::weak_ptr<int> hookToken_;
};

// Negative durations become 0, which advance treats as a cycle that ends at once.
std::unique_ptr<TweenData> make(Object& owner, float duration) {
    auto d = std::make_unique<TweenData>();
    d->object = owner.handle();
    d->duration = std::max(0.f, duration);
    return d;
}

// k is deliberately not clamped: Back and Elastic give values beyond 1, and from 0 to 10 a k of
// 1.1 has to yield 11 for the overshoot to show.
float lerp(float a, float b, float k) {
    return a + (b - a) * k;
}
Vec3 lerp(Vec3 a, Vec3 b, float k) {
    return {lerp(a.x, b.x, k), lerp(a.y, b.y, k), lerp(a.z, b.z, k)};
}
Vec2 lerp(Vec2 a, Vec2 b, float k) {
    return {lerp(a.x, b.x, k), lerp(a.y, b.y, k)};
}
Color lerp(Color a, Color b, float k) {
    return {lerp(a.r, b.r, k), lerp(a.g, b.g, k), lerp(a.b, b.b, k), lerp(a.a, b.a, k)};
}

// Generic start-to-end tween of a value read by `get` and written by `set` when it starts.
template <class V>
Tween valueTween(Object& owner, std::function<V()> get, std::function<void(V)> set,
                 std::function<V(V)> endFrom, float duration, Handle<Component> component = {}) {
    auto d = make(owner, duration);
    // With a component given, the tween also ends when that component is destroyed, even if its
    // object lives on.
    if (component) {
        d->component = component;
        d->needsComponent = true;
    }
    // begin fills these and apply reads them. The two are separate closures, so the values are
    // shared through pointers; plain captures would give each its own copy.
    auto start = std::make_shared<V>();
    auto end = std::make_shared<V>();
    d->begin = [get, endFrom, start, end] {
        *start = get();
        *end = endFrom(*start);
    };
    d->apply = [set, start, end](float k, float) { set(lerp(*start, *end, k)); };
    return TweenManager::get().add(std::move(d));
}

// Works on the world position. The closures hold a handle, not a reference to the object; the
// manager checks that the target is alive before it runs them.
Tween positionTween(Object& o, std::function<Vec3(Vec3)> endFrom, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<Vec3>(
        o, [h] { return h->transform().position(); }, [h](Vec3 p) { h->transform().setPosition(p); },
        std::move(endFrom), duration);
}

Tween rotationTween(Object& o, std::function<float(float)> endFrom, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<float>(
        o, [h] { return h->transform().rotation(); }, [h](float r) { h->transform().setRotation(r); },
        std::move(endFrom), duration);
}

}  // namespace

// ---- Tween handle

Tween& Tween::delay(float seconds) {
    // Replaces the remaining delay rather than adding to it. On a tween already under way it acts
    // as a pause, since advance counts the delay down first and keeps elapsed.
    if (TweenData* d = TweenManager::get().find(id_)) d->delayLeft = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::ease(Ease e) {
    if (TweenData* d = TweenManager::get().find(id_)) d->ease = e;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (TweenData* d = TweenManager::get().find(id_)) {
        // Any negative count means endless, and 0 becomes a single cycle.
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (TweenData* d = TweenManager::get().find(id_)) d->unscaled = on;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenData* d = TweenManager::get().find(id_)) d->onComplete = std::move(callback);
    return *this;
}

// True during the delay as well, and false as soon as the target is destroyed, even before step
// has removed the entry.
bool Tween::isActive() const {
    TweenData* d = TweenManager::get().find(id_);
    return d && d->targetAlive();
}

// Without complete, the value stays where it is and onComplete isn't called.
void Tween::kill(bool complete) {
    TweenManager& m = TweenManager::get();
    if (TweenData* d = m.find(id_)) {
        if (complete)
            m.complete(*d);
        else
            d->killed = true;
    }
}

// ---- Tweens

Tween Tweens::move(Object& o, Vec3 to, float duration) {
    return positionTween(
        o, [to](Vec3) { return to; }, duration);
}

// Single-axis moves write only their axis, so an x and a y tween can run on one object together.
Tween Tweens::moveX(Object& o, float x, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<float>(
        o, [h] { return h->transform().position().x; }, [h](float v) { h->transform().setX(v); },
        [x](float) { return x; }, duration);
}

Tween Tweens::moveY(Object& o, float y, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<float>(
        o, [h] { return h->transform().position().y; }, [h](float v) { h->transform().setY(v); },
        [y](float) { return y; }, duration);
}

// The offset is added to the position found when the tween starts, so movement during a delay is
// kept.
Tween Tweens::moveBy(Object& o, Vec3 offset, float duration) {
    return positionTween(
        o, [offset](Vec3 s) { return s + offset; }, duration);
}

Tween Tweens::moveLocal(Object& o, Vec3 to, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<Vec3>(
        o, [h] { return h->transform().localPosition(); },
        [h](Vec3 p) { h->transform().setLocalPosition(p); }, [to](Vec3) { return to; }, duration);
}

Tween Tweens::scale(Object& o, Vec3 to, float duration) {
    Handle<Object> h = o.handle();
    return valueTween<Vec3>(
        o, [h] { return h->transform().localScale(); }, [h](Vec3 s) { h->transform().setLocalScale(s); },
        [to](Vec3) { return to; }, duration);
}

Tween Tweens::scale(Object& o, float uniform, float duration) {
    return scale(o, Vec3{uniform, uniform, uniform}, duration);
}

Tween Tweens::rotate(Object& o, float degrees, float duration, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360)
        return rotationTween(
            o, [degrees](float) { return degrees; }, duration);
    return rotationTween(
        o,
        [degrees](float start) {
            // Takes the shorter way round. From 350 to 10, fmod gives -340, which becomes 20, so
            // the tween runs from 350 to 370; aiming at 10 itself, as FastBeyond360 does, would
            // turn back through 340 degrees.
            float delta = std::fmod(degrees - start, 360.f);
            if (delta > 180.f) delta -= 360.f;
            if (delta < -180.f) delta += 360.f;
            return start + delta;
        },
        duration);
}

Tween Tweens::rotateBy(Object& o, float degrees, float duration) {
    return rotationTween(
        o, [degrees](float start) { return start + degrees; }, duration);
}

Tween Tweens::punchRotation(Object& o, float degrees, float duration, int vibrato, float elasticity) {
    auto d = make(o, duration);
    Handle<Object> h = o.handle();
    auto start = std::make_shared<float>(0);
    const float swings = static_cast<float>(std::max(1, vibrato));
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    d->begin = [h, start] { *start = h->transform().rotation(); };
    // A decaying swing: half-waves of `vibrato` over the duration, the backward ones scaled by
    // the elasticity, ending exactly at the start angle.
    d->apply = [h, start, degrees, swings, elasticity](float, float t) {
        // With 30 degrees, vibrato 2 and elasticity 0.5: at t = 0.25 the sine is 1 and the angle
        // is 30 * 0.75 = 22.5 off; at t = 0.75 it is -1, halved, giving 30 * -0.5 * 0.25 = -3.75.
        // The factor 1 - t brings it to rest.
        float wave = std::sin(t * swings * kPi);
        if (wave < 0) wave *= elasticity;
        h->transform().setRotation(*start + degrees * wave * (1.f - t));
    };
    // apply ignores the eased value, so another ease set on this tween changes nothing.
    d->ease = Ease::Linear;
    return TweenManager::get().add(std::move(d));
}

// Swings between the starting scale and factor times it until killed. One cycle is one way only,
// so a halfPeriod of 0.5 gives a full pulse each second. Replacing begin and apply after add works
// because nothing steps the tween in between.
Tween Tweens::pulse(Object& o, float factor, float halfPeriod) {
    Tween t = scale(o, Vec3{1, 1, 1}, halfPeriod);  // the end is replaced below, once the start is known
    if (TweenData* d = TweenManager::get().find(t.id())) {
        Handle<Object> h = o.handle();
        auto start = std::make_shared<Vec3>();
        d->begin = [h, start] { *start = h->transform().localScale(); };
        d->apply = [h, start, factor](float k, float) {
            h->transform().setLocalScale(lerp(*start, *start * factor, k));
        };
        d->ease = Ease::InOutSine;
        d->loops = -1;
        d->loopType = LoopType::Yoyo;
    }
    return t;
}

Tween Tweens::color(RenderComponent& r, Color to, float duration) {
    Handle<RenderComponent> h = r.handle<RenderComponent>();
    return valueTween<Color>(
        r.object(), [h] { return h->color; }, [h](Color c) { h->color = c; }, [to](Color) { return to; },
        duration, r.handle());
}

// The whole colour is written, with red, green and blue as they were at the start. Unlike the
// single-axis moves, a fade and a colour tween on one component therefore overwrite each other.
Tween Tweens::fade(RenderComponent& r, float alpha, float duration) {
    Handle<RenderComponent> h = r.handle<RenderComponent>();
    return valueTween<Color>(
        r.object(), [h] { return h->color; }, [h](Color c) { h->color = c; },
        [alpha](Color c) {
            return Color{c.r, c.g, c.b, alpha};
        },
        duration, r.handle());
}

// The owner only decides how long the tween lives and which kill matches it. What get and set
// refer to has to stay valid for that time; get is called once, at the start.
Tween Tweens::value(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    return valueTween<float>(
        owner, std::move(get), std::move(set), [to](float) { return to; }, duration);
}

Tween Tweens::value(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                    float duration) {
    return valueTween<Vec2>(
        owner, std::move(get), std::move(set), [to](Vec2) { return to; }, duration);
}

Tween Tweens::value(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                    float duration) {
    return valueTween<Color>(
        owner, std::move(get), std::move(set), [to](Color) { return to; }, duration);
}

// Also reaches tweens on the object's render components, since those are stored with their owning
// object.
int Tweens::kill(Object& target, bool complete) {
    const Object* t = &target;
    return TweenManager::get().killWhere([t](const TweenData& d) { return d.object.get() == t; }, complete);
}

int Tweens::killAll(bool complete) {
    return TweenManager::get().killWhere([](const TweenData&) { return true; }, complete);
}

// Tweens still waiting out a delay count too.
bool Tweens::isTweening(const Object& target) {
    const Object* t = &target;
    return TweenManager::get().count([t](const TweenData& d) { return d.object.get() == t; }) > 0;
}

int Tweens::activeCount() {
    return TweenManager::get().count([](const TweenData&) { return true; });
}

}  // namespace engine
