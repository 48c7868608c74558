#pragma once
// The game kinds this build has ("connect", "pie_clock", ...), each registered by its own folder
// with one KAVO_GAME line, and the game scenes a product makes of them: the product file's
// "games" map names each game scene and the kind it plays.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace KavoUtils::GameUtil {

/// Builds a game's scene: its camera, art, controller and close button.
using GameSceneBuilder = std::function<void(engine::Scene&)>;

class GameCatalogue {
public:
    /// Adds a kind (a game folder's name) with its scene builder. Called through KAVO_GAME.
    static void add(const std::string& kind, GameSceneBuilder build);
    /// Whether this build has the kind.
    static bool has(const std::string& kind);
    /// Every kind of this build, in name order.
    static std::vector<std::string> kinds();

    /// Registers `sceneName` (a game scene name such as "cap1game1") to play `kind`: its builder,
    /// then the game's spoken help (addGameHelp). Returns false, logging why, when the build lacks
    /// the kind.
    static bool registerScene(const std::string& sceneName, const std::string& kind);
    /// Registers every game scene of a product's "games" map whose kind the build has. A kind the
    /// build lacks is logged once (its chapter actions are then left out by the chapter list);
    /// a scene that no chapter action (`chapterTargets`) plays is logged and still registered,
    /// for the debug list. Returns the scene names registered.
    static std::vector<std::string> registerProductGames(const std::map<std::string, std::string>& games,
                                                         const std::set<std::string>& chapterTargets);
};

}  // namespace KavoUtils::GameUtil

/// Registers a game kind from its own folder: `KAVO_GAME(pie_clock, buildPieClock)`, with the
/// kind spelled as the folder's name. The build lists every folder under kavo/games/ and calls
/// its registration at start-up, so a new game needs no line anywhere else.
#define KAVO_GAME(kind, builder)                                   \
    void kavoRegisterGameKind_##kind() {                           \
        ::KavoUtils::GameUtil::GameCatalogue::add(#kind, builder); \
    }
