#pragma once
// Base of everything drawn in the world: sorting layer, order in layer, bounds and a draw call.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PictureHash.h"

namespace engine {

class Camera;
class DrawContext;

/// Sorting layers, drawn in the order of this list; "Default" always exists and is first
/// unless the list places it elsewhere.
struct SortingLayers {
    static void set(std::vector<std::string> namesInDrawOrder);
    static const std::vector<std::string>& names();
    /// Position of `name` in the list; -1 when unknown.
    static int index(const std::string& name);
    static void reset();
};

/// Draw order: sorting layer, then order in layer, then depth (higher z first, so lower z is on
/// top), then creation order.
class RenderComponent : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color = Color::white();

    /// Draws into the frame; the context maps world units to pixels.
    virtual void draw(DrawContext& context) = 0;
    /// World-space bounds of what is drawn.
    virtual Rect bounds() const = 0;
    /// World-space bounds of every pixel `draw` may touch when drawn at `pixelsPerUnit` (bounds()
    /// grown by outlines, text running out of its box and the like): what is redrawn when this
    /// renderer changes, and what decides whether it is drawn into a changed part of the frame.
    virtual Rect paintedBounds(float pixelsPerUnit) const {
        (void)pixelsPerUnit;
        return bounds();
    }
    /// Whether `camera` draws this renderer (every camera does, unless a renderer says otherwise).
    virtual bool drawnBy(const Camera& camera) const {
        (void)camera;
        return true;
    }
    /// Whether drawing it cut to a rectangle gives the pixels of the whole drawing there (a
    /// picture scaled as it is drawn may sample differently when cut): if not, a frame where it
    /// would be drawn in part is drawn whole.
    virtual bool drawnInParts() const { return true; }
    /// When this renderer's own picture changed but not where it is drawn (a movie's next frame):
    /// the part of the frame's pixels (top-left origin) that differ, so only that part is drawn
    /// again. False when it cannot tell, and all it paints is drawn again.
    virtual bool changedPixels(Rect& pixels) const {
        (void)pixels;
        return false;
    }
    /// The part of `camera`'s view, in the frame's pixels (top-left origin), that drawing this
    /// covers with opaque pixels; empty when it covers none for sure. A view whose first drawn
    /// renderer covers it is not cleared to its background first.
    virtual Rect opaqueCover(const Camera& camera) const {
        (void)camera;
        return {};
    }
    int sortingLayerIndex() const;
    /// Adds what this renderer's picture depends on beyond its object's transform, its colour and
    /// its sorting (which the frame adds itself). A renderer that does not say calls
    /// `changing()`, so it is drawn every frame.
    virtual void addPictureState(PictureHash& hash) const { hash.changing(); }
};

/// A filled rectangle or ellipse of `size` world units centred on the object.
class ShapeRenderer : public RenderComponent {
public:
    enum class Shape { Rectangle, Ellipse };
    Shape shape = Shape::Rectangle;
    Vec2 size{1, 1};

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    void addPictureState(PictureHash& hash) const override;
};

/// What a renderer gets to draw with. Transient: valid during one draw call.
class DrawContext {
public:
    virtual ~DrawContext() = default;
    /// World point -> pixel of the frame (top-left origin).
    virtual Vec2 toPixels(Vec2 world) const = 0;
    virtual float pixelsPerUnit() const = 0;
    /// Filled axis-aligned rectangle in pixels.
    virtual void fillRectPixels(Rect pixels, Color color) = 0;
    /// Filled ellipse inside the pixel rectangle.
    virtual void fillEllipsePixels(Rect pixels, Color color) = 0;
    /// The backend's renderer handle (SDL_Renderer*) for engine modules; never used by kavo/.
    virtual void* nativeRenderer() const = 0;
    /// The camera drawing now; null in the overlay pass.
    virtual const Camera* camera() const { return nullptr; }
    /// The pixel rectangle of the view drawn into (top-left origin).
    virtual Rect viewportPixels() const { return {}; }
};

}  // namespace engine
