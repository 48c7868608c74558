#include "kavo/common/KAVOCam.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace KavoUtils::Common {

engine::Handle<KAVOCam> KAVOCam::Instance;

void KAVOCam::awake() {
    if (engine::Camera* cam = object().getComponent<engine::Camera>())
        attachedCamera = cam->handle<engine::Camera>();
    Instance = handle<KAVOCam>();
    updateAspect();
}

void KAVOCam::update() {
    // Size and orientation changes arrive as window events, which run a frame: checking here
    // picks them up at once, and an idle screen is not woken to look.
    if (engine::Screen::width() != appliedWidth_ || engine::Screen::height() != appliedHeight_) updateAspect();
}

engine::Vec3 KAVOCam::mousePosition() const {
    const engine::Vec2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0};
}

void KAVOCam::updateAspect() {
    updateAspect(engine::Screen::width(), engine::Screen::height());
}

void KAVOCam::updateAspect(int width, int height) {
    appliedWidth_ = width;
    appliedHeight_ = height;
    engine::Camera* cam = attachedCamera.get();
    if (!cam || width <= 0 || height <= 0 || targetaspect <= 0) return;
    const float r = (static_cast<float>(width) / static_cast<float>(height)) / targetaspect;
    if (r < 1.f)
        cam->rect = {0, (1.f - r) * 0.5f, 1, r};
    else
        cam->rect = {(1.f - 1.f / r) * 0.5f, 0, 1.f / r, 1};
}

}  // namespace KavoUtils::Common
