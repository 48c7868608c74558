/*
 * Builds the road, its obstacles, the taxi and the displays, and stores handles to them in the
 * CarGame component. Tiles, finish and obstacles are children of one road object, so moving that
 * alone scrolls them together; the taxi, marker and arrows are not, and stay where they are. Lanes
 * come from the game's own taxiPosX, so obstacles and taxi line up.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/games/taxi_driving/CarGame.h"
#include "kavo/games/taxi_driving/TaxiHitBox.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TaxiDriving {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "taxi_driving";
constexpr int kRoadTiles = 15;
constexpr float kTileHeight = 10.8f;
constexpr float kTaxiY = -3.2f;
// One obstacle every 5 units of road from 14 on, in these lanes; the rest of each row is free.
constexpr int kObstacleLane[kObstacles] = {1, 2, 0, 2, 0, 2, 0, 3, 0, 2, 0, 3, 0,
                                           3, 0, 3, 1, 3, 0, 2, 1, 3, 1, 2, 0, 2};
constexpr float kFirstObstacle = 14.f, kObstacleStep = 5.f;
// When the road ends at -147.8 the finish is at -1.8, 1.4 units ahead of the taxi at -3.2, which
// then drives over it.
constexpr float kFinishY = 146.f;
// Looks 0 to 2 are drawn but never dealt; 3 to 7 are dealt at the start.
constexpr const char* kLooks[] = {"crate",   "cone",    "barrier",  "cone",
                                  "barrier", "car_red", "car_blue", "car_green"};
// The steps between the orders leave room for the + 1 uses: the finish over the tiles, the bang
// over the taxi, the marker over its track.
constexpr int kBackOrder = -10, kRoadOrder = 2, kTaxiOrder = 6, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

void buildCarGame(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x7cc85a));
    Object* script = scene.createObject("CarGame");
    auto& game = script->addComponent<CarGame>();

    Object* road = scene.createObject("road");
    for (int k = 0; k < kRoadTiles; ++k)
        sprite(road, "tile" + std::to_string(k), "road", {0, kTileHeight * static_cast<float>(k)},
               kBackOrder);
    sprite(road, "finish", "finish", {0, kFinishY}, kBackOrder + 1);
    for (int i = 0; i < kObstacles; ++i) {
        // kObstacleLane holds indexes into taxiPosX, so its entries must be 0 to 3.
        const float x = game.taxiPosX[static_cast<std::size_t>(kObstacleLane[i])];
        Object* o = Object::create("obstacle" + std::to_string(i), road);
        o->transform().setLocalPosition({x, kFirstObstacle + kObstacleStep * static_cast<float>(i), 0});
        auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
        // The children must keep the order of kLooks, as the number dealt in CarGame::start()
        // indexes them. The names count as well, since "car" in one makes the obstacle drive.
        for (int l = 0; l < 8; ++l)
            looks.children.push_back(sprite(o, kLooks[l], kLooks[l], {0, 0}, kRoadOrder)->handle());
        auto& box = o->addComponent<engine::BoxCollider2D>();
        // Lanes are at least 3.74 apart, and an upright taxi 1.3 wide touches this box within 1.45
        // units sideways, so a neighbouring lane is clear.
        box.setSize({1.6f, 2.2f});
        box.setTrigger(true);
        game.obstacles[static_cast<std::size_t>(i)] = o->handle();
    }
    game.toMove = road->handle();

    // Lane 1 matches the initial posNr, from which the first lane change counts.
    Object* taxi = sprite(nullptr, "taxi", "taxi", {game.taxiPosX[1], kTaxiY}, kTaxiOrder);
    taxi->addComponent<engine::Rigidbody2D>().setKinematic(true);
    auto& box = taxi->addComponent<engine::BoxCollider2D>();
    box.setSize({1.3f, 2.5f});
    box.setTrigger(true);
    taxi->addComponent<TaxiHitBox>().mainReference = game.handle<CarGame>();
    game.taxi = taxi->handle();

    Object* bang = sprite(nullptr, "bang", "bang", {0, 0}, kTaxiOrder + 1);
    bang->setActive(false);
    game.bangEffect = bang->handle();

    Object* progress = scene.createObject("progress");
    progress->transform().setPosition({-8.7f, 3.6f, 0});
    sprite(progress, "track", "track", {0, -3.5f}, kHudOrder);
    // The start is below 0, so the marker climbs toward 0 as the road scrolls down.
    game.bar = sprite(progress, "marker", "marker", {0, -6.6f}, kHudOrder + 1)->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    // CarGame compares the names "left" and "right" in moveLeftOrRight() and hitSomething(), so a
    // new name has to be changed there as well.
    auto& left = KavoUtils::GameUtil::addArrowButton(scene, "left", ArrowDirection::Left, {-8.5f, -4.45f},
                                                     kHudOrder, 1.5f);
    auto& right = KavoUtils::GameUtil::addArrowButton(scene, "right", ArrowDirection::Right, {8.75f, -4.45f},
                                                      kHudOrder, 1.4f);
    game.arrows = {left.object().handle(), right.object().handle()};

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    game.wheelFX = KavoUtils::GameUtil::loadGameSound(kKind, "wheel");

    KavoUtils::GameUtil::addCloseButton(scene, {8.75f, 4.7f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::TaxiDriving

KAVO_GAME(taxi_driving, KavoUtils::Games::TaxiDriving::buildCarGame)
