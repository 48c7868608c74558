/*
 * Runs a match as a chain of timed steps in which one handler starts the next. A click glides the
 * child's piece over its column, dropIt lets it fall and checks the lines, and after a pause
 * doGameComputer and dropItComp do the same for the other side, until doGamePlayer takes clicks
 * again. The column lists behind allCol decide the rules; physics only shows the pieces falling. A
 * found line, or a full board noticed by update, leaves this chain for the effects and the end of
 * the game.
 */
#include "kavo/games/connect/ConnectGame.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"

namespace KavoUtils::Games::Connect {

using KavoUtils::Events::MouseEventType;
using KavoUtils::GameUtil::Randomizer;

namespace {
constexpr float kGlideSeconds = 0.3f;
constexpr float kTurnPause = 1.5f;
constexpr float kEndPause = 1.f;
}  // namespace

// ---- set-up

void ConnectGame::start() {
    sounds.start(bg);
    goodFXClip = sounds.effect(goodFX, "goodFX");
    badFXClip = sounds.effect(badFX, "badFX");
    clickFXClip = sounds.effect(clickFX, "clickFX");

    currentComputerCandy = spawn(computerCandy, initPosComputer, true);
    currentPlayerCandy = spawn(playerCandy, initPosPlayer, false);

    for (auto& zone : selectZone)
        if (engine::Object* z = zone.get())
            subscribe(
                z->getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
                [this](engine::Object* target, MouseEventType type) { placeThePlayerCandy(target, type); });

    // The index here is the column number that board(), keepRun and the computer's move work with;
    // until this line the entries are null, which board() skips.
    allCol = {&col0, &col1, &col2, &col3, &col4, &col5};
}

// ---- the child's move

void ConnectGame::placeThePlayerCandy(engine::Object* target, MouseEventType type) {
    if (type != MouseEventType::CLICK || !canClick || !target || isClosed(target)) return;
    const int column = columnIndexOf(target);
    if (column < 0) return;
    // Stays false through the computer's whole turn until doGamePlayer; after a found line that
    // step is not scheduled, so clicks stay off.
    canClick = false;
    moveInFlight = true;
    sounds.play(clickFXClip);
    curColIndex = column;
    glide(currentPlayerCandy, target->transform().position().x, &ConnectGame::dropIt);

    // Zones are named "col0" ... "col5"; the list follows the zone's name.
    const std::string& name = target->name();
    int listIndex = kColumns - 1;
    for (int c = 0; c < kColumns - 1; ++c)
        if (name == "col" + std::to_string(c)) listIndex = c;
    // Listed before the glide ends: the row is settled at the click, and dropIt's check already
    // finds the piece in its place.
    allCol[static_cast<std::size_t>(listIndex)]->push_back(currentPlayerCandy);
    closeIfFull(listIndex);
}

void ConnectGame::dropIt() {
    Piece dropped = currentPlayerCandy;
    // The computer's near move starts from this x, so it is read after the glide, not at the
    // click.
    if (engine::Object* p = dropped.get()) lastPosX = p->transform().position().x;
    playerPlacedCandy.push_back(dropped);
    fall(dropped);
    // The negative effect marks the waiting side: the child's new piece gets it, the computer's
    // loses it.
    currentPlayerCandy = spawn(playerCandy, initPosPlayer, true);
    setNegative(currentComputerCandy, false);

    const LineCheck check = checkLines(board());
    if (auto* shown = progress.get()) shown->set(longestLine(board(), kPlayerPrefix));
    moveInFlight = false;
    keepRun(check.run);
    if (check.run.found()) isEnd = true;  // a line on the last free cell is a line, not a full board
    if (check.kind == LineKind::COLUMN) engine::Console::log("win: " + check.run.prefix);
    if (check.kind == LineKind::ROW)
        engine::Console::log("win: " + std::to_string(check.index) + "  " + check.run.prefix);
    if (check.kind == LineKind::DIAGONAL) engine::Console::log("win: " + check.run.prefix);

    if (!check.run.found()) {
        invoke("doGameComputer", kTurnPause, [this] { doGameComputer(); });
    } else if (check.run.prefix == kPlayerPrefix) {
        engine::Console::log("good outro");
        invoke("goodEffect", kEndPause, [this] { goodEffect(); });
    } else {
        engine::Console::log("bad outro");
        sounds.play(badFXClip);
        invoke("badEffect", kEndPause, [this] { badEffect(); });
    }
}

// ---- the computer's move

void ConnectGame::doGameComputer() {
    std::array<int, kColumns> counts{};
    std::array<bool, kColumns> closed{};
    std::array<float, kColumns> zoneX{};
    for (int c = 0; c < kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        counts[i] = static_cast<int>(allCol[i]->size());
        closed[i] = isClosed(selectZone[i].get());
        if (engine::Object* z = selectZone[i].get()) zoneX[i] = z->transform().position().x;
    }
    // r1 is 0, 1 or 2 and only 0 rules out a near move; r2 picks between the child's own column
    // and a neighbour.
    const int r1 = Randomizer(0, 2, false).getRandom();
    const int r2 = Randomizer(0, 1, false).getRandom();
    // One Randomizer serves all draws of this move, since it has to remember the columns already
    // given; a new one per draw could repeat them without end.
    Randomizer columns(0, kColumns - 1, false);
    const ComputerMove move =
        chooseComputerMove(counts, closed, zoneX, curColIndex, lastPosX, r1, r2, [&columns] {
            try {
                return columns.getRandom();
            } catch (const std::exception&) {
                return -1;  // every column was tried
            }
        });
    // The child filled the board: the full-board end is already under way.
    if (move.column < 0) return;

    allCol[static_cast<std::size_t>(move.column)]->push_back(currentComputerCandy);
    moveInFlight = true;
    closeIfFull(move.column);
    glide(currentComputerCandy, move.x, &ConnectGame::dropItComp);
}

// Mirrors dropIt for the computer's piece, except that lastPosX and playerPlacedCandy stay as the
// child's move left them.
void ConnectGame::dropItComp() {
    fall(currentComputerCandy);
    currentComputerCandy = spawn(computerCandy, initPosComputer, true);
    setNegative(currentPlayerCandy, false);

    const LineCheck check = checkLines(board());
    if (auto* shown = progress.get()) shown->set(longestLine(board(), kPlayerPrefix));
    moveInFlight = false;
    keepRun(check.run);
    if (check.run.found()) isEnd = true;
    if (check.kind == LineKind::COLUMN) engine::Console::log("win: checkCol " + check.run.prefix);
    if (check.kind == LineKind::ROW) engine::Console::log("win: checkRow " + check.run.prefix);
    if (check.kind == LineKind::DIAGONAL) engine::Console::log("win: checkDiag " + check.run.prefix);

    if (!check.run.found()) {
        invoke("doGamePlayer", kTurnPause, [this] { doGamePlayer(); });
    } else if (check.run.prefix == kPlayerPrefix) {
        if (check.kind != LineKind::DIAGONAL) engine::Console::log("good outro");
        invoke("goodEffect", kEndPause, [this] { goodEffect(); });
    } else {
        engine::Console::log("bad outro");
        sounds.play(badFXClip);
        invoke("badEffect", kEndPause, [this] { badEffect(); });
    }
}

void ConnectGame::doGamePlayer() {
    setNegative(currentComputerCandy, true);
    canClick = true;
}

// ---- the end

void ConnectGame::goodEffect() {
    for (const Piece& p : winCandies) setNegative(p, true);
    if (engine::Object* e = effect.get()) engine::Object::instantiate(*e, {0, -1, 0})->setActive(true);
    sounds.play(goodFXClip);
    invoke("endGameGood", kEndPause, [this] { endGameGood(); });
}

// Serves both a computer's line and a full board; in the second case winCandies is empty and no
// piece is marked.
void ConnectGame::badEffect() {
    for (const Piece& p : winCandies) setNegative(p, true);
    invoke("endGameBad", kEndPause, [this] { endGameBad(); });
}

void ConnectGame::endGameGood() {
    die(1);
}
void ConnectGame::endGameBad() {
    die(0);
}

// A zone closes at the click or at the computer's choice, before the piece has glided, so six
// closed zones alone do not prove that the last line check is done.
void ConnectGame::update() {
    // Only once the last piece has landed and been checked: four on the last free cell win.
    if (clickedAlready.size() == kColumns && !isEnd && !moveInFlight) {
        engine::Console::log("END GAME GRID IS FULL");
        isEnd = true;
        invoke("badEffect", kEndPause, [this] { badEffect(); });
    }
}

// ---- line checks

Board ConnectGame::board() const {
    Board b;
    for (int c = 0; c < kColumns; ++c) {
        const Column* column = allCol[static_cast<std::size_t>(c)];
        if (!column) continue;
        // A piece whose object is gone keeps its row as an empty owner, so those above it do not
        // move down in the rules.
        for (const Piece& p : *column)
            b[static_cast<std::size_t>(c)].push_back(p ? ownerOf(p->name()) : std::string());
    }
    return b;
}

// The cells must come from the lists as they are now, since they index them directly; an empty run
// just clears winCandies.
void ConnectGame::keepRun(const Run& run) {
    winCandies.clear();
    for (const Cell& cell : run.cells)
        winCandies.push_back(
            (*allCol[static_cast<std::size_t>(cell.column)])[static_cast<std::size_t>(cell.row)]);
}

// Finds the column by address, so it must be one of the lists in allCol; a copy gives the empty
// string and leaves winCandies alone.
std::string ConnectGame::checkCol(const Column& column) {
    for (int c = 0; c < kColumns; ++c)
        if (allCol[static_cast<std::size_t>(c)] == &column) {
            const Run run = Connect::checkCol(board(), c);
            keepRun(run);
            return run.prefix;
        }
    return {};
}

std::string ConnectGame::checkRow(int row) {
    const Run run = Connect::checkRow(board(), row);
    keepRun(run);
    return run.prefix;
}

std::string ConnectGame::checkDiag() {
    const Run run = Connect::checkDiag(board());
    keepRun(run);
    return run.prefix;
}

// ---- pieces and zones

ConnectGame::Piece ConnectGame::spawn(const engine::Handle<engine::Object>& templ, engine::Vec3 at,
                                      bool negative) {
    engine::Object* original = templ.get();
    if (!original) {
        engine::Console::error("ConnectGame: a piece template is missing", &object());
        return {};
    }
    engine::Object* piece = engine::Object::instantiate(*original, at);
    piece->setActive(true);
    // Kinematic keeps the piece hovering at its start and lets the tween carry it, until fall()
    // makes it dynamic and gravity takes over.
    if (auto* body = piece->getComponent<engine::Rigidbody2D>())
        body->setBodyType(engine::RigidbodyType2D::Kinematic);
    Piece handle = piece->handle();
    setNegative(handle, negative);
    return handle;
}

void ConnectGame::setNegative(const Piece& piece, bool on) {
    if (engine::Object* p = piece.get())
        if (auto* sprite = p->getComponent<engine::SpriteRenderer>()) sprite->effects.negative = on;
}

void ConnectGame::fall(const Piece& piece) {
    if (engine::Object* p = piece.get())
        if (auto* body = p->getComponent<engine::Rigidbody2D>())
            body->setBodyType(engine::RigidbodyType2D::Dynamic);
}

// Moves the piece sideways at its present height, in 0.3 seconds whatever the distance, then calls
// the given step; with an empty handle nothing moves and the step is not called.
void ConnectGame::glide(const Piece& piece, float x, void (ConnectGame::*then)()) {
    engine::Object* p = piece.get();
    if (!p) return;
    const float y = p->transform().position().y;
    // The callback holds a handle instead of this, so a tween that ends after the game is gone
    // does nothing.
    engine::Tweens::move(*p, {x, y, 0}, kGlideSeconds)
        .ease(engine::Ease::Linear)
        .onComplete([self = handle<ConnectGame>(), then] {
            if (ConnectGame* game = self.get()) (game->*then)();
        });
}

int ConnectGame::columnIndexOf(const engine::Object* zone) const {
    for (int c = 0; c < kColumns; ++c)
        if (selectZone[static_cast<std::size_t>(c)].get() == zone) return c;
    return -1;
}

bool ConnectGame::isClosed(const engine::Object* zone) const {
    return std::any_of(clickedAlready.begin(), clickedAlready.end(),
                       [zone](const engine::Handle<engine::Object>& z) { return z.get() == zone; });
}

// Runs once after each added piece, so the size hits 5 only once and a zone is listed a single
// time; update() relies on this when it compares the count with 6.
void ConnectGame::closeIfFull(int column) {
    if (allCol[static_cast<std::size_t>(column)]->size() == static_cast<std::size_t>(kRows))
        clickedAlready.push_back(selectZone[static_cast<std::size_t>(column)]);
}

}  // namespace KavoUtils::Games::Connect
