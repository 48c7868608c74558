/*
 * Turns a click on one of two objects into a stored difficulty, then lets the current chapter go
 * on, or leaves by the no-chapter exit. The difficulty is written first, so whatever runs next can
 * read it.
 */
#include "kavo/interface/DificultySelector.h"

#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/interface/NoChapterExit.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

void DificultySelector::start() {
    for (engine::Object* b : {medieButton.get(), mareButton.get()})
        if (b)
            subscribe(b->addComponent<MouseEventSystem>().MouseEvent,
                      [this](engine::Object* t, MouseEventType type) { dificultySelect(t, type); });
}

void DificultySelector::dificultySelect(engine::Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !Navigation::Navigator::getInstance().sceneToLoad().empty() ||
        clicked)
        return;
    // Set before anything else happens, so a second click cannot advance the chapter twice.
    clicked = true;
    // Anything but the medium button counts as hard. The null test keeps a null target from
    // matching an unset medieButton.
    DificultyLevel::SelectedDifficulty = (target && target == medieButton.get()) ? 0 : 1;
    if (!hasOpenChapter()) {
        leaveWithoutChapter("DificultySelector", &object());
        return;
    }
    InterfacePlayList::ActionList::currentChapter()->ProccessAction(true);
}

}  // namespace KavoUtils::Interface
