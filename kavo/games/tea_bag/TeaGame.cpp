/*
 * Runs the tea tin game as a loop of timers and tweens. start hooks up the bags' mouse events, and
 * doGame starts a repeating timer that opens one lid at a time. A press on the bag over the open
 * tin stops that timer, and completion callbacks then carry the bag and its tin through disappear,
 * hideTheCan and goBack to click, which restarts the timer. canClick stays false along that chain,
 * so one drop runs at a time. A wrong press leaves the timer running unless it takes the last
 * life.
 */
#include "kavo/games/tea_bag/TeaGame.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SemiRandom.h"
#include "kavo/shell/Navigator.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TeaBag {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::Randomizer;

namespace {

// The cycle has to outlast the open time, because closeCap reads the shared openedCapNr: a lid
// opened at 0 s shuts at 2 s, and the next one opens at 3 s.
constexpr float kCycleSeconds = 3.f;
constexpr float kOpenSeconds = 2.f;
constexpr float kLidSeconds = 0.2f;
constexpr float kOpenDegrees = -90.f;
// From its rest height of 4.88 a bag falls to -1.52, and the steam starts 1.5 below that, at
// -3.02.
constexpr float kDropBy = 6.4f;
constexpr float kDropSeconds = 0.3f;
constexpr float kSteamBelow = 1.5f;
constexpr float kHiddenBagY = 7.2f;
constexpr float kPause = 0.4f;
constexpr float kMoveSeconds = 0.2f;
// Tin and lid travel the same 3.53, which keeps the lid 1.1 above the tin's position both up and
// down.
constexpr float kTinDownY = -7.51f, kLidDownY = -6.41f;
constexpr float kTinUpY = -3.98f, kLidUpY = -2.88f, kBagUpY = 4.88f;

std::size_t slot(int i) {
    return static_cast<std::size_t>(i);
}

void setLook(Object* o, int look) {
    if (!o) return;
    if (auto* looks = o->getComponent<KavoUtils::Visual::ObjectSequence>()) looks->setCurrentChildIndex(look);
}

}  // namespace

TeaGame::TeaGame()
    : capRandom(Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(0, kTins - 1, false)) {}

void TeaGame::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    for (const auto& bag : teaBags)
        if (Object* b = bag.get())
            subscribe(b->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { checkTheBag(target, type); });
    doGame();
}

void TeaGame::update() {
    for (int i = 0; i < kTins; ++i) {
        engine::LineRenderer* line = linePoints[slot(i)].get();
        Object* bag = teaBags[slot(i)].get();
        // setPosition below writes point 1, so a string with fewer than two points is passed over.
        if (!line || !bag || line->positionCount() < 2) continue;
        const engine::Vec3 p = bag->transform().position();
        line->setPosition(1, {p.x, p.y});
    }
}

void TeaGame::doGame() {
    wrongClicked = {};
    // One randomizer spans the whole loop so that its draws differ; a fresh one per tin could deal
    // the same look twice.
    Randomizer looks(0, kTinLooks - 1, false);
    for (int i = 0; i < kTins; ++i) showLook(i, looks.getRandom(), true);
    startLidCycle();
}

void TeaGame::startLidCycle() {
    invokeRepeating("openCap", 0.f, kCycleSeconds, [this] { openCap(); });
}

void TeaGame::openCap() {
    openedCapNr = capRandom.getRandom();
    const int i = openedCapNr;
    if (Object* cap = caps[slot(i)].get())
        Tweens::rotate(*cap, kOpenDegrees, kLidSeconds).ease(engine::Ease::Linear);
    isOpen[slot(i)] = true;
    engine::Console::log("TeaGame: lid " + std::to_string(i) + " opens, " + std::to_string(counter) +
                         " bags in");
    invoke("closeCap", kOpenSeconds, [this] { closeCap(); });
}

// Shuts the lid openCap chose last. A correct press cancels this call, and disappear shuts the lid
// instead.
void TeaGame::closeCap() {
    const int i = openedCapNr;
    if (Object* cap = caps[slot(i)].get()) Tweens::rotate(*cap, 0.f, kLidSeconds).ease(engine::Ease::Linear);
    isOpen[slot(i)] = false;
}

int TeaGame::indexOf(const Object* bag) const {
    for (int i = 0; i < kTins; ++i)
        if (bag && teaBags[slot(i)].get() == bag) return i;
    return -1;
}

