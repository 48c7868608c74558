/*
 * Runs a planting game: it draws a row and a number, has them spoken, lets the player plant trees
 * and checks the count. start() connects buttons, spots and trees to their handlers and ends in
 * doGame(); after that, presses and the end of the speech drive the game. canClick,
 * canClickOnPlace and canClickOnCheck decide which presses count. A right check leads after a
 * pause to reloadGame(), which wins or starts the next instruction, while mistakes go through
 * loseLife(). Each row's trees are held as a count and as a list of spots, which must change
 * together.
 */
#include "kavo/games/palm_planting/PalmTrees.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PalmTrees {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

namespace {

constexpr float kGrowSeconds = 0.5f;
constexpr float kNextInstructionSeconds = 1.5f;
// Rounds count from 0, so the fifth instruction is round 4.
constexpr int kLastRound = 4;

// A negative number would turn into a huge index, so the -1 of rowOfSpot() and rowOfCheck() has to
// be ruled out before it gets here.
std::size_t slot(int i) {
    return static_cast<std::size_t>(i);
}

// Passes null through, so an empty handle simply leaves that object without a handler.
MouseEventSystem* events(Object* o) {
    return o ? o->getComponent<MouseEventSystem>() : nullptr;
}

}  // namespace

// ---- set-up

void PalmTrees::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");
    allFirst.clear();
    allSecond.clear();
    for (int i = 0; i < kRows; ++i)
        allFirst.push_back(sounds.voice(firstSound[slot(i)], "colour" + std::to_string(i + 1)));
    for (int i = 0; i < kSpots; ++i)
        allSecond.push_back(sounds.voice(secondSound[slot(i)], "number" + std::to_string(i + 1)));

    for (int row = 0; row < kRows; ++row) {
        if (Object* button = checkBtns[slot(row)].get()) {
            if (auto* e = events(button))
                subscribe(e->MouseEvent,
                          [this](Object* target, MouseEventType type) { check(target, type); });
            button->setActive(false);
        }
        if (Object* counter = numbers[slot(row)].get()) counter->setActive(false);
        for (int s = 0; s < kSpots; ++s) {
            Object* spot = (*allCol[slot(row)])[slot(s)].get();
            if (auto* e = events(spot))
                subscribe(e->MouseEvent,
                          [this](Object* target, MouseEventType type) { treePlace(target, type); });
            Object* tree = (*allTree[slot(row)])[slot(s)].get();
            if (!tree) continue;
            // Planting tweens the scale up from its current value, so it has to start at 0 for the
            // tree to grow.
            tree->transform().setLocalScale({0, 0, 0});
            tree->setActive(false);
            // A press on a planted tree is a press on its spot (nothing once the row is done).
            if (auto* e = events(tree))
                subscribe(e->MouseEvent, [this, at = spot ? spot->handle() : engine::Handle<Object>()](
                                             Object* self, MouseEventType type) {
                    Object* place = at.get();
                    if (!place) return;
                    MouseEventSystem* placeEvents = events(place);
                    // check() removes the handlers from a finished row's spots, so
                    // hasSubscribers() tells an open row from a finished one. On a finished row
                    // the tree only shakes.
                    if (placeEvents && placeEvents->MouseEvent.hasSubscribers())
                        KavoUtils::Events::MouseEventProccessor::Instance().dispatchOnObject(place, type);
                    else if (type == MouseEventType::CLICK)
                        nudge(self);
                });
        }
    }
    if (auto* e = events(soundReplayBtn.get()))
        subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) { reloadSound(target, type); });
    if (auto* e = events(palmTreeBtn.get()))
        subscribe(e->MouseEvent, [this](Object* target, MouseEventType type) { selectTree(target, type); });
    // Has to be connected before doGame() below: sayInstruction() sets canClick to false, and when
    // there is a speaker only this callback sets it back.
    if (auto* said = instruction())
        subscribe(said->Said, [this] {
            if (!gameIsDead) canClick = true;
        });
    doGame();
}

KavoUtils::GameUtil::SpokenInstruction* PalmTrees::instruction() const {
    Object* button = soundReplayBtn.get();
    return button ? button->getComponent<KavoUtils::GameUtil::SpokenInstruction>() : nullptr;
}

