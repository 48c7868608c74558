#pragma once
// A bar whose local scale on one axis follows a percentage of its scale at creation.

#include <cstdint>
#include <limits>
#include <map>

#include "engine/core/Component.h"

namespace KavoUtils::Visual {

enum class ScaleOn { X = 0, Y = 1 };

class ScalingBar : public engine::Component {
public:
    ScaleOn scaleType = ScaleOn::Y;

    float precentage() const { return _precentage; }
    /// Clamped to 0 .. 100; applied in the next frame.
    void setPrecentage(float value);

    /// current x 100 / total.
    static float calculatePrecentage(std::int64_t current, std::int64_t total);
    static float calculatePrecentage(float current, float total);

protected:
    void awake() override;
    void update() override;

    float _precentage = 0;
    std::map<ScaleOn, float> originalScale;
    float oldPrecentage = -std::numeric_limits<float>::infinity();
};

}  // namespace KavoUtils::Visual
