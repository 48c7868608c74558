#pragma once
// The letterboxing camera script: keeps the main camera's viewport at 16:9 inside any window,
// with bars above and below or left and right, and reads the pointer for the event processor.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace KavoUtils::Common {

class KAVOCam : public engine::Component {
public:
    /// Width / height the view keeps (16:9).
    float targetaspect = 16.f / 9.f;
    /// Kept for the scenes that set it; nothing acts on it.
    bool levelLoadRequested = false;

    /// The last created camera script; empty once it is destroyed.
    static engine::Handle<KAVOCam> Instance;

    engine::Handle<engine::Camera> attachedCamera;

    /// The engine's pointer position in window pixels, unchanged (z 0).
    engine::Vec3 mousePosition() const;
    engine::Vec3 getMousePosition() const { return mousePosition(); }

    /// Fits the viewport to the current window size.
    void updateAspect();
    /// Fits the viewport to a window of `width` x `height` pixels.
    void updateAspect(int width, int height);

protected:
    void awake() override;
    void update() override;

private:
    int appliedWidth_ = 0;
    int appliedHeight_ = 0;
};

/// An empty component some scenes carry.
class ScreenShotHelper : public engine::Component {};

}  // namespace KavoUtils::Common
