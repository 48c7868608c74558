#pragma once
// The loading screen copied for each scene change: it fades in over the old scene, waits for the
// new one, fades out over it and destroys itself.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderComponent.h"
#include "kavo/shell/ILoadingScreen.h"

namespace KavoUtils::Interface {

class LoadingScreen : public engine::Component, public ILoadingScreen {
public:
    /// Seconds of each fade.
    float duration = 0.5f;
    /// The cover; found on the object when not set.
    engine::Handle<engine::ShapeRenderer> bg;

    engine::EventId subscribeFadeDone(FadeDoneEvent::Handler handler) override;
    void unsubscribeFadeDone(engine::EventId id) override;
    void startFadeIn() override;
    void startFadeOut(std::shared_ptr<engine::SceneLoad> operation) override;
    void ShowLoadingText() override;
    float getDuration() override { return duration; }
    void forceVisible(bool visible) override;
    void CleanupTweens() override;
    engine::Object& screenObject() override { return object(); }

    /// Builds a loading-screen template: an inactive object that survives loads.
    static engine::Object* createTemplate();

    bool loadingTextShown() const { return textShown_; }

protected:
    void awake() override;

private:
    engine::Routine fade(float from, float to, int stateWhenDone);
    engine::Routine fadeOutAfterLoad();
    void setAlpha(float a);

    FadeDoneEvent FadeDone;
    engine::RoutineId running_ = 0;
    std::shared_ptr<engine::SceneLoad> pendingLoad_;
    bool textShown_ = false;
};

}  // namespace KavoUtils::Interface
