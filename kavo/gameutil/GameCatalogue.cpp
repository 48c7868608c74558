#include "kavo/gameutil/GameCatalogue.h"

#include "engine/core/Console.h"
#include "engine/core/Scene.h"
#include "kavo/gameutil/GameHelp.h"

namespace KavoUtils::GameUtil {

// Made by the build from the folders under kavo/games/: calls each folder's KAVO_GAME function.
void registerBuiltGameKinds();

namespace {

std::map<std::string, GameSceneBuilder>& storage() {
    static std::map<std::string, GameSceneBuilder> kinds;
    return kinds;
}

/// The kinds, with every game folder's registration run on first use.
std::map<std::string, GameSceneBuilder>& catalogue() {
    static const bool filled = (registerBuiltGameKinds(), true);
    (void)filled;
    return storage();
}

}  // namespace

void GameCatalogue::add(const std::string& kind, GameSceneBuilder build) {
    // Reached from inside catalogue()'s first call: writes the map without filling it again.
    storage()[kind] = std::move(build);
}

bool GameCatalogue::has(const std::string& kind) {
    return catalogue().count(kind) > 0;
}

std::vector<std::string> GameCatalogue::kinds() {
    std::vector<std::string> names;
    for (const auto& [kind, build] : catalogue()) names.push_back(kind);
    return names;
}

bool GameCatalogue::registerScene(const std::string& sceneName, const std::string& kind) {
    auto found = catalogue().find(kind);
    if (found == catalogue().end()) {
        engine::Console::warning("GameCatalogue: " + sceneName + " plays the game \"" + kind +
                                 "\", which is not in this build");
        return false;
    }
    // Every game scene gets the kit's spoken help after its own builder, so a game adds only its
    // sentence.
    engine::SceneManager::registerScene(sceneName, [kind, build = found->second](engine::Scene& scene) {
        build(scene);
        addGameHelp(scene, kind);
    });
    return true;
}

std::vector<std::string> GameCatalogue::registerProductGames(const std::map<std::string, std::string>& games,
                                                             const std::set<std::string>& chapterTargets) {
    std::vector<std::string> registered;
    std::set<std::string> missingKinds;
    for (const auto& [scene, kind] : games) {
        if (!has(kind)) {
            if (missingKinds.insert(kind).second)
                engine::Console::warning("GameCatalogue: the product names the game \"" + kind +
                                         "\", which is not in this build; its scenes are left out");
            continue;
        }
        if (!chapterTargets.count(scene))
            engine::Console::log("GameCatalogue: " + scene + " (" + kind +
                                 ") is in the product's games but no chapter plays it");
        registerScene(scene, kind);
        registered.push_back(scene);
    }
    return registered;
}

}  // namespace KavoUtils::GameUtil
