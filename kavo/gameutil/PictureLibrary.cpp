/*
 * Turns a picture name into its art path and builds a sprite object from it.
 */
#include "kavo/gameutil/PictureLibrary.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/SceneBasics.h"

namespace KavoUtils::GameUtil {

std::string PictureLibrary::art(const std::string& picture) {
    return "pictures/" + picture;
}

engine::Object* PictureLibrary::addPicture(engine::Object* parent, const std::string& name,
                                           const std::string& picture, engine::Vec2 at, int order,
                                           engine::Vec2 size) {
    // addSprite takes size before order, the reverse of this method's parameters, so keep the
    // swap.
    return &Common::addSprite(parent, name, art(picture), at, size, order).object();
}

}  // namespace KavoUtils::GameUtil
