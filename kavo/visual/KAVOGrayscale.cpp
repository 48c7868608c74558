/*
 * Replaces the sprite of a renderer with a greyed copy built pixel by pixel on the CPU. awake()
 * finds the renderer and remembers its sprite; after that, intensity changes go through
 * SetEffectIntensity(), which builds the copy from the remembered original. Before awake() a new
 * intensity is only stored, and awake() then applies it.
 */
#include "kavo/visual/KAVOGrayscale.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace KavoUtils::Visual {

std::shared_ptr<engine::Sprite> GrayScaleMaterial::apply(const std::shared_ptr<engine::Sprite>& source,
                                                         float amount) {
    // With nothing to grey the same pointer comes back, so no texture is made.
    if (!source || !source->texture() || amount <= 0.f) return source;
    const engine::Bitmap& image = source->texture()->image();
    const engine::Rect r = source->rect();
    // The sprite's rectangle is cut to the image, so pixel reads stay inside it.
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int w = std::min(image.width - x0, static_cast<int>(r.w)),
              h = std::min(image.height - y0, static_cast<int>(r.h));
    if (w <= 0 || h <= 0) return source;
    engine::Bitmap grey(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color c = image.pixel(x0 + x, y0 + y);
            // The luminance is taken before any channel changes. Pure red (1, 0, 0) gives 0.299;
            // at amount 0.5 it becomes (0.6495, 0.1495, 0.1495). Alpha is kept.
            const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            c.r += (l - c.r) * amount;
            c.g += (l - c.g) * amount;
            c.b += (l - c.b) * amount;
            grey.setPixel(x, y, c);
        }
    auto texture = engine::Texture::create(std::move(grey), source->texture()->name() + "#grey");
    // The new bitmap holds only the cut-out area, so its rectangle starts at 0, 0.
    return engine::Sprite::create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  source->pivot(), source->pixelsPerUnit(), source->name());
}

void KAVOGrayscale::awake() {
    if (!GrayScaleMaterialSource) GrayScaleMaterialSource = std::make_shared<GrayScaleMaterial>();
    engine::SpriteRenderer* r = object().getComponent<engine::SpriteRenderer>();
    if (!r) {
        engine::Console::warning(
            "KAVOGrayscale sits on " + object().name() + ", which has no sprite renderer", &object());
        return;
    }
    _renderer = r->handle<engine::SpriteRenderer>();
    if (!GrayScaleMaterialSource) {
        engine::Console::warning("Could not load KAVOGrayScale shader!!!!", &object());
        r->color.a = 0.75f;
        return;
    }
    // A copy of its own keeps one component's _EffectAmount from changing another's.
    material_ = std::make_unique<GrayScaleMaterial>(*GrayScaleMaterialSource);
    original_ = r->sprite;
    SetEffectIntensity(_intensity);
}

void KAVOGrayscale::SetEffectIntensity(float x) {
    engine::SpriteRenderer* r = _renderer.get();
    if (!r || !material_) return;
    // A sprite changed by code since the last application becomes the new source.
    if (r->sprite != applied_) original_ = r->sprite;
    material_->_EffectAmount = std::clamp(x, 0.f, 1.f);
    // Starting from original_ rather than the shown sprite keeps repeated calls from adding up
    // their grey.
    applied_ = GrayScaleMaterial::apply(original_, material_->_EffectAmount);
    r->sprite = applied_;
}

void KAVOGrayscale::setIntensity(float value) {
    _intensity = value;
    // Kept equal to _intensity so that update() does not apply the same value again.
    oldItensity = value;
    SetEffectIntensity(value);
}

// Catches direct writes to _intensity. SetGrayScale() and SetColored() leave both fields alone, so
// their effect is not undone here.
void KAVOGrayscale::update() {
    if (_intensity != oldItensity) setIntensity(_intensity);
}

}  // namespace KavoUtils::Visual
