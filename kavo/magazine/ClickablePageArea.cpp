/*
 * Builds one pointer-sensitive rectangle in code and translates raw mouse events into area events.
 * InitArea gives the object its position, sprite and collider, start adds the mouse component, and
 * OnBookAreaClick then drives the highlight and informs the listeners. Hover and click carry the
 * metadata, so one listener can serve many areas; leaving carries nothing.
 */
#include "kavo/magazine/ClickablePageArea.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::Interface::VirtualRevista::Areas {

using KavoUtils::Events::MouseEventType;

void ClickablePageArea::InitArea(float x, float y, float width, float height, std::string metadata) {
    _Metadata = std::move(metadata);
    // The rectangle comes as a corner and a size, while the object sits at its centre: corner (2,
    // 1) with size 4 x 2 gives (4, 2). The sprite's pivot of 0.5, 0.5 keeps the highlight centred
    // on that point.
    transform().setPosition({x + width * 0.5f, y + height * 0.5f, 0});

    auto& renderer = object().addComponent<engine::SpriteRenderer>();
    renderer.sortingLayerName = "Default";
    renderer.sortingOrder = 1;
    renderer.color = engine::Color::clear();
    AreaRenderer = renderer.handle<engine::SpriteRenderer>();

    // The highlight is cut from one white texture, exactly width x height world units.
    const float pixelsWide = std::round(width * 100.f), pixelsHigh = std::round(height * 100.f);
    if (!engine::Resources::findFile("Draw/rect", {".png", ".svg"}).empty()) {
        auto texture = engine::Resources::loadTexture("Draw/rect");
        // At 100 pixels per unit, an area of 2.5 x 1.2 needs a cut of 250 x 120 pixels, so the
        // texture must be at least that large. Failing this costs only the highlight, as the
        // collider is added either way.
        if (texture && !texture->isPlaceholder() && pixelsWide <= texture->width() &&
            pixelsHigh <= texture->height())
            renderer.sprite = engine::Sprite::create(texture, {0, 0, pixelsWide, pixelsHigh}, {0.5f, 0.5f},
                                                     100.f, "ClickableArea_" + _Metadata);
        else
            engine::Console::warning("[ClickablePageArea]Draw/rect is smaller than area " + _Metadata +
                                     "; it has no highlight");
    } else {
        engine::Console::warning("[ClickablePageArea]Draw/rect not found; area " + _Metadata +
                                 " has no highlight");
    }

    auto& collider = object().addComponent<engine::BoxCollider2D>();
    collider.setSize({width, height});
}

void ClickablePageArea::start() {
    auto& events = object().addComponent<KavoUtils::Events::MouseEventSystem>();
    subscribe(events.MouseEvent,
              [this](engine::Object* target, MouseEventType type) { OnBookAreaClick(target, type); });
    // The processor is a shared instance, so this switch reaches beyond the one area, and setting
    // it again from each further area changes nothing.
    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
}

void ClickablePageArea::ShowOverlay(bool show) {
    if (engine::SpriteRenderer* r = AreaRenderer.get())
        r->color = show ? OverlayColorVector : engine::Color::clear();
}

void ClickablePageArea::OnBookAreaClick(engine::Object*, MouseEventType type) {
    if (!CaptureEvents) return;
    switch (type) {
        case MouseEventType::OVER:
            // Listeners run before the highlight is set, so a ShowOverlay(false) made by one of
            // them is overwritten by the next line. Both steps repeat while the pointer stays over
            // the area.
            if (!OverrideMouseEvents) OnAreaOver.invoke(_Metadata);
            ShowOverlay(true);
            break;
        case MouseEventType::EXIT:
            if (!OverrideMouseEvents) OnAreaExit.invoke();
            ShowOverlay(false);
            break;
        case MouseEventType::CLICK:
            if (!OverrideMouseEvents) OnAreaClick.invoke(_Metadata);
            break;
        default:
            break;
    }
}

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
