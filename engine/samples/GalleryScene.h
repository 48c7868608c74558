#pragma once
// The engine's gallery: one screen showing what the media layer draws (sprites on three sorting
// layers, a tinted sprite, sprite effects, an atlas sprite, a line, world text with Romanian
// diacritics and a link, and a UI canvas with a button, a slider and an input field).

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Button;
class Slider;
class Text;

namespace samples {

/// Registers the scene "EngineGallery".
void registerGalleryScene();
inline constexpr const char* kGallerySceneName = "EngineGallery";

/// The gallery's behaviour: counts button clicks, shows the slider's value and reports the link
/// pressed in the world text.
class GalleryController : public Component {
public:
    int clicks = 0;
    float sliderValue = 0;
    std::string lastLink;

protected:
    void start() override;
    void update() override;
};

}  // namespace samples
}  // namespace engine
