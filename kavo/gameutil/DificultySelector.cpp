/*
 * Turns a click on one of two buttons into a difficulty and has the current chapter run its
 * action. A click counts only while no scene is waiting to load and none was accepted before, so a
 * double click cannot run the action twice.
 */
#include "kavo/gameutil/DificultySelector.h"

#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/DificultyLevel.h"
#include "kavo/interface/ActionList.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

void DificultySelector::start() {
    for (engine::Object* b : {medieButton.get(), mareButton.get()})
        if (b)
            b->addComponent<MouseEventSystem>().MouseEvent.add(
                [this](engine::Object* t, MouseEventType type) { dificultySelect(t, type); }, this);
}

void DificultySelector::dificultySelect(engine::Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !Navigation::Navigator::getInstance().sceneToLoad().empty() ||
        clicked)
        return;
    clicked = true;
    // Stored before ProccessAction, so the game it runs can find the choice: 0 for medieButton, 1
    // for any other target.
    DificultyLevel::SelectedDifficulty = (target && target == medieButton.get()) ? 0 : 1;
    InterfacePlayList::ActionList* chapter = nullptr;
    try {
        chapter = InterfacePlayList::ActionList::currentChapter();
    } catch (const std::exception&) {
    }
    if (!chapter) {
        engine::Console::warning("DificultySelector: no open chapter to run the game from", &object());
        return;
    }
    chapter->ProccessAction(true);
}

}  // namespace KavoUtils::Interface
