#include "kavo/video/DefaultVideoPlayerNavigator.h"

#include "engine/core/Console.h"
#include "kavo/shell/NavigationEventParams.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/ChapterNavigation.h"

namespace KavoUtils::Interface::Video {

using Navigation::Navigator;

namespace {
engine::Routine loadOnceIdle(std::string levelName) {
    co_await engine::until([] { return !Navigator::getInstance().isLoading(); });
    Navigator::getInstance().LoadLevel(levelName);
}
}  // namespace

bool DefaultVideoPlayerNavigator::LoadLevelWhenIdle(engine::Component& host, const std::string& levelName) {
    // A movie can end, fail or time out while the loading screen that uncovers the player is
    // still fading out; the Navigator would refuse the change then and leave the child on a
    // black screen.
    if (!Navigator::getInstance().isLoading()) {
        Navigator::getInstance().LoadLevel(levelName);
        return false;
    }
    host.startRoutine(loadOnceIdle(levelName));
    return true;
}

void DefaultVideoPlayerNavigator::loadWhenIdle(const std::string& levelName) {
    if (LoadLevelWhenIdle(*this, levelName)) waitingToLoad_ = true;
}

bool DefaultVideoPlayerNavigator::leaving() const {
    return waitingToLoad_ || (directLoad_ && !directLoad_->isDone());
}

bool DefaultVideoPlayerNavigator::useActionList() const {
    return config && config->useActionListForNavigation;
}

std::string DefaultVideoPlayerNavigator::sceneOrInterface(const std::string& name) const {
    // Chapter movies name no scenes: without an open chapter the main interface is the way out.
    return name.empty() ? std::string("Interface") : name;
}

void DefaultVideoPlayerNavigator::videoDone() {
    IChapterNavigation& chapter = ChapterNavigation::get();
    if (useActionList() && chapter.hasCurrentChapter()) {
        // The outro of a game followed by another game stays on its last frame until a control
        // is used.
        if (chapter.currentActionIsBlockingGame()) return;
        chapter.ProccessAction(true);
        return;
    }
    loadScene(config ? config->targetScene : std::string());
}

void DefaultVideoPlayerNavigator::doSkip() {
    IChapterNavigation& chapter = ChapterNavigation::get();
    if (useActionList() && chapter.hasCurrentChapter()) {
        chapter.ProccessAction(true);
        return;
    }
    loadWhenIdle(sceneOrInterface(config ? config->targetScene : std::string()));
}

void DefaultVideoPlayerNavigator::goBack() {
    if (!useActionList()) {
        loadScene(config ? config->prevScene : std::string());
        return;
    }
    using Events::NavigationEventParams;
    Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        NavigationEventParams::Create(NavigationEventParams::EventType::START,
                                      NavigationEventParams::NavigationTargetType::CAPITOL, ""));
}

void DefaultVideoPlayerNavigator::doRestart() {
    const std::string prev = config ? config->prevScene : std::string();
    if (!prev.empty()) {
        loadWhenIdle(prev);
        return;
    }
    IChapterNavigation& chapter = ChapterNavigation::get();
    if (chapter.hasCurrentChapter()) {
        // The action before the movie (the game of an outro) runs again.
        chapter.moveBack();
        chapter.ProccessAction(false);
        return;
    }
    loadScene(config ? config->targetScene : std::string());
}

void DefaultVideoPlayerNavigator::loadScene(const std::string& levelName) {
    const std::string scene = sceneOrInterface(levelName);
    if (config && config->useLoadingScreen) {
        loadWhenIdle(scene);
        return;
    }
    // One way out: a second end (a timeout after the end, a key in the same frame) changes nothing.
    if (directLoad_ && !directLoad_->isDone()) return;
    engine::Console::log("Loading " + scene + " " + (config ? config->ToString() : std::string("{}")));
    directLoad_ = engine::SceneManager::loadSceneAsync(scene);
}

}  // namespace KavoUtils::Interface::Video
