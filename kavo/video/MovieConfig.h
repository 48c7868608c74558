#pragma once
// The one waiting movie request: what to play and where to go afterwards.

#include <memory>
#include <string>

namespace KavoUtils::Interface::Video {

class MovieConfig {
public:
    enum class MovieType { NORMAL = 0, STREAMING_ASSETS = 1, FORCED_TEMP_FILE = 2 };
    /// "NORMAL", "STREAMING_ASSETS", "FORCED_TEMP_FILE".
    static const char* typeName(MovieType type);

    std::string targetMovie;
    std::string targetScene;
    std::string prevScene;
    bool showRestartAndContinue = false;
    bool useLoadingScreen = false;
    bool useActionListForNavigation = false;
    bool showControlUI = false;
    bool skipable = true;
    MovieType type = MovieType::NORMAL;
    bool hideBackButton = false;

    /// Makes a new request the waiting one, replacing any request that was waiting.
    static std::shared_ptr<MovieConfig> Create(std::string targetMovie, std::string targetScene,
                                               std::string prevScene, bool skipable, bool useLoadingScreen,
                                               bool showControlUI, bool showRestartAndContinue,
                                               bool useActionListForNavigation, MovieType type,
                                               bool hideBackButton);
    /// The waiting request (cleared), or null.
    static std::shared_ptr<MovieConfig> Consume();
    static bool Exists();

    /// Every field as text, for the log: "{targetMovie: logo.mp4, targetScene: Interface, ...}".
    std::string ToString() const;
};

}  // namespace KavoUtils::Interface::Video
