#pragma once
// The one way scenes change: cover with a loading screen, load in the background, wait until
// the new scene is ready, uncover, and tell the new scene that navigation is complete.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "kavo/shell/ILoadingScreen.h"
#include "kavo/shell/NavigationEventParams.h"

namespace KavoUtils::Interface::Events {
class NavigationEventSystem;
}

namespace KavoUtils::Interface::Navigation {

class Navigator {
public:
    /// The Navigator, created on first use; also subscribes it to the current scene's events.
    static Navigator& getInstance();

    /// Remembers the template copied for each scene change and the component type T looked up
    /// on each copy. The template should be an inactive object that survives loads.
    template <class T>
    void setLoadingScreenTemplate(engine::Object* templateObject) {
        setTemplate(templateObject, [](engine::Object& o) -> ILoadingScreen* { return o.getComponent<T>(); });
    }

    /// True when the change was started, false when another change is in progress.
    bool LoadLevel(const std::string& levelName);
    /// A loading screen that stays up until the next scene change starts; null when one is up
    /// already or the template has no loading screen.
    ILoadingScreen* ShowLoadingScreenTillNextScene(bool showLoadingText, bool forceVisible);
    /// Starts a change whose rest the caller drives. Throws std::logic_error without a template.
    ILoadingScreen* LoadScemeDelayed(const std::string& levelName);
    void HandleNavigationEvent(const Events::NavigationParamsPtr& param);
    void HandleFadeDone(ILoadingScreen* loadingScreen, int fState);
    engine::Routine WaitForConnectivityCheck();
    bool canLoadInterface() const;

    const std::string& sceneToLoad() const { return _sceneToLoad; }
    const std::string& currentScene() const;
    bool isLoading() const { return !_sceneToLoad.empty(); }

    Events::NavigationParamsPtr currentNavParam;
    std::string previouseScene;

    /// Tests only: forgets the template, the loading screens and the state of the last change.
    static void resetForTests();

private:
    Navigator() = default;
    void setTemplate(engine::Object* templateObject, std::function<ILoadingScreen*(engine::Object&)> find);
    void subscribeTo(const std::shared_ptr<Events::NavigationEventSystem>& system);
    ILoadingScreen* copyTemplate();

    std::string _sceneToLoad;
    std::weak_ptr<Events::NavigationEventSystem> navigationEventSystem;
    engine::Handle<engine::Object> loadingScreenTemplate;
    std::function<ILoadingScreen*(engine::Object&)> componentType;
    ILoadingScreen* loadingScreen = nullptr;
    engine::Handle<engine::Object> loadingScreenObject;  // so a destroyed screen is never touched
    engine::EventId fadeDoneSubscription = 0;
    engine::Handle<engine::Object> forcedLoadingScreen;
};

}  // namespace KavoUtils::Interface::Navigation
