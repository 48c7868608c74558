/*
 * Runs the pick-and-drop play of one castle. start() gathers the cells, counts the shapes they
 * need and hooks up the mouse events. A click on a panel shape then creates a carried copy, and
 * releasing the mouse on a cell tries to fill it, after which selection and carried copy are both
 * dropped. The slot number ties everything together: it indexes neededElements, neededElementCount
 * and the selector's lists alike. Sounds, lives and the canClick lock belong to the manager, and
 * without one input is ignored.
 */
#include "kavo/games/castle_builder/CastleLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventProccessor.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/castle_builder/CastleElementSelector.h"
#include "kavo/games/castle_builder/CastleLevelManager.h"
#include "kavo/games/castle_builder/PointerFollower.h"
#include "kavo/shell/Navigator.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::CastleBuilder {

using engine::Object;
using engine::Tweens;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

namespace {
constexpr float kPulseScale = 1.2f, kPulseSeconds = 0.28f;
// A panel shape that has run out is drawn faded.
constexpr float kUsedUpAlpha = 0.35f;
}  // namespace

void CastleLevel::start() {
    if (Object* script = Object::find("SCRIPT"))
        if (auto* m = script->getComponent<CastleLevelManager>()) manager = m->handle<CastleLevelManager>();
    if (!manager.get()) engine::Console::error("CastleLevel: no CastleLevelManager on \"SCRIPT\"", &object());
    // Completing a level lowers canClick, so each new level has to raise it again.
    if (CastleLevelManager* m = manager.get()) m->canClick = true;

    elements.clear();
    for (CastleElement* e : object().getComponentsInChildren<CastleElement>()) {
        elements.push_back(e->handle<CastleElement>());
        subscribe(e->object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { elementClick(target, type); });
    }
    // The counts must exist before RenderNeeded() below, which hides the slots that have no needed
    // shape.
    countCells();

    selector = {};
    if (auto* s = object().getComponentInChildren<CastleElementSelector>())
        selector = s->handle<CastleElementSelector>();
    RenderNeeded();

    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
    if (CastleElementSelector* s = selector.get())
        for (const auto& h : s->forme)
            if (ObjectSequence* shape = h.get())
                subscribe(shape->object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                          [this](Object* target, MouseEventType type) { formMouseEvent(target, type); });
}

// Slot order comes from here: a type gets its index when its first cell is met. The two vectors
// are filled in step and must stay the same length.
void CastleLevel::countCells() {
    neededElements.clear();
    neededElementCount.clear();
    for (const auto& h : elements) {
        CastleElement* e = h.get();
        if (!e || e->type == ElementType::EMPTY) continue;
        auto it = std::find(neededElements.begin(), neededElements.end(), e->type);
        if (it == neededElements.end()) {
            neededElements.push_back(e->type);
            neededElementCount.push_back(1);
        } else {
            ++neededElementCount[static_cast<std::size_t>(it - neededElements.begin())];
        }
    }
    // Cells into shapes: a shape over two or three cells counts once.
    for (std::size_t i = 0; i < neededElements.size(); ++i)
        neededElementCount[i] /= CastleElement::cellsOf(neededElements[i]);
}

int CastleLevel::countAt(int i) const {
    if (i < 0 || i >= static_cast<int>(neededElementCount.size())) return -1;
    return neededElementCount[static_cast<std::size_t>(i)];
}

void CastleLevel::RenderNeeded() {
    CastleElementSelector* s = selector.get();
    if (!s) return;
    // Types beyond the last slot get no place in the panel, though their cells still count in
    // checkGrid().
    const std::size_t slots = std::min(s->numbers.size(), s->forme.size());
    for (std::size_t i = 0; i < slots; ++i) {
        ObjectSequence* number = s->numbers[i].get();
        ObjectSequence* shape = s->forme[i].get();
        if (!number || !shape) continue;
        const bool used = i < neededElements.size();
        number->object().setActive(used);
        shape->object().setActive(used);
        if (!used) continue;
        number->setCurrentChildIndex(std::max(0, neededElementCount[i]));
        shape->setCurrentChildIndex(static_cast<int>(neededElements[i]) - 1);
    }
}

// Shared gate of both mouse handlers: closed without a manager, while canClick is down, after the
// game has ended and during navigation loading.
bool CastleLevel::interactive() const {
    const CastleLevelManager* m = manager.get();
    return m && m->canClick && !m->isGameDead() &&
           !KavoUtils::Interface::Navigation::Navigator::getInstance().isLoading();
}

void CastleLevel::unselect() {
    if (Object* selected = currentSelected.get()) {
        // The pulse loops endlessly, so it must be stopped before the scale is reset, or it would
        // go on changing it.
        Tweens::kill(*selected);
        selected->transform().setLocalScale({1, 1, 0});
    }
    currentSelected = {};
}

void CastleLevel::destroyHeld() {
    if (ObjectSequence* held = bigShape.get()) Object::destroy(&held->object());
    bigShape = {};
}

// The carried copy is not a child of the level, so destroying the level would leave it behind.
void CastleLevel::onDestroy() {
    destroyHeld();
}

