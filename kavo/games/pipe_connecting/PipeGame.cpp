/*
 * Runs a pipe puzzle in which clicks change the shape shown in a cell and the water's path is
 * worked out anew on each update. flowCheck starts from the cell at GridStart, follows openings
 * that touch from pipe to pipe, and redraws the cells as full or empty. Each pipe's inputIndex
 * carries the direction of flow: it must be set before getOutputCollider can name the other
 * opening, where the search goes on. When the last pipe reaches endCollider, the checks stop and
 * showHeadAndHearts ends the game.
 */
#include "kavo/games/pipe_connecting/PipeGame.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/pipe_connecting/Pipe.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/gameutil/SemiRandom.h"
#include "kavo/shell/Navigator.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::PipeConnecting {

using engine::Object;
using KavoUtils::Events::MouseEventType;
using KavoUtils::Visual::ObjectSequence;

void PipeGame::start() {
    sounds.start(bg);
    clickFXClip = sounds.effect(clickFX, "clickFX");
    endFXClip = sounds.effect(endFX, "endFX");

    // Emptied first, so the list holds just the cells found under the board now.
    allPipeParents.clear();
    if (KavoUtils::GameUtil::GridRep* board = grid.get())
        for (ObjectSequence* cell : board->object().getComponentsInChildren<ObjectSequence>())
            allPipeParents.push_back(cell->handle<ObjectSequence>());
    // Shapes 0 ... maxPipes - 1 to begin with, never the same twice in a row.
    auto shapes = KavoUtils::GameUtil::Randomizer::CreateRandomizer<KavoUtils::GameUtil::SemiRandom>(
        1, maxPipes, false);
    std::string dealt;
    for (const auto& h : allPipeParents) {
        ObjectSequence* cell = h.get();
        if (!cell) continue;
        subscribe(cell->object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                  [this](Object* target, MouseEventType type) { handlePipeClick(target, type); });
        // The draw counts from 1 and child positions from 0, hence the minus one.
        cell->setCurrentChildIndex(shapes.getRandom() - 1);
        dealt += " " + std::to_string(cell->CurrentChildIndex());
    }
    engine::Console::log("PipeGame: shapes dealt" + dealt);
}

void PipeGame::handlePipeClick(Object* target, MouseEventType type) {
    // Clicks count only while the game is running; showHeadAndHearts clears canClick before the
    // closing effect.
    if (type != MouseEventType::CLICK || !canClick || gameIsDead || !target) return;
    if (KavoUtils::Interface::Navigation::Navigator::getInstance().isLoading()) return;
    auto* cell = target->getComponent<ObjectSequence>();
    if (!cell) return;
    sounds.play(clickFXClip);
    const int shape = static_cast<int>(cell->CurrentChildIndex());
    // Steps through shapes 0 to maxPipes and then wraps: with maxPipes 5, shape 4 goes to 5 and 5
    // goes to 0. The flow is not checked here, as the next update sees the new shape.
    cell->setCurrentChildIndex(shape >= maxPipes ? 0 : shape + 1);
}

// A cell holds several shapes as children, and only the one on show takes part in the flow. Null
// when there is no cell, no shown child or no Pipe on it.
Pipe* PipeGame::currentPipe(const ObjectSequence* cell) {
    Object* shown = cell ? cell->CurrentChild() : nullptr;
    return shown ? shown->getComponent<Pipe>() : nullptr;
}

void PipeGame::update() {
    // The check stops for good once the end is reached, so the winning sequence starts only once.
    if (!gameEnded) flowCheck();
}