std::int32_t& PalmTrees::placedTreesCol(int row) {
    // The array is temporary but holds the addresses of members, so the returned reference stays
    // valid. The row is not checked and must be 0 to 4.
    std::array<std::int32_t*, kRows> all{&placedTreesCol0, &placedTreesCol1, &placedTreesCol2,
                                         &placedTreesCol3, &placedTreesCol4};
    return *all[slot(row)];
}

std::vector<Object*>& PalmTrees::placedTrees(int row) {
    std::array<std::vector<Object*>*, kRows> all{&placedTrees0, &placedTrees1, &placedTrees2, &placedTrees3,
                                                 &placedTrees4};
    return *all[slot(row)];
}

int PalmTrees::rowOfSpot(const Object* target) const {
    // Without this test a null target would match the first empty handle, whose get() is null too.
    if (!target) return -1;
    for (int row = 0; row < kRows; ++row)
        for (const auto& spot : *allCol[slot(row)])
            if (spot.get() == target) return row;
    return -1;
}

int PalmTrees::rowOfCheck(const Object* target) const {
    if (!target) return -1;
    for (int row = 0; row < kRows; ++row)
        if (checkBtns[slot(row)].get() == target) return row;
    return -1;
}

// ---- one instruction

void PalmTrees::doGame() {
    setOutline(false);
    // colRand is a member and lasts through the game, which is how the rows can all differ. The
    // count's randomizer is made anew each time, so the number of trees may repeat. Its values 0
    // to 4 stand for one to five trees.
    colNr = colRand.getRandom();
    KavoUtils::GameUtil::Randomizer count(0, kSpots - 1, false);
    treeNr = count.getRandom();
    engine::Console::log("coloana: " + std::to_string(colNr + 1) +
                         "; nr copaci: " + std::to_string(treeNr + 1));
    // treePlace() looks at this list before it looks at the row. A spot that was wrong for the
    // last instruction may be right for this one, and would stay blocked if the list were kept.
    clickedAlready.clear();
    sayInstruction();
}

void PalmTrees::sayInstruction() {
    // canClickOnPlace is left as it is, so a tool already selected can go on planting while the
    // instruction is repeated.
    canClick = false;
    std::vector<std::shared_ptr<KavoUtils::Sound::SoundClip>> clips;
    if (slot(colNr) < allFirst.size()) clips.push_back(allFirst[slot(colNr)]);
    // treeNr is one less than the number asked for, so treeNr 3 picks the voice that says four.
    if (slot(treeNr) < allSecond.size()) clips.push_back(allSecond[slot(treeNr)]);
    if (auto* said = instruction())
        said->say(std::move(clips));
    else
        canClick = true;  // nothing to say it with: the game still plays
}

void PalmTrees::reloadSound(Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || gameIsDead) return;
    sayInstruction();
}

void PalmTrees::selectTree(Object* tool, MouseEventType type) {
    if (type != MouseEventType::CLICK || gameIsDead) return;
    if (!canClick) {
        nudge(tool);  // still listening: the tool shakes its head
        return;
    }
    // A second press puts the tool down. canClickOnPlace follows, so the spots stop taking
    // presses, but trees already planted stay.
    isSelected = !isSelected;
    setOutline(isSelected);
    canClickOnPlace = isSelected;
    sounds.play(clickFXClip);
    if (tool) {
        Tweens::kill(*tool, true);
        Tweens::punchRotation(*tool, isSelected ? 12.f : -12.f, 0.35f, 6, 0.5f);
    }
}

void PalmTrees::setOutline(bool on) {
    if (Object* tool = palmTreeBtn.get())
        if (Object* outline = tool->findChild("outline")) outline->setActive(on);
}

// ---- planting

