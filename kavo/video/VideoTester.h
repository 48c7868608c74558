#pragma once
// Marks a scene used to try the video player out; it has no behaviour.

#include "engine/core/Component.h"

namespace KavoUtils::Interface::Video {

class VideoTester : public engine::Component {};

}  // namespace KavoUtils::Interface::Video
