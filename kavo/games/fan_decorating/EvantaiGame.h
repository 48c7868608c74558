#pragma once
// Decorating a paper fan (an evantai): the child chooses its colour, a cut-out form, a flower and
// a cord (snur) from four drawers, then presses done. There is nothing wrong to choose and no
// life to lose: done, after at least one choice, wins.

#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/SlidingDrawers.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::FanDecorating {

constexpr int kCategories = 4;
constexpr int kChoices = 5;

class EvantaiGame : public KavoUtils::Interface::MainGameScript {
public:
    using Choices = std::array<engine::Handle<engine::Object>, kChoices>;

    // Scene values
    /// The category buttons: 0 colours, 1 forms, 2 flowers, 3 cords.
    std::array<engine::Handle<engine::Object>, kCategories> buttons;
    Choices colorSmall, formSmall, flowerSmall, snurSmall;
    /// The fan's colour for each colour choice: lilac, lime, orange, mint, salmon.
    std::array<engine::Color, kChoices> colorBig{
        engine::Color{0.7961f, 0.7255f, 0.9059f, 1}, engine::Color{0.8824f, 0.9529f, 0.4824f, 1},
        engine::Color{1, 0.7686f, 0.3647f, 1}, engine::Color{0.5804f, 0.9333f, 0.7098f, 1},
        engine::Color{1, 0.5294f, 0.4824f, 1}};
    /// The fan's paper, tinted by the colour chosen.
    engine::Handle<engine::Object> whiteBg;
    /// The chosen form, flower and cord on the fan (ObjectSequences; frame i shows choice i).
    engine::Handle<engine::Object> formBig, flowerBig, snurBig;
    /// The drawer frame that slides out with the open drawer.
    engine::Handle<engine::Object> cadru;
    engine::Handle<engine::Object> doneBtn;
    /// Inactive templates: the sparkle of a choice and the celebration at the end.
    engine::Handle<engine::Object> clickEffect, finalEffect;
    std::shared_ptr<engine::AudioClip> bg, goodFX, clickFX;

    // State
    bool canClick = true;
    /// Done works once something has been chosen.
    bool canClickOnBif = false;
    /// The four drawers; their `isOut` and `nowOpen` say which one is out.
    KavoUtils::GameUtil::SlidingDrawers drawers;

    EvantaiGame() = default;
    /// One controller per scene: it is never copied with its object.
    EvantaiGame(const EvantaiGame&) = delete;

    void doGame();
    /// The category buttons' handlers: open their drawer, or close it when it is the open one.
    void showOrHideTheColors(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void showOrHideTheForm(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void showOrHideTheFlowers(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void showOrHideTheSnur(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The choices' handlers: choice i of the category goes onto the fan.
    void colorTheEvantai(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void putFormOnTheEvantai(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void putFlowerOnTheEvantai(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void putSnurOnTheEvantai(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The done button: after a choice, the celebration and the won end 1 s later.
    void endGame(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void theEnd();

    /// The colour the fan shows now (white before any colour is chosen).
    engine::Color fanColor() const;

protected:
    void start() override;

private:
    void showOrHide(int category, engine::Object* target, KavoUtils::Events::MouseEventType type);
    void choose(const Choices& choices, engine::Object* target, KavoUtils::Events::MouseEventType type,
                const engine::Handle<engine::Object>& big);
    void spawn(const engine::Handle<engine::Object>& templ, engine::Object* at, float seconds);

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, clickFXClip;
};

}  // namespace KavoUtils::Games::FanDecorating
