#pragma once
// Draws a frame: every enabled camera in depth order, then the screen-space overlays, then the
// letterbox bars. The runtime attaches its renderer; tests and benchmarks may draw and read back.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/PictureHash.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class DrawContext;

struct RenderSystem {
    /// Runtime only: the backend renderer (SDL_Renderer*) frames are drawn with; null detaches.
    /// Textures made for an earlier renderer are remade on their next draw.
    static void attach(void* renderer);
    static void* renderer();
    /// Changes whenever a renderer is attached or detached.
    static std::uint64_t generation();

    /// Draws the current frame into the attached renderer (does not present it).
    static void drawFrame();

    /// A pixel rectangle of the frame, top-left origin.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// For a renderer whose picture stays between frames (the software renderer's surface): draws
    /// only the parts of the current frame that differ from the frame this call drew last, and
    /// returns those rectangles in `changed`, the whole frame when a change has no bounds (a
    /// camera, an overlay, the window). Returns false, drawing nothing, when nothing changed.
    static bool drawChanges(std::vector<PixelRect>& changed);
    /// The next drawChanges draws the whole frame (the picture kept in the renderer was lost).
    static void redrawAll();
    /// Draws the current frame and reads it back; an empty image (logged) without a renderer.
    static Bitmap capture();
    /// The picture in the attached renderer as it stands, without drawing; empty (logged) without one.
    static Bitmap readFrame();
    /// A fingerprint of the frame drawFrame would draw now: equal fingerprints, equal pictures.
    /// `changing` is set when a part of it changes every frame whatever its values (live
    /// particles, a renderer that cannot describe its picture).
    static std::uint64_t pictureHash(bool& changing);

    /// Drawing done after all cameras, in `order` (lower first), with a context mapping the main
    /// camera's view. The context is transient. Removed by `removeOverlay` or a new renderer.
    using Overlay = std::function<void(DrawContext& context)>;
    static int addOverlay(Overlay overlay);
    /// The same, with what the overlay's picture depends on (see pictureHash); an overlay added
    /// without it is taken to change every frame.
    using OverlayState = std::function<void(PictureHash& hash)>;
    static int addOverlay(Overlay overlay, OverlayState state);
    static void removeOverlay(int id);
};

}  // namespace engine
