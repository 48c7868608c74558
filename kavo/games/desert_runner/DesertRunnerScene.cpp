/*
 * Builds the whole desert scene in code and wires it to the DesertRunner component.
 * buildDesertRunner() creates the scrolling layers, the sand effect and then the game component,
 * which it passes to buildBopsik() to have its animator and collider handles filled in. The
 * obstacles and the hit effect are templates that the game copies. Clip events carry function
 * names that BopsikAnimator compares as text, so the names in both places have to agree.
 * DesertRunner::start() uses the handles and sounds, so they must be set before it runs.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/games/desert_runner/BopsikAnimator.h"
#include "kavo/games/desert_runner/DesertRunner.h"
#include "kavo/games/desert_runner/RandomEffectDesert.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::DesertRunner {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "desert_runner";
// Bopsik's feet on the sand, where he runs.
constexpr Vec2 kBopsikAt{-5.f, -4.49f};
constexpr int kLives = 3;
// From back to front: dunes -10, sand -8, pit 1, other obstacles 2, ostrich and blown sand 3,
// Bopsik 4, hit burst 6, progress track 19, controls 20.
constexpr int kFarOrder = -10, kNearOrder = -8, kObstacleOrder = 2, kBopsikOrder = 4, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

void hitBox(Object* o, Vec2 offset, Vec2 size) {
    auto& box = o->addComponent<engine::BoxCollider2D>();
    box.setOffset(offset);
    box.setSize(size);
    box.setTrigger(true);
}

// The obstacles: each a template with its trigger on its root, named as the runner tells them.
Object* obstacle(engine::Scene& scene, const std::string& name) {
    Object* o = scene.createObject(name);
    o->setActive(false);
    return o;
}

// The order of the result is a contract: index k picks the template, its start in posForObstacles
// and its special case in sendObstacle(). The names matter too, since hitObstacle() searches them
// for "Camila", "Groapa", "soparla" and "vartej".
std::array<engine::Handle<Object>, 4> buildObstacles(engine::Scene& scene) {
    Object* camel = obstacle(scene, "Camila");
    auto& camelLooks = camel->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Child 1 has to be the hit look, as hitObstacle() selects it by index.
    for (const char* look : {"camel", "camel_hit"})
        camelLooks.children.push_back(sprite(camel, look, look, {0, -2.3f}, kObstacleOrder)->handle());
    // With the root at y -0.11 this box spans -3.71 to -1.11. When Bopsik runs, his tall box
    // reaches up to -2.94 and is hit. When he slides, the low box ends at -3.79 and passes below.
    // A jump lifts him into it.
    hitBox(camel, {0, -2.3f}, {1.6f, 2.6f});

    Object* pit = obstacle(scene, "Groapa");
    sprite(pit, "hole", "pit", {0, -0.25f}, kObstacleOrder - 1);
    // With the root at y -4.1 this box spans -4.5 to -4.1. A jump raises the bottom of the tall
    // box from -4.44 to -3.14, which clears it, while a slide stays low and is hit.
    hitBox(pit, {0, -0.2f}, {1.6f, 0.4f});

    Object* lizard = obstacle(scene, "soparla");
    auto& lizardLooks = lizard->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int i = 0; i < 4; ++i)
        lizardLooks.children.push_back(
            sprite(lizard, "look" + std::to_string(i), "lizard" + std::to_string(i), {0, 0}, kObstacleOrder)
                ->handle());
    // From y -3.71 this box spans -4.26 to -3.36, so a jump clears it and a slide does not.
    hitBox(lizard, {0, -0.1f}, {1.4f, 0.9f});

    Object* whirl = obstacle(scene, "vartej");
    sprite(whirl, "wind", "whirlwind", {0, 0}, kObstacleOrder);
    // The whirlwind sinks 3.8 units over 25. At Bopsik's x of -5, after 16 units, its centre is at
    // 0.5 - 2.43 = -1.93 and the bottom of its box at -3.03. That is just below the top of his
    // running box, -2.94, so it takes a slide to pass.
    hitBox(whirl, {0, 0}, {1.f, 2.2f});
    return {camel->handle(), pit->handle(), lizard->handle(), whirl->handle()};
}

struct BopsikClips {
    std::shared_ptr<AnimationClip> run, up, down, slideDown, slideUp;
};

const BopsikClips& bopsikClips() {
    static const BopsikClips clips = [] {
        BopsikClips c;
        c.run = std::make_shared<AnimationClip>("bopsik_running", true);
        // The first and last keys are equal, so the bounce has no jolt where the clip loops.
        c.run->track(AnimatedProperty::LocalPositionY, {{0, 0.8f}, {0.15f, 0.95f}, {0.3f, 0.8f}}, "body");
        c.up = std::make_shared<AnimationClip>("bopsik_jumping_up", false);
        // The event sits on the last key, so delayJumpAnim() freezes the fully stretched pose. The
        // clip for the way down starts from the same 1.08.
        c.up->track(AnimatedProperty::ScaleY, {{0, 1}, {0.2f, 1.08f}}, "body").event(0.2f, "delayJumpAnim");
        c.down = std::make_shared<AnimationClip>("bopsik_jumping_down", false);
        c.down->track(AnimatedProperty::ScaleY, {{0, 1.08f}, {0.3f, 1}}, "body").event(0.3f, "backToRun");
        c.slideDown = std::make_shared<AnimationClip>("bopsik_pe_fund_down", false);
        // At half height the 1.6 tall picture reaches 0.4 above and below its centre, so the
        // centre drops from 0.8 to 0.4 and the feet stay at 0.
        c.slideDown->track(AnimatedProperty::ScaleY, {{0, 1}, {0.2f, 0.5f}}, "body")
            .track(AnimatedProperty::LocalPositionY, {{0, 0.8f}, {0.2f, 0.4f}}, "body")
            .event(0.2f, "delaySlideAnim");
        c.slideUp = std::make_shared<AnimationClip>("bopsik_pe_fund_up", false);
        c.slideUp->track(AnimatedProperty::ScaleY, {{0, 0.5f}, {0.2f, 1}}, "body")
            .track(AnimatedProperty::LocalPositionY, {{0, 0.4f}, {0.2f, 0.8f}}, "body")
            .event(0.2f, "backToRun");
        return c;
    }();
    return clips;
}

Object* buildBopsik(engine::Scene& scene, DesertRunner& game) {
    Object* b = scene.createObject("bopsik");
    b->transform().setPosition({kBopsikAt.x, kBopsikAt.y, 0});
    Object* body = Object::create("body", b);
    body->transform().setLocalPosition({0, 0.8f, 0});
    KavoUtils::Common::addSprite(body, "pose", "characters/bopsik_ride/bopsik_run", {0, 0}, {1.4f, 1.6f},
                                 kBopsikOrder);
    auto& rb = b->addComponent<engine::Rigidbody2D>();
    // The body is kinematic, so the tweens place him and gravity does not pull him down during a
    // jump.
    rb.setBodyType(engine::RigidbodyType2D::Kinematic);
    Object* up = Object::create("upCol", b);
    hitBox(up, {0, 0.8f}, {1.f, 1.5f});
    Object* down = Object::create("downCol", b);
    hitBox(down, {0, 0.35f}, {1.5f, 0.7f});
    game.upCol = up->handle();
    game.downCol = down->handle();
    auto& animator = b->addComponent<engine::Animator>();
    const BopsikClips& clips = bopsikClips();
    animator.addState("bopsik_running", clips.run);
    animator.addState("bopsik_jumping_up", clips.up);
    animator.addState("bopsik_jumping_down", clips.down);
    animator.addState("bopsik_pe_fund_down", clips.slideDown);
    animator.addState("bopsik_pe_fund_up", clips.slideUp);
    auto& relay = b->addComponent<BopsikAnimator>();
    relay.mainRef = game.handle<DesertRunner>();
    relay.bopsik = animator.handle<engine::Animator>();
    game.animator = animator.handle<engine::Animator>();
    return b;
}

Object* buildOstrich(engine::Scene& scene) {
    Object* o = scene.createObject("ostrich");
    o->transform().setPosition({-8.4f, kBopsikAt.y, 0});
    sprite(o, "bird", "ostrich", {0, 1.3f}, kBopsikOrder - 1);
    static const auto run = [] {
        auto c = std::make_shared<AnimationClip>("ostrich_run", true);
        c->track(AnimatedProperty::LocalPositionY, {{0, 1.3f}, {0.12f, 1.45f}, {0.24f, 1.3f}}, "bird");
        return c;
    }();
    o->addComponent<engine::Animator>().addState("ostrich_run", run);
    return o;
}

Object* buildHitEffect(engine::Scene& scene) {
    KavoUtils::GameUtil::BurstLook look;
    look.count = 16;
    look.lifetimeMin = 0.3f;
    look.lifetimeMax = 0.6f;
    look.speedMin = 2.f;
    look.speedMax = 4.f;
    look.sizeMin = 0.15f;
    look.sizeMax = 0.3f;
    look.start = engine::Color::hex(0xffe066);
    look.end = engine::Color::hex(0xff7a3c, 0);
    return KavoUtils::GameUtil::addBurstEffect(scene, "hitEffect", look, kBopsikOrder + 2);
}

void buildDesertRunner(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xffe3a3));
    Object* far = scene.createObject("shortMovingBg");
    // The tiles stand 19.2 apart and are 19.22 wide, an overlap of 0.02 that hides the seams.
    for (int i = 0; i < 3; ++i)
        sprite(far, "dunes", "dunes", {19.2f * static_cast<float>(i), 0}, kFarOrder, {19.22f, 10.8f});
    Object* near = scene.createObject("longMovingBg");
    // The progress formula in DesertRunner::update() expects this start of -7.38. The tiles add
    // 7.38 back, so the first is centred on x 0. At the end of the scroll the tenth stands at
    // 0.28, with two more to its right.
    near->transform().setPosition({-7.38f, 0, 0});
    for (int i = 0; i < 12; ++i)
        sprite(near, "sand", "sand", {19.2f * static_cast<float>(i) + 7.38f, -4.1f}, kNearOrder,
               {19.22f, 3.f});

    // Sand blown across the view now and then.
    Object* drift = scene.createObject("sandDrift");
    auto& sand = drift->addComponent<engine::ParticleSystem>();
    sand.playOnAwake = false;
    sand.rateOverTime = 25;
    sand.lifetimeMin = 1.f;
    sand.lifetimeMax = 1.6f;
    sand.speedMin = 2.f;
    sand.speedMax = 3.5f;
    sand.directionAngle = 180;
    sand.spreadAngle = 20;
    sand.shapeRadius = 1.2f;
    sand.sizeMin = 0.06f;
    sand.sizeMax = 0.14f;
    sand.startColor = engine::Color::hex(0xe2b867);
    sand.sortingOrder = kObstacleOrder + 1;
    Object* effectHost = scene.createObject("RandomEffectDesert");
    effectHost->addComponent<RandomEffectDesert>().effect = sand.handle<engine::ParticleSystem>();

    Object* host = scene.createObject("DesertRunner");
    auto& game = host->addComponent<DesertRunner>();
    game.shortMovingBg = far->handle();
    game.longMovingBg = near->handle();
    game.obstacles = buildObstacles(scene);
    buildBopsik(scene, game);
    game.ostrich = buildOstrich(scene)->handle();
    game.hitEffect = buildHitEffect(scene)->handle();

    // jumpOrSlide() tells the arrows apart by the name "up_arrow" alone. The click box is 1.9 wide
    // around a 1.6 picture, which forgives a near miss.
    Object* upArrow = &KavoUtils::Common::addSprite(nullptr, "up_arrow", "interface/arrow", {7.2f, -3.6f},
                                                    {1.6f, 1.6f}, kHudOrder)
                           .object();
    upArrow->transform().setLocalRotation(90);
    upArrow->addComponent<engine::BoxCollider2D>().setSize({1.9f, 1.9f});
    Object* downArrow = &KavoUtils::Common::addSprite(nullptr, "down_arrow", "interface/arrow", {8.7f, -3.6f},
                                                      {1.6f, 1.6f}, kHudOrder)
                             .object();
    downArrow->transform().setLocalRotation(270);
    downArrow->addComponent<engine::BoxCollider2D>().setSize({1.9f, 1.9f});
    game.arrows = {upArrow->handle(), downArrow->handle()};

    Object* track = sprite(nullptr, "track", "bar_track", {0, 4.5f}, kHudOrder - 1);
    // Turned by -90 degrees, the track's local y points to the right: trackTop lands at x 3.2 and
    // the marker, 6.4 below it, at -3.2. Raising the marker's local y to 0 therefore carries it
    // from left to right.
    track->transform().setLocalRotation(-90);
    Object* top = Object::create("trackTop", track);
    top->transform().setLocalPosition({0, 3.2f, 0});
    Object* marker = sprite(top, "bar", "bar_marker", {0, -6.4f}, kHudOrder);
    marker->transform().setLocalPosition({0, -6.4f, 0});
    game.bar = marker->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.5f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.vartejFX = KavoUtils::GameUtil::loadGameSound(kKind, "whirlwind");
    game.hitFX = KavoUtils::GameUtil::loadGameSound(kKind, "hit");
    game.camilaFX = KavoUtils::GameUtil::loadGameSound(kKind, "camel");
    game.jumpFX = KavoUtils::GameUtil::loadGameSound(kKind, "jump");
    game.slideFX = KavoUtils::GameUtil::loadGameSound(kKind, "slide");
    game.auchFX = KavoUtils::GameUtil::loadGameSound(kKind, "ouch");
}

}  // namespace

}  // namespace KavoUtils::Games::DesertRunner

// The builder has internal linkage, so the macro has to stand in this file, and it needs the full
// name because it is outside the namespace.
KAVO_GAME(desert_runner, KavoUtils::Games::DesertRunner::buildDesertRunner)
