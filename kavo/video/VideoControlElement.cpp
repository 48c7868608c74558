/*
 * Slides an element between two places with a single tween. Show and Hide record the wanted state,
 * stop the running movement and hand the destination to moveTo, which starts from wherever the
 * element is at that moment. Elements with a RectTransform are moved by their anchored position,
 * others through their transform.
 */
#include "kavo/video/VideoControlElement.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "kavo/visual/TimeCalculator.h"

namespace KavoUtils::Interface::Video {

// The running tween and the calculator are left out, so a copy does not share a movement with its
// source.
VideoControlElement::VideoControlElement(const VideoControlElement& other)
    : engine::Component(other),
      visiblePosition(other.visiblePosition),
      hiddenPosition(other.hiddenPosition),
      showing(other.showing) {}

void VideoControlElement::Show(float speed) {
    showing = true;
    moveTween.kill(false);
    moveTo(visiblePosition, speed);
}

void VideoControlElement::Hide(float speed) {
    showing = false;
    moveTween.kill(false);
    moveTo(hiddenPosition, speed);
}

engine::Vec3 VideoControlElement::currentPosition() const {
    if (const auto* rt = object().getComponent<engine::RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    return transform().position();
}

void VideoControlElement::moveTo(engine::Vec3 destination, float speed) {
    engine::RectTransform* rt = object().getComponent<engine::RectTransform>();
    const engine::Vec3 from = currentPosition();
    float duration = 0;
    // Equal places, or no time at all: the element is simply put there.
    if (speed > 0 && (visiblePosition - hiddenPosition).length() > 0) {
        tCalc = std::make_shared<Visual::TimeCalculator>(visiblePosition, hiddenPosition, speed);
        // Only the remaining way is timed, so a reversal halfway does not take as long as the
        // whole distance.
        duration = tCalc->calcTime(from, destination);
    }
    if (rt) {
        // The lambdas hold a handle instead of rt because the tween can outlast the component.
        auto handle = rt->handle<engine::RectTransform>();
        moveTween = engine::Tweens::value(
                        object(), [handle] { return handle ? handle->anchoredPosition : engine::Vec2{}; },
                        [handle](engine::Vec2 p) {
                            if (handle) handle->anchoredPosition = p;
                        },
                        engine::Vec2{destination.x, destination.y}, duration)
                        .ease(engine::Ease::Linear);
    } else {
        moveTween = engine::Tweens::move(object(), destination, duration).ease(engine::Ease::Linear);
    }
}

}  // namespace KavoUtils::Interface::Video
