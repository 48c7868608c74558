/*
 * Snapshots the transform, and optionally the sprite colour, in awake(), then writes it back on
 * each DoReset(). Calling GetOriginal() again replaces what later resets restore.
 */
#include "kavo/gameutil/ObjectResetter.h"

#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace KavoUtils::GameUtil {

void ObjectResetter::awake() {
    GetOriginal();
}

void ObjectResetter::GetOriginal() {
    engine::Transform& t = transform();
    originalPosition = t.position();
    originalScale = t.localScale();
    originalRotation = t.rotation();
    // If `ResetColor` is first turned on after the snapshot, sRenderer is still empty and
    // DoReset() skips the colour until GetOriginal() runs again.
    if (!ResetColor) return;
    auto* renderer = object().getComponent<engine::SpriteRenderer>();
    if (!renderer)
        throw std::logic_error("ObjectResetter: ResetColor is set but " + object().name() +
                               " has no SpriteRenderer attached");
    sRenderer = renderer->handle<engine::SpriteRenderer>();
    originalColor = renderer->color;
}

void ObjectResetter::DoReset() {
    engine::Transform& t = transform();
    t.setPosition(originalPosition);
    t.setLocalScale(originalScale);
    t.setRotation(originalRotation);
    if (ResetColor && sRenderer) sRenderer->color = originalColor;
}

}  // namespace KavoUtils::GameUtil
