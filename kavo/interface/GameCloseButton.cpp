/*
 * Leaves a game on a click or on Escape, both of which end in doExit. With a chapter open, its
 * index is moved back before the navigation event goes out, so the handlers of that event see the
 * new position.
 */
#include "kavo/interface/GameCloseButton.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/NoChapterExit.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

using Events::NavigationEventParams;
using InterfacePlayList::ActionList;
using InterfacePlayList::ActionType;
using KavoUtils::Events::MouseEventType;

void GameCloseButton::awake() {
    subscribe(object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
              [this](engine::Object* t, MouseEventType type) { handleCloseGame(t, type); });
}

void GameCloseButton::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape)) doExit();
}

void GameCloseButton::handleCloseGame(engine::Object*, MouseEventType type) {
    if (type == MouseEventType::CLICK) doExit();
}

void GameCloseButton::doExit() {
    // The loading test comes before canExit is cleared, so a press during a load is ignored
    // without using up the one exit.
    if (!canExit || Navigation::Navigator::getInstance().isLoading()) return;
    canExit = false;

    if (!hasOpenChapter()) {
        leaveWithoutChapter("GameCloseButton", &object());
        return;
    }

    // Back to the action before the game, its intro movie as a rule.
    ActionList* chapter = ActionList::currentChapter();
    --chapter->currentIndex;
    // With the actions movie, NONE, game and the index at 2, the step above gives 1 and this loop
    // moves on to 0. Index 0 ends the search even if its action is NONE.
    while (chapter->currentIndex > 0 && chapter->CurrentAction() &&
           chapter->CurrentAction()->type == ActionType::NONE)
        --chapter->currentIndex;
    // Closing from index 0 gave -1 above, which the loop leaves alone.
    if (chapter->currentIndex < 0) chapter->currentIndex = 0;

    Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        NavigationEventParams::Create(NavigationEventParams::EventType::START,
                                      NavigationEventParams::NavigationTargetType::CAPITOL, ""));
}

}  // namespace KavoUtils::Interface
