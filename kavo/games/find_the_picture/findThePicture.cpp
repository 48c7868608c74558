/*
 * Runs the turns of the listening game. start prepares the sounds, subscribes to the buttons and
 * to the end of speech, then begins the first turn. doGame draws a syllable and three words and
 * has the syllable said; the end of that speech sets canClick, a pick lights a card and enables
 * the check, and check either schedules reloadGame or may cost a life. canClick and
 * canClickOnCheck gate the presses, and a set gameIsDead makes the handlers return at once.
 */
#include "kavo/games/find_the_picture/findThePicture.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/common/ArrayUtils.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::FindThePicture {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {

constexpr float kGrowSeconds = 0.5f;
constexpr float kNextTurnSeconds = 1.5f;
enum Look { Neutral = 0, Happy = 1, Sad = 2 };

std::size_t slot(int i) {
    return static_cast<std::size_t>(i);
}

ObjectSequence* frames(Object* o) {
    return o ? o->getComponent<ObjectSequence>() : nullptr;
}

}  // namespace

// Syllable 1 holds words 2 to 7, so its wrong words are 8 to 38 or 0 to 1. The first and last
// syllable override `after`, since the range on their outer side would be empty. `syllable` must
// lie in 0 to 14, as it indexes the table unchecked.
WordRange wrongWords(int syllable, bool after) {
    const WordRange group = kSyllableWords[slot(syllable)];
    if (syllable == 0) after = true;
    if (syllable == kSyllables - 1) after = false;
    return after ? WordRange{group.last + 1, kWords - 1} : WordRange{0, group.first - 1};
}

// ---- set-up

void findThePicture::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    allSilaba.clear();
    allCuvant.clear();
    for (int i = 0; i < kSyllables; ++i)
        allSilaba.push_back(sounds.voice(silabaSound[slot(i)], "silaba" + std::to_string(i)));
    for (int i = 0; i < kWords; ++i)
        allCuvant.push_back(sounds.voice(cuvantSound[slot(i)], "cuvant" + std::to_string(i)));

    // A handler stays with its card object while the handles are shuffled, so the slot is looked
    // up from the target at each press.
    for (const auto& button : buttons)
        if (auto* e = button.get() ? button->getComponent<MouseEventSystem>() : nullptr)
            subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) {
                enableOrDisableHightlight(target, type);
            });
    if (auto* e = reloadSound.get() ? reloadSound->getComponent<MouseEventSystem>() : nullptr)
        subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) { replaySound(target, type); });
    if (auto* e = checkBtn.get() ? checkBtn->getComponent<MouseEventSystem>() : nullptr)
        subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) { check(target, type); });
    if (auto* said = speaker())
        subscribe(said->Said, [this] {
            // Only the syllable opens the turn; a word said on a pick changes nothing.
            if (!gameIsDead && awaitingSyllable_) {
                awaitingSyllable_ = false;
                canClick = true;
            }
        });
    // Comes last: this starts the first syllable, and with a speaker present the picking opens
    // only through the Said handler subscribed above.
    doGame();
}

KavoUtils::GameUtil::SpokenInstruction* findThePicture::speaker() const {
    Object* button = reloadSound.get();
    return button ? button->getComponent<KavoUtils::GameUtil::SpokenInstruction>() : nullptr;
}

// ---- one turn

