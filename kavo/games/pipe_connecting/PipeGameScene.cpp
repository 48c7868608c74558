/*
 * Builds the pipe puzzle's scene and fills in the fields PipeGame works with. buildPipeGame lays
 * out the board through buildCell, which gives a cell all six shapes as children of one
 * ObjectSequence, each with its own Pipe and two small trigger boxes from opening. The entry and
 * the goal are boxes of the same kind, placed where the openings of the outer tiles lie. Tiles
 * thus join by position alone: board origin, tile size and side offsets have to agree.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/games/pipe_connecting/Pipe.h"
#include "kavo/games/pipe_connecting/PipeGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::PipeConnecting {

namespace {

using engine::Object;
using engine::Vec2;

// A board of 5 rows and 7 columns of 1.4-unit tiles inside the wooden frame of the background.
constexpr int kRows = 5, kCols = 7;
constexpr float kCell = 1.4f;
// Centres of the first column and the top row. Seven columns run from x -4.2 to 4.2, so the board
// is centred on x 0; five rows run from y 2.3 down to -3.3.
constexpr float kLeftX = -4.2f, kTopY = 2.3f;
// Rows count from 0 at the top: the water enters at row 2 (y -0.5) and the goal lies at row 1 (y
// 0.9).
constexpr int kStartRow = 2, kEndRow = 1;
constexpr int kShapes = 6;
// The openings of each shape, as sides of the tile: left, right, up, down.
enum Side { Left, Right, Up, Down };
// The index is the shape number, which also picks the picture and the child of the cell, so a row
// moved here needs its pictures renumbered. Shape 2, for example, is {Left, Up} and opens at
// (-0.7, 0) and (0, 0.7) from the tile's centre.
constexpr std::array<std::array<Side, 2>, kShapes> kOpenings{
    {{Left, Right}, {Up, Down}, {Left, Up}, {Up, Right}, {Right, Down}, {Down, Left}}};
// An opening is a small box on the middle of its side: it meets the one of the next tile.
constexpr float kOpeningSize = 0.2f;
// Higher is drawn later: background -10, tiles 1, tap and flower 2, hearts 19, close button 20.
constexpr int kBackOrder = -10, kTileOrder = 1, kHudOrder = 20;

// Half a tile from the centre, with y growing upwards. Facing openings land on one point: column 0
// opens right at -4.2 + 0.7 = -3.5, column 1 opens left at -2.8 - 0.7 = -3.5.
Vec2 sideOffset(Side side) {
    const float h = kCell / 2;
    switch (side) {
        case Left:
            return {-h, 0};
        case Right:
            return {h, 0};
        case Up:
            return {0, h};
        case Down:
            return {0, -h};
    }
    // Reached by no named side; it gives the function a result for a value outside the enum.
    return {};
}

// Shape 2, filled, gives "games/pipe_connecting/pipe2_full".
std::string artName(int shape, bool full) {
    return "games/pipe_connecting/pipe" + std::to_string(shape) + (full ? "_full" : "_empty");
}

engine::BoxCollider2D& opening(Object* parent, const std::string& name, Vec2 at) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& box = o->addComponent<engine::BoxCollider2D>();
    box.setSize({kOpeningSize, kOpeningSize});
    box.setTrigger(true);
    return box;
}

// Columns step right and rows step down from the top left tile: row 2, column 3 stands at (0,
// -0.5).
Object* buildCell(Object* row, int r, int c) {
    Object* cell = Object::create("pipe" + std::to_string(r) + "_" + std::to_string(c), row);
    cell->transform().setPosition(
        {kLeftX + kCell * static_cast<float>(c), kTopY - kCell * static_cast<float>(r), 0});
    cell->addComponent<engine::BoxCollider2D>().setSize({kCell, kCell});
    auto& shapes = cell->addComponent<KavoUtils::Visual::ObjectSequence>();
    // The shapes are pushed in number order, so a child's index in the sequence equals its index
    // in kOpenings, emptySprites and fullSprites.
    for (int s = 0; s < kShapes; ++s) {
        Object* shape = Object::create("shape" + std::to_string(s), cell);
        auto& sprite = shape->addComponent<engine::SpriteRenderer>();
        sprite.setSprite(engine::Resources::loadSprite(artName(s, false)));
        sprite.size = {kCell, kCell};
        sprite.sortingOrder = kTileOrder;
        auto& pipe = shape->addComponent<Pipe>();
        // All six pipes of a cell hold the same board position, so it stays right whichever shape
        // is showing.
        pipe.position = {r, c};
        for (std::size_t k = 0; k < 2; ++k)
            pipe.colliders[k] = opening(shape, "opening" + std::to_string(k),
                                        sideOffset(kOpenings[static_cast<std::size_t>(s)][k]))
                                    .handle<engine::BoxCollider2D>();
        shapes.children.push_back(shape->handle());
    }
    return cell;
}

Object* buildHearts(engine::Scene& scene, Vec2 at) {
    Object* o = scene.createObject("hearts");
    o->transform().setPosition({at.x, at.y, 0});
    auto& ps = o->addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 1.2f;
    ps.rateOverTime = 0;
    // With a rate of 0 the hearts come from the bursts alone: 24 at once and 16 more after 0.4 s.
    // The last fade by 0.4 + 1.6 = 2 s. Both bursts must fall within the 1.2 s duration.
    ps.bursts = {{0.f, 24}, {0.4f, 16}};
    ps.lifetimeMin = 1.f;
    ps.lifetimeMax = 1.6f;
    ps.speedMin = 2.f;
    ps.speedMax = 4.f;
    ps.sizeMin = 0.4f;
    ps.sizeMax = 0.7f;
    ps.spreadAngle = 360;
    ps.gravityModifier = 0.15f;
    ps.colorOverLifetime = true;
    ps.endColor = engine::Color{1, 1, 1, 0};
    ps.sprite = engine::Resources::loadSprite("games/pipe_connecting/heart");
    ps.sortingOrder = kHudOrder - 1;
    // buildPipeGame fetches this component and uses it without a null check, so it has to be added
    // here.
    o->addComponent<KavoUtils::Visual::ParticleSystemCleaner>();
    o->setActive(false);
    return o;
}

void buildPipeGame(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xbfe8c4));
    KavoUtils::GameUtil::addGameSprite(nullptr, "pipe_connecting", "background", "background", {0, 0},
                                       kBackOrder, {19.2f, 10.8f});

    Object* gameObject = scene.createObject("PipeGame");
    auto& game = gameObject->addComponent<PipeGame>();
    // The last index, not the count: 5 for six shapes.
    game.maxPipes = kShapes - 1;
    for (int s = 0; s < kShapes; ++s) {
        game.emptySprites.push_back(engine::Resources::loadSprite(artName(s, false)));
        game.fullSprites.push_back(engine::Resources::loadSprite(artName(s, true)));
    }

    // The rows, then their cells; the grid reads them when its component is added.
    Object* board = scene.createObject("grid");
    for (int r = 0; r < kRows; ++r) {
        Object* row = Object::create("row" + std::to_string(r), board);
        for (int c = 0; c < kCols; ++c) buildCell(row, r, c);
    }
    game.grid = board->addComponent<KavoUtils::GameUtil::GridRep>().handle<KavoUtils::GameUtil::GridRep>();
    game.GridStart = {kStartRow, 0};

    const float startY = kTopY - kCell * kStartRow, endY = kTopY - kCell * kEndRow;
    // The outer sides of the board, x -4.9 and 4.9. The entry box therefore lies on the left
    // opening of cell (2, 0) and the goal box on the right opening of cell (1, 6).
    const float leftEdge = kLeftX - kCell / 2, rightEdge = kLeftX + kCell * (kCols - 1) + kCell / 2;
    KavoUtils::GameUtil::addGameSprite(nullptr, "pipe_connecting", "tap", "tap",
                                       {leftEdge - 1.1f, startY + 0.05f}, 2, {2.2f, 2.f});
    KavoUtils::GameUtil::addGameSprite(nullptr, "pipe_connecting", "flower", "flower",
                                       {rightEdge + 1.1f, endY + 0.5f}, 2, {2.2f, 2.6f});
    Object* entry = scene.createObject("startCollider");
    entry->transform().setPosition({leftEdge, startY, 0});
    auto& entryBox = entry->addComponent<engine::BoxCollider2D>();
    entryBox.setSize({kOpeningSize, kOpeningSize});
    entryBox.setTrigger(true);
    game.startCollider = entryBox.handle<engine::BoxCollider2D>();
    Object* goal = scene.createObject("endCollider");
    goal->transform().setPosition({rightEdge, endY, 0});
    auto& goalBox = goal->addComponent<engine::BoxCollider2D>();
    goalBox.setSize({kOpeningSize, kOpeningSize});
    goalBox.setTrigger(true);
    game.endCollider = goalBox.handle<engine::BoxCollider2D>();

    // At (6.0, 1.9), half a unit above the flower's own position, so the burst comes from its
    // upper part.
    game.hearts = buildHearts(scene, {rightEdge + 1.1f, endY + 1.f})
                      ->getComponent<KavoUtils::Visual::ParticleSystemCleaner>()
                      ->handle<KavoUtils::Visual::ParticleSystemCleaner>();

    game.bg = KavoUtils::GameUtil::loadGameSound("pipe_connecting", "bg");
    game.clickFX = KavoUtils::GameUtil::loadGameSound("pipe_connecting", "click");
    game.endFX = KavoUtils::GameUtil::loadGameSound("pipe_connecting", "end");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::PipeConnecting

// The builder sits in an unnamed namespace and cannot be reached from another source file, so this
// line has to stay in this one.
KAVO_GAME(pipe_connecting, KavoUtils::Games::PipeConnecting::buildPipeGame)
