#pragma once
// An on-screen arrow that a child holds down to steer, working together with its keys.

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "kavo/events/MouseEventType.h"

namespace KavoUtils::GameUtil {

/// DOWN on the arrow holds it and UP lets go; releasing the pointer anywhere lets go too, so a
/// finger that slides off never leaves the arrow held. Each key in `keys` (the arrow key and its
/// letter) holds it as well, at the same time as the on-screen arrow.
class HeldArrowButton : public engine::Component {
public:
    /// Scene value: the keys that stand for this arrow (UpArrow and W, say).
    std::vector<engine::Key> keys;

    /// Whether the arrow or one of its keys is held this frame.
    bool isHeld() const;
    /// One of its keys alone.
    bool isKeyHeld() const;
    /// The keys of the arrow `arrow` (an object with a HeldArrowButton); `fallback` when it has
    /// none, for a game whose arrow is missing from its scene.
    static bool keysHeld(const engine::Object* arrow, engine::Key fallback);
    /// For a game that keeps its own "going" flag from the arrow's DOWN and UP: clears `going`
    /// once the on-screen arrow `arrow` is no longer pressed (a finger let go away from it).
    static void letGoWhenReleased(bool& going, const engine::Object* arrow);
    /// The on-screen arrow alone.
    bool isPressed() const { return pressed_; }

protected:
    void start() override;
    void update() override;

private:
    void onPointer(Events::MouseEventType type);
    bool pressed_ = false;
};

}  // namespace KavoUtils::GameUtil
