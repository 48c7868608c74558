/*
 * Runs a tracking game in which a right print sends the camera on to the next stage and wrong
 * prints cost lives. goodClick raises currentStage, shows that stage, clears canClick and starts
 * the camera; doneStageChange, called on arrival, hides the stage left behind and reopens input,
 * or on the last stage starts the win. badClick ends the game when no lives are left. gameIsDead
 * and won_ are the shared guards, since clicks and tweens can still come in after the game is
 * decided.
 */
#include "kavo/games/paw_tracks/PawsGame.h"

#include <algorithm>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/paw_tracks/BadPaws.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"

namespace KavoUtils::Games::PawsGame {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

namespace {
constexpr float kEndSeconds = 2.f;
constexpr float kSwirlSeconds = 1.6f;
}  // namespace

void PawsGame::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");
    findClip = sounds.voice(findVoice, "find");
    foundClip = sounds.voice(foundVoice, "found");
    if (KavoUtils::GameUtil::SpokenInstruction* said = hint.get()) {
        if (auto* e = said->object().getComponent<MouseEventSystem>())
            subscribe(e->MouseEvent, [this](Object*, MouseEventType type) {
                if (type != MouseEventType::CLICK || gameIsDead || won_) return;
                if (KavoUtils::GameUtil::SpokenInstruction* again = hint.get()) again->replay();
            });
        said->say({findClip});
    }

    if (BadPaws* holder = badPawholder.get())
        for (auto* e : holder->object().getComponentsInChildren<MouseEventSystem>(true))
            subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) { badClick(target, type); });
    for (std::size_t i = 1; i < sets.size(); ++i)
        if (Object* set = sets[i].get()) set->setActive(false);
    // Only the first stage is drawn; the next one appears when the camera sets off for it.
    for (std::size_t i = 1; i < backgrounds.size(); ++i)
        if (Object* stage = backgrounds[i].get()) stage->setActive(false);
    if (Object* holder = goodPawHolder.get())
        for (const auto& child : holder->children())
            if (auto* e = child->getComponent<MouseEventSystem>())
                subscribe(e->MouseEvent,
                          [this](Object* target, MouseEventType type) { goodClick(target, type); });
    if (backgrounds.size() < 2)
        engine::Console::error("PawsGame: the scene has fewer than two stages", &object());
    if (auto* shown = progress.get()) {
        // At least 1, so the goal is not zero in a scene where lastStage() is 0.
        shown->goal = std::max(lastStage(), 1);
        shown->set(currentStage);
    }
}

Object* PawsGame::camera() const {
    KavoUtils::Common::KAVOCam* cam = myCamera.get();
    return cam ? &cam->object() : nullptr;
}

void PawsGame::show(const std::vector<engine::Handle<Object>>& stages, int stage, bool on) {
    // A stage without an entry is skipped, so sets may hold fewer stages than backgrounds.
    if (stage < 0 || static_cast<std::size_t>(stage) >= stages.size()) return;
    if (Object* o = stages[static_cast<std::size_t>(stage)].get()) o->setActive(on);
}

void PawsGame::goodClick(Object* print, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || gameIsDead || !print) return;
    // A scene with more right prints than stages to go to stays on its last stage.
    if (currentStage >= lastStage()) return;
    // A print counts once: its events are switched off as soon as it is accepted.
    if (auto* e = print->getComponent<MouseEventSystem>()) e->setEnabled(false);
    ++currentStage;
    if (auto* shown = progress.get()) shown->set(currentStage);
    // Shown before the camera leaves; the old stage stays active until doneStageChange, so both
    // are there during the move.
    show(backgrounds, currentStage, true);
    show(sets, currentStage, true);
    // Blocks only the right prints: badClick does not look at canClick, so a wrong print still
    // costs a life while the camera travels.
    canClick = false;
    sounds.play(clickFXClip);
    // The print is found: it hops.
    Tweens::punchRotation(*print, 20.f, 0.5f, 6, 1.f);

    Object* cam = camera();
    Object* target = backgrounds[static_cast<std::size_t>(currentStage)].get();
    // Without a camera or stage object there is no tween to wait for, so the arrival is handled at
    // once; otherwise canClick would stay false.
    if (!cam || !target) {
        doneStageChange();
        return;
    }
    const engine::Vec3 to = target->transform().position();
    // Only x and y follow the stage; the camera keeps its own depth.
    const float z = cam->transform().position().z;
    Tweens::move(*cam, engine::Vec3{to.x, to.y, z}, cameraMoveSpeed)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<PawsGame>()] {
            if (PawsGame* game = self.get()) game->doneStageChange();
        });
}

void PawsGame::doneStageChange() {
    // A wrong click during the move may have ended the game before the camera arrives.
    if (gameIsDead) return;
    if (currentStage == lastStage()) {
        // From here on badClick takes no lives during the 2 s until die(1).
        won_ = true;
        engine::Console::log("end game good!");
        sounds.play(goodFXClip);
        swirl(0, 0);
        if (KavoUtils::GameUtil::SpokenInstruction* said = hint.get()) said->stop();
        invoke("found", 0.6f, [this] { sounds.play(foundClip); });
        // The three swirls start at 0, 0.2 and 0.4 s; the last, 1.6 s long, ends at 2 s, just as
        // die(1) is due.
        invoke("swirl2", 0.2f, [this] { swirl(5, -3); });
        invoke("swirl3", 0.4f, [this] { swirl(-5, 3); });
        invoke("die", kEndSeconds, [this] {
            if (!gameIsDead) die(1);
        });
        return;
    }
    show(backgrounds, currentStage - 1, false);
    show(sets, currentStage - 1, false);
    canClick = true;
}

void PawsGame::badClick(Object* print, MouseEventType type) {
    // Once the animal is found nothing more is lost.
    if (type != MouseEventType::CLICK || gameIsDead || won_) return;
    if (print) {
        // Ends a punch still running, so quick clicks do not stack turns on one print. Wrong
        // prints are not remembered: clicking the same one again costs another life.
        Tweens::kill(*print, true);
        Tweens::punchRotation(*print, 15.f, 0.35f, 6, 1.f);
    }
    // Stays 0 without a LifeHUD, so the first wrong click then ends the game.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("PawsGame: the life display is missing, the game ends", &object());
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
        return;
    }
    engine::Console::log("end game bad");
    canClick = false;
    die(0);
}

void PawsGame::swirl(float dx, float dy) {
    Object* original = vortexEffect.get();
    Object* cam = camera();
    if (!original || !cam || gameIsDead) return;
    const engine::Vec3 at = cam->transform().position();
    Object* copy = Object::instantiate(*original, {at.x + dx, at.y + dy, 0});
    copy->setActive(true);
    copy->transform().setLocalScale({0.3f, 0.3f, 1});
    Tweens::rotateBy(*copy, -540.f, kSwirlSeconds);
    // The fade starts at 1.6 - 0.6 = 1.0 s and ends together with the scaling, whose completion
    // destroys the copy.
    for (auto* renderer : copy->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.6f).delay(kSwirlSeconds - 0.6f);
    Tweens::scale(*copy, engine::Vec3{1.6f, 1.6f, 1}, kSwirlSeconds).onComplete([h = copy->handle()] {
        if (Object* o = h.get()) Object::destroy(o);
    });
}

}  // namespace KavoUtils::Games::PawsGame
