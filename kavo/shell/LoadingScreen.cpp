#include "kavo/shell/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Frames.h"

namespace KavoUtils::Interface {

engine::Object* LoadingScreen::createTemplate() {
    engine::Object* o = engine::Object::create("LoadingScreen");
    o->setActive(false);
    auto& cover = o->addComponent<engine::ShapeRenderer>();
    cover.size = {40, 40};
    cover.color = engine::Color::hex(0x2b6cb0, 0);
    cover.sortingOrder = 30000;
    o->addComponent<LoadingScreen>();
    engine::Object::dontDestroyOnLoad(o);
    return o;
}

void LoadingScreen::awake() {
    if (!bg) bg = object().getComponent<engine::ShapeRenderer>() ? object().getComponent<engine::ShapeRenderer>()->handle<engine::ShapeRenderer>()
                                                                 : engine::Handle<engine::ShapeRenderer>();
}

engine::EventId LoadingScreen::subscribeFadeDone(FadeDoneEvent::Handler handler) {
    return FadeDone.add(std::move(handler));
}

void LoadingScreen::unsubscribeFadeDone(engine::EventId id) { FadeDone.remove(id); }

void LoadingScreen::setAlpha(float a) {
    if (engine::ShapeRenderer* r = bg.get()) r->color.a = std::clamp(a, 0.f, 1.f);
}

engine::Routine LoadingScreen::fade(float from, float to, int stateWhenDone) {
    const float length = std::max(0.f, duration);
    float t = 0;
    setAlpha(from);
    while (t < length) {
        engine::Frames::keepAwake();
        co_await engine::nextFrame();
        t += engine::Time::unscaledDeltaTime();
        setAlpha(from + (to - from) * std::min(1.f, length > 0 ? t / length : 1.f));
    }
    setAlpha(to);
    FadeDone.invoke(this, stateWhenDone);
    if (stateWhenDone == 0) engine::Object::destroy(&object());
}

engine::Routine LoadingScreen::fadeOutAfterLoad() {
    co_await engine::until([this] { return !pendingLoad_ || pendingLoad_->isDone(); });
    pendingLoad_.reset();
    co_await fade(1, 0, 0);
}

void LoadingScreen::startFadeIn() {
    engine::Object::dontDestroyOnLoad(&object());
    stopRoutine(running_);
    running_ = startRoutine(fade(0, 1, 1));
}

void LoadingScreen::startFadeOut(std::shared_ptr<engine::SceneLoad> operation) {
    stopRoutine(running_);
    pendingLoad_ = std::move(operation);
    running_ = startRoutine(fadeOutAfterLoad());
}

void LoadingScreen::ShowLoadingText() { textShown_ = true; }

void LoadingScreen::forceVisible(bool visible) {
    stopRoutine(running_);
    setAlpha(visible ? 1.f : 0.f);
}

void LoadingScreen::CleanupTweens() { stopRoutine(running_); }

}  // namespace KavoUtils::Interface
