/*
 * Gives a garbage piece its look and turns presses on it into balloons. At start it finds the game
 * script, draws a look from the script's randomizer and listens to the child with the collider.
 * Each press then goes to the script with the piece's body and the pointer's world position, and
 * the script decides whether a balloon is tied.
 */
#include "kavo/games/garbage_lifter/LiftableGarbage.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::GarbageLifter {

using engine::Object;
using KavoUtils::Events::MouseEventType;

namespace {

// The camera attached to KAVOCam goes first and the main camera is the fallback; with neither, the
// pixel position is returned unconverted.
engine::Vec2 pointerInWorld() {
    engine::Camera* cam = nullptr;
    if (auto* kavoCam = KavoUtils::Common::KAVOCam::Instance.get()) cam = kavoCam->attachedCamera.get();
    if (!cam) cam = engine::Camera::main();
    const engine::Vec2 pixels = engine::Input::mousePosition();
    return cam ? cam->screenToWorld(pixels) : pixels;
}

}  // namespace

void LiftableGarbage::start() {
    MainGarbagLifter* game = findMainScript();
    if (!game) {
        engine::Console::error("LiftableGarbage: no game script on \"SCRIPT\"", &object());
        canClick = false;
        return;
    }
    mainScript = game->handle<MainGarbagLifter>();
    if (auto* looks = object().getComponent<KavoUtils::Visual::ObjectSequence>())
        looks->setCurrentChildIndex(game->garbFrRand.getRandom());
    // The listener goes on the matching children, not on the root, because the collider that takes
    // the press is there.
    for (const auto& part : object().children())
        if (part->name().find("obiect") != std::string::npos)
            subscribe(part->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { onPointer(target, type); });
    if (auto* rb = object().getComponent<engine::Rigidbody2D>()) body = rb->handle<engine::Rigidbody2D>();
}

void LiftableGarbage::onPointer(Object*, MouseEventType type) {
    if (type != MouseEventType::DOWN || !canClick) return;
    MainGarbagLifter* game = mainScript.get();
    engine::Rigidbody2D* rb = body.get();
    const Object* templ = BaloonTemplate.get();
    // A piece without a body or a template ignores the press silently.
    if (!game || !rb || !templ) return;
    game->tieBaloon(*templ, *rb, pointerInWorld());
}

}  // namespace KavoUtils::Games::GarbageLifter
