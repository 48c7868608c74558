/*
 * Converts the mouse position to world units and puts the owning object there, on start and on
 * each update.
 */
#include "kavo/games/castle_builder/PointerFollower.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/common/KAVOCam.h"

namespace KavoUtils::Games::CastleBuilder {

engine::Vec2 PointerFollower::pointerInWorld() {
    engine::Camera* cam = nullptr;
    if (auto* kavoCam = KavoUtils::Common::KAVOCam::Instance.get()) cam = kavoCam->attachedCamera.get();
    if (!cam) cam = engine::Camera::main();
    const engine::Vec2 pixels = engine::Input::mousePosition();
    // Without any camera the pixel position comes back unconverted, so a result is still given.
    return cam ? cam->screenToWorld(pixels) : pixels;
}

void PointerFollower::follow() {
    const engine::Vec2 at = pointerInWorld();
    transform().setPosition({at.x, at.y, 0});
}

}  // namespace KavoUtils::Games::CastleBuilder