void PalmTrees::treePlace(Object* spot, MouseEventType type) {
    if (type != MouseEventType::CLICK || !spot || gameIsDead) return;
    if (!canClickOnPlace) {
        // The tool has not been taken: it shakes to be noticed.
        if (canClick) nudge(palmTreeBtn.get());
        return;
    }
    // Comes before the row test, so pressing the same wrong spot again costs no second life.
    if (std::find(clickedAlready.begin(), clickedAlready.end(), spot) != clickedAlready.end()) {
        nudge(spot);
        return;
    }
    sounds.play(clickFXClip);

    const int row = rowOfSpot(spot);
    // The row must be the drawn one and the spot's name must hold that row's colour word, as
    // "loc_verde2" does for row 1. The range test comes first because the word is looked up by
    // row.
    const bool right =
        row == colNr && row >= 0 && spot->name().find(kColourWords[slot(row)]) != std::string::npos;
    if (!right) {
        engine::Console::log("bad column");
        clickedAlready.push_back(spot);
        nudge(spot);
        // After the last life loseLife() has switched the flags off and ended the game; returning
        // here keeps canClickOnCheck from being switched on again.
        if (!loseLife()) return;
        canClickOnCheck = true;
        return;
    }

    const auto& spots = *allCol[slot(row)];
    // rowOfSpot() has found the spot in this row, so the search succeeds and the index is below
    // kSpots. The same index picks the spot's tree and its scale.
    const auto index = static_cast<std::size_t>(
        std::find_if(spots.begin(), spots.end(), [&](const auto& h) { return h.get() == spot; }) -
        spots.begin());
    Object* tree = (*allTree[slot(row)])[index].get();
    std::vector<Object*>& planted = placedTrees(row);
    std::int32_t& count = placedTreesCol(row);
    const bool hasTree = std::find(planted.begin(), planted.end(), spot) != planted.end();

    if (!hasTree) {
        if (tree) tree->setActive(true);
        if (Object* counter = numbers[slot(row)].get()) counter->setActive(true);
        if (Object* button = checkBtns[slot(row)].get()) button->setActive(true);
        if (count < kSpots) {
            // The number is shown before the count is raised: with two trees standing, the third
            // shows 3 and then count becomes 3.
            showCount(row, count + 1);
            ++count;
            planted.push_back(spot);
            if (tree) {
                // A tree taken away a moment ago may still be shrinking. That tween has to go, or
                // two tweens would pull the scale in opposite directions.
                Tweens::kill(*tree);
                const float s = kTreeScale[index];
                Tweens::scale(*tree, engine::Vec3{s, s, 0}, kGrowSeconds).ease(engine::Ease::Linear);
                puffDust(*tree);
            }
        }
    } else {
        // From three trees the count drops to 2 and the counter follows. From one it drops to 0,
        // and the counter and check button are hidden, so an empty row cannot be checked.
        --count;
        if (count <= 0) {
            count = 0;
            if (Object* counter = numbers[slot(row)].get()) counter->setActive(false);
            if (Object* button = checkBtns[slot(row)].get()) button->setActive(false);
        } else {
            showCount(row, count);
        }
        std::erase(planted, spot);
        if (tree) {
            Tweens::kill(*tree);
            Tweens::scale(*tree, engine::Vec3{0, 0, 0}, kGrowSeconds).ease(engine::Ease::Linear);
        }
    }
    canClickOnCheck = true;
}

void PalmTrees::showCount(int row, int count) {
    if (Object* counter = numbers[slot(row)].get()) {
        // Frames start at 0, so one tree shows frame 0 and five show frame 4.
        if (auto* frames = counter->getComponent<KavoUtils::Visual::ObjectSequence>())
            frames->setCurrentChildIndex(std::clamp(count - 1, 0, kSpots - 1));
        Tweens::kill(*counter, true);
        Tweens::punchRotation(*counter, 10.f, 0.3f, 5, 0.5f);
    }
}

// ---- checking

