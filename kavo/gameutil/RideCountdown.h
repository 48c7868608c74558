#pragma once
// The countdown before a ride: a traffic light goes red, yellow, green, one second each, and then
// raises the text event "go" through the TweenCallbackHelper on its object and puts itself away.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace KavoUtils::GameUtil {

class RideCountdown : public engine::Component {
public:
    /// Seconds each light shows before the next one.
    static constexpr float kStepSeconds = 1.f;
    /// The text raised when the ride may start.
    static constexpr const char* kGoText = "go";

    /// Scene values: the lights in the order they come on (red, yellow, green).
    std::vector<engine::Handle<engine::Object>> lights;

    RideCountdown() = default;
    /// A copy counts down with its own lights: the children of its object named as the originals'.
    RideCountdown(const RideCountdown& other);

    /// The light shown now: 0 ... lights - 1, or -1 before the first and after the end.
    int current() const { return current_; }

protected:
    void start() override;

private:
    void show(int index);
    std::vector<std::string> lightNames_;
    int current_ = -1;
};

/// A traffic-light countdown object ("countdown") at `at`, drawn from interface/ride_light_*,
/// with its TweenCallbackHelper; it starts counting when it first becomes active.
engine::Object& addRideCountdown(engine::Object* parent, const std::string& name, float x, float y,
                                 int order);

}  // namespace KavoUtils::GameUtil
