#pragma once
// Steering a sky lantern: it rises steadily through the evening sky; the child steers it left
// and right past birds and kites and through blue glows. Each hit tears the paper (a life), a
// glow mends one tear; a fully torn lantern falls out of the game, one above 105 units flies off
// and wins. The camera rises with it and a marker shows the height.

#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
class Transform;
}  // namespace engine

namespace KavoUtils::GameUtil {
class LifeHUD;
}

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::SkyLantern {

class LampionGame : public KavoUtils::Interface::MainGameScript {
public:
    /// Rise per frame at 60 frames a second, units.
    float lampionSpeed = 0.05f;
    /// The lantern (ObjectSequence: 0 intact ... 4 fully torn).
    engine::Handle<engine::Object> lampion;
    /// The height marker, on its track.
    engine::Handle<engine::Object> bar;
    engine::Handle<engine::Object> poofEffect;
    /// The on-screen arrows (HeldArrowButton): "left_arrow" steers left.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    /// The camera, and a second camera following it when the scene has one.
    engine::Handle<engine::Object> myCamera, letterBoxCam;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    std::shared_ptr<engine::AudioClip> bg, goodFX, goodEndFX, badFX;

    bool canClick = true;
    bool goingLeft = false, goingRight = false;
    /// The flight is over.
    bool isDead = false;
    float progressBarInitialY = 0;

    static constexpr float kWinHeight = 105.f;
    static constexpr float kEdge = 8.76f;
    static constexpr int kFullyTorn = 4;

    LampionGame() = default;
    LampionGame(const LampionGame&) = delete;

    void moveLeftOrRight(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// The lantern touched `other`: a glow mends, anything else tears.
    void hitSomething(engine::Object* other);
    /// The tear shown: 0 intact ... 4 fully torn.
    int tears() const;

protected:
    void start() override;
    void update() override;

private:
    engine::Object* arrowButton(bool left) const;
    bool keyHeld(bool left) const;
    void tilt(float degrees);
    void showTears(int frame);
    float tilt_ = 0;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, goodEndFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::SkyLantern