void PalmTrees::check(Object* button, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClickOnCheck || gameIsDead) return;
    // Stays closed after a wrong answer until treePlace() opens it, so pressing again with the
    // same trees costs no second life.
    canClickOnCheck = false;
    const int row = rowOfCheck(button);
    // The counter's frame is compared instead of the count. Frame and treeNr are both one less
    // than the number of trees, so four trees show frame 3 and match treeNr 3. A hidden counter
    // keeps its last frame, hence the activeSelf() test.
    bool right = false;
    if (row >= 0)
        if (Object* counter = numbers[slot(row)].get())
            if (auto* frames = counter->getComponent<KavoUtils::Visual::ObjectSequence>())
                right =
                    counter->activeSelf() && static_cast<std::int32_t>(frames->CurrentChildIndex()) == treeNr;
    if (right) {
        engine::Console::log("ok");
        sounds.play(goodFXClip);
        // rounds is raised only later, in reloadGame(), so the first right answer sets the display
        // to 1.
        if (auto* shown = progress.get()) shown->set(rounds + 1);
        setOutline(false);
        // No null test is needed: a row of 0 or more means that rowOfCheck() matched a real
        // button.
        button->setActive(false);
        canClick = false;
        canClickOnPlace = false;
        for (const auto& spot : *allCol[slot(row)])
            if (auto* e = events(spot.get())) e->MouseEvent.removeKey(this);
        // The row's trees sway with joy.
        for (const auto& tree : *allTree[slot(row)])
            if (Object* t = tree.get(); t && t->activeSelf()) Tweens::punchRotation(*t, 8.f, 0.8f, 6, 1.f);
        invoke("reloadGame", kNextInstructionSeconds, [this] { reloadGame(); });
    } else {
        if (button) nudge(button);
        loseLife();
    }
}

bool PalmTrees::loseLife() {
    // Starts at 0, so a missing display counts as no lives left and the game ends.
    int livesLeft = 0;
    if (KavoUtils::GameUtil::LifeHUD* hud = lifeHUD.get())
        livesLeft = hud->decreaseLifes();
    else
        engine::Console::error("PalmTrees: the life display is missing, the game ends", &object());
    if (livesLeft > 0) {
        engine::Console::log("bad hit");
        sounds.play(badFXClip);
        return true;
    }
    engine::Console::log("end game bad");
    canClick = canClickOnPlace = canClickOnCheck = false;
    if (auto* said = instruction()) said->stop();
    die(0);
    return false;
}

void PalmTrees::reloadGame() {
    if (gameIsDead) return;
    // Compares first and raises afterwards: the first four calls see 0 to 3 and go on, the fifth
    // sees 4 and wins.
    if (rounds++ == kLastRound) {
        engine::Console::log("END GAME GOOD");
        canClick = canClickOnPlace = canClickOnCheck = false;
        die(1);
        return;
    }
    colNr = 0;
    treeNr = 0;
    canClickOnCheck = true;
    // doGame() hides the outline, so the selection has to be reset with it. Otherwise the next
    // press on the tool would put it down instead of taking it.
    isSelected = false;
    canClickOnPlace = false;
    doGame();
}

// ---- effects

void PalmTrees::puffDust(const Object& tree) {
    Object* original = dustEffect.get();
    if (!original) return;
    const engine::Vec3 at = tree.transform().position();
    // A tree just planted is still near scale 0. The floor of 0.5 gives its puff a size: it ends
    // at 1.2 * 0.5 = 0.6.
    const float s = std::max(0.5f, tree.transform().localScale().x);
    Object* puff = Object::instantiate(*original, {at.x, at.y, 0});
    puff->setActive(true);
    puff->transform().setLocalScale({0.4f, 0.4f, 1});
    // The puff swells and fades, then goes: nothing else owns it.
    for (auto* renderer : puff->getComponentsInChildren<engine::RenderComponent>())
        Tweens::fade(*renderer, 0, 0.45f).delay(0.15f);
    // The fade ends after 0.15 + 0.45 = 0.6 seconds, as long as this tween runs, so the copy is
    // destroyed once it has faded out.
    Tweens::scale(*puff, engine::Vec3{1.2f * s, 1.2f * s, 1}, 0.6f).onComplete([copy = puff->handle()] {
        if (Object* o = copy.get()) Object::destroy(o);
    });
}

void PalmTrees::nudge(Object* target) {
    if (!target || !target->activeInHierarchy()) return;
    // Ends a shake that is still running, so that quick presses do not pile one on another.
    Tweens::kill(*target, true);
    Tweens::punchRotation(*target, 10.f, 0.3f, 6, 1.f);
}

}  // namespace KavoUtils::Games::PalmTrees
