#pragma once
// Towed along the river on a banana float: the scenery scrolls to the left for 50 seconds while
// obstacles float in from the right, and the child steers Bopsik up and down (arrow keys or the
// two held on-screen arrows) to keep clear of them. Each obstacle met costs a heart; the last
// heart loses, the end of the course wins. A marker beside the course shows how far he has come.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/SemiRandom.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class Animator;
class AudioClip;
class LineRenderer;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class LifeHUD;
}

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::TowedSwimming {

class bananaSwimm : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    /// The mascot on his float; his kinematic box collider carries BananaCollision.
    engine::Handle<engine::Object> bopsik;
    /// "idle_bopsik", "up_bopsik", "down_bopsik", "sad_bopsik".
    engine::Handle<engine::Animator> animator;
    /// The on-screen arrows (HeldArrowButton); the one named "up" moves up, the other down.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    /// The progress marker, a child of the top of its track.
    engine::Handle<engine::Object> bar;
    /// Inactive template of an obstacle (named "obstacol...", an ObjectSequence of its looks).
    engine::Handle<engine::Object> obstacles;
    /// Inactive template of the splash a hit makes.
    engine::Handle<engine::Object> splash;
    /// The tow line, from Bopsik's hands to where the line starts.
    engine::Handle<engine::LineRenderer> linePoint;
    /// The scrolling scenery and, off to the right, the start of the tow line.
    engine::Handle<engine::Object> movingBg, startLine;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    std::shared_ptr<engine::AudioClip> bg, goodEndFX, badFX;

    // State
    bool canClick = true;
    bool up = false, down = false;
    bool isEnd = false;
    KavoUtils::GameUtil::Randomizer obstFrRand =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(0, 7, true);
    KavoUtils::GameUtil::Randomizer obstPosYRand =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(-468, 384, true);
    /// Obstacles on screen; those that have floated off are dropped as they go.
    std::vector<engine::Handle<engine::Object>> obstOnScene;
    float progressBarInitialY = 0;

    /// Where the scenery stops, and the course's length in seconds.
    static constexpr float kSceneryEnd = -171.35f;
    static constexpr float kCourseSeconds = 50.f;
    /// Bopsik's reach up and down the river.
    static constexpr float kTop = 3.9f, kBottom = -4.83f;
    /// Drawing orders: an obstacle or the line behind Bopsik, and in front of him.
    static constexpr int kBehindOrder = 6, kFrontOrder = 10;

    bananaSwimm() = default;
    bananaSwimm(const bananaSwimm&) = delete;

    /// DOWN on an arrow holds it, UP lets go; only while the buttons are accepted.
    void upOrDown(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// BananaCollision met `other`: an obstacle costs a heart.
    void hitSomething(engine::Object* other);
    /// The end of the course: Bopsik is towed off to the right and the game is won.
    void endGame();
    /// Sends the next obstacle in from the right.
    void sendObstacle();

protected:
    void start() override;
    void update() override;

private:
    bool keyHeld(bool upward) const;
    void wobble();
    void sortAgainst(engine::Object& obstacle, float bopsikY, float lineY);
    /// Once lost or won, nothing more happens.
    bool decided_ = false;
    double startedAt_ = 0;
    /// Which way he last moved (1 up, -1 down, 0 still), and until when he looks sad.
    int heading_ = 0;
    double sadUntil_ = 0;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodEndFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::TowedSwimming
