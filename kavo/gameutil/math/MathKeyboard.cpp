#include "kavo/gameutil/math/MathKeyboard.h"

#include "engine/core/Object.h"
#include "kavo/gameutil/PointerEvents.h"

namespace KavoUtils::MathUtil {

using GameUtil::PointerEvents;
using GameUtil::PointerEventType;

void MathKeyboard::press(MathKeyType type, int value, engine::Object* key) {
    if (MathKeyPressed.hasSubscribers()) MathKeyPressed.invoke(type, value, key);
}

void MathKeyboard::wire(engine::Object* key, MathKeyType type, int value) {
    if (!key) return;
    auto& events = key->getOrAddComponent<PointerEvents>();
    const engine::EventId id =
        events.PointerEvent.add([this, type, value](engine::Object* target, PointerEventType e) {
            if (e == PointerEventType::CLICK) press(type, value, target);
        });
    subscriptions.emplace_back(key->handle(), id);
}

void MathKeyboard::start() {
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
            if (auto* events = o->getComponent<PointerEvents>()) events->PointerEvent.remove(id);
    subscriptions.clear();
    MathKeyPressed.clear();
}

}  // namespace KavoUtils::MathUtil
