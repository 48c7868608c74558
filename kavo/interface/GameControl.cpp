/*
 * Runs the continue and restart buttons of a result screen. Both first turn the current navigation
 * target to the chapter, then load a scene: the chapter screen, or the game named by two static
 * indices. Being static, the indices survive the scene change, and they must be set before restart
 * is clicked.
 */
#include "kavo/interface/GameControl.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "kavo/data/ScoreSceneNameHandler.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

std::int32_t GameControl::lastOutroCapIndex = 0;
std::int32_t GameControl::lastOutroGameIndex = 0;
// Back to what a fresh process holds (tests).
static void resetGameControlState() {
    // Keep these values equal to the initial ones above, or a reset would differ from a fresh
    // start.
    GameControl::lastOutroCapIndex = 0;
    GameControl::lastOutroGameIndex = 0;
}
static const engine::ProcessState::Registrar g_lastOutroReset{"GameControl", &resetGameControlState};

using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;
using Navigation::Navigator;

namespace {
void backToChapter() {
    Navigator& nav = Navigator::getInstance();
    // Without current navigation parameters there is no target to change, and the caller's load
    // goes ahead all the same.
    if (nav.currentNavParam)
        nav.currentNavParam->targetType = Events::NavigationEventParams::NavigationTargetType::CAPITOL;
}
}  // namespace

void GameControl::start() {
    if (engine::Object* b = continueButton.get())
        subscribe(b->getOrAddComponent<MouseEventSystem>().MouseEvent,
                  [this](engine::Object* t, MouseEventType type) { doContinueClick(t, type); });
    if (engine::Object* b = restartButton.get())
        subscribe(b->getOrAddComponent<MouseEventSystem>().MouseEvent,
                  [this](engine::Object* t, MouseEventType type) { doRestartClick(t, type); });
}

void GameControl::doContinueClick(engine::Object*, MouseEventType type) {
    // The same event also reports presses, releases and pointer moves, which must not load
    // anything.
    if (type != MouseEventType::CLICK) return;
    backToChapter();
    Navigator::getInstance().LoadLevel("Interface_Capitol");
}

void GameControl::doRestartClick(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    backToChapter();
    // Indices 2 and 3 give the scene cap2game3.
    Navigator::getInstance().LoadLevel(
        Scorekeeping::DefaultSceneNameHandler().contruct(lastOutroCapIndex, lastOutroGameIndex));
}

}  // namespace KavoUtils::Interface
