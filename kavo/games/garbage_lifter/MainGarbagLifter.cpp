/*
 * Runs the balloon game from level to level: it plays copies of the level templates, ties balloons
 * to pressed pieces and collects the pieces that reach the zone. A collected piece raises the
 * counter and takes its balloons with it; when the counter meets the level's quota, the next level
 * comes after a short delay, or the game is won. The balloon list and the balloon count are kept
 * side by side, so a change to one needs the matching change to the other. Pieces and balloons
 * report back through the public methods.
 */
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/SemiRandom.h"

namespace KavoUtils::Games::GarbageLifter {

using engine::Object;
using KavoUtils::Events::MouseEventType;

namespace {

// Wait between the last piece of a level and the next level; resetGame ignores clicks while it
// runs.
constexpr float kLevelDoneDelay = 1.f;

// A null body matches no balloon, so a piece without one takes none along.
bool tiedTo(Object& baloon, const engine::Rigidbody2D* body) {
    auto* joint = baloon.getComponent<engine::HingeJoint2D>();
    return joint && body && joint->connectedBody().get() == body;
}

}  // namespace

MainGarbagLifter* findMainScript() {
    Object* host = Object::find("SCRIPT");
    return host ? host->getComponent<MainGarbagLifter>() : nullptr;
}

// One randomizer serves all pieces: each draws its child index here at its start, and 0 to 7
// covers the eight looks.
MainGarbagLifter::MainGarbagLifter()
    : garbFrRand(
          KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(0, 7, true)) {}

void MainGarbagLifter::start() {
    sounds.start(bg);
    baloonFXClip = sounds.effect(baloonFX, "baloonFX");
    popFXClip = sounds.effect(popFX, "popFX");
    collectFXClip = sounds.effect(collectFX, "collectFX");
    if (Object* button = resetBtn.get())
        subscribe(button->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { resetGame(target, type); });
    activateLevel();
}

void MainGarbagLifter::activateLevel() {
    if (Object* previous = currentLevel.get()) Object::destroy(previous);
    // Cleared before the checks below, so the early returns leave no handle to the destroyed copy.
    currentLevel = {};
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levels.size())) {
        engine::Console::log("End game good!");
        return;
    }
    Object* level = levels[static_cast<std::size_t>(currentLevelIndex)].get();
    if (!level) {
        engine::Console::error("MainGarbagLifter: level " + std::to_string(currentLevelIndex) + " is missing",
                               &object());
        return;
    }
    // The template itself is never played, so a reset can copy it again in its untouched layout.
    Object* copy = Object::instantiate(*level, level->transform().position());
    copy->setActive(true);
    level->setActive(false);
    currentLevel = copy->handle();
    engine::Console::log("Level " + std::to_string(currentLevelIndex + 1) + " of " +
                         std::to_string(levels.size()));
}

// Called by the timer from hitSomething, which has already raised rounds and zeroed counter; only
// the level index moves on here.
void MainGarbagLifter::levelDone() {
    // Balloons still tied here would hang on in the air once their pieces go with the level.
    destroyBaloons();
    countTheBaloons = 0;
    ++currentLevelIndex;
    activateLevel();
}

bool MainGarbagLifter::canTieBaloon() const {
    return !gameIsDead && countTheBaloons < kMaxBaloons;
}

Object* MainGarbagLifter::tieBaloon(const Object& baloonTemplate, engine::Rigidbody2D& body,
                                    engine::Vec2 worldPoint) {
    if (!canTieBaloon()) return nullptr;
    sounds.play(baloonFXClip);
    Object* baloon = Object::instantiate(baloonTemplate, {worldPoint.x, worldPoint.y, 0});
    baloon->setActive(true);
    if (auto* joint = baloon->getComponent<engine::HingeJoint2D>()) {
        // Auto-configuration goes off first, so that the connected anchor set below stands.
        joint->setAutoConfigureConnectedAnchor(false);
        joint->setAnchor({0, 0});
        // The connected anchor is in the body's local space, so the balloon's hinge keeps to the
        // pressed spot while the piece moves and turns.
        joint->setConnectedAnchor(body.object().transform().inverseTransformPoint(worldPoint));
        joint->setConnectedBody(body.handle<engine::Rigidbody2D>());
    } else {
        engine::Console::error("MainGarbagLifter: the balloon has no hinge", &object());
    }
    ++countTheBaloons;
    curBaloons.push_back(baloon->handle());
    return baloon;
}

