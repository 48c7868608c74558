#pragma once
// One invisible rectangle over a magazine spread: a dim highlight while the pointer is over it,
// and hover, leave and tap reported to its owner with the area's name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

namespace KavoUtils::Interface::VirtualRevista::Areas {

class ClickablePageArea : public engine::Component {
public:
    /// Raised with `Metadata` on a tap.
    engine::Event<const std::string&> OnAreaClick;
    /// Raised with `Metadata` in every processed frame the pointer stays over the area.
    engine::Event<const std::string&> OnAreaOver;
    /// Raised when the pointer leaves.
    engine::Event<> OnAreaExit;

    /// True: the area still highlights but raises none of its events.
    bool OverrideMouseEvents = false;
    /// False: the area ignores the pointer entirely (no highlight, no events).
    bool CaptureEvents = true;
    /// The highlight colour (r, g, b, a).
    engine::Color OverlayColorVector{0.25f, 0.25f, 0.25f, 0.25f};
    /// The highlight; empty when the "Draw/rect" texture is missing or too small.
    engine::Handle<engine::SpriteRenderer> AreaRenderer;

    ClickablePageArea() = default;
    /// Areas are made by code, one object each; a copy keeps no subscribers.
    ClickablePageArea(const ClickablePageArea& other)
        : engine::Component(other),
          OverrideMouseEvents(other.OverrideMouseEvents),
          CaptureEvents(other.CaptureEvents),
          OverlayColorVector(other.OverlayColorVector),
          _Metadata(other._Metadata) {}

    const std::string& Metadata() const { return _Metadata; }
    void setMetadata(std::string metadata) { _Metadata = std::move(metadata); }

    /// Call right after adding the component: centres the object on the rectangle (world units,
    /// lower-left corner x, y; width and height > 0), adds the transparent highlight on the
    /// "Default" layer at order 1 and a box collider of width x height.
    void InitArea(float x, float y, float width, float height, std::string metadata);
    /// Shows the highlight colour, or makes the area fully transparent.
    void ShowOverlay(bool show);
    /// The handler bound to the area's own mouse-event component.
    void OnBookAreaClick(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void start() override;

private:
    std::string _Metadata;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