void TeaGame::checkTheBag(Object* bag, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || gameIsDead) return;
    // While the screen still fades in from the loading screen, an ending game could not leave it.
    if (KavoUtils::Interface::Navigation::Navigator::getInstance().isLoading()) return;
    const int i = indexOf(bag);
    if (i < 0) return;

    if (isOpen[slot(i)]) {
        // Stays false until click runs about 1.9 s later: 0.3 for the drop, 0.4 for the lid, 0.6
        // for the tin going down and 0.6 for the new one coming up.
        canClick = false;
        sounds.play(goodFXClip);
        // Drops the pending closeCap as well as the repeating openCap, so the lid stays up while
        // the bag falls in.
        cancelInvoke();
        // A swing left over from an earlier wrong press must not run on into the drop.
        Tweens::kill(*bag);
        Tweens::moveBy(*bag, {0, -kDropBy, 0}, kDropSeconds)
            .ease(engine::Ease::Linear)
            .onComplete([self = handle<TeaGame>(), b = bag->handle(), i] {
                TeaGame* game = self.get();
                if (game && b) game->disappear(b.get(), i);
            });
        return;
    }
    // Every press on a closed tin's bag sets it swinging; only the first since the last drop costs.
    Tweens::punchRotation(*bag, 12.f, 0.4f);
    if (wrongClicked[slot(i)]) return;
    wrongClicked[slot(i)] = true;
    // Stays 0 when there is no life display, which leads into the losing branch below.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("TeaGame: the life display is missing, the game ends", &object());
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
    } else {
        engine::Console::log("end game bad");
        canClick = false;
        cancelInvoke();
        die(0);
    }
}

// Makes a copy of the template that grows and rises. Its fade waits 0.3 s and lasts 0.6 s, so it
// ends together with the 0.9 s rise, whose callback destroys the copy.
void TeaGame::puffSteam(engine::Vec3 at) {
    Object* original = steam.get();
    if (!original) return;
    Object* puff = Object::instantiate(*original, at);
    puff->setActive(true);
    puff->transform().setLocalScale({0.6f, 0.6f, 1});
    Tweens::scale(*puff, 1.2f, 0.8f);
    for (auto* renderer : puff->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.6f).delay(0.3f);
    Tweens::moveBy(*puff, {0, 1.2f, 0}, 0.9f).onComplete([copy = puff->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

void TeaGame::disappear(Object* bag, int i) {
    const engine::Vec3 p = bag->transform().position();
    puffSteam({p.x, p.y - kSteamBelow, 0});
    bag->setActive(false);
    bag->transform().setPosition({p.x, kHiddenBagY, p.z});
    // The swing may have been killed at an angle, so the bag is straightened before it is shown
    // again.
    bag->transform().setLocalRotation(0);
    setLook(bag, Randomizer(0, kBagLooks - 1, false).getRandom());
    isOpen = {};
    Object* cap = caps[slot(i)].get();
    if (!cap) {
        hideTheCan(bag, i);
        return;
    }
    Tweens::rotate(*cap, 0.f, kLidSeconds)
        .ease(engine::Ease::Linear)
        .delay(0.2f)
        .onComplete([self = handle<TeaGame>(), b = bag->handle(), i] {
            TeaGame* game = self.get();
            if (game && b) game->hideTheCan(b.get(), i);
        });
}

void TeaGame::hideTheCan(Object* bag, int i) {
    if (auto* shown = progress.get()) shown->set(counter + 1);
    // Compares the count before this bag: the fifteenth arrives with counter at 14 and wins.
    // Nothing restarts the lids on this path, and canClick is still false.
    if (counter++ == kBagsToWin - 1) {
        engine::Console::log("END GAME GOOD");
        invoke("win", kPause, [this] { die(1); });
        return;
    }
    if (Object* cap = caps[slot(i)].get())
        Tweens::moveY(*cap, kLidDownY, kMoveSeconds).ease(engine::Ease::Linear).delay(kPause);
    Object* can = cans[slot(i)].get();
    if (!can) return;
    Tweens::moveY(*can, kTinDownY, kMoveSeconds)
        .ease(engine::Ease::Linear)
        .delay(kPause)
        .onComplete([self = handle<TeaGame>(), b = bag->handle(), i] {
            TeaGame* game = self.get();
            if (game && b) game->goBack(b.get(), i);
        });
}

// Swaps the look while the tin is down, then brings tin, lid and bag up or down to their places
// with the same delay and duration, so they arrive together. The bag keeps the look disappear gave
// it, and comes down from 7.2 to 4.88.
void TeaGame::goBack(Object* bag, int i) {
    showLook(i, Randomizer(0, kTinLooks - 1, false).getRandom(), false);
    if (Object* cap = caps[slot(i)].get())
        Tweens::moveY(*cap, kLidUpY, kMoveSeconds).ease(engine::Ease::Linear).delay(kPause);
    bag->setActive(true);
    Tweens::moveY(*bag, kBagUpY, kMoveSeconds).ease(engine::Ease::Linear).delay(kPause);
    Object* can = cans[slot(i)].get();
    if (!can) {
        click();
        return;
    }
    Tweens::moveY(*can, kTinUpY, kMoveSeconds)
        .ease(engine::Ease::Linear)
        .delay(kPause)
        .onComplete([self = handle<TeaGame>()] {
            if (TeaGame* game = self.get()) game->click();
        });
}

// Ends the chain of a drop. A game that died meanwhile must not start its lids again.
void TeaGame::click() {
    if (gameIsDead) return;
    wrongClicked = {};
    canClick = true;
    startLidCycle();
}

void TeaGame::showLook(int i, int look, bool withBag) {
    setLook(cans[slot(i)].get(), look);
    setLook(caps[slot(i)].get(), look);
    if (withBag) setLook(teaBags[slot(i)].get(), look);
}

}  // namespace KavoUtils::Games::TeaBag
