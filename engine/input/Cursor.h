#pragma once
// The pointer image.

namespace engine {

struct Cursor {
    /// Back to the system's default arrow.
    static void resetToDefault();
};

}  // namespace engine
