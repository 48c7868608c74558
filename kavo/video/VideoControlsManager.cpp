/*
 * Polls the pointer, touches and keys on every update and turns them into one Show or Hide of the
 * whole group. The values taken in start are the baseline, so the first update sees no false
 * pointer jump and does not hide at once.
 */
#include "kavo/video/VideoControlsManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "kavo/video/VideoControlElement.h"

namespace KavoUtils::Interface::Video {

bool VideoControlsManager::showing() const {
    for (const auto& e : elements)
        if (const VideoControlElement* element = e.get()) return element->showing;
    return false;
}

void VideoControlsManager::start() {
    lastInput = static_cast<float>(engine::Time::unscaledTime());
    lastMousePosition = engine::Input::mousePosition();
}

void VideoControlsManager::update() {
    using engine::Input;
    const float now = static_cast<float>(engine::Time::unscaledTime());
    const engine::Vec2 mouse = Input::mousePosition();
    // Pointer movements of up to half a pixel do not count as input.
    const bool input = (mouse - lastMousePosition).length() > 0.5f || Input::getMouseButton(0) ||
                       Input::touchCount() > 0 || Input::anyKey();
    lastMousePosition = mouse;
    if (input) {
        lastInput = now;
        if (!showing()) showAll(true);
    } else if (now - lastInput > inputDelay && showing()) {
        // With a delay of 4 and the last input at 10 s, hiding starts once 14 s have passed.
        showAll(false);
    }
}

void VideoControlsManager::showAll(bool show) {
    for (const auto& e : elements) {
        VideoControlElement* element = e.get();
        if (!element) continue;
        if (show)
            element->Show(moveSpeed);
        else
            element->Hide(moveSpeed);
    }
}

}  // namespace KavoUtils::Interface::Video
