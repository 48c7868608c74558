/*
 * Plays one level of a tile-matching game in which two different pictures form a pair. Every
 * frame, update deals pictures to newly found tile pairs and opens uncovered tiles to clicks.
 * Clicks collect two selections, speaking each tile's word, and processSelection judges them: a
 * right pair vanishes under smileys and blocks picking until the effect ends, a wrong one costs a
 * life from the game's manager. When the last pair's effect is over, LevelDone is raised once. A
 * repeat button says the latest word again, and presses on the heap shake covered tiles.
 */
#include "kavo/games/mahjong_pairs/MahjongLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/events/ParticleSystemEvent.h"
#include "kavo/games/mahjong_pairs/MahjongManager.h"
#include "kavo/games/mahjong_pairs/MahjongPiece.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::MahjongPairs {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Sound::SoundManager;

namespace {

// A missing clip is replaced by a silent one under the same name, so callers get null only when
// there is no sound manager.
std::shared_ptr<KavoUtils::Sound::SoundClip> registerClip(const std::shared_ptr<engine::AudioClip>& clip,
                                                          const std::string& name, const std::string& layer) {
    auto manager = SoundManager::getInstance();
    return manager ? manager->addSound(clip ? clip : engine::AudioClip::silent(name), layer) : nullptr;
}

}  // namespace

// ---- set-up

void MahjongLogic::start() {
    // The music of the game goes on from level to level: the level adds its clips to the sound
    // manager the game started.
    goodFXClip = registerClip(goodFX, "goodFX", SoundManager::SFX);
    badFXClip = registerClip(badFX, "badFX", SoundManager::SFX);
    // Slot i must stay the word of picture i, since sayWord indexes this list by picture number; a
    // picture without a recording still takes its slot.
    minden.clear();
    for (int i = 0; i < kPictures; ++i)
        minden.push_back(registerClip(hangok[static_cast<std::size_t>(i)], "word" + std::to_string(i),
                                      SoundManager::VOICE));

    if (Object* button = reloadSoundBtn.get()) {
        auto* events = button->getComponent<MouseEventSystem>();
        if (!events) events = &button->addComponent<MouseEventSystem>();
        subscribe(events->MouseEvent,
                  [this](Object* target, MouseEventType type) { reloadSound(target, type); });
    }
    // Nothing has been said yet, so there is no word to repeat.
    setReloadEnabled(false);
    // The heap is optional, and unlike the button it gets no MouseEventSystem added: without its
    // own one, covered tiles do not react.
    if (auto* events = heap.get() ? heap->getComponent<MouseEventSystem>() : nullptr)
        subscribe(events->MouseEvent,
                  [this](Object* target, MouseEventType type) { heapPressed(target, type); });

    allPieces.clear();
    for (auto* piece : object().getComponentsInChildren<MahjongPiece>())
        allPieces.push_back(piece->handle<MahjongPiece>());
    if (pairCount() > kPicturePairs) {
        // Every tile pair needs its own picture pair: such a level cannot be played.
        playable_ = false;
        canClick = false;
        engine::Console::error("MahjongLogic: level \"" + object().name() + "\" has " +
                                   std::to_string(pairCount()) + " tile pairs, more than the " +
                                   std::to_string(kPicturePairs) + " picture pairs; it is skipped",
                               &object());
        // Set before the event, so the level already counts as finished while the listeners run.
        done = true;
        LevelDone.invoke();
        return;
    }
    if (auto* shown = progress.get()) {
        // The goal is tile pairs, not tiles: every right pair moves the display by one.
        shown->goal = pairCount();
        shown->set(solvedPairs);
    }
}

// ---- every frame: pictures for new pairs, presses for uncovered tiles

void MahjongLogic::update() {
    if (!playable_) return;
    for (const auto& handle : allPieces) {
        MahjongPiece* piece = handle.get();
        if (!piece) continue;
        MahjongPiece* partner = piece->pair.get();
        // A tile may have no partner yet, so it is tried again each frame until it has one.
        // Marking both tiles keeps the loop from dealing a second time when it reaches the
        // partner.
        if (!piece->pairProcessed && partner) {
            allPairs.push_back({piece, partner});
            piece->pairProcessed = partner->pairProcessed = true;
            // Draw a stands for the two neighbouring children 2a-2 and 2a-1: a = 3 gives 4 and 5.
            // The coin toss decides which tile gets which, so the order of the tiles tells nothing
            // about the pictures.
            const int a = pairRandom.getRandom();
            const bool firstEven = engine::Random::value() <= 0.5f;
            if (auto* frames = piece->character.get())
                frames->setCurrentChildIndex(firstEven ? 2 * a - 2 : 2 * a - 1);
            if (auto* frames = partner->character.get())
                frames->setCurrentChildIndex(firstEven ? 2 * a - 1 : 2 * a - 2);
        }
        // Asked every frame because a tile can become uncovered during play. The flag keeps it to
        // one subscription; a second one would handle each click twice, selecting a tile and
        // dropping it again at once.
        if (!piece->eventProcessed && !piece->isCovered()) {
            if (auto* collider = piece->myCollider.get()) collider->setEnabled(true);
            Object& tile = piece->object();
            auto* events = tile.getComponent<MouseEventSystem>();
            if (!events) events = &tile.addComponent<MouseEventSystem>();
            subscribe(events->MouseEvent,
                      [this](Object* target, MouseEventType type) { pieceClicked(target, type); });
            piece->eventProcessed = true;
        }
    }
}

