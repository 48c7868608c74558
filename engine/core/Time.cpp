/*
 * Holds one process-wide clock that beginFrame() advances; between frames the frame times stay
 * fixed, while realtimeSinceStartup() reads the steady clock at each call.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    std::uint64_t frames = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Clock& clock() {
    static Clock c;
    return c;
}
}  // namespace

float Time::deltaTime() { return clock().delta; }
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
double Time::time() { return clock().time; }
double Time::unscaledTime() { return clock().unscaledTime; }
double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock().start).count();
}
float Time::timeScale() { return clock().scale; }
void Time::setTimeScale(float scale) { clock().scale = std::max(0.f, scale); }
std::uint64_t Time::frameCount() { return clock().frames; }

void Time::beginFrame(float unscaledDelta) {
    Clock& c = clock();
    c.frames++;
    // The first frame has no predecessor, so the passed duration is ignored.
    c.unscaledDelta = c.frames == 1 ? 0.f : unscaledDelta;
    // At scale 0.5, a 0.02 s frame adds 0.01 s of game time.
    c.delta = c.unscaledDelta * c.scale;
    c.unscaledTime += c.unscaledDelta;
    c.time += c.delta;
}

void Time::reset() {
    Clock& c = clock();
    // Kept because a new Clock would take the present as its start and make real time jump back.
    auto start = c.start;
    c = Clock{};
    c.start = start;
}

}  // namespace engine
