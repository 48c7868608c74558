/*
 * Runs the obstacle game from the first scroll tween to the win or the loss. start() sets three
 * clocks going: the ground scroll whose end calls endGame(), the repeating sendObstacle() and the
 * timer that stops it. update() turns a key or a stored arrow click into a jump or slide and
 * clears canClick, which stays false until the animation events lead to backToRun(). Hits arrive
 * through hitObstacle() and lose the game when no life is left. isEnd and gameIsDead keep a
 * finished game from taking further moves or hits.
 */
#include "kavo/games/desert_runner/DesertRunner.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::DesertRunner {

using engine::Object;
using engine::Tweens;
using engine::Vec3;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kShortBgX = -7.08f, kShortBgSeconds = 40.f, kLongBgX = -179.9f;
// Both times equal the length of the matching clip in the scene, so the move and the pose end
// together. Change them in pairs.
constexpr float kJumpUpSeconds = 0.2f, kJumpDownSeconds = 0.3f;
constexpr float kOstrichRun = 3.68f, kOstrichSeconds = 1.3f, kOstrichPause = 1.5f;
constexpr float kEndY = -4.49f, kEndSeconds = 4.f, kTheEndDelay = 4.5f;

bool has(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

}  // namespace

DesertRunner::DesertRunner()
    : posForObstacles{Vec3{14.03f, -0.11f, 0}, Vec3{11.62f, -4.1f, 0}, Vec3{10.61f, -3.71f, 0},
                      Vec3{11.f, 0.5f, 0}} {}

void DesertRunner::start() {
    sounds.start(bg);
    goodEndClip = sounds.effect(goodEndFX, "goodEndFX");
    vartejClip = sounds.effect(vartejFX, "vartejFX");
    hitClip = sounds.effect(hitFX, "hitFX");
    camilaClip = sounds.effect(camilaFX, "camilaFX");
    jumpClip = sounds.effect(jumpFX, "jumpFX");
    slideClip = sounds.effect(slideFX, "slideFX");
    auchClip = sounds.effect(auchFX, "auchFX");

    // The marker's start height is the scale of the progress formula in update(), so it is read
    // before anything moves the marker.
    if (Object* b = bar.get()) progressBarInitialY = b->transform().localPosition().y;
    for (auto& arrow : arrows)
        if (Object* a = arrow.get()) {
            a->setActive(true);
            subscribe(a->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* button, MouseEventType type) { jumpOrSlide(button, type); });
        }
    if (Object* s = shortMovingBg.get())
        Tweens::moveX(*s, kShortBgX, kShortBgSeconds).ease(engine::Ease::Linear);
    // The ground covers 172.52 units in 50 s, about 3.45 a second, and its arrival is what wins
    // the game. The callback holds a handle, so it does nothing once the game is gone.
    if (Object* l = longMovingBg.get())
        Tweens::moveX(*l, kLongBgX, kRunSeconds)
            .ease(engine::Ease::Linear)
            .onComplete([self = handle<DesertRunner>()] {
                if (DesertRunner* game = self.get()) game->endGame();
            });
    invoke("stopSendingObstacles", kLastObstacle, [this] { stopSendingObstacles(); });
    if (Object* u = upCol.get()) u->setActive(true);
    if (Object* d = downCol.get()) d->setActive(false);
    // Obstacles leave at 2, 6.5, 11 s and so on. The tenth leaves at 42.5 s, and the next, due at
    // 47 s, falls after the stop at 44 s.
    invokeRepeating("sendObstacle", kFirstObstacle, kObstacleEvery, [this] { sendObstacle(); });
}

void DesertRunner::stopSendingObstacles() {
    cancelInvoke();
}

void DesertRunner::sendObstacle() {
    // The randomizer is replaced after four draws. A draw whose template is missing counts as one
    // of the four.
    if (randRound == 4) {
        obstRand = KavoUtils::GameUtil::Randomizer(0, 3, false);
        randRound = 0;
    }
    const int k = obstRand.getRandom();
    ++randRound;
    const Object* templ = obstacles[static_cast<std::size_t>(k)].get();
    if (!templ) return;
    engine::Console::log("Obstacle: " + templ->name());
    Object* o = Object::instantiate(*templ, posForObstacles[static_cast<std::size_t>(k)]);
    o->setActive(true);
    // 25 units in 7 s is about 3.57 a second, close to the ground's speed, so an obstacle seems to
    // belong to the desert and not to move by itself.
    Vec3 by{-25.f, 0, 0};
    float seconds = 7.f;
    if (k == 0) {
        by = {-30.f, 0, 0};
        seconds = 8.5f;
    } else if (k == 2) {
        if (auto* looks = o->getComponent<KavoUtils::Visual::ObjectSequence>())
            looks->setCurrentChildIndex(engine::Random::range(0, 4));
    } else if (k == 3) {
        by = {-25.f, -3.8f, 0};
        sounds.play(vartejClip);
    }
    Tweens::moveBy(*o, by, seconds).ease(engine::Ease::Linear).onComplete([copy = o->handle()] {
        if (Object* c = copy.get()) Object::destroy(c);
    });
}

