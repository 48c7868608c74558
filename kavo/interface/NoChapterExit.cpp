/*
 * Picks and opens the scene to go to when no chapter can be returned to, logging a warning on the
 * way.
 */
#include "kavo/interface/NoChapterExit.h"

#include "engine/core/Console.h"
#include "kavo/interface/ActionList.h"
#include "kavo/interface/DebugSceneList.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

using InterfacePlayList::ActionList;

bool hasOpenChapter() {
    // Both ends are checked: with 3 chapters the indexes 0 to 2 count as open, -1 and 3 do not.
    return ActionList::currentChapterIndex >= 0 &&
           static_cast<std::size_t>(ActionList::currentChapterIndex) < ActionList::chapters().size();
}

std::string sceneWithoutChapter() {
    return DebugUtils::DebugSceneList::isRunning() ? DebugUtils::DebugSceneList::SCENE_NAME : "Interface";
}

void leaveWithoutChapter(const std::string& who, engine::Object* context) {
    const std::string scene = sceneWithoutChapter();
    engine::Console::warning(who + ": no chapter is open; back to " + scene, context);
    Navigation::Navigator::getInstance().LoadLevel(scene);
}

}  // namespace KavoUtils::Interface