// The count drops only if the balloon was still in the list, so a second report of the same
// balloon changes nothing.
void MainGarbagLifter::baloonPopped(Object& baloon) {
    const auto before = curBaloons.size();
    std::erase_if(curBaloons, [&](const engine::Handle<Object>& h) { return h.get() == &baloon; });
    if (curBaloons.size() < before) countTheBaloons = std::max(0, countTheBaloons - 1);
}

void MainGarbagLifter::playPop() const {
    sounds.play(popFXClip);
}

// Leaves countTheBaloons as it is; levelDone and resetGame zero it themselves.
void MainGarbagLifter::destroyBaloons() {
    for (auto& h : curBaloons)
        if (Object* b = h.get()) Object::destroy(b);
    curBaloons.clear();
}

void MainGarbagLifter::hitSomething(Object* entering) {
    if (gameIsDead || !entering || entering->isDestroyed()) return;
    if (entering->name().find("obiect") == std::string::npos) return;
    // The collider is on a child, while the body and the whole piece belong to its parent.
    Object* piece = entering->parent() ? entering->parent() : entering;
    ++counter;
    sounds.play(collectFXClip);
    if (auto* shown = progress.get()) shown->set(piecesCollected());

    const engine::Rigidbody2D* body = piece->getComponent<engine::Rigidbody2D>();
    int taken = 0;
    // Dead handles are dropped without counting as taken; balloons tied to other pieces stay. With
    // 5 counted and 3 tied to this piece, 2 remain.
    std::erase_if(curBaloons, [&](const engine::Handle<Object>& h) {
        Object* b = h.get();
        if (!b) return true;
        if (!tiedTo(*b, body)) return false;
        Object::destroy(b);
        ++taken;
        return true;
    });
    countTheBaloons = std::max(0, countTheBaloons - taken);
    // Goes after the sweep, which still compares the balloons' joints with this piece's body.
    Object::destroy(piece);

    const int level = std::clamp(currentLevelIndex, 0, static_cast<int>(garbadges.size()) - 1);
    if (counter != garbadges[static_cast<std::size_t>(level)]) return;
    destroyBaloons();
    ++rounds;
    if (rounds >= static_cast<int>(garbadges.size())) {
        engine::Console::log("end game good");
        die(1);
        return;
    }
    // Zeroed in the same step that raised rounds, so piecesCollected keeps its total: after the
    // first level, 2 from the counter becomes 2 from the finished level.
    counter = 0;
    invoke("levelDone", kLevelDoneDelay, [this] { levelDone(); });
}

// DOWN only spins the button, even after the game has ended; the reset itself waits for CLICK.
void MainGarbagLifter::resetGame(Object* button, MouseEventType type) {
    if (type == MouseEventType::DOWN && button) {
        // The arrow on the button turns once: the press is seen at once.
        engine::Tweens::kill(*button);
        // A killed spin may have stopped halfway, so the next one starts from zero.
        button->transform().setLocalRotation(0);
        engine::Tweens::rotate(*button, -360.f, 0.4f, engine::RotateMode::FastBeyond360);
    }
    if (type != MouseEventType::CLICK || gameIsDead) return;
    // A finished level is not laid out again in the moment before the next one comes.
    if (isInvoking("levelDone")) return;
    if (!curBaloons.empty()) countTheBaloons = 0;
    destroyBaloons();
    countTheBaloons = 0;
    engine::Console::log("Pieces collected: " + std::to_string(counter));
    counter = 0;
    if (auto* shown = progress.get()) shown->set(piecesCollected());
    activateLevel();
}

// Finished levels add their full quota to the current counter: with rounds 2 and counter 1 the
// result is 1 + 2 + 2 = 5.
int MainGarbagLifter::piecesCollected() const {
    int done = counter;
    for (int level = 0; level < rounds && level < static_cast<int>(garbadges.size()); ++level)
        done += garbadges[static_cast<std::size_t>(level)];
    return done;
}

int MainGarbagLifter::piecesToCollect() const {
    int all = 0;
    for (int pieces : garbadges) all += pieces;
    return all;
}

}  // namespace KavoUtils::Games::GarbageLifter
