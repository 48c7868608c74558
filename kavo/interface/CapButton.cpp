/*
 * Opens a chapter or the intro movie, chosen by the name of the button's own object. start()
 * listens to mouse events if there is a sprite in the object or its children, and otherwise to the
 * click of a UI Button; both lead to openCap(). For a chapter, openCap() sets the shared chapter
 * index and resets that chapter before it sends the navigation event, so the choice is in place
 * when navigation starts.
 */
#include "kavo/interface/CapButton.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface::CapitolInterface {

using Interface::Events::NavigationEventParams;
using InterfacePlayList::ActionList;
using KavoUtils::Events::MouseEventType;

void CapButton::start() {
    if (object().getComponentInChildren<engine::SpriteRenderer>()) {
        auto& events = mouseEvents();
        mouseEventSystem = events.handle<KavoUtils::Events::MouseEventSystem>();
        subscribe(events.MouseEvent, [this](engine::Object* target, MouseEventType type) {
            handleMouse(target, type);
            if (type == MouseEventType::CLICK) openCap();
        });
    } else if (auto* button = object().getComponent<engine::Button>()) {
        subscribe(button->onClick, [this] { openCap(); });
    }
}

void CapButton::openCap() {
    const std::string& name = object().name();
    auto targetType = NavigationEventParams::NavigationTargetType::CAPITOL;
    if (name != "intro") {
        int number = 0;
        try {
            // Looks for the prefix at position 0 only.
            if (name.rfind("cap", 0) != 0) throw std::invalid_argument(name);
            std::size_t used = 0;
            number = std::stoi(name.substr(3), &used);
            // Rejects trailing characters: "cap12b" parses as 12 with 2 characters used, but 3
            // follow the prefix. A bare "cap" or a number too large for int makes stoi throw, and
            // ends in the same report.
            if (used != name.size() - 3) throw std::invalid_argument(name);
        } catch (const std::exception&) {
            engine::Console::error("CapButton: \"" + name +
                                   "\" is neither \"intro\" nor \"cap\" and a chapter number");
            return;
        }
        // Names count from 1 and the list from 0, so "cap3" opens index 2. Checking both ends here
        // keeps the two uses of number - 1 below within the list.
        if (number < 1 || static_cast<std::size_t>(number) > ActionList::chapters().size()) {
            engine::Console::error("CapButton: the product has no chapter " + std::to_string(number));
            return;
        }
        ActionList::currentChapterIndex = number - 1;
        ActionList::chapters()[number - 1]->Reset();
    } else {
        Video::MovieConfig::Create("intro.mp4", "Interface", "Interface", true, true, false, false, false,
                                   isIntroOffline ? Video::MovieConfig::MovieType::STREAMING_ASSETS
                                                  : Video::MovieConfig::MovieType::NORMAL,
                                   false);
        targetType = NavigationEventParams::NavigationTargetType::MOVIE;
    }
    Interface::Events::NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
        NavigationEventParams::Create(NavigationEventParams::EventType::START, targetType, ""));
}

}  // namespace KavoUtils::Interface::CapitolInterface
