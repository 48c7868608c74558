#pragma once
// A black full-screen fader with its own states, for a scene's own fades to black.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace KavoUtils::Visual::FadeScreen {

enum class FadeState { VISIBLE = 0, INVISIBLE = 1, IN_TRANSITION = 2 };

const char* toString(FadeState state);

class FadeScreen : public engine::Component {
public:
    using FadeDeleage = engine::Event<FadeScreen&, FadeState>;
    /// Raised on every state change.
    FadeDeleage FadeEvent;
    /// The invisible colour.
    engine::Color transparent{0, 0, 0, 0};
    /// Set by KillFade; a killed fade screen ignores further fades.
    bool Killed = false;

    FadeScreen() = default;
    FadeScreen(const FadeScreen& other)
        : engine::Component(other), transparent(other.transparent), layerName(other.layerName) {}

    /// A new object "FadeScreen" covering any view on sorting layer `layerName`, inactive until
    /// the first fade; black for VISIBLE (and IN_TRANSITION), transparent for INVISIBLE.
    static FadeScreen& CreateFadeScreen(FadeState initialState, const std::string& layerName);

    FadeState CurrentState() const { return currentState; }
    /// To black over `speed` seconds.
    void FadeIn(float speed);
    /// From black to transparent over `speed` seconds; the object is deactivated at the end.
    void FadeOut(float speed);
    /// To black, `delay` seconds black, back.
    void FadeInOut(float speed, float delay);
    /// Ends any fade at `stateAfterKill` (VISIBLE or INVISIBLE; IN_TRANSITION raises
    /// std::invalid_argument("Invalid state for kill!")) and ignores later fades.
    void KillFade(FadeState stateAfterKill, bool triggerEvent);
    void dispatchStateChange();

    engine::SpriteRenderer* renderer() const { return sRenderer.get(); }

protected:
    engine::Handle<engine::SpriteRenderer> sRenderer;
    std::string layerName;
    FadeState currentState = FadeState::INVISIBLE;

private:
    void initialise(FadeState initialState);
    bool refuse() const;
    void setColor(engine::Color c);
    engine::Routine inOut(float speed, float delay);
    engine::Tween fadeTween_;
};

}  // namespace KavoUtils::Visual::FadeScreen
