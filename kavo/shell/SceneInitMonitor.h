#pragma once
// The gate of a scene that needs time after loading: while it is not ready, the loading screen
// of the scene change stays fully covered.
//
// Set FixedDelay or Timeout before the component wakes: add it to an inactive object, set the
// fields, then activate the object.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace KavoUtils::Interface::Navigation {

class SceneInitMonitor : public engine::Component {
public:
    /// Seconds of game time after which the scene reports itself ready; 0 = not used.
    float FixedDelay = 0;
    /// Longest wait for readiness in seconds of real time; 0 = no limit.
    float Timeout = 0;
    /// Raised once when a wait ends by timeout.
    engine::Event<> TimedOut;

    SceneInitMonitor() = default;
    /// Copies keep the delays, not the readiness or the subscribers.
    SceneInitMonitor(const SceneInitMonitor& other)
        : engine::Component(other), FixedDelay(other.FixedDelay), Timeout(other.Timeout) {}

    /// The monitor of the current scene, or null.
    static SceneInitMonitor* Instance();

    bool IsInitDone() const { return _IsInitDone; }
    void setIsInitDone(bool done) { _IsInitDone = done; }
    /// The scene reports ready.
    void InitDone() { _IsInitDone = true; }
    /// Replaces Timeout; a negative value raises ArgumentError("Timeout must be positive!",
    /// "timeout") and keeps the old one.
    void SetTimeout(float timeout);
    /// Ends when the scene is ready (one frame later) or the wait timed out (`timeout` seconds
    /// of real time, or the monitor's Timeout for 0). Ends at once when the monitor is destroyed.
    engine::Routine WaitForInitDone(float timeout);

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine fixedDelay();
    bool _IsInitDone = false;
};

}  // namespace KavoUtils::Interface::Navigation
