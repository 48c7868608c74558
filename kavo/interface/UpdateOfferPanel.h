#pragma once
// With the grown-up gate on, the update offer first shows this panel over the current scene: the
// news of a new version, a "go on" button a grown-up holds for two seconds, and "not now", which
// a child may press. Only the held button leads to the download question.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace KavoUtils::Visual::Native {

class UpdateOfferPanel : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "UPDATE_OFFER_PANEL";
    static constexpr int SORTING_ORDER = 5000;

    /// Held by a grown-up (CanvasGrownUpGate).
    engine::Handle<engine::Button> continueButton;
    engine::Handle<engine::Button> notNowButton;

    /// Builds and shows the panel in the active scene; `answered` gets true after the hold, false
    /// on "not now". The panel removes itself after answering, and answers once.
    static UpdateOfferPanel& Create(std::function<void(bool)> answered);
    /// Makes this panel the grown-up's panel of the native dialogs (NativeHelper), shown while
    /// the product's grown-up gate is on.
    static void install();

    void answer(bool goOn);

private:
    std::function<void(bool)> answered_;
    bool done_ = false;
};

}  // namespace KavoUtils::Visual::Native
