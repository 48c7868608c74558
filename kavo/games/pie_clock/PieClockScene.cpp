#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/games/pie_clock/DoorBehavior.h"
#include "kavo/games/pie_clock/PieClock.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PieClock {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;

// Ovens 4.2 apart centred on the screen; the clocks hang on the wall above them.
constexpr float kOvenX[kOvens] = {-6.3f, -2.1f, 2.1f, 6.3f};
constexpr float kOvenY = -2.9f;
constexpr float kDoorY = -3.15f;
constexpr float kDoorHalfHeight = 1.35f;
constexpr float kPieY = -3.6f;
constexpr float kClockY = 1.55f;
constexpr int kLives = 3;
// How far the door folds down below its hinge when open (a scale of its height).
constexpr float kOpenFold = -0.32f;
constexpr float kSwingSeconds = 0.35f;
// Drawing order: the kitchen, then ovens, pies and doors, clocks and their hands, effects, HUD.
constexpr int kBackOrder = -10;
constexpr int kHudOrder = 20;

// A sprite of this game's art, at `at` in the scene or from `parent`.
Object* sprite(engine::Scene& scene, Object* parent, const std::string& name, const std::string& art, Vec2 at,
               int order) {
    (void)scene;
    return KavoUtils::GameUtil::addGameSprite(parent, "pie_clock", name, art, at, order);
}

// The door's three states, shared by every door: it folds down about its bottom edge.
struct DoorClips {
    std::shared_ptr<AnimationClip> idle, down, up;
};

const DoorClips& doorClips() {
    static const DoorClips clips = [] {
        DoorClips c;
        c.idle = std::make_shared<AnimationClip>("idle_usa_cuptor", true);
        c.idle->track(AnimatedProperty::ScaleY, {{0, 1}, {1, 1}}, "hinge");
        c.down = std::make_shared<AnimationClip>("down_usa_cuptor", false);
        c.down->track(AnimatedProperty::ScaleY, {{0, 1}, {kSwingSeconds, kOpenFold}}, "hinge")
            .event(kSwingSeconds, "waitForUp");
        c.up = std::make_shared<AnimationClip>("up_usa_cuptor", false);
        c.up->track(AnimatedProperty::ScaleY, {{0, kOpenFold}, {kSwingSeconds, 1}}, "hinge")
            .event(kSwingSeconds, "playIdle");
        return c;
    }();
    return clips;
}

Object* buildDoor(engine::Scene& scene, PieClock& game, int i) {
    Object* door = scene.createObject("usa_cuptor" + std::to_string(i));
    door->transform().setPosition({kOvenX[i], kDoorY, 0});
    // Generous, for a small finger: the whole front of the oven below its knobs.
    door->addComponent<engine::BoxCollider2D>().setSize({3.6f, 3.4f});
    Object* hinge = Object::create("hinge", door);
    hinge->transform().setLocalPosition({0, -kDoorHalfHeight, 0});
    sprite(scene, hinge, "panel", "door", {0, kDoorHalfHeight}, 3);

    auto& animator = door->addComponent<engine::Animator>();
    const DoorClips& clips = doorClips();
    animator.addState("idle_usa_cuptor", clips.idle);
    animator.addState("down_usa_cuptor", clips.down);
    animator.addState("up_usa_cuptor", clips.up);
    auto& behavior = door->addComponent<DoorBehavior>();
    behavior.animator = animator.handle<engine::Animator>();
    behavior.reference = game.handle<PieClock>();
    return door;
}

Object* buildClock(engine::Scene& scene, PieClock& game, int i) {
    const auto s = static_cast<std::size_t>(i);
    Object* clock = scene.createObject("clock" + std::to_string(i));
    clock->transform().setPosition({kOvenX[i], kClockY, 0});
    auto& faces = clock->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int f = 0; f < 4; ++f)
        faces.children.push_back(
            sprite(scene, clock, "face" + std::to_string(f), "clock_face" + std::to_string(f), {0, 0}, 0)
                ->handle());
    // Each hand turns about the clock's centre: its art holds the hand above the middle.
    game.hours[s] = sprite(scene, clock, "hour" + std::to_string(i), "hand_hour", {0, 0}, 1)->handle();
    game.minutes[s] = sprite(scene, clock, "minute" + std::to_string(i), "hand_minute", {0, 0}, 2)->handle();
    sprite(scene, clock, "pin", "clock_pin", {0, 0}, 3);
    return clock;
}

Object* buildPie(engine::Scene& scene, int i) {
    Object* pie = scene.createObject("pie" + std::to_string(i));
    pie->transform().setPosition({kOvenX[i], kPieY, 0});
    auto& looks = pie->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (const char* look : {"pie_raw", "pie_baked", "pie_burnt"})
        looks.children.push_back(sprite(scene, pie, look, look, {0, 0}, 2)->handle());
    return pie;
}

// Inactive: only its copies are shown.
Object* effectTemplate(engine::Scene& scene, const std::string& name, const std::string& art) {
    Object* o = sprite(scene, nullptr, name, art, {0, 0}, 6);
    o->setActive(false);
    return o;
}

void buildPieClock(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xfbe7c6));

    sprite(scene, nullptr, "kitchen", "kitchen", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("PieClock");
    auto& game = gameObject->addComponent<PieClock>();

    for (int i = 0; i < kOvens; ++i) {
        const auto s = static_cast<std::size_t>(i);
        game.oven[s] =
            sprite(scene, nullptr, "cuptor" + std::to_string(i), "oven", {kOvenX[i], kOvenY}, 0)->handle();
        game.pies[s] = buildPie(scene, i)->handle();
        game.ovenDoors[s] =
            buildDoor(scene, game, i)->getComponent<engine::Animator>()->handle<engine::Animator>();
        game.clocks[s] = buildClock(scene, game, i)->handle();
    }
    game.goodEffect = effectTemplate(scene, "goodEffect", "sparkle")->handle();
    game.burnEffect = effectTemplate(scene, "burnEffect", "smoke")->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.5f}, kLives, kHudOrder, "pie_clock");
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The pies still to bake, beside the hearts; the goal is set when the difficulty is known.
    game.progress =
        KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.5f}, 10, kHudOrder, "games/pie_clock/pie_baked")
            .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound("pie_clock", "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound("pie_clock", "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound("pie_clock", "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::PieClock

KAVO_GAME(pie_clock, KavoUtils::Games::PieClock::buildPieClock)
