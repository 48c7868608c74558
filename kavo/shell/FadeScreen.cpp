/*
 * Fades a black sprite in and out by tweening its colour, and reports progress through FadeEvent.
 * A fade first passes refuse(), then sets its start colour, activates the object, announces
 * IN_TRANSITION and leaves the final state to the tween's completion callback. FadeInOut chains
 * the two fades in a routine, and KillFade ends the cycle for good.
 */
#include "kavo/shell/FadeScreen.h"

#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace KavoUtils::Visual::FadeScreen {

namespace {
constexpr engine::Color kBlack{0, 0, 0, 1};
}

const char* toString(FadeState state) {
    switch (state) {
        case FadeState::VISIBLE:
            return "VISIBLE";
        case FadeState::INVISIBLE:
            return "INVISIBLE";
        case FadeState::IN_TRANSITION:
            return "IN_TRANSITION";
    }
    return "?";
}

FadeScreen& FadeScreen::CreateFadeScreen(FadeState initialState, const std::string& layerName) {
    engine::Object* o = engine::Object::create("FadeScreen");
    auto& screen = o->addComponent<FadeScreen>();
    screen.layerName = layerName;
    screen.currentState = initialState;
    // The layer name must be set by now, since initialise copies it to the renderer.
    screen.initialise(initialState);
    return screen;
}

void FadeScreen::initialise(FadeState initialState) {
    auto& r = object().addComponent<engine::SpriteRenderer>();
    auto texture = engine::Texture::create(engine::Bitmap(1, 1, kBlack), "FadeScreen");
    r.setSprite(engine::Sprite::create(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 100.f, "FadeScreen"));
    r.sortingLayerName = layerName;
    sRenderer = r.handle<engine::SpriteRenderer>();
    transform().setLocalScale({3552, 2000, 1});
    object().setActive(false);
    setColor(initialState == FadeState::INVISIBLE ? transparent : kBlack);
}

void FadeScreen::setColor(engine::Color c) {
    if (engine::SpriteRenderer* r = sRenderer.get()) r->color = c;
}

// A refusal is logged and changes nothing, so a fade requested during another is dropped, not
// queued.
bool FadeScreen::refuse() const {
    if (Killed) {
        engine::Console::warning(
            "Fade screen instance cannot be re-used after kill! Method call will be ignored!");
        return true;
    }
    if (currentState == FadeState::IN_TRANSITION) {
        engine::Console::warning("Cannot start new fade operation because one is already in progress!");
        return true;
    }
    return false;
}

void FadeScreen::dispatchStateChange() {
    if (FadeEvent.hasSubscribers()) FadeEvent.invoke(*this, currentState);
}

void FadeScreen::FadeIn(float speed) {
    if (refuse()) return;
    engine::SpriteRenderer* r = sRenderer.get();
    if (!r) return;
    setColor(transparent);
    object().setActive(true);
    // Set before the event, so a listener that tries to start another fade is refused.
    currentState = FadeState::IN_TRANSITION;
    dispatchStateChange();
    // The callback holds a handle instead of this, because the component may be gone when the
    // tween completes.
    auto self = handle<FadeScreen>();
    fadeTween_ = engine::Tweens::color(*r, kBlack, speed).ease(engine::Ease::Linear).onComplete([self] {
        if (FadeScreen* s = self.get()) {
            s->currentState = FadeState::VISIBLE;
            s->dispatchStateChange();
        }
    });
}

void FadeScreen::FadeOut(float speed) {
    if (refuse()) return;
    engine::SpriteRenderer* r = sRenderer.get();
    if (!r) return;
    setColor(kBlack);
    object().setActive(true);
    currentState = FadeState::IN_TRANSITION;
    dispatchStateChange();
    auto self = handle<FadeScreen>();
    fadeTween_ = engine::Tweens::color(*r, transparent, speed).ease(engine::Ease::Linear).onComplete([self] {
        if (FadeScreen* s = self.get()) {
            s->currentState = FadeState::INVISIBLE;
            // Deactivation comes before the event: a listener may start a new FadeIn, which
            // activates the object again, and deactivating afterwards would hide it.
            s->object().setActive(false);
            s->dispatchStateChange();
        }
    });
}

void FadeScreen::FadeInOut(float speed, float delay) {
    if (refuse()) return;
    setColor(transparent);
    object().setActive(true);
    startRoutine(inOut(speed, delay));
}

engine::Routine FadeScreen::inOut(float speed, float delay) {
    if (!Killed) FadeIn(speed);
    // With speed 0.5 and delay 2 this waits 2.5 seconds, counted from the start of the fade in.
    // The state must have left IN_TRANSITION by the time FadeOut is called, or refuse() would drop
    // it.
    co_await engine::seconds(delay + speed);
    co_await engine::endOfFrame();
    // Checked again because KillFade may run during the wait.
    if (!Killed) FadeOut(speed);
}

void FadeScreen::KillFade(FadeState stateAfterKill, bool triggerEvent) {
    if (stateAfterKill == FadeState::IN_TRANSITION) throw std::invalid_argument("Invalid state for kill!");
    fadeTween_.kill(true);
    // Colour and state are written after the tween is ended, so they override whatever it left.
    // Killed is set before the event, so a listener cannot start a new fade from it.
    setColor(stateAfterKill == FadeState::VISIBLE ? kBlack : transparent);
    currentState = stateAfterKill;
    Killed = true;
    if (triggerEvent) dispatchStateChange();
}

}  // namespace KavoUtils::Visual::FadeScreen
