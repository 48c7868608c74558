#pragma once
// The desert run: Bopsik runs while the desert scrolls by and an ostrich runs behind him;
// obstacles come from the right and the child makes him jump (up) or slide (down). A hit costs a
// life and lets the ostrich close in for a moment. After 50 s of running Bopsik catches up with
// the ostrich and the game is won; losing every life loses it.

#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class Animator;
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class LifeHUD;
}
namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::DesertRunner {

class DesertRunner : public KavoUtils::Interface::MainGameScript {
public:
    static constexpr float kJumpHeight = 1.3f;
    static constexpr float kFirstObstacle = 2.f, kObstacleEvery = 4.5f, kLastObstacle = 44.f;
    static constexpr float kRunSeconds = 50.f;

    // Scene values
    engine::Handle<engine::Animator> animator;
    /// Templates of the obstacle kinds 0 ... 3: camel, pit, lizard (four looks), whirlwind.
    std::array<engine::Handle<engine::Object>, 4> obstacles;
    std::array<engine::Vec3, 4> posForObstacles{};
    engine::Handle<engine::Object> bar;
    engine::Handle<engine::Object> ostrich;
    engine::Handle<engine::Object> longMovingBg, shortMovingBg;
    engine::Handle<engine::Object> hitEffect;
    /// "up_arrow" jumps, the other slides.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    bool canClick = true;
    engine::Handle<engine::Object> upCol, downCol;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    std::shared_ptr<engine::AudioClip> bg, goodEndFX, vartejFX, hitFX, camilaFX, jumpFX, slideFX, auchFX;

    // State
    bool jump = false, slide = false;
    bool isEnd = false;
    KavoUtils::GameUtil::Randomizer obstRand{0, 3, false};
    int randRound = 0;
    float progressBarInitialY = 0;

    DesertRunner();
    DesertRunner(const DesertRunner&) = delete;

    void sendObstacle();
    void stopSendingObstacles();
    void jumpOrSlide(engine::Object* button, KavoUtils::Events::MouseEventType type);
    void hitObstacle(engine::Object* obstacle);
    void endGame();
    void theEnd();
    /// Bopsik's animation is over: running again, ready for the next jump or slide.
    void backToRun();
    void playJumpDown();

protected:
    void start() override;
    void update() override;

private:
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodEndClip, vartejClip, hitClip, camilaClip, jumpClip,
        slideClip, auchClip;
};

}  // namespace KavoUtils::Games::DesertRunner
