#pragma once
// Flying up from a trampoline: Bopsik jumps off it under the physics and the child steers him
// left and right; white clouds (and the trampoline, once he has left it) push him up again. The
// storm cloud high above ends the flight: it rains, he opens his parachute and floats down, and
// the game is won. Falling below the trampoline loses it.

#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class Animator;
class AudioClip;
class Object;
class Transform;
}  // namespace engine

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::TrampolineFlight {

class FlyUp : public KavoUtils::Interface::MainGameScript {
public:
    /// The height band in which the camera follows him and his speed is limited.
    static constexpr float kLowY = -4.11f, kHighY = 153.42f;
    static constexpr float kMaxSpeed = 12.f;
    /// Steering: units a frame at 60 frames a second, and the sides he stops at.
    static constexpr float kSteerPerFrame = 0.1f;
    static constexpr float kMinX = -7.53f, kMaxX = 8.52f;
    static constexpr float kTilt = 18.f;

    // Scene values
    /// The on-screen buttons "left" and "right".
    std::array<engine::Handle<engine::Object>, 2> arrows;
    /// Rigid body (kinematic at start), polygon collider, ObjectSequence: 0 floating, 1 flying.
    engine::Handle<engine::Object> bopsik;
    /// The height marker, on the camera.
    engine::Handle<engine::Object> bar;
    engine::Handle<engine::Object> rain;
    /// The trampoline's animator; its object carries the box collider.
    engine::Handle<engine::Animator> trambulina;
    engine::Handle<engine::Object> cam;
    engine::Handle<engine::Object> parachute;
    std::shared_ptr<engine::AudioClip> bg, forceFX, stormFX;

    // State
    bool isDead = false;
    bool goingLeft = false, goingRight = false;
    bool canClick = true;
    float progressBarInitialY = 0;

    FlyUp() = default;
    FlyUp(const FlyUp&) = delete;

    /// The launch: a short dip on the trampoline, then the flight.
    void doGame();
    void addForceToFly();
    /// The arrow buttons' handler: DOWN holds, UP lets go.
    void moveLeftOrRight(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// Bopsik entered `other`: a white cloud ("nor") or the trampoline boosts him, anything else
    /// is the storm cloud.
    void hitCloud(engine::Object* other);
    void endGameBad();
    void endGameGood();

protected:
    void start() override;
    void update() override;

private:
    void aimTilt(float degrees);

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> forceFXClip, stormFXClip;
    float aimedTilt_ = 0;
    bool launched_ = false;
};

}  // namespace KavoUtils::Games::TrampolineFlight
