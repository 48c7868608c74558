/*
 * Runs a tapping game in which figures pop up from holes. A repeating timer calls slideUp, which
 * copies a figure and lifts it; once it is up, goDown makes it tappable and plans its way back and
 * its removal. checkHit judges the tap: a bopsik raises counter, any other figure costs a life.
 * counter drives the rest, namely how often figures come, how long they stay and when the game is
 * won. splashes_ ties a splash to its figure so that both disappear together.
 */
#include "kavo/games/popup_splash/CangooBelly.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/shell/Navigator.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PopupSplash {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kFirstSlide = 1.f;
constexpr float kSlideInterval = 5.f;
constexpr float kMoveSeconds = 0.15f;
constexpr float kSplashAbove = 0.7f;
// Until this many hits slideUp brings up bopsiks alone, so the first figures cannot cost a life.
constexpr int kAlwaysBopsik = 3;
// Holes 0 to 3 are the upper row; from 4 on they are the lower one.
constexpr int kUpperRowHoles = 4;
constexpr int kLowerRowOrders = 3;
// The name a copy of the bopsik template carries. checkHit compares against it, so renaming the
// template turns good hits into bad ones.
const std::string kBopsikName = "bopsik(Clone)";

}  // namespace

// Seconds a figure stays up, by hits so far: 3 s for 0 to 2, 2 s for 3 to 5, 1.5 s for 6 and 7,
// then 1 s.
float CangooBelly::stayTime(int counter) {
    if (counter < 3) return 3.f;
    if (counter <= 5) return 2.f;
    if (counter <= 7) return 1.5f;
    return 1.f;
}

void CangooBelly::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    if (Object* t = tinta.get()) t->setActive(false);
    restartSlides(kFirstSlide, kSlideInterval);
}

void CangooBelly::restartSlides(float first, float interval) {
    // The old timer has to go first, or two would run side by side and send up figures at both
    // rhythms.
    cancelInvoke("slideUp");
    invokeRepeating("slideUp", first, interval, [this] { slideUp(); });
}

void CangooBelly::slideUp() {
    if (gameIsDead) return;
    const int hole = posRand.getRandom();
    // The pace changes at 3, 5, 7 and 10 hits. counter is read at each slide, so while it stays at
    // 3 the timer restarts every time and the next figure comes 5 s later; the 4 s interval takes
    // over once counter has moved on.
    switch (counter) {
        case 3:
            restartSlides(5.f, 4.f);
            break;
        case 5:
            restartSlides(4.f, 3.f);
            break;
        case 7:
            restartSlides(3.f, 2.f);
            break;
        case 10:
            restartSlides(2.f, 1.f);
            break;
        default:
            break;
    }
    // The count is tested first; from the third hit on, a draw of 1 out of 0 and 1 brings the
    // kangaroo.
    const bool kangaroo =
        counter >= kAlwaysBopsik && KavoUtils::GameUtil::Randomizer(0, 1, false).getRandom() == 1;
    Object* original = (kangaroo ? kangoo : bopsik).get();
    if (!original) return;
    const engine::Vec3 at = pos[static_cast<std::size_t>(hole)];
    Object* figure = Object::instantiate(*original, at);
    figure->setActive(true);
    // The lower row stands in front of the upper row's rims: its figures are drawn over them.
    if (hole >= kUpperRowHoles)
        for (auto* renderer : figure->getComponentsInChildren<engine::RenderComponent>())
            renderer->sortingOrder += kLowerRowOrders;
    engine::Console::log("CangooBelly: figure " + std::to_string(++figuresShown_) + ", " + figure->name() +
                         ", up at hole " + std::to_string(hole));
    // The callback holds handles, not pointers: the game or the figure may be gone when the move
    // ends, and then nothing more happens.
    Tweens::moveBy(*figure, {0, kRise, 0}, kMoveSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<CangooBelly>(), f = figure->handle()] {
            CangooBelly* game = self.get();
            if (game && f) game->goDown(f.get());
        });
}

void CangooBelly::goDown(Object* figure) {
    // Fixed when the figure arrives, so a hit in the meantime does not change its stay. With 4
    // hits it waits 2 s, sinks for 0.15 s and is then destroyed.
    const float stay = stayTime(counter);
    Tweens::moveBy(*figure, {0, -kRise, 0}, kMoveSeconds)
        .ease(engine::Ease::Linear)
        .delay(stay)
        .onComplete([self = handle<CangooBelly>(), f = figure->handle()] {
            CangooBelly* game = self.get();
            // A figure can still be tapped on its way down, after the "splashGone" timer has run.
            // This second call removes such a late splash.
            if (game) game->takeSplashAway(f.get());
            if (Object* o = f.get()) Object::destroy(o);
        });
    // The splash goes when the figure starts down.
    invoke("splashGone", stay, [this, f = figure->handle()] { takeSplashAway(f.get()); });
    // Subscribed only now that the figure is up, so taps during the rise do not count.
    subscribe(figure->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
              [this](Object* target, MouseEventType type) { checkHit(target, type); });
}

Object* CangooBelly::splashOf(const Object* figure) const {
    for (const Owned& o : splashes_)
        if (o.figure.get() == figure && figure) return o.splash.get();
    return nullptr;
}

void CangooBelly::takeSplashAway(const Object* figure) {
    for (auto it = splashes_.begin(); it != splashes_.end();) {
        // Entries whose figure no longer exists are cleared too, so no splash outlives its figure
        // in the list.
        if (!it->figure || it->figure.get() == figure) {
            if (Object* s = it->splash.get()) Object::destroy(s);
            it = splashes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Ignored taps return before the subscription is removed, so the same figure can still be hit by a
// later one.
void CangooBelly::checkHit(Object* figure, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || gameIsDead || !figure) return;
    // While the screen still fades in from the loading screen, an ending game could not leave it.
    if (KavoUtils::Interface::Navigation::Navigator::getInstance().isLoading()) return;
    // One tap per figure.
    if (auto* events = figure->getComponent<KavoUtils::Events::MouseEventSystem>())
        events->MouseEvent.removeKey(this);
    if (auto* looks = figure->getComponent<KavoUtils::Visual::ObjectSequence>())
        looks->setCurrentChildIndex(1);
    if (Object* original = allSplash[static_cast<std::size_t>(splashRand.getRandom())].get()) {
        const engine::Vec3 p = figure->transform().position();
        Object* s = Object::instantiate(*original, {p.x, p.y + kSplashAbove, 0});
        s->setActive(true);
        splash = s->handle();
        splashes_.push_back({figure->handle(), splash});
    }

    if (figure->name() != kBopsikName) {
        // Stays 0 without a life display, which makes the first wrong tap end the game.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("CangooBelly: the life display is missing, the game ends", &object());
        if (livesLeft > 0) {
            engine::Console::log("bad hit");
            sounds.play(badFXClip);
        } else {
            engine::Console::log("end game bad");
            canClick = false;
            cancelInvoke("slideUp");
            die(0);
        }
        return;
    }
    engine::Console::log("good Hit");
    sounds.play(goodFXClip);
    // counter is raised further down, so the display gets the new value ahead of it.
    if (auto* shown = progress.get()) shown->set(counter + 1);
    // Compares the count before this hit and then raises it, so the game is won on hit number
    // kBopsiksToWin.
    if (counter++ == kBopsiksToWin - 1) {
        engine::Console::log("End Game Good");
        canClick = false;
        cancelInvoke("slideUp");
        // Stops the moves of figures still on screen before the game ends.
        Tweens::killAll();
        die(1);
    }
}

}  // namespace KavoUtils::Games::PopupSplash