void findThePicture::doGame() {
    wrongAnswersUsed = {};
    lastHighlighted = -1;
    setCheckEnabled(false);
    for (const auto& h : hightlight)
        if (Object* o = h.get()) o->setActive(false);
    for (const Places* row : {&pictures, &buttons})
        for (const auto& h : *row)
            if (Object* o = h.get()) {
                // A tween still running would go on writing scale or rotation, so it is killed
                // before both are reset; a punch cut short cannot leave a card tilted.
                Tweens::kill(*o);
                o->transform().setLocalScale({0, 0, 0});
                o->transform().setLocalRotation(0);
            }
    showNano(Neutral);

    // Only the handles are permuted; the objects keep their places on the screen. The three arrays
    // take the same permutation, so a slot keeps its card, highlight and picture together. Slot 0
    // gets the right word below, and the shuffle decides where on the screen that is.
    KavoUtils::Common::ArrayUtils::randomize(pictures);
    KavoUtils::Common::ArrayUtils::randomizeSameOrder(buttons);
    KavoUtils::Common::ArrayUtils::randomizeSameOrder(hightlight);

    // With grNr 3 the right word is one of 10 to 13, and the wrong ones come both from 14 to 38 or
    // both from 0 to 9, so no wrong picture belongs to the syllable.
    grNr = grRand.getRandom();
    const WordRange right = kSyllableWords[slot(grNr)];
    corFr = KavoUtils::GameUtil::Randomizer(right.first, right.last, false).getRandom();
    const bool after = KavoUtils::GameUtil::Randomizer(0, 1, false).getRandom() == 1;
    const WordRange wrong = wrongWords(grNr, after);
    // Two different wrong pictures: every range holds at least two words.
    KavoUtils::GameUtil::Randomizer wrongRand(wrong.first, wrong.last, false);
    std::array<int, kPlaces> shown{corFr, wrongRand.getRandom(), wrongRand.getRandom()};
    for (int p = 0; p < kPlaces; ++p)
        if (auto* f = frames(pictures[slot(p)].get())) f->setCurrentChildIndex(shown[slot(p)]);
    std::string rightCard;
    if (Object* b = buttons[0].get()) rightCard = b->name();
    engine::Console::log("silaba: " + std::to_string(grNr) + "; cuvant: " + std::to_string(corFr) + " (" +
                         rightCard + ")");

    for (const Places* row : {&pictures, &buttons})
        for (const auto& h : *row)
            if (Object* o = h.get()) Tweens::scale(*o, engine::Vec3{1, 1, 0}, kGrowSeconds);
    playSound();
}

// Both flags are set before say, so the Said handler finds awaitingSyllable_ true whenever it
// runs.
void findThePicture::playSound() {
    canClick = false;
    awaitingSyllable_ = true;
    if (auto* said = speaker())
        said->say({allSilaba[slot(grNr)]});
    else {
        awaitingSyllable_ = false;
        canClick = true;  // nothing to say it with: the game still plays
    }
}

// Refused with a nudge until the turn's own syllable has ended. It leaves canClick and
// awaitingSyllable_ alone, so picking stays open during the repeat.
void findThePicture::replaySound(Object* button, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    if (!canClick) {
        nudge(button);
        return;
    }
    if (auto* said = speaker()) said->say({allSilaba[slot(grNr)]});
}

// ---- picking and checking

int findThePicture::placeOf(const Object* target) const {
    if (!target) return -1;
    for (int p = 0; p < kPlaces; ++p)
        if (buttons[slot(p)].get() == target) return p;
    return -1;
}

// Gives -1 for a slot out of range or a picture without frames; corFr is 0 or more, so check
// cannot take that for the right word.
int findThePicture::wordAt(int place) const {
    if (place < 0 || place >= kPlaces) return -1;
    const ObjectSequence* f = frames(pictures[slot(place)].get());
    return f ? static_cast<int>(f->CurrentChildIndex()) : -1;
}

// Keeps at most one highlight on. Picking a dark card puts out the others and says its word;
// pressing the lit one puts it out without a word. The check button then follows the highlights
// themselves.
void findThePicture::enableOrDisableHightlight(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    const int place = placeOf(target);
    if (place < 0) return;
    if (!canClick) {
        nudge(target);
        return;
    }
    Object* light = hightlight[slot(place)].get();
    if (!light) return;
    if (!light->activeSelf()) {
        for (const auto& h : hightlight)
            if (Object* o = h.get()) o->setActive(false);
        const int word = wordAt(place);
        if (word >= 0 && word < static_cast<int>(allCuvant.size()))
            if (auto* said = speaker()) said->say({allCuvant[slot(word)]});
        light->setActive(true);
        lastHighlighted = place;
        Tweens::kill(*target, true);
        Tweens::punchRotation(*target, 5.f, 0.3f, 5, 0.5f);
    } else {
        light->setActive(false);
        Tweens::kill(*target, true);
        Tweens::punchRotation(*target, -5.f, 0.3f, 5, 0.5f);
    }
    bool anyOn = false;
    for (const auto& h : hightlight)
        if (Object* o = h.get(); o && o->activeSelf()) anyOn = true;
    setCheckEnabled(anyOn);
}

