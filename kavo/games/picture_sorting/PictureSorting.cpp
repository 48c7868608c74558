/*
 * Runs the sorting game from set to set by timed calls. start notes where everything stands and
 * calls doGame, which deals a theme, titles and pictures and hands over to pictureSelector; that
 * opens a turn and lets checkAlbum judge presses. A right press closes canClick and schedules the
 * next step: pictureSelector for the next picture, scaleDown and then doGame after the fourth, or
 * endGame after the fourth set. counter, roundCount and canClick carry the state between these
 * calls. Matching goes by the names of the objects shown, not by their indexes.
 */
#include "kavo/games/picture_sorting/PictureSorting.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PictureSorting {

using engine::Object;
using engine::Tweens;
using engine::Vec3;
using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::Randomizer;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kGrowSeconds = 0.2f;
// Delay between one picture's growth and the next: the fourth starts at 0.6 s and is full size at
// 0.8 s.
constexpr float kGrowStep = 0.2f;
constexpr float kAlbumMoveSeconds = 0.3f;
constexpr float kTakeSeconds = 0.2f;
constexpr float kNextTurnSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.01f;
// Longer than the 0.3 s fly-out, so the albums have arrived before doGame sends them back, and the
// pictures are at zero scale when it returns them to their places.
constexpr float kNewSetSeconds = 1.f;
constexpr float kFlyOut = 6.f;
constexpr int kLooksPerTheme = 4;

// Where each album flies at the end of a set: 0 and 1 up to the left and right, 2 and 3 down.
constexpr std::array<Vec3, kPlaces> kFlyOutBy{Vec3{-kFlyOut, kFlyOut, 0}, Vec3{kFlyOut, kFlyOut, 0},
                                              Vec3{-kFlyOut, -kFlyOut, 0}, Vec3{kFlyOut, -kFlyOut, 0}};

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Passes null through, so the name lookups below can chain it without a check at every step.
ObjectSequence* sequenceOf(Object* o) {
    return o ? o->getComponent<ObjectSequence>() : nullptr;
}

}  // namespace

// The search is case-sensitive, so "fir_tree_D" matches only "_D"; its "_t" is no tag. An empty
// name holds no tag and matches nothing, so in checkAlbum a title or picture that can't be found
// makes the press a wrong one.
bool sameAlbum(const std::string& title, const std::string& picture) {
    for (const char* tag : kAlbumTags)
        if (title.find(tag) != std::string::npos && picture.find(tag) != std::string::npos) return true;
    return false;
}

// Only a tag at the very end is cut off. A name that is nothing but a tag comes back unchanged, as
// does one without a tag.
std::string pictureOf(const std::string& taggedName) {
    for (const char* tag : kAlbumTags) {
        const std::string t(tag);
        if (taggedName.size() > t.size() &&
            taggedName.compare(taggedName.size() - t.size(), t.size(), t) == 0)
            return taggedName.substr(0, taggedName.size() - t.size());
    }
    return taggedName;
}

std::string PictureSorting::titleName(int i) const {
    if (i < 0 || i >= kPlaces) return "";
    ObjectSequence* looks = sequenceOf(albumImages[at(i)].get());
    Object* shown = looks ? looks->CurrentChild() : nullptr;
    return shown ? shown->name() : "";
}

// Goes down two levels, first to the theme shown and then to the picture shown within it; a gap at
// either level gives an empty name.
std::string PictureSorting::pictureName(int i) const {
    if (i < 0 || i >= kPlaces) return "";
    ObjectSequence* themes = sequenceOf(pictures[at(i)].get());
    ObjectSequence* inner = themes ? sequenceOf(themes->CurrentChild()) : nullptr;
    Object* shown = inner ? inner->CurrentChild() : nullptr;
    return shown ? shown->name() : "";
}

// ---- set-up

