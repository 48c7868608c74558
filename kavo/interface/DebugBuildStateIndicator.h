#pragma once
// The debug scene list's marker: green after a won game, red after a lost one. When a debug scene
// is the first to run it also stands in for start-up's settings and volumes.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SpriteRenderer;
}

namespace KavoUtils::Interface::DebugUtils {

class DebugBuildStateIndicator : public engine::Component {
public:
    /// Scene value: the marker.
    engine::Handle<engine::SpriteRenderer> sRenderer;
    /// True until the first indicator of the process has started.
    static bool firstConstruct;

protected:
    void start() override;
};

}  // namespace KavoUtils::Interface::DebugUtils
