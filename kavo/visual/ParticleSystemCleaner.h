#pragma once
// Destroys its object at the end of the frame in which its particle effect has ended.

#include "kavo/events/ParticleSystemEvent.h"

namespace KavoUtils::Visual {

class ParticleSystemCleaner : public KavoUtils::Events::ParticleSystemEvent {
public:
    /// The base reset, then the self-destruction is subscribed again.
    void ResetEvent() override;

protected:
    void awake() override;

private:
    void subscribeSelf();
    engine::Routine destroyAtEndOfFrame();
};

}  // namespace KavoUtils::Visual