void PictureSorting::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    for (const auto& [picture, clip] : words) wordClips[picture] = sounds.voice(clip, picture);

    for (int i = 0; i < kPlaces; ++i) {
        if (Object* light = hightLight[at(i)].get()) light->setActive(false);
        if (Object* cover = albumCovers[at(i)].get()) {
            subscribe(cover->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                      [this](Object* target, MouseEventType type) { checkAlbum(target, type); });
            initPosAlbum[at(i)] = cover->transform().position();
        }
        if (Object* picture = pictures[at(i)].get()) initPos[at(i)] = picture->transform().position();
        if (Object* image = albumImages[at(i)].get()) initPosImage[at(i)] = image->transform().position();
    }
    // Must come after the loop: doGame sends everything to the positions saved there.
    doGame();
}

// ---- a set

void PictureSorting::doGame() {
    Randomizer coverRand(0, kPlaces - 1, false);
    for (int i = 0; i < kPlaces; ++i) {
        if (Object* picture = pictures[at(i)].get()) {
            picture->transform().setPosition(initPos[at(i)]);
            Tweens::scale(*picture, Vec3{1, 1, 0}, kGrowSeconds)
                .ease(engine::Ease::Linear)
                .delay(kGrowStep * static_cast<float>(i));
        }
        if (Object* cover = albumCovers[at(i)].get()) {
            if (ObjectSequence* looks = sequenceOf(cover)) looks->setCurrentChildIndex(coverRand.getRandom());
            Tweens::move(*cover, initPosAlbum[at(i)], kAlbumMoveSeconds).ease(engine::Ease::Linear);
        }
        if (Object* image = albumImages[at(i)].get())
            Tweens::move(*image, initPosImage[at(i)], kAlbumMoveSeconds).ease(engine::Ease::Linear);
    }

    // The theme is drawn first because the titles depend on it: their 16 looks lie in blocks of
    // four, so theme 2 draws from looks 8 to 11.
    softNr = softRand.getRandom();
    Randomizer titleRand(softNr * kLooksPerTheme, softNr * kLooksPerTheme + kLooksPerTheme - 1, false);
    for (int i = 0; i < kPlaces; ++i) {
        if (ObjectSequence* looks = sequenceOf(albumImages[at(i)].get()))
            looks->setCurrentChildIndex(titleRand.getRandom());
        if (ObjectSequence* themes = sequenceOf(pictures[at(i)].get())) themes->setCurrentChildIndex(softNr);
    }

    // Runs after the loop above, since CurrentChild must already be the new theme; otherwise the
    // choice would go to the pictures of the last one. Place 2 shows picture 4 or 5.
    for (int i = 0; i < kPlaces; ++i) {
        Randomizer coin(0, 1, false);
        const int frame = coin.getRandom() == 0 ? frames0[at(i)] : frames1[at(i)];
        if (ObjectSequence* themes = sequenceOf(pictures[at(i)].get()))
            if (ObjectSequence* inner = sequenceOf(themes->CurrentChild()))
                inner->setCurrentChildIndex(frame);
    }
    pictureSelector();
}

// Opens the turn of picture counter. It is the one place that sets canClick again after a right
// press, and it empties the list of tried albums, so an album that was wrong for the last picture
// can be pressed and cost a life again. A picture without a voice clip starts its turn silently.
void PictureSorting::pictureSelector() {
    for (int i = 0; i < kPlaces; ++i)
        if (Object* light = hightLight[at(i)].get()) light->setActive(i == counter);
    canClick = true;
    clickedAlready.clear();
    // The picture of the turn says its name.
    if (auto word = wordClips.find(pictureOf(pictureName(counter))); word != wordClips.end())
        sounds.play(word->second);
}

// ---- the albums

int PictureSorting::albumIndexOf(const Object* target) const {
    for (int i = 0; i < kPlaces; ++i)
        if (target && albumCovers[at(i)].get() == target) return i;
    return -1;
}

