/*
 * Writes one colour straight into each sprite renderer from the given object downwards, replacing
 * whatever colours they had.
 */
#include "kavo/common/SpriteRendererExtension.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

void SpriteRendererExtension::SetColorWithChildren(engine::SpriteRenderer& renderer, engine::Color color) {
    for (engine::SpriteRenderer* r : renderer.object().getComponentsInChildren<engine::SpriteRenderer>(true))
        r->color = color;
}
