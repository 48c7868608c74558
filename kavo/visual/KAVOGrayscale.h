#pragma once
// Greys a sprite by an intensity from 0 (its own colours) to 1 (fully grey).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Visual {

/// The grey effect: a sprite drawn with its colours blended towards their luminance by
/// "_EffectAmount". Each renderer works on its own copy.
struct GrayScaleMaterial {
    float _EffectAmount = 0;
    /// `source` greyed by `amount`; the source itself for 0.
    static std::shared_ptr<engine::Sprite> apply(const std::shared_ptr<engine::Sprite>& source, float amount);
};

class KAVOGrayscale : public engine::Component {
public:
    /// The shared source material; made by the first component.
    static inline std::shared_ptr<GrayScaleMaterial> GrayScaleMaterialSource;

    float Intensity() const { return _intensity; }
    /// Stores and applies it.
    void setIntensity(float value);
    /// Applies 1 / 0 without changing Intensity.
    void SetGrayScale() { SetEffectIntensity(1); }
    void SetColored() { SetEffectIntensity(0); }
    /// Sets "_EffectAmount" to `x` clamped to 0 .. 1.
    void SetEffectIntensity(float x);

protected:
    void awake() override;
    void update() override;

    float _intensity = 1;
    float oldItensity = 1;
    engine::Handle<engine::SpriteRenderer> _renderer;

private:
    std::unique_ptr<GrayScaleMaterial> material_;
    std::shared_ptr<engine::Sprite> original_;
    std::shared_ptr<engine::Sprite> applied_;
};

}  // namespace KavoUtils::Visual
