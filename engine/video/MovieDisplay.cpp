#include "engine/video/MovieDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlDraw.h"
#include "engine/render/Stretch.h"
#include "engine/video/MediaPlayer.h"

namespace engine {

namespace {
using Layout = MediaPlayer::FrameLayout;
constexpr bool kLittle = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// How the picture is kept: the texture's format, the player's byte layout that fills it, and
// whether that format has alpha (then the padding byte must be made opaque).
struct PictureFormat {
    Uint32 texture;
    Layout layout;
    bool alpha;
};

// The picture in the format of what it is drawn into, so the software renderer copies and scales
// it straight into the frame; in any other format SDL scales it into a full-frame scratch picture
// made for every frame and then converts that pixel by pixel. GPU renderers take the bytes as
// the player draws them fastest.
PictureFormat pictureFormat(Uint32 target) {
    struct Entry {
        Uint32 format;
        Layout layout;  // the format's bytes in memory on this machine
        bool alpha;
    };
    static constexpr Entry kEntries[] = {
        {SDL_PIXELFORMAT_XBGR8888, kLittle ? Layout::RGBX : Layout::XBGR, false},
        {SDL_PIXELFORMAT_ABGR8888, kLittle ? Layout::RGBX : Layout::XBGR, true},
        {SDL_PIXELFORMAT_XRGB8888, kLittle ? Layout::BGRX : Layout::XRGB, false},
        {SDL_PIXELFORMAT_ARGB8888, kLittle ? Layout::BGRX : Layout::XRGB, true},
        {SDL_PIXELFORMAT_RGBX8888, kLittle ? Layout::XBGR : Layout::RGBX, false},
        {SDL_PIXELFORMAT_RGBA8888, kLittle ? Layout::XBGR : Layout::RGBX, true},
        {SDL_PIXELFORMAT_BGRX8888, kLittle ? Layout::XRGB : Layout::BGRX, false},
        {SDL_PIXELFORMAT_BGRA8888, kLittle ? Layout::XRGB : Layout::BGRX, true},
    };
    for (const Entry& e : kEntries)
        if (e.format == target) return {e.format, e.layout, e.alpha};
    return {kEntries[0].format, kEntries[0].layout, false};
}

// Where a picture fitted at `fit` lands in whole pixels, as the software renderer copies it.
SDL_Rect wholePixels(const Rect& fit) {
    const int left = static_cast<int>(std::lround(fit.x)), top = static_cast<int>(std::lround(fit.y));
    return {left, top, static_cast<int>(std::lround(fit.x + fit.w)) - left,
            static_cast<int>(std::lround(fit.y + fit.h)) - top};
}
}  // namespace

// The renderer's copy of the picture. A texture of a renderer that is gone was freed with it,
// so it is only destroyed while its generation is current.
struct MovieDisplay::Impl {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;
    int width = 0, height = 0;
    Uint32 format = 0;
    const MediaPlayer* uploadedFrom = nullptr;
    const std::uint8_t* uploadedPixels = nullptr;
    std::uint64_t uploadedFrame = 0;
    PictureStretcher stretcher;
    // How the picture was last drawn: where, how tinted and in which order.
    SDL_Rect drawnAt{0, 0, 0, 0};
    SDL_Color drawnTint{0, 0, 0, 0};
    int drawnLayer = 0, drawnOrder = 0;

    ~Impl() { release(); }

    void release() {
        if (texture && generation == sdl::rendererGeneration()) SDL_DestroyTexture(texture);
        texture = nullptr;
        width = height = 0;
        format = 0;
        uploadedFrom = nullptr;
        uploadedPixels = nullptr;
        uploadedFrame = 0;
    }

