/*
 * Turns navigation requests into scene changes behind a loading screen. A request leads to
 * LoadLevel(), which puts up a copy of the template and listens to its fades: state 1 starts the
 * load, state 0 closes the navigation and announces completion. While _sceneToLoad is not empty a
 * change is under way and LoadLevel() refuses another. The Navigator outlives the scenes, so it
 * subscribes again to each new event system.
 */
#include "kavo/shell/Navigator.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/input/Cursor.h"
#include "engine/platform/CrashReport.h"
#include "engine/video/MediaPlayer.h"
#include "kavo/net/ConnectivityChecker.h"
#include "kavo/shell/NavigationEventManager.h"
#include "kavo/shell/NavigationEventSystem.h"

namespace KavoUtils::Interface::Navigation {

using Events::NavigationEventParams;
using Events::NavigationEventSystem;
using Events::NavigationParamsPtr;

namespace {
Navigator* g_navigator = nullptr;

bool connectivityChecking() {
    using KavoUtils::Data::Connectivity::ConnectivityChecker;
    using KavoUtils::Data::Connectivity::ConnectivityStatus;
    return ConnectivityChecker::Status() == ConnectivityStatus::CHECKING;
}
}  // namespace

Navigator& Navigator::getInstance() {
    static const engine::ProcessState::Registrar registrar{"Navigator", &Navigator::resetForTests};
    if (!g_navigator) g_navigator = new Navigator();
    // Done on every call because the event system is replaced with the scene; when nothing has
    // changed, subscribeTo() returns at once.
    g_navigator->subscribeTo(NavigationEventSystem::getInstance());
    return *g_navigator;
}

void Navigator::resetForTests() {
    // The events go first: their handler captured the Navigator's address and must be gone before
    // the object is deleted.
    NavigationEventSystem::reset();
    delete g_navigator;
    g_navigator = nullptr;
}

void Navigator::subscribeTo(const std::shared_ptr<NavigationEventSystem>& system) {
    // Prevents a second subscription, which would handle each request twice. If the earlier system
    // has expired, lock() gives null and the new one is accepted.
    if (!system || navigationEventSystem.lock() == system) return;
    system->NavigationStartEvent.add([this](const NavigationParamsPtr& p) { HandleNavigationEvent(p); },
                                     this);
    navigationEventSystem = system;
}

const std::string& Navigator::currentScene() const {
    return engine::SceneManager::activeSceneName();
}

void Navigator::setTemplate(engine::Object* templateObject,
                            std::function<ILoadingScreen*(engine::Object&)> find) {
    loadingScreenTemplate = templateObject ? templateObject->handle() : engine::Handle<engine::Object>();
    componentType = std::move(find);
    engine::Console::log("Navigator: loading screen template set" +
                         (templateObject ? " to " + templateObject->name() : std::string()));
}

ILoadingScreen* Navigator::copyTemplate() {
    engine::Object* tpl = loadingScreenTemplate.get();
    if (!tpl || !componentType) return nullptr;
    engine::Object* copy = engine::Object::instantiate(*tpl);
    engine::Object::dontDestroyOnLoad(copy);
    copy->setActive(true);
    ILoadingScreen* screen = componentType(*copy);
    // A copy without a loading screen component is of no use and would survive scene loads, so it
    // is removed before null is returned.
    if (!screen) engine::Object::destroy(copy);
    return screen;
}

bool Navigator::LoadLevel(const std::string& levelName) {
    if (engine::Object* forced = forcedLoadingScreen.get()) engine::Object::destroy(forced);
    forcedLoadingScreen.reset();
    previouseScene = currentScene();
    engine::Cursor::resetToDefault();
    // If "A" is still loading when "B" is requested, "B" is refused with false and "A" continues.
    if (!_sceneToLoad.empty()) {
        engine::Console::warning("Could not load level " + levelName + ", because level: " + _sceneToLoad +
                                 " is already loading.");
        return false;
    }
    engine::Console::log("Loading:" + levelName);
    // Without a template no FadeDone will arrive, so the scene is loaded directly and _sceneToLoad
    // stays empty for the next request.
    if (!loadingScreenTemplate || !componentType) {
        if (currentNavParam) currentNavParam->type = NavigationEventParams::EventType::COMPLETE;
        engine::SceneManager::loadScene(levelName);
        engine::Console::warning("Navigator: no loading screen template is set, " + levelName +
                                 " is loaded without a loading screen");
        return true;
    }
    ILoadingScreen* screen = copyTemplate();
    if (!screen) {
        engine::Console::warning("Could not create loading screen!");
        engine::SceneManager::loadScene(levelName);
        return true;
    }
    // A movie follows: its player's library opens while the loading screen fades in.
    if (levelName == "VideoPlayer") engine::MediaPlayer::preloadLibrary();
    // Everything HandleFadeDone() reads is set before the fade starts.
    _sceneToLoad = levelName;
    loadingScreen = screen;
    // The interface pointer cannot tell whether the screen still exists; this handle can, and it
    // is tested before the pointer is used.
    loadingScreenObject = screen->screenObject().handle();
    fadeDoneSubscription =
        screen->subscribeFadeDone([this](ILoadingScreen* ls, int state) { HandleFadeDone(ls, state); });
    screen->startFadeIn();
    return true;
}

void Navigator::HandleFadeDone(ILoadingScreen* screen, int fState) {
    if (fState == 1) {
        // The "Interface" scene is held back while connectivity is being checked. The screen stays
        // covered, and the waiting routine calls this method again with state 1.
        if (connectivityChecking() && _sceneToLoad == "Interface") {
            if (NavigationEventManager* host = NavigationEventManager::Instance.get())
                host->startRoutine(WaitForConnectivityCheck());
            return;
        }
        auto operation = engine::SceneManager::loadSceneAsync(_sceneToLoad);
        if (screen && loadingScreenObject) screen->startFadeOut(operation);
        return;
    }
    if (screen && loadingScreenObject) screen->unsubscribeFadeDone(fadeDoneSubscription);
    fadeDoneSubscription = 0;
    // The request object itself becomes the completion, so whoever holds it sees its type change.
    // A load started without a request gets a MAIN record, so subscribers are not handed null.
    if (currentNavParam)
        currentNavParam->type = NavigationEventParams::EventType::COMPLETE;
    else
        currentNavParam =
            NavigationEventParams::Create(NavigationEventParams::EventType::COMPLETE,
                                          NavigationEventParams::NavigationTargetType::MAIN, "");
    engine::CrashReport::setMetadata("LOADED_SCENE", _sceneToLoad);
    // Cleared before the completion is announced, so a subscriber can start the next navigation
    // from its handler without being refused.
    _sceneToLoad.clear();
    loadingScreen = nullptr;
    loadingScreenObject.reset();
    // Fetched afresh, because the system that carried the request is reset when the old scene's
    // manager is destroyed.
    auto system = NavigationEventSystem::getInstance();
    subscribeTo(system);
    system->dispatchNavivigationCompleteEvent(currentNavParam);
}

engine::Routine Navigator::WaitForConnectivityCheck() {
    for (;;) {
        co_await engine::endOfFrame();
        if (!connectivityChecking()) {
            // The screen may have been destroyed during the wait, so its pointer is passed on only
            // while the handle is live.
            HandleFadeDone(loadingScreenObject ? loadingScreen : nullptr, 1);
            co_return;
        }
    }
}

bool Navigator::canLoadInterface() const {
    return !connectivityChecking();
}

void Navigator::HandleNavigationEvent(const NavigationParamsPtr& param) {
    // Completions are ignored here, so a finished request cannot start a second load.
    if (!param || param->type != NavigationEventParams::EventType::START) return;
    currentNavParam = param;
    using T = NavigationEventParams::NavigationTargetType;
    // Only GAME takes the scene name from the request. MOVIE with "intro" loads "VideoPlayer", and
    // the text stays readable in currentNavParam. MAIN loads nothing here.
    switch (param->targetType) {
        case T::CAPITOL:
            LoadLevel("Interface_Capitol");
            break;
        case T::GAME:
            LoadLevel(param->navigationTarget);
            break;
        case T::GAME_DIFICULTY:
            LoadLevel("DifficultySelector");
            break;
        case T::MOVIE:
            LoadLevel("VideoPlayer");
            break;
        case T::MAIN:
            break;
    }
}

ILoadingScreen* Navigator::ShowLoadingScreenTillNextScene(bool showLoadingText, bool forceVisible) {
    // Only one forced screen exists at a time; LoadLevel() destroys it when the next scene is
    // requested.
    if (forcedLoadingScreen) return nullptr;
    ILoadingScreen* screen = copyTemplate();
    if (!screen) {
        engine::Console::warning("Could not create loading screen!");
        return nullptr;
    }
    screen->screenObject().setName("FORCED_LOADING_SCREEN");
    // The text has to exist before the fade-in starts, or it would stay transparent.
    if (showLoadingText) screen->ShowLoadingText();
    if (forceVisible)
        screen->forceVisible(true);
    else
        screen->startFadeIn();
    forcedLoadingScreen = screen->screenObject().handle();
    return screen;
}

// Unlike LoadLevel(), this throws where that one falls back to a direct load, and it does not
// subscribe to FadeDone: the caller receives the screen and decides what follows the fade-in.
ILoadingScreen* Navigator::LoadScemeDelayed(const std::string& levelName) {
    if (!loadingScreenTemplate || !componentType)
        throw std::logic_error(
            "Navigator: the loading screen template is not set; call setLoadingScreenTemplate first");
    ILoadingScreen* screen = copyTemplate();
    if (!screen)
        throw std::logic_error("Navigator: the loading screen template has no loading screen component");
    // A movie follows: its player's library opens while the loading screen fades in.
    if (levelName == "VideoPlayer") engine::MediaPlayer::preloadLibrary();
    _sceneToLoad = levelName;
    loadingScreen = screen;
    loadingScreenObject = screen->screenObject().handle();
    screen->startFadeIn();
    return screen;
}

}  // namespace KavoUtils::Interface::Navigation
