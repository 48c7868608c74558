#pragma once
// A control of the video player that slides between a visible and a hidden place.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace KavoUtils::Visual {
class TimeCalculator;
}

namespace KavoUtils::Interface::Video {

class VideoControlElement : public engine::Component {
public:
    /// Where the element sits when shown and when hidden: the anchored position (x, y) of an
    /// element under a UI layout, the world position otherwise.
    engine::Vec3 visiblePosition;
    engine::Vec3 hiddenPosition;
    bool showing = true;
    /// The running movement, stopped by the next Show or Hide.
    engine::Tween moveTween;
    /// Time for a part of the whole distance, made for the speed of the last movement.
    std::shared_ptr<Visual::TimeCalculator> tCalc;

    VideoControlElement() = default;
    VideoControlElement(const VideoControlElement& other);

    /// Moves to the visible place; `speed` is the time in seconds for the whole distance.
    void Show(float speed);
    /// Moves to the hidden place.
    void Hide(float speed);
    /// Where the element is now, in the units of its positions.
    engine::Vec3 currentPosition() const;

private:
    void moveTo(engine::Vec3 destination, float speed);
};

}  // namespace KavoUtils::Interface::Video
