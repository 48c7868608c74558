/*
 * Keeps the process-wide list of sorting layers and implements the plain rectangle and ellipse
 * renderer. A renderer stores its layer by name and looks up the position on each call, so a
 * changed list takes effect at the next sort.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> names{"Default"};
    // Registered on the first use of the list, together with its creation.
    static const ProcessState::Registrar registrar{"SortingLayers", &SortingLayers::reset};
    return names;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    layers() = std::move(names);
}
const std::vector<std::string>& SortingLayers::names() {
    return layers();
}
int SortingLayers::index(const std::string& name) {
    const auto& l = layers();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}
void SortingLayers::reset() {
    layers() = {"Default"};
}

int RenderComponent::sortingLayerIndex() const {
    const int i = SortingLayers::index(sortingLayerName);
    // An unknown layer name sorts with the first layer in the list, whichever that is.
    return i < 0 ? 0 : i;
}

Rect ShapeRenderer::bounds() const {
    const Vec2 p = object().transform().position().xy();
    const Vec2 s = object().transform().lossyScale();
    // A mirrored object has a negative scale; the absolute value keeps the size positive.
    const float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

void ShapeRenderer::draw(DrawContext& ctx) {
    const Rect b = bounds();
    // World y grows upwards and pixel y downwards, so the top edge is y + h.
    const Vec2 topLeft = ctx.toPixels({b.x, b.y + b.h});
    const float ppu = ctx.pixelsPerUnit();
    const Rect px{topLeft.x, topLeft.y, b.w * ppu, b.h * ppu};
    if (shape == Shape::Rectangle)
        ctx.fillRectPixels(px, color);
    else
        ctx.fillEllipsePixels(px, color);
}

void ShapeRenderer::addPictureState(PictureHash& hash) const {
    hash.add(shape).add(size);
}

}  // namespace engine
