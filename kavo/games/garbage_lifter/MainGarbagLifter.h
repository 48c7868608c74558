#pragma once
// Lifting garbage with balloons: a press on a piece ties a balloon to it at the pressed point,
// and enough balloons float it up into the collecting zone at the top. A press on a balloon pops
// it. Four levels of 2, 2, 3 and 3 pieces win the game; the reset button lays the current level
// out afresh. Nothing is ever lost.

#include <array>
#include <memory>
#include <string>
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
class Rigidbody2D;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GameProgress;
}

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::GarbageLifter {

class Baloon;
class LiftableGarbage;

class MainGarbagLifter : public KavoUtils::Interface::MainGameScript {
public:
    /// No more balloons are tied on while this many are.
    static constexpr int kMaxBaloons = 20;

    // Scene values
    /// Inactive level templates, one per level; only their copies are played.
    std::vector<engine::Handle<engine::Object>> levels;
    engine::Handle<engine::Object> resetBtn;
    /// Pieces collected out of the pieces of every level; a reset takes off the level's own.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, baloonFX, popFX, collectFX;

    // State
    int currentLevelIndex = 0;
    /// The working copy of the level being played.
    engine::Handle<engine::Object> currentLevel;
    /// Balloons tied on now.
    int countTheBaloons = 0;
    KavoUtils::GameUtil::Randomizer garbFrRand;
    std::vector<engine::Handle<engine::Object>> curBaloons;
    /// Pieces to collect in each level.
    std::array<int, 4> garbadges{2, 2, 3, 3};
    /// Pieces collected in the level being played.
    int counter = 0;
    /// Levels completed.
    int rounds = 0;

    MainGarbagLifter();
    MainGarbagLifter(const MainGarbagLifter&) = delete;

    /// Replaces the working copy by a fresh copy of the level `currentLevelIndex`.
    void activateLevel();
    /// The level is over: on to the next one.
    void levelDone();
    /// The reset button's handler: a fresh copy of the same level, no balloons.
    void resetGame(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// The collecting zone's report: `entering` counts when its name contains "obiect".
    void hitSomething(engine::Object* entering);

    /// Pieces collected in the levels done and in the one being played.
    int piecesCollected() const;
    /// Pieces of every level together.
    int piecesToCollect() const;

    /// Whether another balloon may be tied on now.
    bool canTieBaloon() const;
    /// Ties a copy of `baloonTemplate` to `body` at `worldPoint`; null when no balloon may be tied.
    engine::Object* tieBaloon(const engine::Object& baloonTemplate, engine::Rigidbody2D& body,
                              engine::Vec2 worldPoint);
    /// A balloon was popped: it no longer counts.
    void baloonPopped(engine::Object& baloon);

    void playPop() const;

protected:
    void start() override;

private:
    void destroyBaloons();

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> baloonFXClip, popFXClip, collectFXClip;
};

/// The game script of the scene: the MainGarbagLifter on the object named "SCRIPT", or null.
MainGarbagLifter* findMainScript();

}  // namespace KavoUtils::Games::GarbageLifter
