#pragma once
// Images in memory and the textures drawn from them.

#include <cstdint>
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
class Texture {
public:
    Texture(Bitmap image, std::string name, bool placeholder = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(Bitmap image, std::string name, bool placeholder = false);
    /// The magenta/black checker that stands in for a missing or broken image.
    static std::shared_ptr<Texture> placeholder(const std::string& name);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const std::string& name() const { return name_; }
    const Bitmap& image() const { return image_; }
    /// True for the stand-in of an image that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    /// Smooth (linear) or nearest-pixel sampling; the placeholder is nearest.
    bool smooth = true;

    /// Replaces the pixels (a video frame, a drawing); uploaded on the next draw. A new size
    /// makes a new backend texture; sprites cut from the old size keep their rectangles.
    void setPixels(Bitmap image);
    /// Counts the changes of the pixels (setPixels), so a drawer can tell the picture changed.
    std::uint64_t version() const { return version_; }

    /// Engine only: the backend texture (SDL_Texture*) for `renderer` (SDL_Renderer*).
    void* nativeTexture(void* renderer) const;

private:
    Bitmap image_;
    std::string name_;
    bool placeholder_ = false;
    mutable void* native_ = nullptr;
    mutable std::uint64_t nativeGeneration_ = 0;
    mutable bool dirty_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine
