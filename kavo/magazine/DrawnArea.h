#pragma once
// An area being drawn over a spread by whoever authors the page-area files: its outline, a text
// field for its name and a button that removes it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Canvas;
class InputField;
class LineRenderer;
class Object;
}  // namespace engine

namespace KavoUtils::Interface::VirtualRevista::Areas {

/// The page of the spread an area lies on.
enum class DrawAreaSide : int { Left = 0, Right = 1 };

class DrawnArea : public engine::Component {
public:
    /// A rectangle as drawn: lower-left corner and size in world units; the height may be
    /// negative when it was drawn downwards.
    struct AreaRect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    // Scene values
    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::InputField> _metadataInputField;
    engine::Handle<engine::LineRenderer> _lineRenderer;
    engine::Handle<engine::Object> _removeButton;
    AreaRect _areaRect;

    /// Raised with this area when its remove button is tapped, just before it is destroyed.
    engine::Event<DrawnArea*> OnDrawnAreaRemove;

    DrawnArea() = default;
    DrawnArea(const DrawnArea&) = delete;

    /// Right when the rectangle starts right of the spread's middle (x > 0), else Left.
    DrawAreaSide Side() const { return _areaRect.x > 0 ? DrawAreaSide::Right : DrawAreaSide::Left; }
    /// The name typed into the area's field (the stored name without a field).
    std::string Metadata() const;
    /// Stores the name and shows it in the field.
    void setMetadata(const std::string& metadata);

protected:
    void start() override;

private:
    std::string _metadata;
};

}  // namespace KavoUtils::Interface::VirtualRevista::Areas
