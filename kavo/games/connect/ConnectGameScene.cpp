/*
 * Builds the scene in code: the board art, a floor and column walls as colliders, six trigger
 * zones for the clicks, and inactive templates for the pieces and the effect. buildConnect fills
 * ConnectGame's scene values with handles to them, and KAVO_GAME takes buildConnect as the
 * builder. Walls and zones use the same first column and the same 1.83 step, so a change to one
 * spacing must be made to both.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/games/connect/ConnectGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"

namespace KavoUtils::Games::Connect {

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// Columns 1.83 apart centred on the screen, so only the rightmost lies right of x = 2.75.
constexpr float kFirstColumnX = -4.575f;
constexpr float kFloorY = -4.3f;
constexpr float kPieceRadius = 0.8f;
// Five pieces of diameter 1.6 need 8 units, so with 0.1 to spare the top lies at -4.3 + 8 + 0.1 =
// 3.8.
constexpr float kBoardTop = kFloorY + kRows * 2 * kPieceRadius + 0.1f;

Object* shape(engine::Scene& scene, const std::string& name, Vec2 at, Vec2 size, Color color, int order) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& s = o->addComponent<engine::ShapeRenderer>();
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    return o;
}

Object* sprite(engine::Scene& scene, const std::string& name, Vec2 at, Vec2 size, const std::string& art,
               int order) {
    (void)scene;
    return KavoUtils::GameUtil::addGameSprite(nullptr, "connect", name, art, at, order, size);
}

Object* wall(engine::Scene& scene, const std::string& name, Vec2 at, Vec2 size) {
    Object* o = shape(scene, name, at, size, Color::hex(0x7a4a2a), 2);
    o->addComponent<engine::BoxCollider2D>().setSize(size);
    return o;
}

// Inactive: only its copies play.
Object* pieceTemplate(engine::Scene& scene, const std::string& name) {
    // The name does double duty: it is the art's file name, and its nine characters are the owner
    // that the rules read from a copy's name.
    Object* o = scene.createObject(name);
    o->setActive(false);
    auto& sprite = o->addComponent<engine::SpriteRenderer>();
    sprite.setSprite(engine::Resources::loadSprite("games/connect/" + name));
    sprite.sortingOrder = 1;
    // Slightly slimmer than the radius the board is laid out for: five colliders stack to 5 *
    // 1.552 = 7.76, under the 8.1 of the walls.
    o->addComponent<engine::CircleCollider2D>().setRadius(kPieceRadius * 0.97f);
    o->addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Kinematic);
    return o;
}

void buildConnect(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, Color::hex(0x9bd7f0));

    sprite(scene, "background", {0, 0}, {19.2f, 10.8f}, "background", -10);
    const float boardHeight = kBoardTop - kFloorY;
    sprite(scene, "board", {0, kFloorY + boardHeight / 2}, {kColumns * 1.83f + 0.3f, boardHeight + 0.2f},
           "board", 0);
    // The centre lies half the thickness below kFloorY, so the top face is exactly at the floor
    // height.
    wall(scene, "floor", {0, kFloorY - 0.15f}, {kColumns * 1.83f + 0.6f, 0.3f});
    // One more wall than columns: each stands half a step left of its column, from x = -5.49 up to
    // 5.49 for the one that closes the board.
    for (int i = 0; i <= kColumns; ++i)
        wall(scene, "wall" + std::to_string(i),
             {kFirstColumnX - 0.915f + i * 1.83f, kFloorY + boardHeight / 2}, {0.08f, boardHeight});

    Object* gameObject = scene.createObject("ConnectGame");
    auto& game = gameObject->addComponent<ConnectGame>();
    for (int c = 0; c < kColumns; ++c) {
        // The name and the array position must give the same column: the click handler picks the
        // piece list by name and the computer looks zones up by index.
        Object* zone = scene.createObject("col" + std::to_string(c));
        zone->transform().setPosition({kFirstColumnX + c * 1.83f, 0, 0});
        auto& box = zone->addComponent<engine::BoxCollider2D>();
        // A little narrower than the 1.83 step, so neighbouring zones do not overlap and a click
        // meets at most one.
        box.setSize({1.8f, 10.f});
        box.setTrigger(true);  // a zone takes clicks, it does not hold pieces
        game.selectZone[static_cast<std::size_t>(c)] = zone->handle();
    }
    game.playerCandy = pieceTemplate(scene, "candy_bop")->handle();
    game.computerCandy = pieceTemplate(scene, "candy_com")->handle();

    Object* effect = scene.createObject("effect");
    // Stays hidden; a win shows an active copy of it.
    effect->setActive(false);
    auto& sparkle = effect->addComponent<engine::SpriteRenderer>();
    sparkle.setSprite(engine::Resources::loadSprite("games/connect/sparkle"));
    sparkle.sortingOrder = 6;  // over the pieces (1) and the column lines (2)
    game.effect = effect->handle();

    game.bg = KavoUtils::GameUtil::loadGameSound("connect", "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound("connect", "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound("connect", "bad");
    game.clickFX = KavoUtils::GameUtil::loadGameSound("connect", "click");

    // Beside the board, below the computer's waiting piece: how near the child is to four.
    game.progress =
        KavoUtils::GameUtil::addGameProgress(scene, {-7.65f, 2.6f}, 4, 5, "games/connect/candy_bop")
            .handle<KavoUtils::GameUtil::GameProgress>();

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, -4.4f}, 5);
}

}  // namespace

}  // namespace KavoUtils::Games::Connect

KAVO_GAME(connect, KavoUtils::Games::Connect::buildConnect)
