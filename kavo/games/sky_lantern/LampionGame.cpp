/*
 * Flies a lantern upward at a steady speed, steers it sideways and decides when the flight ends.
 * Pointer events subscribed in start() set goingLeft and goingRight, which update() reads each
 * frame together with the keys. Contacts come in through hitSomething(), where glows and obstacles
 * change the picture index that doubles as the tear count. Both endings set isDead, which stops
 * update() and makes later contacts do nothing.
 */
#include "kavo/games/sky_lantern/LampionGame.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::SkyLantern {

using engine::Object;
using KavoUtils::Events::MouseEventType;

namespace {

// Speeds are per frame at 60 frames a second; deltaTime times 60 scales them to the real frame, so
// a frame of 1/30 s counts as 2 and lifts the lantern by 0.1.
constexpr float kFramesPerSecond = 60.f;
constexpr float kSteerPerFrame = 0.05f;
constexpr float kTiltDegrees = 23.f;
constexpr float kTiltSeconds = 0.1f;
constexpr float kStartY = -2.75f;
constexpr float kMarkerRise = 103.f;
constexpr float kFlyAway = 15.f;
constexpr float kFlyAwaySeconds = 2.f;
constexpr float kWinDelay = 2.3f;
constexpr float kPoofAbove = 0.7f;
constexpr float kCameraZ = -10.f;

}  // namespace

Object* LampionGame::arrowButton(bool left) const {
    for (const auto& a : arrows)
        if (Object* o = a.get(); o && (o->name() == "left_arrow") == left) return o;
    return nullptr;
}

bool LampionGame::keyHeld(bool left) const {
    return KavoUtils::GameUtil::HeldArrowButton::keysHeld(
        arrowButton(left), left ? engine::Key::LeftArrow : engine::Key::RightArrow);
}

// The picture index is the tear count, so there is no second number to keep in step; a missing
// lantern or sequence reads as intact.
int LampionGame::tears() const {
    Object* l = lampion.get();
    auto* seq = l ? l->getComponent<KavoUtils::Visual::ObjectSequence>() : nullptr;
    return seq ? static_cast<int>(seq->CurrentChildIndex()) : 0;
}

void LampionGame::showTears(int frame) {
    if (Object* l = lampion.get())
        if (auto* seq = l->getComponent<KavoUtils::Visual::ObjectSequence>())
            seq->setCurrentChildIndex(frame);
}

void LampionGame::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    goodEndFXClip = sounds.effect(goodEndFX, "goodEndFX");
    badFXClip = sounds.effect(badFX, "badFX");
    // update() scales the marker's height from this value, so it has to be read before the marker
    // first moves.
    if (Object* b = bar.get()) progressBarInitialY = b->transform().localPosition().y;
    for (const auto& a : arrows) {
        Object* arrow = a.get();
        if (!arrow) continue;
        arrow->setActive(true);
        subscribe(arrow->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { moveLeftOrRight(target, type); });
    }
}

void LampionGame::moveLeftOrRight(Object* button, MouseEventType type) {
    if (!canClick || !button) return;
    bool& going = button->name() == "left_arrow" ? goingLeft : goingRight;
    if (type == MouseEventType::DOWN) going = true;
    if (type == MouseEventType::UP) going = false;
}

void LampionGame::tilt(float degrees) {
    Object* l = lampion.get();
    // tilt_ holds the last angle asked for, not the current one; without this test update() would
    // start a new rotation every frame.
    if (!l || degrees == tilt_) return;
    tilt_ = degrees;
    engine::Tweens::rotate(*l, degrees, kTiltSeconds).ease(engine::Ease::Linear);
}

