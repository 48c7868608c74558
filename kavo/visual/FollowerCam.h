#pragma once
// A camera that follows a target along chosen axes, rigidly or smoothly with look-ahead,
// optionally kept within bounds.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace KavoUtils::Visual {

enum class UpdateType { EveryFrame = 0, PhysicsStep = 1, AfterFrame = 2 };

class FollowerCam : public engine::Component {
public:
    engine::Handle<engine::Object> target;
    bool followOnX = false, followOnY = false;
    bool constrainedOnX = false, constrainedOnY = false;
    bool useSmoothFollow = false;
    bool useOffsetForSmooth = false;
    /// Smoothing time in seconds.
    float smoothing = 0.8f;
    UpdateType updateToUse = UpdateType::EveryFrame;
    float minY = 0, maxY = 0, minX = 0, maxX = 0;
    /// Camera minus target position, measured at start.
    engine::Vec3 offset;

    void InitCamera();
    void doMove();

protected:
    void start() override { InitCamera(); }
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    engine::Vec3 originalPosition, targetLastPostion, lookAheadPosition, currentVelocity;
};

}  // namespace KavoUtils::Visual
