#pragma once
// Shows the video player's controls while the user is busy with the pointer and slides them
// away after a quiet while, so the movie has the whole screen.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace KavoUtils::Interface::Video {

class VideoControlElement;

class VideoControlsManager : public engine::Component {
public:
    std::vector<engine::Handle<VideoControlElement>> elements;
    /// Seconds for an element's whole way between its places.
    float moveSpeed = 0.35f;
    /// Seconds without input after which the elements hide.
    float inputDelay = 4.f;
    /// Real time of the last input.
    float lastInput = 0;
    /// The pointer in window pixels at the last frame.
    engine::Vec2 lastMousePosition;

    /// Whether the elements are shown (the first one decides).
    bool showing() const;

protected:
    void start() override;
    void update() override;

private:
    void showAll(bool show);
};

}  // namespace KavoUtils::Interface::Video
