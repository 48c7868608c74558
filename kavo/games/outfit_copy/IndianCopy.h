#pragma once
// Dressing Bopsik like the model: the model wears a random outfit of four parts (blouse,
// trousers, face paint, decoration); the child chooses each part for Bopsik from a sliding
// drawer and presses done. A matching outfit wins; any difference costs a life, and the child
// may correct the outfit and try again.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/SlidingDrawers.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class LifeHUD;
}

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::OutfitCopy {

constexpr int kParts = 4;
constexpr int kLooks = 5;

/// The outfit part a choice named `name` dresses: "bluza" 0 (blouse), "pantaloni" 1 (trousers),
/// "fata" 2 (face paint), any other name 3 (decoration).
int partOfChoice(const std::string& name);

class IndianCopy : public KavoUtils::Interface::MainGameScript {
public:
    using Choices = std::array<engine::Handle<engine::Object>, kLooks>;
    using Parts = std::array<engine::Handle<engine::Object>, kParts>;

    // Scene values, in part order: blouse, trousers, face paint, decoration
    Parts buttons;
    Choices blouseSmall, pantsSmall, facePaintSmall, decorationSmall;
    /// Bopsik's outfit layers (ObjectSequences; frame = chosen look), hidden until chosen.
    Parts Bopsik;
    /// The model's outfit parts (ObjectSequences; frame = look 0 ... 4).
    Parts Indian;
    /// The drawer background that slides out with the open drawer.
    engine::Handle<engine::Object> whiteBg;
    engine::Handle<engine::Object> doneBtn;
    /// Inactive templates: the celebration (made at bigEffPos) and a choice's sparkle.
    engine::Handle<engine::Object> finalEffect, clickEffect;
    engine::Handle<engine::Object> bigEffPos;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    std::shared_ptr<engine::AudioClip> bg, goodFX, clickFX, badFX;

    // State
    bool canClick = true;
    /// Done works after a choice.
    bool canClickOnCheck = false;
    std::array<Choices*, kParts> allSmall{&blouseSmall, &pantsSmall, &facePaintSmall, &decorationSmall};
    /// The four drawers (2.649 units to the left in 0.1 s); `isOut` says a drawer is open.
    KavoUtils::GameUtil::SlidingDrawers drawers;

    IndianCopy() = default;
    /// One controller per scene: it is never copied with its object.
    IndianCopy(const IndianCopy&) = delete;

    bool isOpen() const { return drawers.isOut; }
    /// Deals the model's outfit: each part a look of its own.
    void doGame();
    /// The drawer buttons' handler: opens the button's drawer, or closes the open one.
    void showOrHide(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// The choices' handler: Bopsik wears the chosen look of its part.
    void dressUp(engine::Object* choice, KavoUtils::Events::MouseEventType type);
    /// The done button: compares the two outfits.
    void check(engine::Object* button, KavoUtils::Events::MouseEventType type);

    /// The look part `p` shows on the model and on Bopsik (0 for a layer never chosen).
    int modelLook(int p) const;
    int bopsikLook(int p) const;

protected:
    void start() override;

private:
    void spawn(const engine::Handle<engine::Object>& templ, engine::Object* at, float seconds);

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, clickFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::OutfitCopy
