#pragma once
// A balloon tied to a piece: one of eight colours, and a press pops it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/Randomizer.h"

namespace engine {
class Object;
}

namespace KavoUtils::Games::GarbageLifter {

class Baloon : public engine::Component {
public:
    /// Where the pop shows, in the balloon's own units: the middle of the balloon above its knot.
    static constexpr engine::Vec2 kPopPoint{0.001514435f, 1.38464f};

    /// The pop effect (inactive; a copy removes itself when its particles end).
    engine::Handle<engine::Object> effectTemplate;
    /// Its looks, collected from its children when it starts.
    std::vector<engine::Handle<engine::Object>> baloons;
    /// Colours of all balloons: never the same twice in a row.
    static KavoUtils::GameUtil::Randomizer& baloonRandom();

    Baloon() = default;
    /// A copy collects its own looks.
    Baloon(const Baloon& other) : engine::Component(other), effectTemplate(other.effectTemplate) {}

    void onPointer(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The look shown.
    int look() const { return look_; }

protected:
    void start() override;

private:
    int look_ = 0;
    bool popped_ = false;
};

}  // namespace KavoUtils::Games::GarbageLifter
