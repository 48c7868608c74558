/*
 * Builds the scene of the towed swimming game and registers the builder under the game's name. The
 * game component is created first, and each part made after it is stored in one of its fields as a
 * handle. buildBopsik needs that component to exist already, because it links the collision
 * listener to it and fills in its animator. The obstacle and the splash are left inactive: they
 * are templates that the game copies while it runs.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/games/towed_swimming/BananaCollision.h"
#include "kavo/games/towed_swimming/bananaSwimm.h"
#include "kavo/gameutil/Bopsik.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TowedSwimming {

namespace {

using engine::Object;
using engine::Vec2;
using KavoUtils::GameUtil::BopsikPose;

constexpr const char* kKind = "towed_swimming";
// The game draws looks with a randomizer set up for 0 to 7, so this count and that range have to
// change together.
constexpr int kLooks = 8;
// The last tile stands at 9 * 19.2 = 172.8, which puts it at x 1.45 when the scenery stops at
// -171.35.
constexpr int kRiverTiles = 10;
constexpr float kTileWidth = 19.2f;
// The finish buoys stand just ahead of Bopsik when the scenery stops.
constexpr float kFinishX = -bananaSwimm::kSceneryEnd + 0.5f;
constexpr Vec2 kBopsikStart{-5.5f, -0.4f};
// Bopsik sits in his float a little smaller than on land, so he fits the river from bank to bank.
constexpr float kBopsikScale = 0.55f;
constexpr Vec2 kLineStart{10.4f, 0.6f};
constexpr int kLives = 3;
// The game's own orders fit between these: an obstacle at kBehindOrder 6 passes behind figure and
// float, one at kFrontOrder 10 passes in front of both, and the splash at 12 covers either.
constexpr int kBackOrder = -10, kBopsikOrder = 8, kFloatOrder = 9, kSplashOrder = 12, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

Object* buildScenery(engine::Scene& scene) {
    Object* scenery = scene.createObject("movingBg");
    for (int k = 0; k < kRiverTiles; ++k)
        sprite(scenery, "river" + std::to_string(k), k % 2 == 0 ? "river_a" : "river_b",
               {kTileWidth * static_cast<float>(k), 0}, kBackOrder);
    // A child of the scenery at 171.85, so it scrolls with the river and comes to rest at x 0.5, 6
    // units to the right of Bopsik.
    sprite(scenery, "finish", "finish", {kFinishX, 0}, kBackOrder + 1);
    return scenery;
}

// The outer object holds the position, body and collider, and is what the game steers and rocks.
// The figure below it holds the Animator and its own scale, so kBopsikScale shrinks neither the
// float nor the hit box.
Object* buildBopsik(engine::Scene& scene, bananaSwimm& game) {
    using KavoUtils::GameUtil::BopsikState;
    Object* mascot = scene.createObject("bopsik");
    mascot->transform().setPosition({kBopsikStart.x, kBopsikStart.y, 0});
    Object* figure = KavoUtils::GameUtil::addBopsik(
        scene, "bopsikFigure", {0, 0}, kBopsikOrder,
        {
            BopsikState{"idle_bopsik", BopsikPose::Idle, 1.6f, true, "", ""},
            BopsikState{"up_bopsik", BopsikPose::Up, 0.5f, false, "", ""},
            BopsikState{"down_bopsik", BopsikPose::Down, 0.5f, false, "", ""},
            BopsikState{"sad_bopsik", BopsikPose::Sad, 0.8f, false, "", "idle_bopsik"},
        });
    // Parented first, so that the local position and scale set next count from the mascot.
    figure->setParent(mascot, false);
    figure->transform().setLocalPosition({0, -0.25f, 0});
    figure->transform().setLocalScale({kBopsikScale, kBopsikScale, 1});
    sprite(mascot, "float", "banana", {0, -0.15f}, kFloatOrder, {2.4f, 0.94f});

    // Kinematic, because the game sets his position itself and gravity must not pull him down the
    // screen.
    mascot->addComponent<engine::Rigidbody2D>().setKinematic(true);
    auto& box = mascot->addComponent<engine::BoxCollider2D>();
    // With the offset below, the box reaches from 0.4 under his position to 0.7 above it.
    box.setSize({2.1f, 1.1f});
    box.setOffset({0, 0.15f});
    box.setTrigger(true);
    mascot->addComponent<BananaCollision>().mainReference = game.handle<bananaSwimm>();
    game.animator = figure->getComponent<engine::Animator>()->handle<engine::Animator>();
    return mascot;
}

// The name is part of the rules: hitSomething counts only objects whose name begins with it, so
// copies must keep that beginning.
Object* obstacleTemplate(engine::Scene& scene) {
    Object* o = scene.createObject("obstacol");
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Pushed in order, so that index l in the sequence shows picture l.
    for (int l = 0; l < kLooks; ++l)
        looks.children.push_back(sprite(o, "look" + std::to_string(l), "obstacle" + std::to_string(l), {0, 0},
                                        bananaSwimm::kBehindOrder, {1.8f, 1.4f})
                                     ->handle());
    auto& box = o->addComponent<engine::BoxCollider2D>();
    box.setSize({1.4f, 0.9f});
    box.setOffset({0, -0.05f});
    box.setTrigger(true);
    o->setActive(false);
    return o;
}

void buildTowedSwimming(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x3fa9d8));
    Object* gameObject = scene.createObject("bananaSwimm");
    auto& game = gameObject->addComponent<bananaSwimm>();

    game.movingBg = buildScenery(scene)->handle();
    game.bopsik = buildBopsik(scene, game)->handle();
    game.obstacles = obstacleTemplate(scene)->handle();
    Object* splash = sprite(nullptr, "splash", "splash", {0, 0}, kSplashOrder, {2.0f, 1.8f});
    splash->setActive(false);
    game.splash = splash->handle();

    // The tow line runs off to the right, to the boat beyond the screen, which bobs on the waves.
    Object* start = scene.createObject("startLine");
    start->transform().setPosition({kLineStart.x, kLineStart.y, 0});
    // The far end swings between y 0.6 and 0.95 without end, 1.4 s each way. The game reads it
    // every frame, both to draw the line and to sort obstacles against it.
    engine::Tweens::moveY(*start, kLineStart.y + 0.35f, 1.4f)
        .ease(engine::Ease::InOutSine)
        .loops(-1, engine::LoopType::Yoyo);
    game.startLine = start->handle();
    Object* lineObject = scene.createObject("linePoint");
    auto& line = lineObject->addComponent<engine::LineRenderer>();
    line.width = 0.08f;
    line.color = engine::Color::hex(0xfff4d6);
    line.sortingOrder = bananaSwimm::kBehindOrder;
    // Only a first shape; the game's update sets both ends anew.
    line.setPositions({kBopsikStart, kLineStart});
    game.linePoint = line.handle<engine::LineRenderer>();

    Object* track = sprite(nullptr, "track", "track", {-9.05f, -0.6f}, kHudOrder - 1);
    // An empty object at the top of the track, so that the marker's local y runs from -7 up
    // towards 0 and the game can place it with one multiplication.
    Object* top = Object::create("trackTop", track);
    top->transform().setLocalPosition({0, 3.45f, 0});
    game.bar = sprite(top, "bar", "marker", {0, -7.f}, kHudOrder)->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    // The game tells the two arrows apart by the name "up", both for presses and for keys.
    auto& upArrow = KavoUtils::GameUtil::addArrowButton(scene, "up", ArrowDirection::Up, {8.55f, -2.35f},
                                                        kHudOrder, 1.6f);
    auto& downArrow = KavoUtils::GameUtil::addArrowButton(scene, "down", ArrowDirection::Down, {8.55f, -4.3f},
                                                          kHudOrder, 1.6f);
    game.arrows = {upArrow.object().handle(), downArrow.object().handle()};

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.3f, 4.75f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.75f, 4.7f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::TowedSwimming

KAVO_GAME(towed_swimming, KavoUtils::Games::TowedSwimming::buildTowedSwimming)
