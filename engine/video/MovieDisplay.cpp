#include "engine/video/MovieDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlDraw.h"
#include "engine/video/MediaPlayer.h"

namespace engine {

namespace {
// Bytes R, G, B and one ignored, in memory order: the player's frames as it draws them.
constexpr Uint32 kRGBX =
    SDL_BYTEORDER == SDL_BIG_ENDIAN ? SDL_PIXELFORMAT_RGBX8888 : SDL_PIXELFORMAT_XBGR8888;
}  // namespace

// The renderer's copy of the picture. A texture of a renderer that is gone was freed with it,
// so it is only destroyed while its generation is current.
struct MovieDisplay::Impl {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;
    int width = 0, height = 0;
    const MediaPlayer* uploadedFrom = nullptr;
    const std::uint8_t* uploadedPixels = nullptr;
    std::uint64_t uploadedFrame = 0;

    ~Impl() { release(); }

    void release() {
        if (texture && generation == sdl::rendererGeneration()) SDL_DestroyTexture(texture);
        texture = nullptr;
        width = height = 0;
        uploadedFrom = nullptr;
        uploadedPixels = nullptr;
        uploadedFrame = 0;
    }

    /// The texture holding the player's latest frame, or null when there is none to show.
    SDL_Texture* frameTexture(SDL_Renderer* renderer, const MediaPlayer& player) {
        const std::uint8_t* pixels = player.frameRGBX();
        const int w = player.frameWidth(), h = player.frameHeight();
        if (!pixels || w <= 0 || h <= 0) return nullptr;
        if (texture && generation != sdl::rendererGeneration()) texture = nullptr;
        if (!texture || w != width || h != height) {
            release();
            texture = SDL_CreateTexture(renderer, kRGBX, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture) {
                Console::error(std::string("VIDEO: cannot make the movie picture: ") + SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            generation = sdl::rendererGeneration();
            width = w;
            height = h;
        }
        // Uploaded once per new frame, however often the frame is drawn.
        if (uploadedFrom != &player || uploadedPixels != pixels || uploadedFrame != player.frameCount()) {
            if (SDL_UpdateTexture(texture, nullptr, pixels, player.framePitch()) != 0) return nullptr;
            uploadedFrom = &player;
            uploadedPixels = pixels;
            uploadedFrame = player.frameCount();
        }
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
    SDL_Texture* t = impl_->frameTexture(renderer, *p);
    if (!t) return;
    const Rect dst = fitRect(view, impl_->width, impl_->height, preserveAspect);
    if (dst.w <= 0 || dst.h <= 0) return;
    const SDL_Color tint = sdl::toSdl(color);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    // The picture itself is opaque: blending it costs a software renderer a read of every
    // pixel under it for nothing, unless the tint fades it.
    SDL_SetTextureBlendMode(t, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderCopyF(renderer, t, nullptr, &rect);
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
    // A new frame is a new picture: the movie is drawn at its own frame rate.
    if (p) hash.add(p->frameCount()).add(p->frameWidth()).add(p->frameHeight()).add(p->isOpen());
}

}  // namespace engine
