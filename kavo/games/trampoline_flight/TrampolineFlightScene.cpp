/*
 * Builds the whole flight in code: a column of sky, a ladder of white clouds below the storm
 * cloud, the trampoline, Bopsik, the rain and the on-screen controls. The parts are joined through
 * handles stored in the FlyUp component, which runs the game. The camera is made first because the
 * close button and height marker hang on it, and FlyUp comes before Bopsik because building him
 * fills in its parachute handle and links his CloudHit back to it.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/games/trampoline_flight/CloudHit.h"
#include "kavo/games/trampoline_flight/FlyUp.h"
#include "kavo/games/trampoline_flight/Trambulin.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TrampolineFlight {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "trampoline_flight";
constexpr float kViewHeight = 10.8f;
// Bopsik stands on the trampoline's bed, a little below the height the flight counts from.
constexpr Vec2 kBopsikStart{0, -4.3f};
constexpr float kTrampolineY = -5.f;
// White clouds every 4.6 units up to the storm cloud, each a little to one side.
constexpr float kFirstCloudY = 2.5f, kCloudStep = 4.6f, kLastCloudY = 145.f;
constexpr float kStormY = 150.f;
constexpr int kSkyTiles = 16;
constexpr int kSkyOrder = -10, kCloudOrder = -2, kTrampolineOrder = 0, kBopsikOrder = 4, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// The collider sits on the root while the clips move only the child "bed", so the trigger stays
// still during a bounce.
Object* buildTrampoline(engine::Scene& scene) {
    Object* t = scene.createObject("trambulina");
    t->transform().setPosition({0, kTrampolineY, 0});
    sprite(t, "frame", "trampoline", {0, -0.3f}, kTrampolineOrder);
    Object* bed = Object::create("bed", t);
    sprite(bed, "cloth", "trampoline_bed", {0, 0}, kTrampolineOrder + 1);
    auto& box = t->addComponent<engine::BoxCollider2D>();
    box.setSize({3.2f, 0.25f});
    box.setTrigger(true);
    // Made once and shared by later builds of the scene. The dip takes the bed to -0.25 in 0.15 s
    // and fires nextStep; the spring starts from that same -0.25, overshoots to 0.08 and fires
    // idle at rest after 0.3 s, 0.45 s in all. The event names must match those Trambulin
    // compares, and the track path must match the child's name.
    static const auto clips = [] {
        struct {
            std::shared_ptr<AnimationClip> idle, down, up;
        } c;
        c.idle = std::make_shared<AnimationClip>("trambulina_idle", true);
        c.idle->track(AnimatedProperty::ScaleY, {{0, 1}, {1, 1}}, "bed");
        c.down = std::make_shared<AnimationClip>("trambulina_down", false);
        c.down->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.15f, -0.25f}}, "bed")
            .event(0.15f, "nextStep");
        c.up = std::make_shared<AnimationClip>("trambulina_up", false);
        c.up->track(AnimatedProperty::LocalPositionY, {{0, -0.25f}, {0.12f, 0.08f}, {0.3f, 0}}, "bed")
            .event(0.3f, "idle");
        return c;
    }();
    auto& animator = t->addComponent<engine::Animator>();
    animator.addState("trambulina_idle", clips.idle);
    animator.addState("trambulina_down", clips.down);
    animator.addState("trambulina_up", clips.up);
    t->addComponent<Trambulin>().animator = animator.handle<engine::Animator>();
    return t;
}

Object* buildBopsik(engine::Scene& scene, FlyUp& game) {
    Object* b = scene.createObject("bopsik");
    b->transform().setPosition({kBopsikStart.x, kBopsikStart.y, 0});
    auto& looks = b->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (const char* look : {"bopsik_float", "bopsik_fly"})
        looks.children.push_back(KavoUtils::Common::addSprite(b, look,
                                                              std::string("characters/bopsik_ride/") + look,
                                                              {0, 0}, {1.3f, 1.4f}, kBopsikOrder)
                                     .object()
                                     .handle());
    Object* chute = sprite(b, "parachute", "parachute", {0, 1.55f}, kBopsikOrder - 1);
    chute->setActive(false);
    game.parachute = chute->handle();
    auto& body = b->addComponent<engine::Rigidbody2D>();
    // Kinematic keeps gravity off him while he waits on the trampoline; the frozen rotation keeps
    // the physics from spinning him in flight.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    body.setFreezeRotation(true);
    b->addComponent<engine::PolygonCollider2D>().setPoints({{-0.3f, -0.7f},
                                                            {0.3f, -0.7f},
                                                            {0.55f, -0.35f},
                                                            {0.55f, 0.35f},
                                                            {0.3f, 0.65f},
                                                            {-0.3f, 0.65f},
                                                            {-0.55f, 0.35f},
                                                            {-0.55f, -0.35f}});
    b->addComponent<CloudHit>().mainReference = game.handle<FlyUp>();
    return b;
}

// Left inactive, so no drop falls until the game switches it on. At its start speed even the
// slowest, shortest-lived drop covers 6 x 1.8 = 10.8 units, one full view height.
Object* buildRain(engine::Scene& scene) {
    Object* rain = scene.createObject("rain");
    auto& ps = rain->addComponent<engine::ParticleSystem>();
    ps.looping = true;
    ps.rateOverTime = 60;
    ps.lifetimeMin = 1.8f;
    ps.lifetimeMax = 2.4f;
    ps.speedMin = 6.f;
    ps.speedMax = 8.f;
    ps.sizeMin = 0.08f;
    ps.sizeMax = 0.14f;
    ps.directionAngle = -90;
    ps.spreadAngle = 6;
    ps.shapeRadius = 5.f;
    ps.startColor = engine::Color::hex(0x6fb6ff);
    ps.sortingOrder = kCloudOrder + 1;
    rain->setActive(false);
    return rain;
}

void buildTrampolineFlight(engine::Scene& scene) {
    Object* camera = KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xaee0ff));
    camera->transform().setPosition({0, kBopsikStart.y + 4.11f, -10});

    // Tile centres run from 0 to 15 x 10.8 = 162, beyond the storm at 150, with the high sky on
    // tiles 12 to 15. The extra 0.02 of height makes neighbours overlap, so no seam shows.
    for (int i = 0; i < kSkyTiles; ++i) {
        const char* art = i == 0 ? "sky_ground" : (i < kSkyTiles - 4 ? "sky" : "sky_high");
        sprite(nullptr, "sky" + std::to_string(i), art, {0, static_cast<float>(i) * kViewHeight}, kSkyOrder,
               {19.2f, kViewHeight + 0.02f});
    }
    int n = 0;
    // The last of the 31 clouds is at 2.5 + 30 x 4.6 = 140.5; the next would be at 145.1, past the
    // limit.
    for (float y = kFirstCloudY; y <= kLastCloudY; y += kCloudStep, ++n) {
        // Sides alternate while the offset steps through three sizes: -0.6, 0.9, -1.2, 0.6, -0.9,
        // 1.2, then the same again.
        const float x = (n % 2 == 0 ? -1.f : 1.f) * (0.6f + 0.3f * static_cast<float>(n % 3));
        Object* cloud = sprite(nullptr, "nor" + std::to_string(n), "cloud", {x, y}, kCloudOrder);
        auto& box = cloud->addComponent<engine::BoxCollider2D>();
        box.setSize({3.3f, 1.f});
        box.setTrigger(true);
    }
    Object* storm = sprite(nullptr, "storm", "storm", {0, kStormY}, kCloudOrder);
    auto& stormBox = storm->addComponent<engine::BoxCollider2D>();
    // The box reaches 9.6 to each side, while steering stops at -7.53 and 8.52, so he cannot go
    // round the storm.
    stormBox.setSize({19.2f, 2.f});
    stormBox.setTrigger(true);

    Object* host = scene.createObject("FlyUp");
    auto& game = host->addComponent<FlyUp>();
    game.cam = camera->handle();
    game.trambulina = buildTrampoline(scene)->getComponent<engine::Animator>()->handle<engine::Animator>();
    game.bopsik = buildBopsik(scene, game)->handle();
    game.rain = buildRain(scene)->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    auto& left = KavoUtils::GameUtil::addArrowButton(scene, "left", ArrowDirection::Left,
                                                     {-8.4f, kBopsikStart.y}, kHudOrder, 1.7f);
    auto& right = KavoUtils::GameUtil::addArrowButton(scene, "right", ArrowDirection::Right,
                                                      {8.4f, kBopsikStart.y}, kHudOrder, 1.7f);
    game.arrows = {left.object().handle(), right.object().handle()};
    // The arrows ride along at his height: he passes through them, they never push him.
    for (auto* arrow : {&left, &right})
        if (auto* shape = arrow->object().getComponent<engine::Collider2D>()) shape->setTrigger(true);

    // On the camera: the close button and the height marker on its track.
    Object* close = KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
    // Parented without keeping the world position, so the local position set next counts from the
    // camera. Its z of 10 cancels the camera's -10 and puts the button at z 0; the track needs the
    // same.
    close->setParent(camera, false);
    close->transform().setLocalPosition({8.6f, 4.4f, 10});
    Object* track = sprite(camera, "track", "bar_track", {-8.9f, 0.2f}, kHudOrder - 1);
    track->transform().setLocalPosition({-8.9f, 0.2f, 10});
    // The marker rises from the bottom of the track to its top, the storm cloud's height.
    Object* top = Object::create("trackTop", track);
    // The marker hangs from the track's top, so its local y tells how far it still has to rise: -7
    // at the start, which is 3.5 - 7 = -3.5 on the track, and 0 at the top.
    top->transform().setLocalPosition({0, 3.5f, 0});
    Object* marker = sprite(top, "bar", "bar_marker", {0, -7.f}, kHudOrder);
    marker->transform().setLocalPosition({0, -7.f, 0});
    game.bar = marker->handle();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.forceFX = KavoUtils::GameUtil::loadGameSound(kKind, "force");
    game.stormFX = KavoUtils::GameUtil::loadGameSound(kKind, "storm");
}

}  // namespace

}  // namespace KavoUtils::Games::TrampolineFlight

// Stands outside the namespaces because it defines a global function for the build's registration
// to call. The first word is the catalogue's key for this game and has to stay the same as the
// folder's name.
KAVO_GAME(trampoline_flight, KavoUtils::Games::TrampolineFlight::buildTrampolineFlight)
