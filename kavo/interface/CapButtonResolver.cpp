/*
 * Turns the children with whole-number names into alternating lesson and game elements when the
 * component awakes, then has no further use and removes itself. The numbers in the names only set
 * the order; the element IDs are counted afresh.
 */
#include "kavo/interface/CapButtonResolver.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "kavo/common/StringUtils.h"
#include "kavo/interface/Element.h"

namespace KavoUtils::Interface::InterfacePlayList {

using CapitolInterface::CapElementType;
using CapitolInterface::Element;

void CapButtonResolver::awake() {
    std::vector<std::pair<long long, engine::Object*>> numbered;
    for (const auto& child : object().children())
        if (Common::StringUtils::isInt(child->name()))
            numbered.push_back({std::stoll(child->name()), child.get()});
    Component::destroy(this);
    // Compares values, not text, so "10" comes after "9". Children with equal numbers keep their
    // order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string list;
    for (const auto& [n, o] : numbered) list += (list.empty() ? "" : ",") + o->name();
    engine::Console::log("CapButtonResolver: " + list);
    int running = 1;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        engine::Object* o = numbered[i].second;
        auto& element = o->addComponent<Element>();
        element.ElementID = running;
        // Names 3, 5, 8 and 9 become lesson 1, game 1, lesson 2 and game 2. The ID moves on only
        // after a game, so an odd last child is a lesson without a game.
        if (i % 2 == 0) {
            element.type = CapElementType::LESSON;
            o->addComponent<engine::BoxCollider2D>();
        } else {
            element.type = CapElementType::GAME;
            o->addComponent<engine::CircleCollider2D>();
            ++running;
        }
    }
}

}  // namespace KavoUtils::Interface::InterfacePlayList
