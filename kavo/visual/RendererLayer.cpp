/*
 * Both components work the same way: each update looks up the renderer on its own object and
 * writes the layer name only when it is set and differs. A missing renderer or an empty name
 * leaves everything as it is.
 */
#include "kavo/visual/RendererLayer.h"

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponent.h"

namespace KavoUtils::Visual {

void RendererLayer::update() {
    engine::RenderComponent* r = object().getComponent<engine::RenderComponent>();
    if (r && !sortingLayer.empty() && r->sortingLayerName != sortingLayer) r->sortingLayerName = sortingLayer;
}

engine::LineRenderer* LineRendererLayer::getMeshRenderer() const {
    return object().getComponent<engine::LineRenderer>();
}

void LineRendererLayer::update() {
    engine::LineRenderer* r = getMeshRenderer();
    if (r && !sortingLayer.empty() && r->sortingLayerName != sortingLayer) r->sortingLayerName = sortingLayer;
}

}  // namespace KavoUtils::Visual
