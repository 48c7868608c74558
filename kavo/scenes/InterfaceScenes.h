#pragma once
#include <string>
// The main interface ("Interface") and the chapter interface ("Interface_Capitol").

namespace engine {
class Scene;
}

namespace KavoUtils::Interface {

void buildMainInterfaceScene(engine::Scene& scene);
void buildCapitolInterfaceScene(engine::Scene& scene);
/// Registers both scenes.
void registerInterfaceScenes();

}  // namespace KavoUtils::Interface
