/*
 * Shows one of a balloon's child objects as its look and lets a press pop it once: a copy of the
 * effect appears, the game script is told, and the balloon is destroyed. Looks are collected at
 * start, so the children have to be there by then.
 */
#include "kavo/games/garbage_lifter/Baloon.h"

#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::Games::GarbageLifter {

using engine::Object;
using KavoUtils::Events::MouseEventType;

KavoUtils::GameUtil::Randomizer& Baloon::baloonRandom() {
    static KavoUtils::GameUtil::Randomizer random =
        KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(0, 7, true);
    return random;
}

void Baloon::start() {
    baloons.clear();
    for (const auto& child : object().children()) {
        baloons.push_back(child->handle());
        child->setActive(false);
    }
    if (!baloons.empty()) {
        // Draws run from 0 to 7, so with fewer children they wrap: with five, a draw of 6 shows
        // child 1.
        look_ = baloonRandom().getRandom() % static_cast<int>(baloons.size());
        baloons[static_cast<std::size_t>(look_)]->setActive(true);
    }
    subscribe(object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
              [this](Object* target, MouseEventType type) { onPointer(target, type); });
}

void Baloon::onPointer(Object*, MouseEventType type) {
    if (type != MouseEventType::DOWN || popped_) return;
    // Set first, so a second press on this balloon changes nothing.
    popped_ = true;
    if (const Object* effect = effectTemplate.get()) {
        const engine::Vec2 at = transform().transformPoint(kPopPoint);
        Object* copy = Object::instantiate(*effect, {at.x, at.y, 0});
        copy->setActive(true);
    }
    if (MainGarbagLifter* game = findMainScript()) {
        // The game is told before the destroy, while the object it receives still exists.
        game->playPop();
        game->baloonPopped(object());
    }
    Object::destroy(&object());
}

}  // namespace KavoUtils::Games::GarbageLifter