// Judges the slot whose highlight is on. The check is disabled first and comes back here only
// after a wrong answer that does not end the game.
void findThePicture::check(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    if (!canClickOnCheck) {
        nudge(target);
        return;
    }
    int place = -1;
    for (int p = 0; p < kPlaces; ++p)
        if (Object* o = hightlight[slot(p)].get(); o && o->activeSelf()) place = p;
    setCheckEnabled(false);
    if (place < 0) return;

    if (wordAt(place) == corFr) {
        engine::Console::log("ok");
        sounds.play(goodFXClip);
        // rounds rises only in reloadGame, 1.5 seconds later, so the display runs one ahead: on
        // the third right answer rounds is still 2 and 3 is shown.
        if (auto* shown = progress.get()) shown->set(rounds + 1);
        // No picking until the next syllable has been said: a pick now could open the check
        // again and count this turn twice.
        canClick = false;
        if (Object* button = buttons[slot(place)].get())
            if (Object* original = effect.get()) {
                const engine::Vec3 at = button->transform().position();
                Object* copy = Object::instantiate(*original, {at.x, at.y - 0.5f, 0});
                copy->setActive(true);
            }
        showNano(Happy);
        invoke("reloadGame", kNextTurnSeconds, [this] { reloadGame(); });
        return;
    }

    engine::Console::log("not ok");
    showNano(Sad);
    nudge(buttons[slot(place)].get());
    // Checking the same wrong picture again in this turn costs no further life, but still brings
    // the sad look and the bad sound. doGame clears the marks.
    if (!wrongAnswersUsed[slot(place)]) {
        wrongAnswersUsed[slot(place)] = true;
        // Starts at 0, so a missing display counts as no lives left and ends the game.
        int livesLeft = 0;
        if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
            livesLeft = hud->decreaseLifes();
        else
            engine::Console::error("findThePicture: the life display is missing, the game ends", &object());
        if (livesLeft <= 0) {
            engine::Console::log("end game bad");
            canClick = false;
            if (auto* said = speaker()) said->stop();
            die(0);
            return;
        }
        engine::Console::log("bad hit");
    }
    sounds.play(badFXClip);
    // The wrong card is still lit, so it can be checked again, and canClick was not touched, so
    // another can be picked.
    setCheckEnabled(true);
}

void findThePicture::reloadGame() {
    if (gameIsDead) return;
    ++rounds;
    if (rounds >= kRoundsToWin) {
        engine::Console::log("END GAME GOOD");
        canClick = false;
        die(1);
        return;
    }
    doGame();
}

// ---- looks

void findThePicture::showNano(int look) {
    if (auto* f = frames(nano.get())) f->setCurrentChildIndex(look);
    if (Object* guide = nano.get(); guide && look != Neutral) {
        Tweens::kill(*guide, true);
        Tweens::punchRotation(*guide, look == Happy ? 8.f : -6.f, 0.5f, 6, 0.8f);
    }
}

// Flag and grey look change together here: a grey button is one whose press gets only a nudge.
void findThePicture::setCheckEnabled(bool on) {
    canClickOnCheck = on;
    if (Object* button = checkBtn.get())
        for (auto* art : button->getComponentsInChildren<engine::SpriteRenderer>())
            art->effects.grayscale = !on;
}

void findThePicture::nudge(Object* target) const {
    if (!target || !target->activeInHierarchy()) return;
    Tweens::kill(*target, true);
    Tweens::punchRotation(*target, 9.f, 0.3f, 6, 1.f);
}

}  // namespace KavoUtils::Games::FindThePicture
