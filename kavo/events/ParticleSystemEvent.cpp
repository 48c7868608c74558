/*
 * Watches the particle system on its own object and raises ParticleSystemDone when the effect has
 * died out or its time limit is reached. dispatchedDone links the steps: a live effect clears it
 * and a report sets it.
 */
#include "kavo/events/ParticleSystemEvent.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace KavoUtils::Events {

engine::ParticleSystem* ParticleSystemEvent::attachedParticleSystem() {
    if (!pSystem)
        if (auto* ps = object().getComponent<engine::ParticleSystem>())
            pSystem = ps->handle<engine::ParticleSystem>();
    return pSystem.get();
}

void ParticleSystemEvent::awake() {
    // An effect that is started by code reports nothing before it has run.
    engine::ParticleSystem* ps = attachedParticleSystem();
    if (ps && !ps->playOnAwake) dispatchedDone = true;
}

void ParticleSystemEvent::reportDone() {
    if (ParticleSystemDone.hasSubscribers()) ParticleSystemDone.invoke(*this);
}

void ParticleSystemEvent::update() {
    engine::ParticleSystem* ps = attachedParticleSystem();
    if (!ps) return;
    if (ps->isAlive()) dispatchedDone = false;
    if (maxLifeTime != -1) {
        const double now = engine::Time::time();
        // Game time 0 doubles as "not started". With maxLifeTime 3, a run first seen at 10 is
        // ended by the first update at 13 or later.
        if (startTime == 0 && !ps->isStopped()) startTime = now;
        if (startTime != 0 && now - startTime >= maxLifeTime) {
            if (!dispatchedDone) {
                dispatchedDone = true;
                reportDone();
            }
            startTime = 0;
            // The handle is read again because a subscriber may have destroyed the particle system
            // during the report.
            if (engine::ParticleSystem* still = pSystem.get()) still->stop();
            return;
        }
    }
    if (!ps->isAlive() && !ps->isPaused() && !dispatchedDone) {
        dispatchedDone = true;
        reportDone();
        if (engine::ParticleSystem* still = pSystem.get()) still->stop();
    }
}

void ParticleSystemEvent::ResetEvent() {
    ParticleSystemDone.clear();
    dispatchedDone = false;
}

}  // namespace KavoUtils::Events
