/*
 * Tracks the fingers on the screen and can drive the mouse from the first one down. injectTouch
 * queues the touch event and, at that same moment, queues matching pointer and button 0 events
 * with the mouse input. touchBeginFrame drops the touches that ended in the previous frame, sets
 * the rest to Stationary, then applies the queue, holding back events that would hide a Began or
 * an end.
 */
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"

namespace engine {

namespace {

struct Queued {
    int id;
    TouchPhase phase;
    Vec2 position;
};

struct TouchState {
    std::vector<Touch> touches;  // in the order the fingers came down
    std::vector<Queued> queued;
    bool simulateMouse = true;
    int primary = -1;  // the finger driving the mouse, at injection time
    bool primaryActive = false;
};

TouchState& state() {
    static TouchState s;
    return s;
}

// The pointer is good only until the vector changes, so touchBeginFrame looks the touch up again
// for each event.
Touch* find(std::vector<Touch>& ts, int id) {
    for (Touch& t : ts)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}

Touch Input::getTouch(int index) {
    const auto& ts = state().touches;
    if (index < 0 || index >= static_cast<int>(ts.size())) return {};
    return ts[index];
}

std::vector<Touch> Input::touches() {
    return state().touches;
}

bool Input::simulateMouseWithTouches() {
    return state().simulateMouse;
}
void Input::setSimulateMouseWithTouches(bool on) {
    state().simulateMouse = on;
}

void Input::injectTouch(int fingerId, TouchPhase phase, Vec2 pixels) {
    if (phase == TouchPhase::Stationary) return;
    TouchState& s = state();
    s.queued.push_back({fingerId, phase, pixels});
    if (!s.simulateMouse) return;
    // The mouse follows the first finger down until it lifts; other fingers leave it alone.
    if (phase == TouchPhase::Began && !s.primaryActive) {
        s.primary = fingerId;
        s.primaryActive = true;
        injectMousePosition(pixels);
        injectMouseButton(0, true);
    } else if (s.primaryActive && fingerId == s.primary) {
        injectMousePosition(pixels);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            injectMouseButton(0, false);
            // A finger already down does not take over: if 1 and 2 are down and 1 lifts, the mouse
            // stays put until some finger begins anew.
            s.primaryActive = false;
        }
    }
}

namespace detail {

void touchBeginFrame() {
    TouchState& s = state();
    // Ended touches stay listed for the frame that reports them. They must go before the queue is
    // applied, or a held-back Began for the same finger would find the old touch and wait again.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<Queued> later;
    for (const Queued& q : s.queued) {
        Touch* t = find(s.touches, q.id);
        switch (q.phase) {
            case TouchPhase::Began:
                if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
                    later.push_back(q);  // the same finger again: next frame, after its end was seen
                } else if (t) {
                    // A Began for a finger still down only moves it, so each id appears once in
                    // the list.
                    t->deltaPosition += q.position - t->position;
                    t->position = q.position;
                } else {
                    s.touches.push_back({q.id, q.position, {}, TouchPhase::Began});
                }
                break;
            case TouchPhase::Moved:
                if (!t) break;
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
                // Several moves in one frame add up: from x 10 to 14 to 20 gives 4 + 6 = 10.
                t->deltaPosition += q.position - t->position;
                t->position = q.position;
                // A touch that begins and moves in one frame stays Began, so its start is still
                // seen.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!t) break;
                // A touch that began this frame shows Began now and ends in the next frame.
                if (t->phase == TouchPhase::Began) {
                    // A quick tap therefore reads as Began, then Ended, and is gone in the third
                    // frame.
                    later.push_back(q);
                    break;
                }
                t->deltaPosition += q.position - t->position;
                t->position = q.position;
                t->phase = q.phase;
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    s.queued = std::move(later);
}

void touchReset() {
    state() = TouchState{};
}

}  // namespace detail
}  // namespace engine
