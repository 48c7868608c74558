#pragma once
// The rail cart ride: Bopsik rolls along a rail track at a constant speed, and a click, a tap or
// the space key makes the cart jump over the gaps and up to the balloons, which fill the bar.
// Falling off the track loses the ride, reaching its end wins it. A countdown starts the ride,
// and the reload button starts it again from the beginning with a new countdown.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class Animator;
class AudioClip;
class Collider2D;
class Object;
class Rigidbody2D;
}  // namespace engine

namespace KavoUtils::Events {
class ColliderEventSystem;
}
namespace KavoUtils::Visual {
class TweenCallbackHelper;
}
namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::RailCart {

class BopsikCart : public KavoUtils::Interface::MainGameScript {
public:
    static constexpr float kFallY = -7.14f;
    static constexpr float kEndX = 373.24f;
    static constexpr float kMaxTilt = 45.f;

    // Scene values
    engine::Handle<engine::Object> cart;
    float speed = 4;
    float jumpForce = 350;
    engine::Handle<engine::Object> railHolder;
    engine::Handle<engine::Object> baloonHolder;
    engine::Handle<engine::Object> bopsikRef;
    std::array<engine::Handle<engine::Collider2D>, 2> wheels;
    engine::Handle<KavoUtils::Visual::TweenCallbackHelper> countdownEvent;
    engine::Handle<engine::Object> bar;
    engine::Handle<engine::Object> baloonPopEffectTemplate;
    engine::Handle<engine::Object> camera;
    engine::Handle<engine::Object> reloadGame;
    std::shared_ptr<engine::AudioClip> bg, goodFX, jumpFX;

    // State
    float cameraOffset = 0;
    bool dead = true;
    std::vector<engine::Handle<engine::Collider2D>> rails;
    std::vector<engine::Handle<KavoUtils::Events::ColliderEventSystem>> baloons;
    engine::Vec3 cartInitPos{};
    engine::Handle<KavoUtils::Visual::TweenCallbackHelper> countD;
    bool canClickOnReload = false;
    float progressBarInitialY = 0, progressBarIncreaseValue = 0;

    BopsikCart() = default;
    BopsikCart(const BopsikCart&) = delete;

    /// The countdown has ended: the ride starts.
    void doneCountDown(const std::string& text);
    /// A jump, only while a wheel touches a rail.
    void addJumpForce();
    /// Whether either wheel touches a rail.
    bool grounded() const;
    void animEvent(const std::string& state);
    void baloonHit(KavoUtils::Events::ColliderEventSystem& trigger, engine::Collider2D* other);
    void gameReloader(engine::Object* button, KavoUtils::Events::MouseEventType type);

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    engine::Rigidbody2D* body() const;
    engine::Animator* bopsikAnimator() const;
    void followCamera();

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, jumpFXClip;
    engine::Handle<engine::Object> countdownTemplate_;
};

}  // namespace KavoUtils::Games::RailCart
