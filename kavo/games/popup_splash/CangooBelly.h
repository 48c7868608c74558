#pragma once
// Splash the friend: figures pop up from seven holes for a moment, at first always Bopsik, later
// Bopsik or the kangaroo. A tap on Bopsik splashes him; a tap on the kangaroo costs a life.
// Seventeen splashed Bopsiks win. Figures come more often and stay a shorter time as the count
// grows.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GameProgress;
class LifeHUD;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::PopupSplash {

constexpr int kHoles = 7;
constexpr int kSplashKinds = 4;
constexpr int kBopsiksToWin = 17;
/// How far a figure rises out of its hole.
constexpr float kRise = 1.137f;

class CangooBelly : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values. Figures carry an ObjectSequence: look 0 as they come, look 1 splashed.
    engine::Handle<engine::Object> bopsik, kangoo;
    std::array<engine::Handle<engine::Object>, kSplashKinds> allSplash;
    engine::Handle<engine::Object> tinta;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Bopsiks splashed out of 17.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;

    /// Bopsiks splashed.
    std::int32_t counter = 0;
    /// The holes.
    const std::array<engine::Vec3, kHoles> pos{{{-7.2f, 1.0515f, 0},
                                                {-2.3153f, 1.0515f, 0},
                                                {2.6047f, 1.0515f, 0},
                                                {7.2747f, 1.0515f, 0},
                                                {-4.8253f, -4.2025f, 0},
                                                {-0.2253f, -4.2025f, 0},
                                                {4.9147f, -4.2025f, 0}}};
    /// Every hole once per pass.
    KavoUtils::GameUtil::Randomizer posRand{0, kHoles - 1, true};
    KavoUtils::GameUtil::Randomizer splashRand{0, kSplashKinds - 1, true};
    /// The last splash shown.
    engine::Handle<engine::Object> splash;
    bool canClick = true;

    CangooBelly() = default;
    CangooBelly(const CangooBelly&) = delete;

    /// A figure comes up from the next hole.
    void slideUp();
    /// The figure is up: it takes one tap until it goes down after its stay.
    void goDown(engine::Object* figure);
    /// Pointer handler of the figures.
    void checkHit(engine::Object* figure, KavoUtils::Events::MouseEventType type);

    /// Seconds between figures and seconds a figure stays up, by the count.
    static float stayTime(int counter);
    /// The splash that belongs to `figure`, or null.
    engine::Object* splashOf(const engine::Object* figure) const;

protected:
    void start() override;

private:
    void restartSlides(float first, float interval);
    void takeSplashAway(const engine::Object* figure);

    struct Owned {
        engine::Handle<engine::Object> figure, splash;
    };
    /// Each tapped figure's own splash: it goes with its figure, whatever other figures do.
    std::vector<Owned> splashes_;
    int figuresShown_ = 0;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::PopupSplash
