#pragma once
// Building blocks of the interface scenes: world sprites with labels, UI panels, buttons,
// sliders and option selectors, laid out in reference pixels (1920 x 1080).

#include <string>

#include "engine/core/Math.h"
#include "engine/text/TextAlignment.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Object;
class Scene;
class Slider;
class SpriteRenderer;
class Text;
class TextRenderer;
}  // namespace engine
namespace KavoUtils::Interface::UI {
class TextOptionsUI;
}

namespace KavoUtils::Interface::Widgets {

// World objects (units of 100 px, origin at the centre of the screen)
/// A sprite from assets/interface/<sprite> at `at`, drawn `size` units wide and high.
engine::SpriteRenderer& sprite(engine::Object* parent, const std::string& name, const std::string& spriteName,
                               engine::Vec2 at, engine::Vec2 size, int order);
/// A world text centred on `at` (local to `parent`).
engine::TextRenderer& label(engine::Object* parent, const std::string& name, const std::string& text,
                            engine::Vec2 at, float fontSize, engine::Color color,
                            engine::Vec2 box = {6, 1.2f}, int order = 20);
/// Makes a clickable world object grow a little while the pointer is over it.
void pulseOnHover(engine::Object* o);

// UI (reference pixels, origin at the bottom left of the parent)
/// A full-screen overlay canvas with an object for its content.
engine::Canvas& canvas(engine::Scene& scene, const std::string& name, int sortingOrder);
/// A rectangle centred at `centre` (relative to the parent's centre) of `size`.
engine::Object* panelObject(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                            engine::Vec2 size);
engine::Image& image(engine::Object* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                     engine::Color color, const std::string& spriteName = "");
engine::Text& text(engine::Object* parent, const std::string& name, const std::string& value,
                   engine::Vec2 centre, engine::Vec2 size, int fontSize, engine::Color color,
                   engine::TextAlignment alignment = engine::TextAlignment::Center);
engine::Button& button(engine::Object* parent, const std::string& name, const std::string& caption,
                       engine::Vec2 centre, engine::Vec2 size, engine::Color color);
engine::Slider& slider(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                       engine::Vec2 size);
UI::TextOptionsUI& optionSelector(engine::Object* parent, const std::string& name, engine::Vec2 centre,
                                  float width);

}  // namespace KavoUtils::Interface::Widgets
