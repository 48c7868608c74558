#pragma once
// Per-renderer sprite effects, each switched on and off on its own; `amount` scales them all.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteEffects {
    /// Inverts red, green and blue.
    bool negative = false;
    /// A border of `outlineWidth` texture pixels around the sprite's opaque shape.
    bool outline = false;
    Color outlineColor = Color::white();
    float outlineWidth = 4.f;
    /// Moves every pixel's colour towards `tintColor` (by its alpha), keeping the pixel's alpha.
    bool tint = false;
    Color tintColor = Color::white();
    /// Moves every pixel towards its grey (luminance) value.
    bool grayscale = false;
    /// Adds `rgbTint`'s red, green and blue (each -1..1) to every pixel.
    bool rgbTintEnabled = false;
    Color rgbTint = {0, 0, 0, 1};
    /// Strength of the effects, 0 (none) to 1 (full).
    float amount = 1.f;

    bool any() const { return (negative || outline || tint || grayscale || rgbTintEnabled) && amount > 0.f; }
    bool operator==(const SpriteEffects&) const = default;

    /// The outline's coverage of one sprite at one width, kept so that a changing amount or
    /// colour does not search the neighbourhood of every pixel again.
    struct OutlineCache {
        const void* source = nullptr;
        Rect rect;
        float width = -1;
        std::vector<float> reach;
    };

    /// The effected copy of `rect` (texture pixels) of `source`; the outline adds
    /// ceil(outlineWidth) pixels on every side. Empty image when no effect is on.
    Bitmap apply(const Bitmap& source, Rect rect, OutlineCache* cache = nullptr) const;
    /// Pixels the outline adds on each side (0 without an outline).
    int padding() const;
};

}  // namespace engine
