/*
 * Leads the player through the castles in order. Reset() replaces the current level with a fresh
 * copy of the template at currentLevelIndex and listens for its LevelComplete; levelDone()
 * celebrates, and nextLevel() moves the index on and calls Reset() again or ends the game. Wrong
 * drops arrive through badHit(), which can end it early. canClick and gameIsDead are the shared
 * locks that keep late clicks and late effects from acting.
 */
#include "kavo/games/castle_builder/CastleLevelManager.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/castle_builder/CastleLevel.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::CastleBuilder {

using engine::Object;
using KavoUtils::Events::MouseEventType;

void CastleLevelManager::start() {
    sounds.start(bg);
    sManager = sounds.manager();
    bgClip = sounds.music();
    popFXClip = sounds.effect(popFX, "popFX");
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    restartFXClip = sounds.effect(restartFX, "restartFX");
    buildVoiceClip = sounds.voice(buildVoice, "build");
    bravoVoiceClip = sounds.voice(bravoVoice, "bravo");
    if (Object* button = restartButton.get())
        subscribe(button->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { doReset(target, type); });
    // The clips are fetched before the first level exists, since a level plays them through this
    // manager.
    Reset();
    sounds.play(buildVoiceClip);
}

// Also serves as restart: the index is unchanged, so the same template is copied again with all
// cells unfilled. Lives are not touched. An index outside the list leaves no current level.
void CastleLevelManager::Reset() {
    if (CastleLevel* level = currentLevel.get()) Object::destroy(&level->object());
    currentLevel = {};
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levels.size())) return;
    Object* templ = levels[static_cast<std::size_t>(currentLevelIndex)].get();
    if (!templ) {
        engine::Console::error(
            "CastleLevelManager: level " + std::to_string(currentLevelIndex) + " is missing", &object());
        return;
    }
    Object* copy = Object::instantiate(*templ, templ->transform().position());
    // Templates are inactive, so the copy has to be switched on.
    copy->setActive(true);
    auto* level = copy->getComponent<CastleLevel>();
    if (!level) {
        engine::Console::error(
            "CastleLevelManager: level " + std::to_string(currentLevelIndex) + " has no CastleLevel",
            &object());
        return;
    }
    currentLevel = level->handle<CastleLevel>();
    engine::Console::log("Castle " + std::to_string(currentLevelIndex + 1) + " of " +
                         std::to_string(levels.size()));
    subscribe(level->LevelComplete, [this] { levelDone(); });
}

void CastleLevelManager::doReset(Object*, MouseEventType type) {
    // While canClick is down after a completed castle, a restart would bring that castle back just
    // before nextLevel() moves on, so it is ignored.
    if (type != MouseEventType::CLICK || !canClick || gameIsDead) return;
    sounds.play(restartFXClip);
    Reset();
}

void CastleLevelManager::badHit() {
    KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get();
    // Without a life display the count is taken as 0, so the first wrong drop ends the game.
    const int left = hud ? hud->decreaseLifes() : 0;
    if (left > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
        return;
    }
    engine::Console::log("end game bad");
    canClick = false;
    if (!gameIsDead) die(0);
}

void CastleLevelManager::levelDone() {
    if (gameIsDead) return;
    // The index starts at 0, so finishing the castle at index 0 reports 1 completed.
    if (auto* shown = progress.get()) shown->set(currentLevelIndex + 1);
    sounds.play(bravoVoiceClip);
    Object* templ = goodEffect.get();
    // The next castle normally waits for the burst to finish. Without an effect or its cleaner
    // component no such event would come, so the game moves on directly.
    if (!templ) {
        nextLevel();
        return;
    }
    Object* burst = Object::instantiate(*templ, templ->transform().position());
    burst->setActive(true);
    auto* done = burst->getComponent<KavoUtils::Visual::ParticleSystemCleaner>();
    if (!done) {
        nextLevel();
        return;
    }
    subscribe(done->ParticleSystemDone, [this](KavoUtils::Events::ParticleSystemEvent&) { nextLevel(); });
}

void CastleLevelManager::nextLevel() {
    // The burst may finish after the game has ended; no new level may be created then.
    if (gameIsDead) return;
    // Raised before Reset(), which reads it. With three levels, index 2 becomes 3, fails the check
    // and ends the game with die(1), where a loss passes 0.
    ++currentLevelIndex;
    if (currentLevelIndex < static_cast<int>(levels.size())) {
        Reset();
        return;
    }
    engine::Console::log("End game good!");
    die(1);
}

}  // namespace KavoUtils::Games::CastleBuilder
