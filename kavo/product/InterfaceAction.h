#pragma once
// One step of a chapter: a movie, a game, a jump to a scene, or a place-holder.

#include <memory>
#include <string>
#include <string_view>

#include "kavo/product/IElement.h"

namespace KavoUtils::Interface::InterfacePlayList {

enum class ActionType { GAME = 0, MOVIE = 1, JUMPER = 2, NONE = 3 };

enum class ActionSubType {
    NONE = 0,
    /// A lesson part movie: the player shows its controls; it belongs to a LESSON element.
    PART = 1,
    /// A game's intro movie; it belongs to that game's element.
    GAME_INTRO = 2,
    /// A game preceded by the difficulty choice.
    GAME_DIFICULTY = 3,
    /// No element in the chapter interface.
    NON_VISUAL = 4,
    /// A game whose outro does not hold the video player.
    NONE_BLOCKING_OUTRO = 5,
};

const char* toString(ActionType type);
const char* toString(ActionSubType subType);
/// The value named exactly `name`; false when there is none.
bool actionTypeFromName(std::string_view name, ActionType& out);
bool actionSubTypeFromName(std::string_view name, ActionSubType& out);

class InterfaceAction;

/// Turns an action into the metadata of its element in the chapter interface.
class IInterfaceActionNameParser {
public:
    virtual ~IInterfaceActionNameParser() = default;
    /// The element, or null for an action that has none. Transient result, owned by the caller.
    virtual std::shared_ptr<CapitolInterface::IElement> parse(const InterfaceAction& action) = 0;
};

class InterfaceAction {
public:
    InterfaceAction(ActionType type, std::string target, ActionSubType subType = ActionSubType::NONE);

    ActionType type;
    ActionSubType subType;
    /// Movies: the movie's base name (".mp4" is appended). Games and jumpers: the scene name.
    std::string target;

    /// The parser, made again on first use when missing.
    IInterfaceActionNameParser& parser();
    void setParser(std::shared_ptr<IInterfaceActionNameParser> parser) { _parser = std::move(parser); }
    /// The element metadata of this action (see InterfaceActionNameParser), or null.
    std::shared_ptr<CapitolInterface::IElement> parseName();
    /// "cap1game3 - GAME - NONE".
    std::string toString() const;

private:
    std::shared_ptr<IInterfaceActionNameParser> _parser;
};

using InterfaceActionPtr = std::shared_ptr<InterfaceAction>;

}  // namespace KavoUtils::Interface::InterfacePlayList
