/*
 * Prepares a drawn rectangle for editing: start wires the remove button and the name field, draws
 * the outline, adds a trigger collider and places the field over the rectangle. A part whose
 * handle is empty is skipped. The name is held twice: setMetadata writes both copies, typing
 * updates the stored one, and reading prefers the field. The rectangle must be set before start,
 * which lays everything out once.
 */
#include "kavo/magazine/DrawnArea.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/events/MouseEventSystem.h"

namespace KavoUtils::Interface::VirtualRevista::Areas {

std::string DrawnArea::Metadata() const {
    if (const engine::InputField* field = _metadataInputField.get()) return field->text();
    return _metadata;
}

void DrawnArea::setMetadata(const std::string& metadata) {
    _metadata = metadata;
    if (engine::InputField* field = _metadataInputField.get()) field->setText(metadata);
}

void DrawnArea::start() {
    auto self = handle<DrawnArea>();
    if (engine::Object* remove = _removeButton.get()) {
        remove->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent.add(
            [self](engine::Object*, KavoUtils::Events::MouseEventType type) {
                DrawnArea* area = self.get();
                if (!area || type != KavoUtils::Events::MouseEventType::CLICK) return;
                // Listeners are told before the object is destroyed, so the pointer they receive
                // is still valid during the call; they must not keep it.
                area->OnDrawnAreaRemove.invoke(area);
                engine::Object::destroy(&area->object());
            },
            this);
        // For a positive width this is the lower right corner: x 2, y 1 and width 4 put the button
        // at (6, 1).
        remove->transform().setPosition({_areaRect.x + _areaRect.width, _areaRect.y, 0});
    }
    if (engine::Canvas* canvas = _canvas.get())
        if (Common::KAVOCam* cam = Common::KAVOCam::Instance.get()) canvas->worldCamera = cam->attachedCamera;
    if (engine::InputField* field = _metadataInputField.get())
        field->onValueChanged.add(
            [self](const std::string& text) {
                if (DrawnArea* area = self.get()) area->_metadata = text;
            },
            this);

    const AreaRect& r = _areaRect;
    if (engine::LineRenderer* line = _lineRenderer.get()) {
        line->loop = true;
        line->setPositions({{r.x, r.y},
                            {r.x, r.y + r.height},
                            {r.x + r.width, r.y + r.height},
                            {r.x + r.width, r.y},
                            {r.x, r.y}});
    }
    // A side may be negative, so the collider takes absolute values: -3 x 2 becomes 3 x 2. A
    // rectangle with a zero side gets no collider.
    if (r.width != 0 && r.height != 0) {
        auto& collider = object().addComponent<engine::BoxCollider2D>();
        collider.setSize({std::fabs(r.width), std::fabs(r.height)});
        collider.setTrigger(true);
    }

    // The field sits on the rectangle's centre, relative to the centre of a 1920 x 1080 canvas.
    if (engine::InputField* field = _metadataInputField.get())
        if (engine::Camera* cam = engine::Camera::main())
            if (auto* rect = field->object().getComponent<engine::RectTransform>()) {
                // A centre at screen point (1200, 600) gives the anchored position (240, 60). It
                // is worked out only here, so a later camera move does not shift the field.
                const engine::Vec2 centre = cam->worldToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
                rect->anchoredPosition = {centre.x - 960.f, centre.y - 540.f};
            }
}

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
