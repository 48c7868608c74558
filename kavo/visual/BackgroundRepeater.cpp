/*
 * Derives the position from the total time instead of adding up steps, so no error builds up.
 */
#include "kavo/visual/BackgroundRepeater.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace KavoUtils::Visual {

void BackgroundRepeater::start() {
    startPosition = transform().position();
}

void BackgroundRepeater::update() {
    if (tileSizeZ <= 0) return;
    const float t = static_cast<float>(engine::Time::time()) * scrollSpeed;
    // With speed 2 and length 5, time 4 gives 8 - 5 * 1 = 3.
    const float offset = std::clamp(t - tileSizeZ * std::floor(t / tileSizeZ), 0.f, tileSizeZ);
    transform().setPosition(startPosition + engine::Vec3{-offset, 0, 0});
}

}  // namespace KavoUtils::Visual
