#pragma once
// Shows a media player's latest frame over the whole view of the camera drawing it, scaled to
// fit with its aspect kept (bars left bare), tinted by `color`.

#include <cstdint>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class MediaPlayer;

class MovieDisplay : public RenderComponent {
public:
    MovieDisplay();
    /// Copies keep the settings, not the uploaded picture.
    MovieDisplay(const MovieDisplay& other);
    ~MovieDisplay() override;

    /// The player whose frames are shown; the MediaPlayer on the same object when unset.
    Handle<MediaPlayer> player;
    /// Keeps the movie's aspect ratio inside the view (the rest stays the camera's background);
    /// false stretches it over the whole view.
    bool preserveAspect = true;

    /// The player shown now (the set one, else the one on this object), or null.
    MediaPlayer* source() const;
    /// Where the picture lands in the frame's pixels (top-left origin) for a view of `view`
    /// pixels and a movie of `width` x `height`; empty for an empty movie.
    static Rect fitRect(Rect view, int width, int height, bool preserveAspect);

    void draw(DrawContext& context) override;
    /// The main camera's view (the display fills any view it is drawn in).
    Rect bounds() const override;
    /// A GPU renderer scales the frame as it draws it; the software renderer copies a picture
    /// made at the size it lands, which cut to a part gives the same pixels.
    bool drawnInParts() const override;
    /// The rows of the screen that the next picture changes, when the one shown is the picture
    /// before it, drawn at the same place and tint.
    bool changedPixels(Rect& pixels) const override;
    /// Where a shown frame lands, when it is opaque and drawn by the software renderer (which
    /// lands it on whole pixels).
    Rect opaqueCover(const Camera& camera) const override;
    void addPictureState(PictureHash& hash) const override;

    struct Impl;

protected:
    void onDestroy() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
