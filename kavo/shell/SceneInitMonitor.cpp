/*
 * Tracks the monitor of the current scene and lets other code wait until that scene is ready.
 * Readiness is a flag set either by the fixed delay started on waking or by a call from the scene
 * itself. A wait polls the flag once per frame and ends on readiness, on timeout or when the
 * monitor is destroyed.
 */
#include "kavo/shell/SceneInitMonitor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "kavo/common/ArgumentError.h"

namespace KavoUtils::Interface::Navigation {

namespace {
engine::Handle<SceneInitMonitor> g_instance;

// Gives the shortest text that reads back as the same float: 2.5 becomes "2.5", where
// std::to_string gives "2.500000".
std::string floatText(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// The tolerance is a millionth of the larger value, about 0.00001 for 10. The tiny second term
// lets two zeros match, since the comparison is strict.
bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

engine::Routine waitFor(engine::Handle<SceneInitMonitor> monitor, float timeout) {
    SceneInitMonitor* m = monitor.get();
    if (!m) co_return;
    engine::Console::log("Waiting for scene to initialize (" + m->object().name() + ")");
    // Zero falls back to the monitor's Timeout, and zero in both means no limit. The value is
    // fixed here, so SetTimeout does not affect a wait already running.
    const float effective = timeout != 0 ? timeout : m->Timeout;
    if (timeout < 0) throw Common::ArgumentError("timeout must be positive!", "timeout");
    if (timeout != 0 && m->Timeout != 0 && !approximately(timeout, m->Timeout))
        engine::Console::log("Arg timeout " + floatText(timeout) + " overrides pre filled Timeout " +
                             floatText(m->Timeout));
    const double start = engine::Time::unscaledTime();
    for (;;) {
        // Fetched again after each suspension because the monitor may have been destroyed in
        // between.
        m = monitor.get();
        if (!m) co_return;
        // Tested before the deadline, so a scene that becomes ready on the very last frame does
        // not count as timed out.
        if (m->IsInitDone()) {
            co_await engine::nextFrame();
            co_return;
        }
        // The small slack absorbs float rounding: 0.1f is slightly more than 0.1, so an elapsed
        // time of exactly 0.1 would otherwise miss the deadline by a frame.
        if (effective != 0 && engine::Time::unscaledTime() - start >= effective - 1e-6) {
            engine::Console::error("SceneInit timed out!", &m->object());
            m->TimedOut.invoke();
            co_return;
        }
        co_await engine::nextFrame();
    }
}
}  // namespace

SceneInitMonitor* SceneInitMonitor::Instance() {
    return g_instance.get();
}

void SceneInitMonitor::awake() {
    if (g_instance && g_instance.get() != this)
        engine::Console::error("Multiple SceneInitMonitor instances detected! Overriding old instance!",
                               &object());
    // Thrown before the instance is replaced, so a monitor with negative times is not published.
    if (Timeout < 0 || FixedDelay < 0) throw Common::ArgumentError("Timeout must be positive!", "Timeout");
    g_instance = handle<SceneInitMonitor>();
    // Without a fixed delay the scene has to report readiness itself.
    if (FixedDelay == 0) return;
    if (Timeout != 0) throw std::logic_error("FixedDelay and Timeout are mutually exclusive.");
    startRoutine(fixedDelay());
}

void SceneInitMonitor::onDestroy() {
    g_instance.reset();
}

engine::Routine SceneInitMonitor::fixedDelay() {
    co_await engine::seconds(FixedDelay);
    _IsInitDone = true;
}

void SceneInitMonitor::SetTimeout(float timeout) {
    if (timeout < 0) throw Common::ArgumentError("Timeout must be positive!", "timeout");
    Timeout = timeout;
}

engine::Routine SceneInitMonitor::WaitForInitDone(float timeout) {
    return waitFor(handle<SceneInitMonitor>(), timeout);
}

}  // namespace KavoUtils::Interface::Navigation
