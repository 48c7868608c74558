#pragma once
// The debug scene list ("DebugScenes"): a button per scene, to open any screen directly.

namespace engine {
class Scene;
}

namespace KavoUtils::Interface {

void buildDebugScenesScene(engine::Scene& scene);
void registerDebugScenes();

}  // namespace KavoUtils::Interface