void PipeGame::flowCheck() {
    KavoUtils::GameUtil::GridRep* board = grid.get();
    if (!board) return;
    Object* startCell = board->getChild(GridStart).get();
    Pipe* first = startCell ? currentPipe(startCell->getComponent<ObjectSequence>()) : nullptr;
    if (!first) return;
    const bool at0 = touches(startCollider.get(), first->colliders[0].get());
    const bool at1 = touches(startCollider.get(), first->colliders[1].get());
    // With the start cell turned away from the entry no pipe holds water: every one is drawn
    // empty again, also those a moment ago joined to the entry.
    std::vector<Pipe*> chain;
    if (at0 || at1) {
        // If both openings touch the entry, opening 1 is taken as the input.
        first->inputIndex = at1 ? 1 : 0;
        chain = getConnectedPipes(first);
    }
    for (const auto& h : allPipeParents) {
        ObjectSequence* cell = h.get();
        Pipe* pipe = currentPipe(cell);
        if (!pipe) continue;
        const auto shape = static_cast<std::size_t>(cell->CurrentChildIndex());
        // Full is decided by membership of this update's chain, not by inputIndex.
        const bool full = std::find(chain.begin(), chain.end(), pipe) != chain.end();
        const auto& sprites = full ? fullSprites : emptySprites;
        // A shape without a matching sprite keeps the picture it has.
        if (shape < sprites.size())
            if (auto* renderer = pipe->object().getComponent<engine::SpriteRenderer>())
                renderer->setSprite(sprites[shape]);
    }
    // The last pipe must lead out to the end with its free opening; touching it with the input
    // side does not win.
    if (!chain.empty() && touches(getOutputCollider(chain.back()), endCollider.get())) {
        gameEnded = true;
        showHeadAndHearts();
    }
}

// Follows the flow one pipe at a time from first, whose inputIndex the caller must have set. The
// result is in flow order, so its last element is where the water stops.
std::vector<Pipe*> PipeGame::getConnectedPipes(Pipe* first) {
    std::vector<Pipe*> all;
    for (const auto& h : allPipeParents)
        if (Pipe* p = currentPipe(h.get())) all.push_back(p);
    std::vector<Pipe*> chain{first};
    while (Pipe* next = getConnectedPipe(chain.back(), all)) {
        // Pipes laid in a ring would lead back to one already passed; stopping here keeps the loop
        // from running forever.
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) break;
        chain.push_back(next);
    }
    return chain;
}

engine::BoxCollider2D* PipeGame::getOutputCollider(Pipe* pipe) {
    if (!pipe) return nullptr;
    if (pipe->inputIndex == -1) {
        engine::Console::error("No input yet!");
        return nullptr;
    }
    // A pipe has two openings, so the output is the one that is not the input: input 0 gives
    // output 1, and input 1 gives output 0.
    const std::size_t in = pipe->inputIndex == 1 ? 1 : 0, out = 1 - in;
    // Finding the output also marks the input as a trigger and the output as not one, so the call
    // changes the pipe's colliders.
    if (auto* c = pipe->colliders[in].get()) c->setTrigger(true);
    if (auto* c = pipe->colliders[out].get()) c->setTrigger(false);
    return pipe->colliders[out].get();
}

// Returns the first pipe in list order that touches the output, and records which opening was met
// so that the search can go on from it.
Pipe* PipeGame::getConnectedPipe(Pipe* current, const std::vector<Pipe*>& all) {
    engine::BoxCollider2D* output = getOutputCollider(current);
    if (!output) return nullptr;
    for (Pipe* other : all) {
        if (other == current) continue;
        const bool at0 = touches(output, other->colliders[0].get());
        // Opening 1 is tried only when opening 0 does not touch, so 0 wins if both do.
        const bool at1 = !at0 && touches(output, other->colliders[1].get());
        if (!at0 && !at1) continue;
        other->inputIndex = at1 ? 1 : 0;
        return other;
    }
    return nullptr;
}

void PipeGame::showHeadAndHearts() {
    canClick = false;
    sounds.play(endFXClip);
    KavoUtils::Visual::ParticleSystemCleaner* burst = hearts.get();
    // Without the particle effect nothing would report that it is done, so the game ends at once.
    if (!burst) {
        engine::Console::log("end game good!");
        die(1);
        return;
    }
    burst->object().setActive(true);
    subscribe(burst->ParticleSystemDone, [this](KavoUtils::Events::ParticleSystemEvent&) {
        // The game may already have ended while the effect played; this keeps die from being
        // called again.
        if (gameIsDead) return;
        engine::Console::log("end game good!");
        die(1);
    });
}

}  // namespace KavoUtils::Games::PipeConnecting
