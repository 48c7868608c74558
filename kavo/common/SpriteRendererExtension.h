#pragma once
// Colour shortcuts on sprite renderers.

#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

struct SpriteRendererExtension {
    /// Sets the colour of every sprite renderer on the renderer's object and its children,
    /// inactive ones included.
    static void SetColorWithChildren(engine::SpriteRenderer& renderer, engine::Color color);
};
