#pragma once
// Time for a distance at the constant speed of one reference distance and time.

#include "engine/core/Math.h"

namespace KavoUtils::Visual {

class TimeCalculator {
public:
    /// Raises std::invalid_argument("Distance and/or time cannot be 0") for a zero distance or time.
    TimeCalculator(float distance, float time);
    TimeCalculator(engine::Vec3 point1, engine::Vec3 point2, float time);

    float Distance() const { return _distance; }
    float Time() const { return _time; }
    float calcTime(engine::Vec3 point1, engine::Vec3 point2) const;
    float calcTime(float newDistance) const;

private:
    float _distance;
    float _time;
};

}  // namespace KavoUtils::Visual
