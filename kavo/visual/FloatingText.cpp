/*
 * Builds a new object with a centred text and a 2D body, then launches the body towards a point
 * that depends on the size of the text.
 */
#include "kavo/visual/FloatingText.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/text/TextRenderer.h"
#include "kavo/visual/Geom.h"

namespace KavoUtils::Visual {

engine::Object* FloatingText::makeFloatingText(const std::string& text, engine::Vec3 position,
                                               engine::Color color, const std::string& font) {
    engine::Object* o = engine::Object::create("floatingT");
    o->transform().setPosition(position);
    auto& t = o->addComponent<engine::TextRenderer>();
    t.text = text;
    t.color = color;
    t.font = font;
    t.alignment = engine::TextAlignment::Center;
    auto& body = o->addComponent<engine::Rigidbody2D>();
    // Measured after text and font are set; bounds of 2 by 1 put the aim 6 right and 3 up.
    const engine::Rect b = t.bounds();
    const engine::Vec3 to = position + engine::Vec3{6 * b.w / 2, 6 * b.h / 2, 0};
    Geom::launchObj(body, position, to, 40);
    return o;
}

}  // namespace KavoUtils::Visual
