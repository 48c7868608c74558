/*
 * Builds the garbage scene: meadow, walls, collecting zone, four levels of pieces, reset button,
 * progress and sounds, with one MainGarbagLifter to run them. No balloon is placed in a level
 * here. A single inactive balloon serves as the template that the pieces hold by handle, and it in
 * turn holds the pop effect, so effect, balloon and levels have to be built in that order. Levels
 * start inactive and are passed on by index.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/games/garbage_lifter/Baloon.h"
#include "kavo/games/garbage_lifter/CollisionCheck.h"
#include "kavo/games/garbage_lifter/LiftableGarbage.h"
#include "kavo/games/garbage_lifter/MainGarbagLifter.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::GarbageLifter {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "garbage_lifter";
constexpr int kLooks = 8;
// The meadow's grass line, and the collecting zone across the top of the view.
constexpr float kGroundTop = -4.f;
// The zone reaches from 3.7 to 5.4 in height; its lower edge is where a rising piece first touches
// it.
constexpr float kZoneY = 4.55f;
constexpr Vec2 kZoneSize{19.2f, 1.7f};
// A piece: its looks are drawn 1.8 x 1.2, its collider a little inside them.
constexpr Vec2 kPieceCollider{1.7f, 1.1f};
constexpr float kPieceMass = 1.f;
// A balloon's lift: one alone cannot raise a piece, two raise it slowly, more raise it faster.
constexpr float kBaloonMass = 0.4f;
// Lift measured in a piece's weight, with a gravity scale of 1 on the piece: each balloon gives
// 0.4 * 1.6 = 0.64. One stays below 1, two give 1.28 and three 1.92. A change to either mass or to
// this scale has to be checked against these sums.
constexpr float kBaloonGravity = -1.6f;
constexpr float kBaloonDrag = 1.2f;
// With its centre about 1.38 above the knot, the circle covers heights 0.80 to 1.96; the string
// below it has no collider.
constexpr float kBaloonRadius = 0.58f;
constexpr int kBackOrder = -10, kZoneOrder = -5, kRockOrder = 0, kPieceOrder = 2, kStringOrder = 5,
              kBaloonOrder = 6, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

Object* staticBox(engine::Scene& scene, const std::string& name, Vec2 at, Vec2 size) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    o->addComponent<engine::BoxCollider2D>().setSize(size);
    return o;
}

Object* buildBaloonTemplate(engine::Scene& scene, Object* popEffect) {
    (void)scene;
    // The knot at the object's origin; the string rises to the balloon above it.
    Object* baloon = sprite(nullptr, "baloon", "string", {0, 0}, kStringOrder);
    // Baloon takes every direct child as a look and shows only one, so nothing else may be hung
    // under this object.
    for (int k = 0; k < kLooks; ++k)
        sprite(baloon, "look" + std::to_string(k), "baloon" + std::to_string(k), Baloon::kPopPoint,
               kBaloonOrder);
    auto& body = baloon->addComponent<engine::Rigidbody2D>();
    body.setMass(kBaloonMass);
    body.setGravityScale(kBaloonGravity);
    body.setDrag(kBaloonDrag);
    body.setAngularDrag(2.f);
    auto& head = baloon->addComponent<engine::CircleCollider2D>();
    head.setRadius(kBaloonRadius);
    head.setOffset(Baloon::kPopPoint);
    head.setBounciness(0.2f);
    baloon->addComponent<engine::HingeJoint2D>();
    baloon->addComponent<Baloon>().effectTemplate = popEffect->handle();
    baloon->setActive(false);
    return baloon;
}

Object* buildPopEffect(engine::Scene& scene) {
    KavoUtils::GameUtil::BurstLook look;
    look.count = 18;
    look.lifetimeMin = 0.35f;
    look.lifetimeMax = 0.6f;
    look.speedMin = 2.5f;
    look.speedMax = 4.5f;
    look.sizeMin = 0.12f;
    look.sizeMax = 0.26f;
    look.start = engine::Color::hex(0xfff3a0);
    look.end = engine::Color::hex(0xff8fb0, 0);
    return KavoUtils::GameUtil::addBurstEffect(scene, "baloonPop", look, kBaloonOrder + 1);
}

// The body sits on the piece and the box on the child "obiect", beside the eight looks, so
// changing the look leaves the collider as it is.
Object* buildPiece(Object* level, int index, Vec2 at, Object* baloonTemplate) {
    Object* piece = Object::create("garbage" + std::to_string(index), level);
    piece->transform().setLocalPosition({at.x, at.y, 0});
    auto& looks = piece->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int k = 0; k < kLooks; ++k)
        looks.children.push_back(
            sprite(piece, "look" + std::to_string(k), "garbage" + std::to_string(k), {0, 0}, kPieceOrder)
                ->handle());
    Object* hit = Object::create("obiect" + std::to_string(index), piece);
    auto& box = hit->addComponent<engine::BoxCollider2D>();
    box.setSize(kPieceCollider);
    box.setFriction(0.8f);
    auto& body = piece->addComponent<engine::Rigidbody2D>();
    body.setMass(kPieceMass);
    body.setDrag(0.3f);
    body.setAngularDrag(1.5f);
    piece->addComponent<LiftableGarbage>().BaloonTemplate = baloonTemplate->handle();
    return piece;
}

// A rock the pieces may lie on; part of its level.
void addRock(Object* level, Vec2 at) {
    // `at` is the centre: at kGroundTop + 0.6 the 1.2 high box fills -4.0 to -2.8. The rock gets
    // no body, so it stays put.
    Object* rock = sprite(level, "rock", "rock", at, kRockOrder);
    rock->addComponent<engine::BoxCollider2D>().setSize({2.6f, 1.2f});
}

struct PieceAt {
    float x;
    float y;
};

Object* buildLevel(engine::Scene& scene, int index, const std::vector<PieceAt>& pieces,
                   const std::vector<Vec2>& rocks, Object* baloonTemplate) {
    Object* level = scene.createObject("level" + std::to_string(index));
    for (const Vec2& r : rocks) addRock(level, r);
    int i = 0;
    for (const PieceAt& p : pieces) buildPiece(level, i++, {p.x, p.y}, baloonTemplate);
    // Pieces and rocks are children of their level, so switching the level on brings them up
    // together.
    level->setActive(false);
    return level;
}

void buildGarbageLifter(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xbfe8ff));
    sprite(nullptr, "landscape", "landscape", {0, 0}, kBackOrder);

    Object* zone = sprite(nullptr, "zone", "zone", {0, kZoneY}, kZoneOrder, kZoneSize);
    auto& zoneBox = zone->addComponent<engine::BoxCollider2D>();
    zoneBox.setSize(kZoneSize);
    // A trigger reports what enters but does not push back, so pieces rise into it instead of
    // stopping at its edge.
    zoneBox.setTrigger(true);
    auto& check = zone->addComponent<CollisionCheck>();

    // The meadow and its edges keep the pieces in view.
    staticBox(scene, "ground", {0, kGroundTop - 0.6f}, {40, 1.2f});
    // Each wall is 1 wide around 10.1, so the inner faces stand at 9.6, half the width of the
    // zone.
    staticBox(scene, "wallLeft", {-10.1f, 0}, {1, 30});
    staticBox(scene, "wallRight", {10.1f, 0}, {1, 30});

    Object* host = scene.createObject("SCRIPT");
    auto& game = host->addComponent<MainGarbagLifter>();
    // Set only now because the zone is built before the game script exists; without it
    // CollisionCheck drops every contact.
    check.mainScript = game.handle<MainGarbagLifter>();

    Object* pop = buildPopEffect(scene);
    Object* baloon = buildBaloonTemplate(scene, pop);

    // Start heights of the piece centres: -3.4 on the grass and -2.2 on a rock. The collider
    // reaches 0.55 down, so a piece begins 0.05 above its support and settles onto it rather than
    // overlapping.
    const float y = kGroundTop + 0.6f;
    const float onRock = kGroundTop + 1.2f + 0.6f;
    // Two, two, three and three pieces. A piece that starts at onRock needs a rock at the same x
    // in the second list, or it drops to the grass.
    game.levels = {
        buildLevel(scene, 0, {{-4.5f, y}, {3.5f, y}}, {}, baloon)->handle(),
        buildLevel(scene, 1, {{-6.f, y}, {5.f, onRock}}, {{5.f, kGroundTop + 0.6f}}, baloon)->handle(),
        buildLevel(scene, 2, {{-6.5f, y}, {-0.5f, y}, {5.5f, y}}, {}, baloon)->handle(),
        buildLevel(scene, 3, {{-6.5f, onRock}, {0.f, y}, {6.f, onRock}},
                   {{-6.5f, kGroundTop + 0.6f}, {6.f, kGroundTop + 0.6f}}, baloon)
            ->handle(),
    };

    Object* reset = sprite(nullptr, "resetBtn", "reset", {-8.5f, 4.4f}, kHudOrder, {1.2f, 1.2f});
    reset->addComponent<engine::BoxCollider2D>().setSize({1.4f, 1.4f});
    game.resetBtn = reset->handle();
    // The pieces collected, beside the reset button.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-6.3f, 4.4f}, game.piecesToCollect(),
                                                         kHudOrder, "games/garbage_lifter/garbage0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.baloonFX = KavoUtils::GameUtil::loadGameSound(kKind, "baloon");
    game.popFX = KavoUtils::GameUtil::loadGameSound(kKind, "pop");
    game.collectFX = KavoUtils::GameUtil::loadGameSound(kKind, "collect");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::GarbageLifter

KAVO_GAME(garbage_lifter, KavoUtils::Games::GarbageLifter::buildGarbageLifter)