// Picking has three outcomes: a used-up shape only shakes and leaves the present selection alone,
// a shape with count 0 is selected but not carried, and any other is selected and carried.
void CastleLevel::formMouseEvent(Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !target || !interactive()) return;
    CastleElementSelector* s = selector.get();
    if (!s) return;
    int slot = -1;
    for (std::size_t i = 0; i < s->forme.size(); ++i)
        if (s->forme[i].get() && &s->forme[i]->object() == target) slot = static_cast<int>(i);
    if (slot < 0 || slot >= static_cast<int>(neededElements.size())) return;
    for (const auto& done : placedAlready)
        if (done.get() == target) {
            // Used up: a little shake says so.
            if (!Tweens::isTweening(*target)) Tweens::punchRotation(*target, 12, 0.3f);
            return;
        }

    // Has to come before currentSelected is replaced, since it stops the pulse of the shape stored
    // there.
    unselect();
    currentSelected = target->handle();
    Tweens::scale(*target, engine::Vec3{kPulseScale, kPulseScale, 0}, kPulseSeconds)
        .ease(engine::Ease::Linear)
        .loops(-1, engine::LoopType::Yoyo);
    if (CastleLevelManager* m = manager.get()) m->play(m->popFXClip);

    // The shape picked before is put back: only one is ever carried.
    destroyHeld();
    // Reached with 0 when too few cells were found for one whole shape, such as a single DOME cell
    // (1 / 2 = 0); such a shape is not in placedAlready.
    if (countAt(slot) == 0) return;
    Object* original = bigShapeTemplate.get();
    if (!original) return;
    const engine::Vec2 at = PointerFollower::pointerInWorld();
    // A root of its own, so its looks are found in the copy; it goes with the level.
    Object* held = Object::instantiate(*original, {at.x, at.y, 0});
    held->setActive(true);
    if (auto* looks = held->getComponent<ObjectSequence>()) {
        looks->setCurrentChildIndex(static_cast<int>(neededElements[static_cast<std::size_t>(slot)]) - 1);
        bigShape = looks->handle<ObjectSequence>();
    }
    // Tells elementClick() which counter to lower. The early returns above leave the old value,
    // which does no harm because nothing is carried then.
    lastSelectedIndex = slot;
}

// A release with nothing carried, or on an object that is no cell, changes nothing. Otherwise the
// drop uses up the carried shape whether it fits or not.
void CastleLevel::elementClick(Object* target, MouseEventType type) {
    if (type != MouseEventType::UP || !target || !interactive()) return;
    ObjectSequence* held = bigShape.get();
    auto* cell = target->getComponent<CastleElement>();
    if (!held || !cell) return;
    // Undoes the look = type - 1 mapping: look 6 is type 7, RECT_DOUBLE.
    const auto fillType = static_cast<ElementType>(static_cast<int>(held->CurrentChildIndex()) + 1);
    CastleLevelManager* m = manager.get();
    // fill() also returns false for a cell that is already filled, so dropping there costs a life
    // just like a wrong shape.
    if (cell->fill(fillType)) {
        engine::Console::log("good fill");
        if (m) m->play(m->goodFXClip);
        if (lastSelectedIndex >= 0 && lastSelectedIndex < static_cast<int>(neededElementCount.size())) {
            int& count = neededElementCount[static_cast<std::size_t>(lastSelectedIndex)];
            count = std::max(0, count - 1);
            if (CastleElementSelector* s = selector.get();
                s && lastSelectedIndex < static_cast<int>(s->numbers.size()))
                if (ObjectSequence* number = s->numbers[static_cast<std::size_t>(lastSelectedIndex)].get())
                    number->setCurrentChildIndex(count);
            // Must run before unselect() below, which empties currentSelected. The stored handle
            // is what formMouseEvent() checks to refuse the shape from now on.
            if (count == 0 && currentSelected.get()) {
                placedAlready.push_back(currentSelected);
                for (auto* r : currentSelected->getComponentsInChildren<engine::SpriteRenderer>())
                    r->color.a = kUsedUpAlpha;
                engine::Console::log("ADDED");
            }
        }
        // fill() has already marked the partner cells through refresh(), so a wide shape can
        // complete the castle at once.
        if (checkGrid()) {
            engine::Console::log("levelDone!");
            // Lowered before the event goes out, so clicks on the finished castle and the restart
            // button are ignored until the next level starts.
            if (m) m->canClick = false;
            LevelComplete.invoke();
        } else {
            engine::Console::log("Level not done!");
        }
    } else {
        engine::Console::log("bad fill");
        if (m) m->badHit();
    }
    unselect();
    destroyHeld();
}

// EMPTY cells and cells that no longer exist do not hold up completion; the first open cell ends
// the search.
bool CastleLevel::checkGrid() {
    for (const auto& h : elements) {
        CastleElement* e = h.get();
        if (!e || e->filled || e->type == ElementType::EMPTY) continue;
        engine::Console::log("false(" + e->object().name() + ".filled=False)");
        return false;
    }
    engine::Console::log("true");
    return true;
}

}  // namespace KavoUtils::Games::CastleBuilder
