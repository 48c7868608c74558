#pragma once
// A UI image: a sprite stretched over the element's rectangle, or a plain coloured rectangle.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    /// Null draws a filled rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    /// Keeps the sprite's aspect ratio inside the rectangle, centred.
    bool preserveAspect = false;

protected:
    void drawUI(UIDrawContext& context, Color tinted) override;

public:
    void addPictureState(PictureHash& hash) const override;
};

}  // namespace engine
