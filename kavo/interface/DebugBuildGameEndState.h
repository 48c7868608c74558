#pragma once
// How the last game ended, for the debug scene list's marker.

#include <cstdint>

namespace KavoUtils::Interface::DebugUtils {

class DebugBuildGameEndState {
public:
    /// -1 = no game finished since a scene was opened from the list, 1 = won, anything else = lost.
    static std::int32_t lastState;
};

}  // namespace KavoUtils::Interface::DebugUtils
