/*
 * Scales one reference time in proportion to distance: with distance 10 and time 2, a distance of
 * 25 takes 25 * 2 / 10 = 5.
 */
#include "kavo/visual/TimeCalculator.h"

#include <stdexcept>

namespace KavoUtils::Visual {

TimeCalculator::TimeCalculator(float distance, float time) : _distance(distance), _time(time) {
    if (distance == 0 || time == 0) throw std::invalid_argument("Distance and/or time cannot be 0");
}

// Two equal points have length 0, so the constructor delegated to throws for them.
TimeCalculator::TimeCalculator(engine::Vec3 point1, engine::Vec3 point2, float time)
    : TimeCalculator((point2 - point1).length(), time) {}

float TimeCalculator::calcTime(engine::Vec3 point1, engine::Vec3 point2) const {
    return calcTime((point2 - point1).length());
}

float TimeCalculator::calcTime(float newDistance) const {
    return newDistance * _time / _distance;
}

}  // namespace KavoUtils::Visual
