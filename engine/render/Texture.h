#pragma once
// Images in memory and the textures drawn from them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// RGBA pixels, 8 bits a channel, rows from the top. Empty (0 x 0) when invalid.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = Color::clear());
    bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t(width) * height * 4; }
    /// The pixel at (x, y) from the top left as a colour in [0, 1]; clear outside the image.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    const std::uint8_t* row(int y) const { return rgba.data() + std::size_t(y) * width * 4; }

    /// Writes the image as PNG; false (logged as "Bitmap: ...") when it cannot.
    bool savePng(const std::string& path) const;
};

/// A texture: pixels kept in memory plus the renderer's copy, made on first draw and remade
/// when the renderer changes. Shared by every sprite cut from it.
///
/// A scalable texture (an SVG) has a size of its own, `width()` x `height()`, in which sprites
/// are cut, but its pixels are made at the size it is drawn at: at its first drawing, again when
/// drawn much larger, and again after the screen's resolution changed; never above the screen.
/// Drawing maps the same rectangles onto whatever pixels it has.
class Texture {
public:
    /// Makes the image at `width` x `height` pixels; invalid (empty) when it cannot.
    using Rasteriser = std::function<Bitmap(int width, int height)>;

    Texture(Bitmap image, std::string name, bool placeholder = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(Bitmap image, std::string name, bool placeholder = false);
    /// A scalable texture of `width` x `height` made by `rasteriser`: its pixels are made when
    /// first drawn, at the drawn size. Null when a small check image cannot be made.
    static std::shared_ptr<Texture> createScalable(int width, int height, Rasteriser rasteriser,
                                                   std::string name);
    /// The magenta/black checker that stands in for a missing or broken image.
    static std::shared_ptr<Texture> placeholder(const std::string& name);

    /// The size sprites are cut in (a scalable texture's own size, whatever its pixels are).
    int width() const { return scalable_ ? scalable_->width : image_.width; }
    int height() const { return scalable_ ? scalable_->height : image_.height; }
    const std::string& name() const { return name_; }
    /// The pixels at `width()` x `height()` (a scalable texture makes them when first asked, for
    /// the few that read pixels: effects, hit tests by colour).
    const Bitmap& image() const;
    /// The pixels drawn from, which a scalable texture makes at its drawn size (at the screen's
    /// size, at most its own, when asked before its first drawing).
    const Bitmap& raster() const;
    bool isScalable() const { return scalable_ != nullptr; }
    /// Drawers, before the native texture: this frame shows the texture at `scale` screen pixels
    /// per pixel of its own size. A scalable texture remakes its pixels when that calls for it.
    void fitDrawnScale(float scale) const;
    /// True for the stand-in of an image that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    /// Smooth (linear) or nearest-pixel sampling; the placeholder is nearest.
    bool smooth = true;

    /// Replaces the pixels (a video frame, a drawing); uploaded on the next draw. A new size
    /// makes a new backend texture; sprites cut from the old size keep their rectangles. A
    /// scalable texture is plain pixels from then on.
    void setPixels(Bitmap image);
    /// Counts the changes of the pixels (setPixels), so a drawer can tell the picture changed.
    std::uint64_t version() const { return version_; }

    /// Engine only: the backend texture (SDL_Texture*) for `renderer` (SDL_Renderer*).
    void* nativeTexture(void* renderer) const;

private:
    void replaceRaster(Bitmap image) const;
    void ensureRaster() const;
    struct Scalable {
        int width = 0, height = 0;
        Rasteriser rasterise;
        float scale = 1;           // of the pixels made, against the own size
        bool made = false;         // more than the check made at loading
        bool fitted = false;       // made at a drawn size
        std::uint64_t screen = 0;  // the screen size they were fitted for
        Bitmap own;                // at the own size, once asked for
    };
    mutable Bitmap image_;
    mutable std::unique_ptr<Scalable> scalable_;
    std::string name_;
    bool placeholder_ = false;
    mutable void* native_ = nullptr;
    mutable std::uint64_t nativeGeneration_ = 0;
    mutable bool dirty_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine
