/*
 * Reads a chapter element's kind and number out of its object's name, and switches an indicator's
 * two objects to fit an element's kind. Parsing is opt-in through tryToResolve and waits for an
 * update.
 */
#include "kavo/interface/Element.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace KavoUtils::Interface::CapitolInterface {

void Element::update() {
    if (!tryToResolve) return;
    // Cleared first so the name is parsed once; another pass would add the colliders again.
    tryToResolve = false;
    resolveFromName();
}

void Element::resolveFromName() {
    std::string name = object().name();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("lesson") != std::string::npos || lower.find("part") != std::string::npos) {
        type = CapElementType::LESSON;
        object().addComponent<engine::BoxCollider2D>();
    }
    // Not an else branch, so a name with both kinds of words ends up as GAME.
    if (lower.find("game") != std::string::npos || lower.find("joc") != std::string::npos) {
        type = CapElementType::GAME;
        object().addComponent<engine::CircleCollider2D>();
    }
    // Only one digit is read: game12 gives 2. Without a final digit ElementID keeps its value.
    if (!name.empty() && name.back() >= '0' && name.back() <= '9') ElementID = name.back() - '0';
}

void InterfaceIndicator::UpdateIndicator(const Element& element) {
    const bool game = element.type == CapElementType::GAME;
    if (auto* lesson = indicators[0].get()) lesson->setActive(!game);
    if (auto* g = indicators[1].get()) g->setActive(game);
}

}  // namespace KavoUtils::Interface::CapitolInterface
