/*
 * Shows a particle effect again and again with a random pause between. awake() draws the first
 * pause and update() waits it out, then starts the particles and a tween between two random
 * points. The end of the tween calls drifted(), which draws the next pause. showingEffect is true
 * from start to end, so no second effect begins meanwhile.
 */
#include "kavo/games/desert_runner/RandomEffectDesert.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::Games::DesertRunner {

namespace {

engine::Vec3 randomPoint() {
    return {engine::Random::range(-9.16f, 7.f), engine::Random::range(-4.13f, 3.02f), 10.f};
}

}  // namespace

RandomEffectDesert::RandomEffectDesert()
    : timeRandom(
          KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(5, 10, true)) {}

// A copy gets its own randomizer and takes over none of the running state, so it starts idle.
RandomEffectDesert::RandomEffectDesert(const RandomEffectDesert& other)
    : engine::Component(other),
      effect(other.effect),
      minInterval(other.minInterval),
      maxInterval(other.maxInterval),
      timeRandom(KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(
          other.minInterval, other.maxInterval, true)) {}

void RandomEffectDesert::awake() {
    // The randomizer is made again here because the intervals may have been changed since the
    // constructor used 5 and 10.
    timeRandom = KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(
        minInterval, maxInterval, true);
    lastTime = engine::Time::time();
    interval_ = timeRandom.getRandom();
}

void RandomEffectDesert::update() {
    if (showingEffect) return;
    if (engine::Time::time() <= lastTime + interval_) return;
    engine::ParticleSystem* ps = effect.get();
    if (!ps) return;
    engine::Console::log("Show effect!");
    engine::Object& o = ps->object();
    o.setActive(true);
    // The object is put at its start point before the tween is made, so the drift begins there.
    o.transform().setLocalPosition(randomPoint());
    engine::Tweens::moveLocal(o, randomPoint(), kDriftSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<RandomEffectDesert>()] {
            if (RandomEffectDesert* e = self.get()) e->drifted();
        });
    ps->play();
    showingEffect = true;
}

void RandomEffectDesert::drifted() {
    // The next pause is measured from now, the end of this effect, not from the start.
    lastTime = engine::Time::time();
    interval_ = timeRandom.getRandom();
    showingEffect = false;
    if (engine::ParticleSystem* ps = effect.get()) ps->stop();
}

}  // namespace KavoUtils::Games::DesertRunner