// ---- picking

void MahjongLogic::pieceClicked(Object* tile, MouseEventType type) {
    // The first tile is held in selected1, a click on the same tile lets it go, and a click on
    // another completes the selection, which is judged at once.
    if (type != MouseEventType::CLICK || !tile || gameIsDead) return;
    MahjongPiece* piece = tile->getComponent<MahjongPiece>();
    if (!piece) return;
    if (!canClick) {
        nudge(tile);  // the smileys are still flying
        return;
    }
    if (!selected1) {
        piece->setHighlight(true);
        selected1 = piece;
        engine::Console::log("Add sound here(" + std::to_string(piece->picture()) + ")!");
        sayWord(*piece);
        Tweens::kill(*tile, true);
        Tweens::punchRotation(*tile, 6.f, 0.3f, 5, 0.5f);
    } else if (piece == selected1) {
        piece->setHighlight(false);
        selected1 = nullptr;
        Tweens::kill(*tile, true);
        // The opposite angle to the one used on selecting, so that letting go looks different.
        Tweens::punchRotation(*tile, -6.f, 0.3f, 5, 0.5f);
    } else if (!selected2) {
        sayWord(*piece);
        piece->setHighlight(true);
        selected2 = piece;
        processSelection();
    }
}

// Remembers the picture for the repeat button, then speaks through the button's SpokenInstruction
// if there is one, or else directly through the sound manager. A picture outside the list changes
// nothing, so the former word stays repeatable.
void MahjongLogic::sayWord(MahjongPiece& piece) {
    const int picture = piece.picture();
    if (picture < 0 || picture >= static_cast<int>(minden.size())) return;
    curNr = picture;
    if (auto* words = speaker())
        words->say({minden[static_cast<std::size_t>(picture)]});
    else if (auto manager = SoundManager::getInstance())
        manager->Play(minden[static_cast<std::size_t>(picture)]);
    setReloadEnabled(true);
}

void MahjongLogic::processSelection() {
    MahjongPiece* first = selected1;
    MahjongPiece* second = selected2;
    // Both picks are cleared before judging, so every way out of this method leaves the next click
    // to start a new selection.
    selected1 = selected2 = nullptr;
    canClick = true;
    if (!first || !second) return;
    first->setHighlight(false);
    second->setHighlight(false);
    // The player may pick the two tiles in either order, while update stored the pair in one order
    // only, so this relies on MahjongPair's equality accepting both.
    const bool right =
        std::find(allPairs.begin(), allPairs.end(), MahjongPair{first, second}) != allPairs.end();

    if (right) {
        first->object().setActive(false);
        second->object().setActive(false);
        burstSmiley(first->object(), false);
        // Only the second smiley reports its end; if both did, goodEffectDone would run twice for
        // one pair.
        burstSmiley(second->object(), true);
        ++solvedPairs;
        if (auto* shown = progress.get()) shown->set(solvedPairs);
        engine::Console::log("Good pair");
        setReloadEnabled(false);
        if (auto manager = SoundManager::getInstance()) manager->Play(goodFXClip);
        // Undone by goodEffectDone; until then clicks on tiles only shake them.
        canClick = false;
        return;
    }

    engine::Console::log("Bad pair");
    setReloadEnabled(false);
    nudge(&first->object());
    nudge(&second->object());
    // Stays 0 when the manager or its HUD cannot be found, so the wrong pair then ends the game.
    int livesLeft = 0;
    Object* script = Object::find("SCRIPT");
    MahjongManager* manager = script ? script->getComponent<MahjongManager>() : nullptr;
    if (KavoUtils::GameUtil::LifeHUD* hud = manager ? manager->lifeHUD.get() : nullptr)
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("MahjongLogic: the game's lives are missing, the game ends", &object());
    if (auto sounds = SoundManager::getInstance()) sounds->Play(badFXClip);
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        return;
    }
    engine::Console::log("end game bad");
    canClick = false;
    if (auto* words = speaker()) words->stop();
    die(0);
}

