/*
 * Translates action types and sub-types to names and back, and implements the action that carries
 * them with its target. Both directions use the same two arrays, so a written name can be read
 * again. To interpret its target, an action passes itself to its parser object.
 */
#include "kavo/product/InterfaceAction.h"

#include <cstring>

#include "kavo/product/InterfaceActionNameParser.h"

namespace KavoUtils::Interface::InterfacePlayList {

namespace {
// The position is the enumerator's numeric value, so a reordered or inserted name must be matched
// in the enum.
constexpr const char* kTypeNames[] = {"GAME", "MOVIE", "JUMPER", "NONE"};
constexpr const char* kSubTypeNames[] = {"NONE",           "PART",       "GAME_INTRO",
                                         "GAME_DIFICULTY", "NON_VISUAL", "NONE_BLOCKING_OUTRO"};
}  // namespace

const char* toString(ActionType type) {
    // A negative value turns into a huge index, so the single comparison covers both ends.
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(kTypeNames) ? kTypeNames[i] : "?";
}

const char* toString(ActionSubType subType) {
    const auto i = static_cast<std::size_t>(subType);
    return i < std::size(kSubTypeNames) ? kSubTypeNames[i] : "?";
}

// The match is exact, so "MOVIE" gives index 1 and "movie" fails; `out` is unchanged on failure.
bool actionTypeFromName(std::string_view name, ActionType& out) {
    for (std::size_t i = 0; i < std::size(kTypeNames); ++i)
        if (name == kTypeNames[i]) {
            out = static_cast<ActionType>(i);
            return true;
        }
    return false;
}

bool actionSubTypeFromName(std::string_view name, ActionSubType& out) {
    for (std::size_t i = 0; i < std::size(kSubTypeNames); ++i)
        if (name == kSubTypeNames[i]) {
            out = static_cast<ActionSubType>(i);
            return true;
        }
    return false;
}

InterfaceAction::InterfaceAction(ActionType type, std::string target, ActionSubType subType)
    : type(type),
      subType(subType),
      target(std::move(target)),
      _parser(std::make_shared<InterfaceActionNameParser>()) {}

// Creates the parser if the pointer is empty, so the dereference holds.
IInterfaceActionNameParser& InterfaceAction::parser() {
    if (!_parser) _parser = std::make_shared<InterfaceActionNameParser>();
    return *_parser;
}

std::shared_ptr<CapitolInterface::IElement> InterfaceAction::parseName() {
    return parser().parse(*this);
}

std::string InterfaceAction::toString() const {
    // Qualified because the member toString hides the free functions; gives for example "intro -
    // MOVIE - PART".
    return target + " - " + InterfacePlayList::toString(type) + " - " + InterfacePlayList::toString(subType);
}

}  // namespace KavoUtils::Interface::InterfacePlayList
