#pragma once
// The castle builder: plays the castles one after the other. A finished castle gets a burst of
// stars and the next one starts; after the last the game is won. Wrong drops cost lives; the
// restart button rebuilds the castle being played.

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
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
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Games::CastleBuilder {

class CastleLevel;

class CastleLevelManager : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    /// The level templates (inactive objects carrying a CastleLevel).
    std::vector<engine::Handle<engine::Object>> levels;
    /// Inactive template of the celebration: a particle burst that reports its end.
    engine::Handle<engine::Object> goodEffect;
    std::shared_ptr<engine::AudioClip> bg, popFX, goodFX, badFX, restartFX;
    /// Spoken: the call to build when the game starts, the praise for each finished castle.
    std::shared_ptr<engine::AudioClip> buildVoice, bravoVoice;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Castles finished out of the castles (its goal is set at the start).
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    engine::Handle<engine::Object> restartButton;

    // State
    int currentLevelIndex = 0;
    engine::Handle<CastleLevel> currentLevel;
    std::shared_ptr<KavoUtils::Sound::SoundManager> sManager;
    std::shared_ptr<KavoUtils::Sound::SoundClip> bgClip, popFXClip, goodFXClip, badFXClip, restartFXClip,
        buildVoiceClip, bravoVoiceClip;
    bool canClick = true;

    CastleLevelManager() = default;
    CastleLevelManager(const CastleLevelManager&) = delete;

    /// Replaces the castle being played with a new copy of level `currentLevelIndex`.
    void Reset();
    /// Restart button handler (CLICK, while clicks are taken).
    void doReset(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The castle is complete: the celebration, then the next level or the win.
    void levelDone();
    void play(const std::shared_ptr<KavoUtils::Sound::SoundClip>& clip) const { sounds.play(clip); }
    /// Takes a life for a wrong drop; the last one ends the game as lost.
    void badHit();

protected:
    void start() override;

private:
    void nextLevel();
    KavoUtils::GameUtil::GameSounds sounds;
};

}  // namespace KavoUtils::Games::CastleBuilder
