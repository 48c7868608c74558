/*
 * Builds the tent puzzle's scene and fills in the handles its game component works with. All four
 * tents are made up front and left inactive, each with its slots and loose pieces, and the game
 * later activates the one it chooses. The component has to exist before buildTent runs, because
 * the tents' parts are pushed into its lists. Slot names and frame order share one numbering,
 * which the game compares to judge a move.
 */
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/games/tent_puzzle/IndianTent.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TentPuzzle {

namespace {

using engine::Object;
using engine::Vec2;

// Names the folder for both the art and the sounds of this game.
constexpr const char* kKind = "tent_puzzle";

// The tent's drawing stands on an easel at the left; its pieces lie in two rows on the grass at
// the right, a little askew, a bit smaller than their slots.
constexpr Vec2 kTentAt{-4.6f, -0.55f};
constexpr float kTentSize = 7.f;
// Two rows fill the drawing's height, so a row is 3.5 high for six and for eight pieces alike.
constexpr float kRowHeight = kTentSize / 2;
// A six-piece slot of about 2.33 by 3.5 gives a loose piece of about 1.87 by 2.8.
constexpr float kLooseScale = 0.8f;
// The rows are 4 apart and a loose piece is 2.8 high, which leaves about 1.2 between them before
// the tilt.
constexpr std::array<float, 2> kLooseRowY{1.25f, -2.75f};
// Degrees by piece number. The largest tent needs all eight; a six-piece tent uses the first six.
constexpr std::array<float, 8> kAskew{-6.f, 4.f, -3.f, 7.f, 5.f, -7.f, 3.f, -4.f};
constexpr int kLives = 3;

// Loose pieces draw above the slots, effects above both, and the HUD on top.
constexpr int kBackOrder = -10, kEaselOrder = -5, kOutlineOrder = 0, kSlotOrder = 1, kLooseOrder = 3,
              kEffectOrder = 8, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// Tent t: its washed-out drawing with the cut lines, the hidden slots over it and the loose
// pieces; pieces are numbered left to right, the top row first.
Object* buildTent(engine::Scene& scene, IndianTent& game, int t) {
    const auto s = static_cast<std::size_t>(t);
    const int pieces = kTentPieces[s];
    // Two equal rows, so the piece count has to be even: six pieces give three columns, eight give
    // four.
    const int columns = pieces / 2;
    const Vec2 cell{kTentSize / static_cast<float>(columns), kRowHeight};
    const std::string art = "tent" + std::to_string(t);

    Object* tent = scene.createObject("tent" + std::to_string(t));
    sprite(tent, "drawing", art + "_outline", kTentAt, kOutlineOrder, {kTentSize, kTentSize});

    IndianTent::Parts& slots = *game.allBigParts[s];
    IndianTent::Parts& loose = *game.allSmallParts[s];
    // The loose pieces share a strip from x 1.1 to 9.3, about 2.73 per column for six pieces and
    // 2.05 for eight.
    const float looseGap = 8.2f / static_cast<float>(columns);
    for (int n = 0; n < pieces; ++n) {
        // In a six-piece tent, piece 4 falls in row 1, column 1: its slot is centred at (-4.6,
        // -2.3) and its loose place at (5.2, -2.75).
        const int row = n / columns, column = n % columns;
        const std::string piece = art + "_piece" + std::to_string(n);
        const Vec2 at{kTentAt.x - kTentSize / 2 + cell.x * (static_cast<float>(column) + 0.5f),
                      kTentAt.y + kRowHeight / 2 - kRowHeight * static_cast<float>(row)};
        // The name must stay the bare number, since the game parses it to learn which piece
        // belongs here. The slot already carries the finished art, and the game only changes its
        // alpha.
        Object* slot = sprite(tent, std::to_string(n), piece, at, kSlotOrder, cell);
        slot->addComponent<engine::BoxCollider2D>().setSize(cell);
        slots.push_back(slot->handle());

        // A child of the tent, so it appears and disappears with it.
        Object* part = Object::create("piece" + std::to_string(n), tent);
        part->transform().setPosition({1.1f + looseGap * (static_cast<float>(column) + 0.5f),
                                       kLooseRowY[static_cast<std::size_t>(row)], 0});
        part->transform().setLocalRotation(kAskew[static_cast<std::size_t>(n)]);
        // Which piece this will be is settled when the game starts, so it carries the art of every
        // piece. Frame f must be child f, because the game compares the frame's index with the
        // slot's name.
        auto& frames = part->addComponent<KavoUtils::Visual::ObjectSequence>();
        const Vec2 size{cell.x * kLooseScale, cell.y * kLooseScale};
        for (int f = 0; f < pieces; ++f)
            frames.children.push_back(sprite(part, "frame" + std::to_string(f),
                                             art + "_piece" + std::to_string(f), {0, 0}, kLooseOrder, size)
                                          ->handle());
        part->addComponent<engine::BoxCollider2D>().setSize(size);
        loose.push_back(part->handle());
    }
    // Stays hidden until doGame activates the chosen tent.
    tent->setActive(false);
    return tent;
}

// Makes the inactive original that the game copies for each effect; the copy is activated, the
// original stays hidden.
Object* effectTemplate(const std::string& name, const std::string& art, Vec2 size) {
    Object* o = sprite(nullptr, name, art, {0, 0}, kEffectOrder, size);
    o->setActive(false);
    return o;
}

void buildTentPuzzle(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xbfe8ff));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder);
    sprite(nullptr, "easel", "easel", {kTentAt.x, kTentAt.y - 0.4f}, kEaselOrder, {8.4f, 9.4f});

    Object* gameObject = scene.createObject("IndianTent");
    auto& game = gameObject->addComponent<IndianTent>();
    for (int t = 0; t < kTents; ++t)
        game.lvls[static_cast<std::size_t>(t)] = buildTent(scene, game, t)->handle();

    game.clickEffect = effectTemplate("clickEffect", "sparkle", {2.2f, 1.95f})->handle();
    game.finalEffect = effectTemplate("finalEffect", "celebration", {9.f, 6.f})->handle();
    // Marks the tent's centre, where the celebration appears.
    Object* effPos = scene.createObject("effPos");
    effPos->transform().setPosition({kTentAt.x, kTentAt.y, 0});
    game.effPos = effPos->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.6f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The pieces placed, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.6f}, 6, kHudOrder,
                                                         "games/tent_puzzle/tent0_piece1")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.clickFX = KavoUtils::GameUtil::loadGameSound(kKind, "click");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.6f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::TentPuzzle

// The builder sits in an unnamed namespace, so it can be named only from within this file.
KAVO_GAME(tent_puzzle, KavoUtils::Games::TentPuzzle::buildTentPuzzle)
