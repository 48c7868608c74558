#pragma once
// Reports the end of the particle effect on the same object once per run, optionally ending a
// run by force after `maxLifeTime` seconds.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class ParticleSystem;
}

namespace KavoUtils::Events {

class ParticleSystemEvent : public engine::Component {
public:
    /// Raised when the effect has ended (argument: this component).
    engine::Event<ParticleSystemEvent&> ParticleSystemDone;
    /// When not -1: seconds of game time after which a run is ended by force.
    float maxLifeTime = -1;

    ParticleSystemEvent() = default;
    /// Copies keep `maxLifeTime`, not the subscribers or the run.
    ParticleSystemEvent(const ParticleSystemEvent& other)
        : engine::Component(other), maxLifeTime(other.maxLifeTime) {}

    /// The particle system on the same object, looked up on first use; null without one.
    engine::ParticleSystem* attachedParticleSystem();
    /// Drops every subscriber and forgets the reported end, for a new run.
    virtual void ResetEvent();

    bool endReported() const { return dispatchedDone; }

protected:
    void awake() override;
    void update() override;

    /// Game time at which the timed run started; 0 = not started.
    double startTime = 0;
    bool dispatchedDone = false;
    engine::Handle<engine::ParticleSystem> pSystem;

private:
    void reportDone();
};

}  // namespace KavoUtils::Events
