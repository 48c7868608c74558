/*
 * Keeps at most one waiting movie request and turns requests into text for the log. Create fills a
 * request and puts it into a single static slot, and Consume takes it out again, so one Create
 * yields one playable request at most. Exists looks without taking. The slot has no lock, so these
 * calls have to come from one thread.
 */
#include "kavo/video/MovieConfig.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface::Video {

namespace {
// Both statics are set up on the first call; the registered callback drops a request that nobody
// has consumed.
std::shared_ptr<MovieConfig>& lastInstance() {
    static std::shared_ptr<MovieConfig> waiting;
    static const engine::ProcessState::Registrar registrar{"MovieConfig", [] { waiting.reset(); }};
    return waiting;
}
}  // namespace

std::shared_ptr<MovieConfig> MovieConfig::Create(std::string targetMovie, std::string targetScene,
                                                 std::string prevScene, bool skipable, bool useLoadingScreen,
                                                 bool showControlUI, bool showRestartAndContinue,
                                                 bool useActionListForNavigation, MovieType type,
                                                 bool hideBackButton) {
    auto c = std::make_shared<MovieConfig>();
    c->targetMovie = std::move(targetMovie);
    c->targetScene = std::move(targetScene);
    c->prevScene = std::move(prevScene);
    c->skipable = skipable;
    c->useLoadingScreen = useLoadingScreen;
    c->showControlUI = showControlUI;
    c->showRestartAndContinue = showRestartAndContinue;
    c->useActionListForNavigation = useActionListForNavigation;
    c->type = type;
    c->hideBackButton = hideBackButton;
    // The slot and the caller share one object, so a field changed through the returned pointer is
    // also seen by whoever consumes the request.
    lastInstance() = c;
    return c;
}

std::shared_ptr<MovieConfig> MovieConfig::Consume() {
    auto c = std::move(lastInstance());
    lastInstance().reset();
    return c;
}

bool MovieConfig::Exists() {
    return lastInstance() != nullptr;
}

const char* MovieConfig::typeName(MovieType type) {
    switch (type) {
        case MovieType::NORMAL:
            return "NORMAL";
        case MovieType::STREAMING_ASSETS:
            return "STREAMING_ASSETS";
        case MovieType::FORCED_TEMP_FILE:
            return "FORCED_TEMP_FILE";
    }
    // Reached only by a value outside the enumerators, such as a cast number 7.
    return "UNKNOWN";
}

std::string MovieConfig::ToString() const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string("{targetMovie: ") + targetMovie + ", targetScene: " + targetScene +
           ", prevScene: " + prevScene + ", showRestartAndContinue: " + flag(showRestartAndContinue) +
           ", useLoadingScreen: " + flag(useLoadingScreen) +
           ", useActionListForNavigation: " + flag(useActionListForNavigation) +
           ", showControlUI: " + flag(showControlUI) + ", skipable: " + flag(skipable) +
           ", type: " + typeName(type) + ", hideBackButton: " + flag(hideBackButton) + "}";
}

}  // namespace KavoUtils::Interface::Video
