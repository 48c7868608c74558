#pragma once
// The full-screen video player ("VideoPlayer") and the chapter audio player ("AudioPlayer").

namespace engine {
class Scene;
}

namespace KavoUtils::Interface {

void buildVideoPlayer(engine::Scene& scene);
void buildAudioPlayer(engine::Scene& scene);
/// Registers both scenes by name.
void registerPlayerScenes();

}  // namespace KavoUtils::Interface
