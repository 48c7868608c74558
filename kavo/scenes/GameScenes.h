#pragma once
// The screens around a game: the difficulty choice in front of it ("DifficultySelector") and the
// result screen with stars after a question game ("Outro").

namespace engine {
class Scene;
}

namespace KavoUtils::Interface {

void buildDifficultySelectorScene(engine::Scene& scene);
void buildOutroScene(engine::Scene& scene);
/// Registers both scenes.
void registerGameScenes();

}  // namespace KavoUtils::Interface
