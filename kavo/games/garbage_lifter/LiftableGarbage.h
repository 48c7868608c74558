#pragma once
// A piece of garbage: shows one of its eight looks, and a press on it ties a balloon there.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
class Rigidbody2D;
}  // namespace engine

namespace KavoUtils::Games::GarbageLifter {

class MainGarbagLifter;

/// On the piece's root, which carries its rigid body and an ObjectSequence of its looks; the
/// collider the child presses and the zone meets is on the child whose name contains "obiect".
class LiftableGarbage : public engine::Component {
public:
    /// The balloon copied for each press (inactive; it carries a hinge joint).
    engine::Handle<engine::Object> BaloonTemplate;
    engine::Handle<engine::Rigidbody2D> body;
    bool canClick = true;
    engine::Handle<MainGarbagLifter> mainScript;

    /// The pointer handler of the piece's collider: DOWN ties a balloon at the pointer.
    void onPointer(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void start() override;
};

}  // namespace KavoUtils::Games::GarbageLifter
