/*
 * Keeps images in memory and turns them into SDL textures on demand. A drawer calls fitDrawnScale,
 * which may remake a scalable texture's pixels, and then nativeTexture, which creates the SDL
 * texture or uploads pixels marked dirty. These calls are const, so the pixels and the native
 * texture are mutable caches. native_ may be used or destroyed only while nativeGeneration_
 * matches the current renderer generation, because SDL frees a renderer's textures along with it.
 */
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Console.h"
#include "engine/render/Display.h"
#include "engine/render/SdlDraw.h"

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

// Negative sizes become 0, which leaves an empty bitmap that valid() rejects.
Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(std::size_t(width) * height * 4);
    const std::uint8_t px[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Bitmap::setPixel(int x, int y, Color c) {
    // Writes outside the image are dropped, as reads there give clear.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

bool Bitmap::savePng(const std::string& path) const {
    if (!valid()) {
        Console::error("Bitmap: cannot save an empty image to " + path);
        return false;
    }
    SDL_Surface* s = sdl::surfaceFromRgba(rgba.data(), width, height);
    if (!s) {
        Console::error(std::string("Bitmap: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    // Freed before the result is looked at, so a failed write does not leak the surface.
    SDL_FreeSurface(s);
    if (!ok) Console::error("Bitmap: cannot write " + path + ": " + IMG_GetError());
    return ok;
}

Texture::Texture(Bitmap image, std::string name, bool placeholder)
    : image_(std::move(image)), name_(std::move(name)), placeholder_(placeholder) {
    if (placeholder_) smooth = false;
}

Texture::~Texture() {
    // A texture of a renderer that is gone was freed with it.
    if (native_ && nativeGeneration_ == sdl::rendererGeneration()) {
        sdl::forgetScaledCopies(static_cast<SDL_Texture*>(native_));
        SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
    }
}

std::shared_ptr<Texture> Texture::create(Bitmap image, std::string name, bool placeholder) {
    return std::make_shared<Texture>(std::move(image), std::move(name), placeholder);
}

std::shared_ptr<Texture> Texture::placeholder(const std::string& name) {
    constexpr int kSize = 64, kCell = 16;
    Bitmap img(kSize, kSize);
    // Cells alternate by the parity of column plus row: pixel (20, 5) is in cell (1, 0), an odd
    // sum, so black.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            img.setPixel(x, y, ((x / kCell + y / kCell) % 2 == 0) ? Color{1, 0, 1, 1} : Color::black());
    return create(std::move(img), name, true);
}

namespace {

std::uint64_t screenKey() {
    // Width goes in the high half and height in the low one, so a single comparison notices a
    // change of either, a swap included.
    return (static_cast<std::uint64_t>(std::max(0, Display::width())) << 32) |
           static_cast<std::uint32_t>(std::max(0, Display::height()));
}

// The largest scale worth making: the whole image inside the screen (no limit before there is one).
float screenCap(int width, int height) {
    if (Display::width() <= 0 || Display::height() <= 0 || width <= 0 || height <= 0) return 1e9f;
    // The tighter side decides: a 400 x 200 image on a 1920 x 1080 screen gives min(4.8, 5.4) =
    // 4.8.
    return std::min(static_cast<float>(Display::width()) / width,
                    static_cast<float>(Display::height()) / height);
}

Bitmap rasteriseAt(const Texture::Rasteriser& rasterise, int width, int height, float scale) {
    // Each side keeps at least one pixel, so a thin image scaled far down is not asked for at size
    // 0.
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    return rasterise(w, h);
}

}  // namespace

std::shared_ptr<Texture> Texture::createScalable(int width, int height, Rasteriser rasteriser,
                                                 std::string name) {
    if (width <= 0 || height <= 0 || !rasteriser) return nullptr;
    // A broken file shows here, for the price of a few pixels; the real ones wait for a drawing.
    constexpr float kCheckSide = 16;
    // A 512 x 256 image is checked at 16 x 8; one already within 16 pixels is checked at its own
    // size, not enlarged.
    const float checkScale = std::min(1.f, kCheckSide / static_cast<float>(std::max(width, height)));
    Bitmap check = rasteriseAt(rasteriser, width, height, checkScale);
    if (!check.valid()) return nullptr;
    auto t = create(std::move(check), std::move(name));
    t->scalable_ = std::make_unique<Scalable>();
    t->scalable_->width = width;
    t->scalable_->height = height;
    t->scalable_->rasterise = std::move(rasteriser);
    // Taken from the pixels received, not the scale asked for, since rounding to whole pixels
    // shifts it. `made` stays false, so the check image gives way to a real one at first use.
    t->scalable_->scale = static_cast<float>(t->image_.width) / width;
    return t;
}

void Texture::ensureRaster() const {
    if (!scalable_ || scalable_->made) return;
    Scalable& s = *scalable_;
    // Set before the attempt, so a failure is not repeated on every call and the check image stays
    // in use. `fitted` is left false, which lets the next fitDrawnScale still adjust the size.
    s.made = true;
    Bitmap img = rasteriseAt(s.rasterise, s.width, s.height, std::min(1.f, screenCap(s.width, s.height)));
    if (!img.valid()) return;
    s.scale = static_cast<float>(img.width) / s.width;
    replaceRaster(std::move(img));
}

const Bitmap& Texture::raster() const {
    ensureRaster();
    return image_;
}

const Bitmap& Texture::image() const {
    // When the drawn pixels happen to have the own size they serve directly. Otherwise a separate
    // copy is made and kept, leaving the drawn ones alone. The reference returned lasts only until
    // the pixels are next replaced.
    if (!scalable_ || (image_.width == scalable_->width && image_.height == scalable_->height)) return image_;
    Scalable& s = *scalable_;
    if (!s.own.valid()) s.own = s.rasterise(s.width, s.height);
    return s.own.valid() ? s.own : image_;
}

void Texture::fitDrawnScale(float scale) const {
    // Written as a negation so that NaN is turned away along with zero and negative scales.
    if (!scalable_ || !(scale > 0)) return;
    Scalable& s = *scalable_;
    // Small enough to stay sharp when it grows a little, and no finer than the screen.
    constexpr float kMuchLarger = 1.25f, kMuchSmaller = 0.75f, kFloor = 0.25f;
    const float cap = screenCap(s.width, s.height);
    const float wanted = std::min(scale, cap);
    float target = s.scale;
    const bool firstDrawing = !s.made;
    if (firstDrawing) {
        // Made at the size it is drawn at, with the same floor as below.
        s.made = s.fitted = true;
        s.screen = screenKey();
        // The floor is itself capped by the screen: drawn at 0.05 with a cap of 4 it is made at
        // 0.25, but with a cap of 0.1 at 0.1.
        target = std::max(wanted, std::min(kFloor, cap));
    } else if (!s.fitted || s.screen != screenKey()) {
        // The first drawing after loading, or after a resolution change: the size it is drawn
        // at, with a floor so a sprite that pops in from nothing does not start as a speck.
        s.fitted = true;
        s.screen = screenKey();
        const float fitted = std::max(wanted, std::min(kFloor, cap));
        // Pixels within 0.75 to 1.25 times the size needed are kept: made at 1, a fit of 1.2
        // changes nothing and 1.3 remakes them.
        if (fitted > s.scale * kMuchLarger || fitted < s.scale * kMuchSmaller) target = fitted;
    } else if (wanted > s.scale * kMuchLarger) {
        // Drawn much larger than made: made again with room to grow.
        target = std::min(cap, wanted * kMuchLarger);
    }
    // Growth leaves headroom: made at 1 and drawn at 1.3, the target is 1.625, which then lasts
    // until about 2.03. Shrinking on an unchanged screen keeps the larger pixels. A first drawing
    // goes on even when the scales match, because only the check image exists by then.
    if (target == s.scale && !firstDrawing) return;
    Bitmap next = rasteriseAt(s.rasterise, s.width, s.height, target);
    // On failure the old pixels and their scale stay together, so the texture can still be drawn.
    if (!next.valid()) return;
    s.scale = static_cast<float>(next.width) / s.width;
    replaceRaster(std::move(next));
}

void Texture::replaceRaster(Bitmap image) const {
    // An SDL texture's size is fixed, so a new size needs a new texture, while an equal size is
    // just uploaded again through dirty_. Unlike setPixels, this leaves version_ alone: the
    // picture is the same, only finer or coarser.
    if (native_ && nativeGeneration_ == sdl::rendererGeneration() &&
        (image.width != image_.width || image.height != image_.height)) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
        native_ = nullptr;
    }
    image_ = std::move(image);
    dirty_ = true;
}

void Texture::setPixels(Bitmap image) {
    // Dropped first so that width() and height() follow the new image and later fits do nothing.
    scalable_.reset();
    if (native_ && nativeGeneration_ == sdl::rendererGeneration() &&
        (image.width != image_.width || image.height != image_.height)) {
        sdl::forgetScaledCopies(static_cast<SDL_Texture*>(native_));
        SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
        native_ = nullptr;
    }
    image_ = std::move(image);
    dirty_ = true;
    // The Texture pointer stays the same, so this count is what shows SpriteRenderer's picture
    // hash that the content changed.
    ++version_;
}

namespace {

// Uploads the RGBA image into `t`, converted to the texture's format when that differs, and
// marks it opaque when no pixel lets anything through.
void upload(SDL_Texture* t, const Bitmap& image) {
    sdl::forgetScaledCopies(t);
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    const int pitch = image.width * 4;
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(t, nullptr, image.rgba.data(), pitch);
    } else {
        // The buffer and pitch are those of the RGBA image, so the target format must also take 4
        // bytes a pixel.
        std::vector<std::uint8_t> converted(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch, format,
                          converted.data(), pitch);
        SDL_UpdateTexture(t, nullptr, converted.data(), pitch);
    }
    bool opaque = true;
    // Looks at alpha bytes only and stops at the first below 255. It runs on every upload, so the
    // mark follows the current pixels.
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    sdl::markOpaque(t, opaque);
}

}  // namespace

void* Texture::nativeTexture(void* renderer) const {
    // Covers callers that did not fit a scale first; after fitDrawnScale it does nothing.
    ensureRaster();
    if (!renderer || !image_.valid()) return nullptr;
    if (native_ && nativeGeneration_ == sdl::rendererGeneration()) {
        if (dirty_) {
            upload(static_cast<SDL_Texture*>(native_), image_);
            dirty_ = false;
        }
        return native_;
    }
    // Cleared without being destroyed, since a texture of an earlier renderer went with it. If
    // creation fails below, native_ stays null and the next draw tries again.
    native_ = nullptr;
    dirty_ = false;
    auto* r = static_cast<SDL_Renderer*>(renderer);
    SDL_Texture* t =
        SDL_CreateTexture(r, sdl::textureFormat(), SDL_TEXTUREACCESS_STATIC, image_.width, image_.height);
    // Falls back to RGBA32 when the preferred format is refused; upload asks the texture for its
    // format, so either works.
    if (!t && sdl::textureFormat() != SDL_PIXELFORMAT_RGBA32)
        t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image_.width,
                              image_.height);
    if (!t) {
        Console::error("Texture: cannot create '" + name_ + "': " + SDL_GetError());
        return nullptr;
    }
    upload(t, image_);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    native_ = t;
    nativeGeneration_ = sdl::rendererGeneration();
    return native_;
}

}  // namespace engine
