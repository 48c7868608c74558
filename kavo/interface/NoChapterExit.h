#pragma once
// Where a game goes when it ends or is left while no chapter is open: a game scene opened on its
// own (from the debug scene list, or with --scene) has no chapter to return to or move on.

#include <string>

namespace engine {
class Object;
}

namespace KavoUtils::Interface {

/// True when the action list has an open chapter (an index inside the chapter list).
bool hasOpenChapter();
/// "DebugScenes" when the debug scene list has been shown in this run, otherwise "Interface".
std::string sceneWithoutChapter();
/// Warns "<who>: no chapter is open; back to <scene>" and opens that scene through the Navigator.
void leaveWithoutChapter(const std::string& who, engine::Object* context);

}  // namespace KavoUtils::Interface