void LampionGame::update() {
    if (isDead) return;
    Object* l = lampion.get();
    if (!l) return;
    // A finger let go away from the arrow lets go of it too.
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingLeft, arrowButton(true));
    KavoUtils::GameUtil::HeldArrowButton::letGoWhenReleased(goingRight, arrowButton(false));
    const float frames = engine::Time::deltaTime() * kFramesPerSecond;
    engine::Vec3 p = l->transform().position();

    if (Object* b = bar.get()) {
        engine::Vec3 m = b->transform().localPosition();
        // Goes from progressBarInitialY at the start height to 0 after 103 units of climb. With
        // -6.8 as the start, a lantern at 48.75 is halfway and the marker sits at -3.4.
        m.y = progressBarInitialY + ((p.y - kStartY) * 100.f / -kMarkerRise / 100.f) * progressBarInitialY;
        b->transform().setLocalPosition(m);
    }

    const float rise = lampionSpeed * frames;
    p.y += rise;
    // The cameras get the same rise as the lantern, so it keeps its height on the screen.
    for (const auto& cam : {myCamera, letterBoxCam})
        if (Object* c = cam.get()) {
            engine::Vec3 cp = c->transform().position();
            c->transform().setPosition({cp.x, cp.y + rise, kCameraZ});
        }

    const float step = kSteerPerFrame * frames;
    // Left is tested first and wins over right, except at the left edge. At the edge being steered
    // for the test fails, so the lantern straightens even while that arrow is held.
    if ((keyHeld(true) || goingLeft) && p.x > -kEdge) {
        p.x = std::max(-kEdge, p.x - step);
        tilt(kTiltDegrees);
    } else if ((keyHeld(false) || goingRight) && p.x < kEdge) {
        p.x = std::min(kEdge, p.x + step);
        tilt(-kTiltDegrees);
    } else {
        tilt(0);
    }
    l->transform().setPosition(p);

    if (p.y > kWinHeight) {
        engine::Console::log("end game good");
        canClick = false;
        // Stops update(), so this branch runs once and the camera stays behind while the lantern
        // flies on; die(1) follows 0.3 s after that 2 s flight.
        isDead = true;
        sounds.play(goodEndFXClip);
        engine::Tweens::moveBy(*l, {0, kFlyAway, 0}, kFlyAwaySeconds).ease(engine::Ease::Linear);
        invoke("win", kWinDelay, [this] { die(1); });
    }
}

void LampionGame::hitSomething(Object* other) {
    // Only what hangs in the sky counts: the arrows and the hearts travel with the camera.
    if (!other || isDead || gameIsDead || !other->parent() || other->parent()->name() != "course") return;
    if (other->name().find("GlowBlue") != std::string::npos) {
        // An intact lantern stays at 0, but the glow is still used up.
        if (tears() > 0) showTears(tears() - 1);
        sounds.play(goodFXClip);
        Object::destroy(other);
        return;
    }
    if (tears() >= kFullyTorn) return;
    if (Object* poof = poofEffect.get()) {
        const engine::Vec3 at = lampion->transform().position();
        Object* copy = Object::instantiate(*poof, {at.x, at.y + kPoofAbove, 0});
        copy->setActive(true);
        for (auto* r : copy->getComponentsInChildren<engine::RenderComponent>())
            engine::Tweens::fade(*r, 0, 0.6f);
        // The callback holds a handle rather than a pointer, so it can tell when the copy is
        // already gone.
        engine::Tweens::scale(*copy, 1.5f, 0.6f).onComplete([c = copy->handle()] {
            if (Object* o = c.get()) Object::destroy(o);
        });
    }
    showTears(tears() + 1);
    const bool fullyTorn = tears() >= kFullyTorn;
    if (fullyTorn) {
        engine::Console::log("end game bad");
        isDead = true;
    }
    // Tears and lives are counted apart: a glow mends the paper and leaves the display alone, so
    // the lives can run out before the fourth tear. With no display livesLeft stays 0 and the
    // first hit ends the game.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("LampionGame: the life display is missing, the game ends", &object());
    sounds.play(badFXClip);
    if (livesLeft > 0 && !fullyTorn) {
        engine::Console::log("bad hit");
        return;
    }
    // The last life, or a lantern torn through: it can fly no further either way.
    if (!fullyTorn) engine::Console::log("end game bad");
    canClick = false;
    isDead = true;
    die(0);
}

}  // namespace KavoUtils::Games::SkyLantern