// Ends in one of three ways: a shake that costs nothing, a right album that schedules the next
// step, or a wrong one that takes a life and may end the game.
void PictureSorting::checkAlbum(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    const int album = albumIndexOf(target);
    if (album < 0) return;
    if (!canClick) {
        // While a picture flies to its album the others only shake: every press is answered.
        if (!Tweens::isTweening(*target)) Tweens::punchRotation(*target, 6.f, 0.3f);
        return;
    }
    for (const auto& tried : clickedAlready)
        if (tried.get() == target) {
            // Already tried for this picture: it costs nothing more, the album only shakes.
            if (!Tweens::isTweening(*target)) Tweens::punchRotation(*target, 6.f, 0.3f);
            return;
        }

    if (sameAlbum(titleName(album), pictureName(counter))) {
        engine::Console::log("ok");
        sounds.play(goodFXClip);
        spawnStars(album);
        canClick = false;
        if (Object* picture = pictures[at(counter)].get())
            if (Object* image = albumImages[at(album)].get())
                Tweens::move(*picture, image->transform().position(), kTakeSeconds)
                    .ease(engine::Ease::Linear);
        // Has to happen before counter moves on, while it still names the picture just sorted.
        if (Object* light = hightLight[at(counter)].get()) light->setActive(false);
        ++counter;
        // Counts over all sets, before counter is reset below: the third picture of the second set
        // gives 1 * 4 + 3 = 7, the last of the game 3 * 4 + 4 = 16.
        if (auto* shown = progress.get()) shown->set(roundCount * kPlaces + counter);
        if (counter == kPlaces) {
            // Back to 0 at once, so counter stays a valid place and the next doGame opens with the
            // first picture.
            counter = 0;
            ++roundCount;
            if (roundCount == kSetsToWin)
                invoke("endGame", kNextTurnSeconds, [this] { endGame(); });
            else
                invoke("scaleDown", kNextTurnSeconds, [this] { scaleDown(); });
        } else {
            invoke("pictureSelector", kNextTurnSeconds, [this] { pictureSelector(); });
        }
        return;
    }

    clickedAlready.push_back(target->handle());
    // Stays 0 when there is no life display, so the branch below ends the game as lost.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("PictureSorting: the life display is missing, the game ends", &object());
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
        Tweens::punchRotation(*target, 8.f, 0.3f);
    } else {
        engine::Console::log("end game bad");
        canClick = false;
        die(0);
    }
}

void PictureSorting::spawnStars(int album) {
    Object* original = stars.get();
    Object* image = albumImages[at(album)].get();
    if (!original || !image) return;
    const Vec3 p = image->transform().position();
    Object* effect = Object::instantiate(*original, {p.x, p.y - 1.f, 0});
    effect->setActive(true);
    // The copy rises and fades, then goes: nothing else owns it.
    for (auto* renderer : effect->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.6f).delay(0.3f);
    // The move takes 0.9 s, just as long as the fade with its delay (0.3 + 0.6), so the copy is
    // invisible when it is destroyed. The callback holds a handle rather than a pointer, in case
    // the copy has gone before then.
    Tweens::moveBy(*effect, {0, 0.8f, 0}, 0.9f).onComplete([copy = effect->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

void PictureSorting::scaleDown() {
    for (int i = 0; i < kPlaces; ++i) {
        if (Object* picture = pictures[at(i)].get()) Tweens::scale(*picture, Vec3{0, 0, 0}, kShrinkSeconds);
        // Cover and title are separate objects, so both get the same shift, which keeps the title
        // in its window. Cover 1, built at (-2.2, 1.5), flies to (3.8, 7.5).
        for (Object* part : {albumCovers[at(i)].get(), albumImages[at(i)].get()})
            if (part) {
                // A cover may still be shaking from a press; that is cleared before it flies.
                Tweens::kill(*part, true);
                Tweens::move(*part, part->transform().position() + kFlyOutBy[at(i)], kAlbumMoveSeconds)
                    .ease(engine::Ease::Linear);
            }
    }
    invoke("doGame", kNewSetSeconds, [this] { doGame(); });
}

void PictureSorting::endGame() {
    engine::Console::log("END GAME GOOD");
    canClick = false;
    // A won game reports 1, a lost one 0 (see checkAlbum).
    die(1);
}

}  // namespace KavoUtils::Games::PictureSorting