    /// The texture holding the player's latest frame at `shownW` x `shownH` (0 x 0: the frame's
    /// own size), or null when there is none to show. A frame of another size is scaled here
    /// into the texture, once per frame.
    SDL_Texture* frameTexture(SDL_Renderer* renderer, const MediaPlayer& player, int shownW, int shownH) {
        const PictureFormat want = pictureFormat(sdl::targetFormat());
        const std::uint8_t* pixels = player.frameIn(want.layout, want.alpha);
        const int frameW = player.frameWidth(), frameH = player.frameHeight();
        if (!pixels || frameW <= 0 || frameH <= 0) return nullptr;
        const int w = shownW > 0 ? shownW : frameW, h = shownH > 0 ? shownH : frameH;
        if (texture && generation != sdl::rendererGeneration()) texture = nullptr;
        if (!texture || w != width || h != height || want.texture != format) {
            release();
            texture = SDL_CreateTexture(renderer, want.texture, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture) {
                Console::error(std::string("VIDEO: cannot make the movie picture: ") + SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            generation = sdl::rendererGeneration();
            format = want.texture;
            width = w;
            height = h;
        }
        // Uploaded once per new frame, however often the frame is drawn.
        if (uploadedFrom == &player && uploadedPixels == pixels && uploadedFrame == player.pictureCount())
            return texture;
        if (w == frameW && h == frameH) {
            if (SDL_UpdateTexture(texture, nullptr, pixels, player.framePitch()) != 0) return nullptr;
        } else {
            // When the texture holds the picture before this one, only the rows made from the
            // rows that changed are made again.
            int from = 0, to = h;
            if (uploadedFrom == &player && uploadedPixels && uploadedFrame + 1 == player.pictureCount()) {
                int first = 0, last = -1;
                player.changedRows(first, last);
                stretcher.rowsMadeFrom(frameW, frameH, w, h, first, last, from, to);
            }
            if (from < to) {
                const SDL_Rect rows{0, from, w, to - from};
                void* target = nullptr;
                int targetPitch = 0;
                if (SDL_LockTexture(texture, &rows, &target, &targetPitch) != 0) return nullptr;
                stretcher.stretchRows(pixels, frameW, frameH, player.framePitch(),
                                      static_cast<std::uint8_t*>(target), w, h, targetPitch, from, to);
                SDL_UnlockTexture(texture);
            }
        }
        uploadedFrom = &player;
        uploadedPixels = pixels;
        uploadedFrame = player.pictureCount();
        return texture;
    }
};

MovieDisplay::MovieDisplay() : impl_(std::make_unique<Impl>()) {}

MovieDisplay::MovieDisplay(const MovieDisplay& other)
    : RenderComponent(other),
      player(other.player),
      preserveAspect(other.preserveAspect),
      impl_(std::make_unique<Impl>()) {}

MovieDisplay::~MovieDisplay() = default;

MediaPlayer* MovieDisplay::source() const {
    if (MediaPlayer* p = player.get()) return p;
    return isDestroyed() ? nullptr : object().getComponent<MediaPlayer>();
}

Rect MovieDisplay::fitRect(Rect view, int width, int height, bool keepAspect) {
    if (width <= 0 || height <= 0 || view.w <= 0 || view.h <= 0) return {};
    if (!keepAspect) return view;
    const float scale = std::min(view.w / static_cast<float>(width), view.h / static_cast<float>(height));
    const float w = width * scale, h = height * scale;
    return {view.x + (view.w - w) / 2, view.y + (view.h - h) / 2, w, h};
}

void MovieDisplay::draw(DrawContext& context) {
    MediaPlayer* p = source();
    auto* renderer = static_cast<SDL_Renderer*>(context.nativeRenderer());
    if (!p || !renderer) return;
    // A movie larger than the view is converted at the size it is shown, not converted large
    // and then shrunk.
    const Rect view = context.viewportPixels();
    p->setMaxFrameSize(static_cast<int>(std::ceil(view.w)), static_cast<int>(std::ceil(view.h)));
    const Rect fit = fitRect(view, p->frameWidth(), p->frameHeight(), preserveAspect);
    if (fit.w <= 0 || fit.h <= 0) return;
    // A software renderer gets the picture already at the size it lands, whole pixels, and
    // copies it as it is: SDL's own smooth scaling costs it about three times as much.
    const bool software = sdl::targetFormat() != 0;
    const SDL_Rect landing = wholePixels(fit);
    if (software && (landing.w <= 0 || landing.h <= 0)) return;
    SDL_Texture* t = software ? impl_->frameTexture(renderer, *p, landing.w, landing.h)
                              : impl_->frameTexture(renderer, *p, 0, 0);
    if (!t) return;
    const SDL_Color tint = sdl::toSdl(color);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    // The picture itself is opaque: blending it costs a software renderer a read of every
    // pixel under it for nothing, unless the tint fades it.
    SDL_SetTextureBlendMode(t, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    impl_->drawnAt = landing;
    impl_->drawnTint = tint;
    impl_->drawnLayer = sortingLayerIndex();
    impl_->drawnOrder = sortingOrder;
    if (software) {
        SDL_RenderCopy(renderer, t, nullptr, &landing);
        return;
    }
    const SDL_FRect rect{fit.x, fit.y, fit.w, fit.h};
    SDL_RenderCopyF(renderer, t, nullptr, &rect);
}

bool MovieDisplay::drawnInParts() const {
    return sdl::targetFormat() != 0;
}

bool MovieDisplay::changedPixels(Rect& pixels) const {
    const MediaPlayer* p = source();
    const Impl& d = *impl_;
    if (!p || sdl::targetFormat() == 0 || !d.texture || d.uploadedFrom != p ||
        d.uploadedFrame + 1 != p->pictureCount())
        return false;
    const SDL_Color tint = sdl::toSdl(color);
    if (tint.r != d.drawnTint.r || tint.g != d.drawnTint.g || tint.b != d.drawnTint.b ||
        tint.a != d.drawnTint.a || sortingLayerIndex() != d.drawnLayer || sortingOrder != d.drawnOrder)
        return false;
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Rect fit = fitRect(cam->viewportPixels(), p->frameWidth(), p->frameHeight(), preserveAspect);
    const SDL_Rect landing = wholePixels(fit);
    if (!SDL_RectEquals(&landing, &d.drawnAt) || landing.w != d.width || landing.h != d.height) return false;
    int first = 0, last = -1, from = 0, to = 0;
    p->changedRows(first, last);
    impl_->stretcher.rowsMadeFrom(p->frameWidth(), p->frameHeight(), landing.w, landing.h, first, last, from,
                                  to);
    pixels = {static_cast<float>(landing.x), static_cast<float>(landing.y + from),
              static_cast<float>(landing.w), static_cast<float>(to - from)};
    return true;
}

Rect MovieDisplay::opaqueCover(const Camera& camera) const {
    const MediaPlayer* p = source();
    if (!p || !impl_->texture || sdl::targetFormat() == 0 || sdl::toSdl(color).a != 255 ||
        p->frameWidth() <= 0 || p->frameHeight() <= 0)
        return {};
    const SDL_Rect landing =
        wholePixels(fitRect(camera.viewportPixels(), p->frameWidth(), p->frameHeight(), preserveAspect));
    return {static_cast<float>(landing.x), static_cast<float>(landing.y), static_cast<float>(landing.w),
            static_cast<float>(landing.h)};
}

Rect MovieDisplay::bounds() const {
    if (const Camera* cam = Camera::main()) return cam->worldView();
    return {-9.6f, -5.4f, 19.2f, 10.8f};
}

void MovieDisplay::onDestroy() {
    impl_->release();
}

void MovieDisplay::addPictureState(PictureHash& hash) const {
    const MediaPlayer* p = source();
    hash.add(p).add(preserveAspect);
    // A new picture is drawn at the movie's own frame rate; a frame that repeats the one
    // before is not drawn again.
    if (p) hash.add(p->pictureCount()).add(p->frameWidth()).add(p->frameHeight()).add(p->isOpen());
}

}  // namespace engine
