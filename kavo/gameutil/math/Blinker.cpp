#include "kavo/gameutil/math/Blinker.h"

#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"

namespace KavoUtils::MathUtil {

void Blinker::takeRenderer() {
    if (!blinkerRenderer)
        if (auto* r = object().getComponent<engine::RenderComponent>())
            blinkerRenderer = r->handle<engine::RenderComponent>();
}

void Blinker::awake() {
    takeRenderer();
}

void Blinker::onEnable() {
    takeRenderer();
    if (!needsReactivation) return;
    needsReactivation = false;
    if (routine) stopRoutine(routine);
    if (auto* r = blinkerRenderer.get()) r->color = fullColor;
    routine = startRoutine(blinkRoutine());
}

void Blinker::onDisable() {
    needsReactivation = true;
}

void Blinker::onDestroy() {
    _blinkerActive = false;
    if (routine) stopRoutine(routine);
    routine = 0;
}

engine::Routine Blinker::blinkRoutine() {
    while (_blinkerActive) {
        if (!blink) {
            // Looked at again after one phase rather than every frame, so a screen whose caret
            // rests lets the loop sleep; a caret switched on starts blinking within a phase.
            if (blinkDuration > 0)
                co_await engine::seconds(blinkDuration);
            else
                co_await engine::endOfFrame();
            continue;
        }
        if (auto* r = blinkerRenderer.get()) r->color = r->color == fullColor ? blinkColor : fullColor;
        if (blinkDuration > 0)
            co_await engine::seconds(blinkDuration);
        else
            co_await engine::nextFrame();
    }
}

void Blinker::update() {
    if (hideAfterDisplay && !blink)
        if (auto* r = blinkerRenderer.get()) r->color = engine::Color::clear();
}

}  // namespace KavoUtils::MathUtil
