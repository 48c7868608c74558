/*
 * Connects the small interface buttons to what they do. Quitting, the folder, the web site and the
 * store page hand their action to a GrownUpGate, which decides whether a click or a hold runs it;
 * the scene loader acts on the click itself. The base class attaches the pointer handling in
 * awake, while the actions are set up in start, when scene values such as sceneToLoad and url can
 * already be filled in.
 */
#include "kavo/interface/InterfaceButton.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Image.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/GrownUpGate.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/Navigator.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventType;

KavoUtils::Events::MouseEventSystem& InterfaceButton::mouseEvents() {
    auto& events = object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>();
    // The switch sits on the shared processor, so one button turns move events on for all, and
    // nothing here turns them off again.
    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    return events;
}

void InterfaceButton::awake() {
    // With a UI image on the object the pointer handling is left out and mEventSystem stays empty.
    // A derived button's start still subscribes on its own through mouseEvents.
    if (object().getComponent<engine::Image>()) return;
    auto& events = mouseEvents();
    mEventSystem = events.handle<KavoUtils::Events::MouseEventSystem>();
    subscribe(events.MouseEvent,
              [this](engine::Object* target, MouseEventType type) { handleMouse(target, type); });
}

void InterfaceButton::handleMouse(engine::Object*, MouseEventType type) {
    switch (type) {
        case MouseEventType::EXIT:
            engine::Cursor::resetToDefault();
            return;
        // The known kinds are listed instead of using a default, because any other value has to
        // reach the throw below.
        case MouseEventType::CLICK:
        case MouseEventType::DOUBLE_CLICK:
        case MouseEventType::OVER:
        case MouseEventType::ENTER:
        case MouseEventType::DOWN:
        case MouseEventType::PRESSED:
        case MouseEventType::UP:
            return;
    }
    throw std::out_of_range("type");
}

void InterfaceCloseButton::start() {
    auto& events = mouseEvents();
    mouseEventSystem = events.handle<KavoUtils::Events::MouseEventSystem>();
    // A gate already on the object is kept along with its hold time; only its action is replaced.
    auto& gate = object().getOrAddComponent<GrownUpGate>();
    gate.action = [] { engine::Application::quit(); };
    gate_ = gate.handle<GrownUpGate>();
}

void InterfaceCloseButton::update() {
    if (!engine::Input::getKeyDown(engine::Key::Escape)) return;
    // A child's Escape is a press like any other: only a held button lets a grown-up out.
    if (auto* gate = gate_.get(); gate && gate->gated()) return gate->refuse();
    engine::Application::quit();
}

void SceneLoaderButton::start() {
    // The search finds nothing in an empty string as well as in a blank one, so both fall back to
    // the object's name.
    if (sceneToLoad.find_first_not_of(" \t\r\n") == std::string::npos) sceneToLoad = object().name();
    // The handler reads sceneToLoad at the click, so a value changed after start still counts.
    subscribe(mouseEvents().MouseEvent, [this](engine::Object*, MouseEventType type) {
        if (type != MouseEventType::CLICK) return;
        // A scene this build does not have would leave the loading screen up for good.
        if (!engine::SceneManager::hasScene(sceneToLoad)) {
            engine::Console::log("SceneLoaderButton: there is no scene \"" + sceneToLoad +
                                 "\" in this build");
            return;
        }
        Navigation::Navigator::getInstance().LoadLevel(sceneToLoad);
    });
}

std::string FolderButton::folderPath() const {
    // The platform's own separator: a backslash would name a file on this system.
    const std::filesystem::path data(engine::Paths::persistentDataPath());
    // The folder is a sibling of the data folder: for data in /data/app the result is
    // /data/Resurse. The data path must not end in a slash, or parent_path would return the data
    // folder itself.
    return (data.parent_path() / folderName).string();
}

void FolderButton::start() {
    // Hidden but still given its action below, so the object only has to be activated for the
    // button to be of use.
    object().setActive(false);
    object().getOrAddComponent<GrownUpGate>().action = [this] {
        // The gate reports no event type, so CLICK is passed to get through the check in
        // doOpenFolder.
        doOpenFolder(&object(), MouseEventType::CLICK);
    };
}

void FolderButton::doOpenFolder(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    const std::string path = folderPath();
    engine::Console::log(path);
    // Static, so all folder buttons share one process and a request made while it still runs is
    // dropped. It also has to outlive this call.
    static engine::ChildProcess explorer;
    if (explorer.isRunning()) return;
    explorer.start("xdg-open", {path});
}

namespace {
std::string publisherPage(const char* name) {
    auto* config = ProductConfig::getInstance();
    // Without a product the address is empty, and the callers pass it on as it is.
    return config ? config->publisherAddress(name) : std::string();
}
}  // namespace

void SiteButton::start() {
    // An address set in the scene wins over the product's. This one is looked up once, the store
    // page at each use.
    if (url.empty()) url = publisherPage("WEB_SITE");
    object().getOrAddComponent<GrownUpGate>().action = [this] { engine::Application::openURL(url); };
}

void PlayStoreButton::start() {
    object().getOrAddComponent<GrownUpGate>().action = [] {
        engine::Application::openURL(publisherPage("PLAY_STORE_PAGE"));
    };
}

}  // namespace KavoUtils::Interface
