/*
 * Turns clicks on scene objects into typed key events. start() wires the key objects to handlers
 * that call press(), which raises MathKeyPressed, and the subscriptions are recorded so that
 * onDestroy() can undo them.
 */
#include "kavo/gameutil/math/MathKeyboard.h"

#include "engine/core/Object.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::MathUtil {

using Events::MouseEventType;

void MathKeyboard::press(MathKeyType type, int value, engine::Object* key) {
    if (MathKeyPressed.hasSubscribers()) MathKeyPressed.invoke(type, value, key);
}

void MathKeyboard::wire(engine::Object* key, MathKeyType type, int value) {
    if (!key) return;
    auto& events = key->getOrAddComponent<Events::MouseEventSystem>();
    // The handler captures this directly, so it has to be removed before the keyboard is gone; the
    // key handle and id stored below make that possible.
    const engine::EventId id =
        events.MouseEvent.add([this, type, value](engine::Object* target, MouseEventType e) {
            if (e == MouseEventType::CLICK) press(type, value, target);
        });
    subscriptions.emplace_back(key->handle(), id);
}

void MathKeyboard::start() {
    // The position is the reported value: numberKeys[7] sends 7. An unset handle is skipped by
    // wire() without shifting the values after it.
    for (std::size_t i = 0; i < numberKeys.size(); ++i)
        wire(numberKeys[i].get(), MathKeyType::NUMBER, static_cast<int>(i));
    wire(DeleteKey.get(), MathKeyType::DELETE, -1);
    wire(AddKey.get(), MathKeyType::ADD, -1);
    wire(SubKey.get(), MathKeyType::SUBTRACT, -1);
    wire(MultiplyKey.get(), MathKeyType::MULTIPLY, -1);
    wire(DivideKey.get(), MathKeyType::DIVIDE, -1);
    wire(EqualKey.get(), MathKeyType::EQUAL, -1);
}

void MathKeyboard::onDestroy() {
    // The keys may outlive the keyboard; their handlers must not call into it afterwards.
    for (auto& [key, id] : subscriptions)
        if (engine::Object* o = key.get())
            if (auto* events = o->getComponent<Events::MouseEventSystem>()) events->MouseEvent.remove(id);
    subscriptions.clear();
    MathKeyPressed.clear();
}

}  // namespace KavoUtils::MathUtil
