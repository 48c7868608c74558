#pragma once
// A background that scrolls left at a constant speed and jumps back every repeat length.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace KavoUtils::Visual {

class BackgroundRepeater : public engine::Component {
public:
    /// Units per second.
    float scrollSpeed = 0;
    /// The repeat length in units.
    float tileSizeZ = 1;

protected:
    void start() override;
    void update() override;

    engine::Vec3 startPosition;
};

}  // namespace KavoUtils::Visual