void DesertRunner::update() {
    if (Object* b = bar.get()) {
        if (Object* l = longMovingBg.get()) {
            auto local = b->transform().localPosition();
            // At the ground's start x of -7.38 the fraction is 0 and the marker stays at -6.4. At
            // the end, -179.9, the fraction is -172.52 / 172, about -1, and -1 times -6.4 lifts
            // the marker to about 0.
            local.y = progressBarInitialY +
                      ((l->transform().position().x + 7.38f) * 100.f / 172.f / 100.f) * progressBarInitialY;
            b->transform().setLocalPosition(local);
        }
    }
    if (isEnd || gameIsDead) return;
    engine::Animator* a = animator.get();
    if (!a) return;
    Object& runner = a->object();
    // The jump is tested first, so it wins when both are asked for. canClick falls at once, which
    // keeps a held key from starting a second move in the air.
    if ((engine::Input::getKey(engine::Key::UpArrow) || jump) && canClick) {
        canClick = false;
        // The tween moves the root while the clips change the child "body", so the two do not
        // write to the same transform.
        Tweens::moveBy(runner, {0, kJumpHeight, 0}, kJumpUpSeconds).ease(engine::Ease::Linear);
        a->play("bopsik_jumping_up");
        sounds.play(jumpClip);
        jump = false;
    } else if ((engine::Input::getKey(engine::Key::DownArrow) || slide) && canClick) {
        canClick = false;
        // The low, wide collider replaces the tall one for the slide, and backToRun() swaps them
        // back.
        if (Object* u = upCol.get()) u->setActive(false);
        if (Object* d = downCol.get()) d->setActive(true);
        a->play("bopsik_pe_fund_down");
        sounds.play(slideClip);
        slide = false;
    }
}

void DesertRunner::jumpOrSlide(Object* button, MouseEventType type) {
    // A click during a move is dropped, not stored for later.
    if (type != MouseEventType::CLICK || !canClick || !button) return;
    (button->name() == "up_arrow" ? jump : slide) = true;
}

void DesertRunner::playJumpDown() {
    engine::Animator* a = animator.get();
    if (!a) return;
    Tweens::moveBy(a->object(), {0, -kJumpHeight, 0}, kJumpDownSeconds).ease(engine::Ease::Linear);
    a->play("bopsik_jumping_down");
}

void DesertRunner::backToRun() {
    if (Object* u = upCol.get()) u->setActive(true);
    if (Object* d = downCol.get()) d->setActive(false);
    if (engine::Animator* a = animator.get()) a->play("bopsik_running");
    canClick = true;
}

void DesertRunner::hitObstacle(Object* obstacle) {
    if (!obstacle || isEnd || gameIsDead) return;
    engine::Console::log(obstacle->name());
    engine::Animator* a = animator.get();
    if (!a) return;
    Object& runner = a->object();
    const Vec3 at = runner.transform().position();
    Object* effect = nullptr;
    if (const Object* templ = hitEffect.get()) {
        effect = Object::instantiate(*templ, at);
        effect->setActive(true);
    }
    const std::string& name = obstacle->name();
    Vec3 effectAt = at;
    if (has(name, "Camila")) {
        if (auto* looks = obstacle->getComponent<KavoUtils::Visual::ObjectSequence>())
            looks->setCurrentChildIndex(1);
        effectAt = at + Vec3{0, 3, 0};
        sounds.play(camilaClip);
    } else if (has(name, "Groapa")) {
        Tweens::rotate(runner, -15.f, 0.15f).ease(engine::Ease::Linear).onComplete([r = runner.handle()] {
            if (Object* o = r.get()) Tweens::rotate(*o, 0.f, 0.15f).ease(engine::Ease::Linear);
        });
        sounds.play(hitClip);
    } else if (has(name, "soparla") || has(name, "cactus")) {
        effectAt = at + Vec3{0.2f, 1.2f, 0};
        sounds.play(has(name, "cactus") ? auchClip : hitClip);
    } else if (has(name, "vartej")) {
        effectAt = at + Vec3{0, 3, 0};
        sounds.play(hitClip);
    }
    if (effect) effect->transform().setPosition(effectAt);

    int left = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        left = hud->decreaseLifes();
    else
        engine::Console::error("DesertRunner: the life display is missing, the game ends", &object());
    if (left > 0) {
        engine::Console::log("bad hit");
        if (Object* o = ostrich.get()) {
            // Killing the old tweens keeps two moves from adding up. The ostrich takes 1.3 s
            // forward, waits 1.5 s and takes 1.3 s back, 4.1 s in all. From x -8.4 it gets as far
            // as -4.72.
            Tweens::kill(*o);
            Tweens::moveBy(*o, {kOstrichRun, 0, 0}, kOstrichSeconds)
                .ease(engine::Ease::Linear)
                .onComplete([h = o->handle()] {
                    if (Object* os = h.get())
                        Tweens::moveBy(*os, {-kOstrichRun, 0, 0}, kOstrichSeconds)
                            .ease(engine::Ease::Linear)
                            .delay(kOstrichPause);
                });
        }
    } else {
        engine::Console::log("end game bad");
        die(0);
    }
}

void DesertRunner::endGame() {
    if (gameIsDead) return;
    isEnd = true;
    // This has to come before the invoke of "theEnd" below, because cancelling without a name
    // would take that timer too.
    cancelInvoke();
    Object* o = ostrich.get();
    if (o)
        if (auto* oa = o->getComponent<engine::Animator>()) oa->freeze();
    if (engine::Animator* a = animator.get()) {
        a->play("bopsik_running");
        Object& runner = a->object();
        // The run can end in mid-jump or mid-tilt, so his tweens are stopped before he is put
        // upright on the ground. A tween still running would move him away again.
        Tweens::kill(runner);
        const Vec3 at = runner.transform().position();
        runner.transform().setPosition({at.x, kEndY, 0});
        runner.transform().setRotation(0);
        if (o) Tweens::moveX(runner, o->transform().position().x, kEndSeconds).ease(engine::Ease::Linear);
    }
    sounds.play(goodEndClip);
    // The delay of 4.5 s leaves half a second after the 4 s run to the ostrich.
    invoke("theEnd", kTheEndDelay, [this] { theEnd(); });
}

void DesertRunner::theEnd() {
    if (engine::Animator* a = animator.get()) a->freeze();
    die(1);
}

}  // namespace KavoUtils::Games::DesertRunner