// Puts a smiley at the tile's place, with z set to 0. For the last one, some way to goodEffectDone
// is always arranged: the particle system's end, or a 0.5 delay when the copy has no such event or
// there is no template. Without it canClick would stay false and the level would stop.
void MahjongLogic::burstSmiley(const Object& at, bool last) {
    const engine::Vec3 p = at.transform().position();
    Object* original = smileyObjectTemplate.get();
    if (!original) {
        if (last) invoke("goodEffectDone", 0.5f, [this] { goodEffectDone(); });
        return;
    }
    Object* copy = Object::instantiate(*original, {p.x, p.y, 0});
    copy->setActive(true);
    if (!last) return;
    if (auto* ended = copy->getComponent<KavoUtils::Events::ParticleSystemEvent>())
        subscribe(ended->ParticleSystemDone,
                  [this](KavoUtils::Events::ParticleSystemEvent&) { goodEffectDone(); });
    else
        invoke("goodEffectDone", 0.5f, [this] { goodEffectDone(); });
}

void MahjongLogic::goodEffectDone() {
    // The game may have ended while the effect or the delay was running; picking must not open
    // again then.
    if (gameIsDead) return;
    canClick = true;
    // The level ends here and not in processSelection, so the last smileys are seen before
    // LevelDone.
    if (solvedPairs == pairCount() && !done) {
        done = true;
        engine::Console::log("Level Done!");
        LevelDone.invoke();
    }
}

void MahjongLogic::heapPressed(Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Uncovered tiles have click handlers of their own, so the heap answers only for the covered
    // ones.
    if (MahjongPiece* piece = coveredTileAt(camera->screenToWorld(engine::Input::mousePosition())))
        nudge(&piece->object());
}

// Finds the covered tile drawn on top at a world point, or null. Solved tiles are inactive and are
// passed over.
MahjongPiece* MahjongLogic::coveredTileAt(engine::Vec2 point) const {
    MahjongPiece* found = nullptr;
    int foundOrder = 0;
    for (const auto& handle : allPieces) {
        MahjongPiece* piece = handle.get();
        const engine::BoxCollider2D* box = piece ? piece->myCollider.get() : nullptr;
        if (!box || !piece->object().activeInHierarchy() || !piece->isCovered()) continue;
        const engine::Vec3 p = piece->object().transform().position();
        const engine::Vec2 centre{p.x + box->offset().x, p.y + box->offset().y};
        // The box is taken as upright, with its edges included: a centre at x = 2 and a width of 1
        // accept 1.5 to 2.5.
        if (std::abs(point.x - centre.x) > box->size().x / 2 ||
            std::abs(point.y - centre.y) > box->size().y / 2)
            continue;
        const engine::SpriteRenderer* face = piece->effect.get();
        const int order = face ? face->sortingOrder : 0;
        // The test on found lets a first hit with a negative sorting order win over the initial 0;
        // on equal orders the earlier tile stays.
        if (!found || order > foundOrder) {
            found = piece;
            foundOrder = order;
        }
    }
    return found;
}

// ---- the repeat button

void MahjongLogic::reloadSound(Object* button, MouseEventType type) {
    // The button is reached through a handle, so its press can arrive while this level's own
    // object is inactive; such a press is dropped.
    if (type != MouseEventType::CLICK || gameIsDead || !object().activeInHierarchy()) return;
    // A switched-off button still answers, with a shake in place of the word.
    if (!canClickOnReload || curNr < 0 || curNr >= static_cast<int>(minden.size())) {
        nudge(button);
        return;
    }
    if (auto* words = speaker()) words->say({minden[static_cast<std::size_t>(curNr)]});
}

// Keeps the flag and the grey look of the button's sprites in step; without a button only the flag
// changes.
void MahjongLogic::setReloadEnabled(bool on) {
    canClickOnReload = on;
    if (Object* button = reloadSoundBtn.get())
        for (auto* art : button->getComponentsInChildren<engine::SpriteRenderer>())
            art->effects.grayscale = !on;
}

KavoUtils::GameUtil::SpokenInstruction* MahjongLogic::speaker() const {
    Object* button = reloadSoundBtn.get();
    return button ? button->getComponent<KavoUtils::GameUtil::SpokenInstruction>() : nullptr;
}

void MahjongLogic::nudge(Object* target) const {
    if (!target || !target->activeInHierarchy()) return;
    // The former tween is ended first, so quick repeated presses do not pile up rotations on one
    // object.
    Tweens::kill(*target, true);
    Tweens::punchRotation(*target, 9.f, 0.3f, 6, 1.f);
}

}  // namespace KavoUtils::Games::MahjongPairs
