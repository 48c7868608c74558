#pragma once
// Text that flies up and to the right and falls under gravity.

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace KavoUtils::Visual {

struct FloatingText {
    /// Creates "floatingT" at `position` with the text in `color` and the font named `font`
    /// (the default font when missing), and launches it. Returns the object (transient).
    static engine::Object* makeFloatingText(const std::string& text, engine::Vec3 position,
                                            engine::Color color, const std::string& font);
};

}  // namespace KavoUtils::Visual
