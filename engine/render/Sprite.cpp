/*
 * Makes sprites whose rectangle is fitted inside an existing texture, and places their bounds
 * around the pivot.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (!texture) {
        texture = Texture::placeholder(name);
        rect = {0, 0, float(texture->width()), float(texture->height())};
    }
    const float tw = float(texture->width()), th = float(texture->height());
    // The position is clamped first because the size limit is what remains beyond it: on a texture
    // 64 wide, x 50 and w 30 give w 14.
    rect.x = std::clamp(rect.x, 0.f, tw);
    rect.y = std::clamp(rect.y, 0.f, th);
    rect.w = std::clamp(rect.w, 0.f, tw - rect.x);
    rect.h = std::clamp(rect.h, 0.f, th - rect.y);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    s->name_ = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, std::string_view name) {
    // The size is read before the texture is moved away. A null texture passes an empty rectangle,
    // which the other overload replaces with the placeholder's.
    Rect r = texture ? Rect{0, 0, float(texture->width()), float(texture->height())} : Rect{};
    return create(std::move(texture), r, {0.5f, 0.5f}, 100.f, std::string(name));
}

Rect Sprite::localBounds() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

}  // namespace engine
