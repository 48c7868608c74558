#pragma once
// A navigation request and, once the new scene is shown, its completion.

#include <memory>
#include <string>

namespace KavoUtils::Interface::Events {

class NavigationEventParams {
public:
    enum class EventType { START = 0, COMPLETE = 1 };
    enum class NavigationTargetType { CAPITOL = 0, GAME = 1, GAME_DIFICULTY = 2, MOVIE = 3, MAIN = 4 };

    NavigationEventParams(EventType type, NavigationTargetType targetType, std::string navigationTarget)
        : type(type), navigationTarget(std::move(navigationTarget)), targetType(targetType) {}

    static std::shared_ptr<NavigationEventParams> Create(EventType type, NavigationTargetType targetType,
                                                         std::string navigationTarget) {
        return std::make_shared<NavigationEventParams>(type, targetType, std::move(navigationTarget));
    }

    EventType type;
    /// The scene name for GAME targets; free text otherwise ("intro" for the intro movie).
    std::string navigationTarget;
    NavigationTargetType targetType;
};

using NavigationParamsPtr = std::shared_ptr<NavigationEventParams>;

}  // namespace KavoUtils::Interface::Events
