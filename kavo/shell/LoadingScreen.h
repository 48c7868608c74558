#pragma once
// The loading screen copied for each scene change: it fades in over the old scene (switching
// pointer capture off), stays while the new scene loads and gets ready, fades out over it and
// destroys itself. An optional line of text comes from the "loadingScreenTextConfig" resource.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/text/TextAlignment.h"
#include "kavo/shell/ILoadingScreen.h"

namespace engine {
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

namespace KavoUtils::Interface {

/// The loading text's settings; each field is also its JSON key.
struct LoadingScreenTextConfig {
    std::string Text;
    engine::Vec3 Position;
    int FontSize = 0;
    float Width = 0;
    float Height = 0;
    engine::Color TextColor{0, 0, 0, 0};
    int SortingOrder = 0;
    std::string TextAlignment;

    engine::TextAlignment GetAlignment() const { return alignment_; }

    /// Reads the resource again on every call. A missing resource gives the defaults (logged as
    /// JSON); missing keys keep zero values; a key of the wrong type or malformed JSON is logged
    /// as an error and gets its default; a bad alignment name falls back to Center (warning).
    static LoadingScreenTextConfig GetConfig();
    /// The values used when there is no resource.
    static LoadingScreenTextConfig Defaults();
    /// The record as JSON text.
    std::string toJson() const;

private:
    engine::TextAlignment alignment_ = engine::TextAlignment::Center;
    friend struct LoadingScreenTextConfigReader;
};

class LoadingScreen : public engine::Component, public ILoadingScreen {
public:
    /// Seconds of each fade.
    float duration = 0.5f;
    /// The background covering the view.
    engine::Handle<engine::SpriteRenderer> bg;
    /// Figures drawn over the background.
    std::vector<engine::Handle<engine::SpriteRenderer>> characters;
    /// An animated figure with a sprite renderer; optional.
    engine::Handle<engine::Object> animObject;

    LoadingScreen() = default;
    /// Copies keep the scene values (moved to the copy's own parts), not the subscribers.
    LoadingScreen(const LoadingScreen& other);

    engine::EventId subscribeFadeDone(FadeDoneEvent::Handler handler) override;
    void unsubscribeFadeDone(engine::EventId id) override;
    /// Switches pointer capture off, then fades to opaque; FadeDone(1) when covered.
    void startFadeIn() override;
    /// Waits for `operation`, then for the new scene's SceneInitMonitor, then fades out;
    /// FadeDone(0) and the screen destroys itself.
    void startFadeOut(std::shared_ptr<engine::SceneLoad> operation) override;
    /// Adds the "LoadingText" child from GetConfig(); it fades with the rest.
    void ShowLoadingText() override;
    float getDuration() override { return duration; }
    /// Every sprite under the screen opaque (or transparent) at once; the text opaque white.
    void forceVisible(bool visible) override;
    /// Stops the tweens of the background, the figures, the text and the animated figure.
    void CleanupTweens() override;
    engine::Object& screenObject() override { return object(); }

    /// The loading text, or null before ShowLoadingText.
    engine::TextRenderer* textMesh() const;

    /// Builds the loading-screen template: an inactive object that survives loads, with the
    /// background, three figures and an animated star.
    static engine::Object* createTemplate();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void fadeTo(engine::Color color);
    void fadeFinished(engine::Color color);
    engine::Routine fadeOutAfterLoad(std::shared_ptr<engine::SceneLoad> operation);
    engine::SpriteRenderer* animRenderer() const;

    engine::Handle<engine::TextRenderer> _textMesh;
    FadeDoneEvent FadeDone;
    engine::RoutineId fadeOutRoutine_ = 0;
};

}  // namespace KavoUtils::Interface
