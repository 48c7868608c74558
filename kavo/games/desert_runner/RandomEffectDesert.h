#pragma once
// A drifting ambient effect (sand blown across the desert) that shows now and then: after a
// pause of 5 to 10 whole seconds it drifts for 6 s between two random points, then the next
// pause begins.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/gameutil/Randomizer.h"

namespace engine {
class ParticleSystem;
}

namespace KavoUtils::Games::DesertRunner {

class RandomEffectDesert : public engine::Component {
public:
    static constexpr float kDriftSeconds = 6.f;

    engine::Handle<engine::ParticleSystem> effect;
    bool showingEffect = false;
    int minInterval = 5, maxInterval = 10;
    KavoUtils::GameUtil::Randomizer timeRandom;
    /// When the pause now running began (game time).
    double lastTime = 0;

    RandomEffectDesert();
    RandomEffectDesert(const RandomEffectDesert& other);

    /// The pause now running, in seconds.
    int interval() const { return interval_; }

protected:
    void awake() override;
    void update() override;

private:
    void drifted();
    int interval_ = 0;
};

}  // namespace KavoUtils::Games::DesertRunner
