/*
 * Builds the lotto's scene and registers it as a game. Each of the five positions gets its
 * ObjectSequences, placed from the game's own effectPos or along the bottom row, and their handles
 * go into the rows of ParrotLotto; the parrot, sparkle template, lives, progress display and
 * sounds are wired to it afterwards. The rows have to be filled before ParrotLotto::start runs,
 * because it subscribes and deals through them. The clip, state and event names set here are the
 * strings ParrotLotto and ParrotBehavior use, so they must change together.
 */
#include <array>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/games/parrot_lotto/ParrotBehavior.h"
#include "kavo/games/parrot_lotto/ParrotLotto.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::ParrotLotto {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;
using KavoUtils::Visual::ObjectSequence;

constexpr const char* kKind = "parrot_lotto";

// The upper halves hang on a vine in an arc just above the sparkles' places; the offered lower
// halves lie in a row along the bottom; the parrot sits on its perch at the left.
constexpr Vec2 kUpperAbove{0, 0.45f};
// The full card is two halves high, 2 * 1.19 = 2.38. The offers are larger but keep the
// proportions of the upper halves: 2.0 / 1.4 = 1.7 / 1.19.
constexpr Vec2 kHalfSize{1.7f, 1.19f};
constexpr Vec2 kFullSize{1.7f, 2.38f};
constexpr Vec2 kOfferSize{2.0f, 1.4f};
constexpr float kOfferY = -4.2f;
constexpr float kFirstOfferX = -4.6f;
constexpr float kOfferStep = 2.6f;
constexpr Vec2 kParrotAt{-6.9f, -0.22f};
constexpr int kLives = 3;

// At an upper position the full card (4) has to cover the half (2) and its number (3), because
// showUp leaves both active beneath it; the card's circle (5) goes on top.
constexpr int kBackOrder = -10, kHalfOrder = 2, kNumberOrder = 3, kFullOrder = 4, kFullCircleOrder = 5,
              kOfferOrder = 2, kOfferCircleOrder = 3, kParrotOrder = 1, kEffectOrder = 8, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// A root object at `at` showing one of `count` looks "<art><k>".
Object* sequence(engine::Scene& scene, const std::string& name, const std::string& art, int count, Vec2 at,
                 int order, Vec2 size) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& looks = o->addComponent<ObjectSequence>();
    // Children are added in order, so child k shows art k. That makes the index given to
    // setCurrentChildIndex the frame number, on which checkCard's comparison rests: up7 is
    // completed by down7.
    for (int k = 0; k < count; ++k)
        looks.children.push_back(
            sprite(o, art + std::to_string(k), art + std::to_string(k), {0, 0}, order, size)->handle());
    return o;
}

struct ParrotClips {
    std::shared_ptr<AnimationClip> idle, good, bad;
};

// The function-local static is built on the first call, and later calls share the same clips.
const ParrotClips& parrotClips() {
    static const ParrotClips clips = [] {
        ParrotClips c;
        c.idle = std::make_shared<AnimationClip>("idle_papagal", true);
        // The paths name the children buildParrot creates: body, and wing beneath it. The flat
        // rotation track holds the body at 0, the property that bad_papagal swings.
        c.idle->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.7f, 0.06f}, {1.4f, 0}}, "body")
            .track(AnimatedProperty::Rotation, {{0, 0}, {1.4f, 0}}, "body")
            .track(AnimatedProperty::Rotation, {{0, 0}, {0.7f, -6}, {1.4f, 0}}, "body/wing");
        c.good = std::make_shared<AnimationClip>("good_papagal", false);
        // Two hops, 0.45 and 0.3 high, with three wing beats. The event at 0.8 s falls on the last
        // height key, when the body is back at 0.
        c.good
            ->track(AnimatedProperty::LocalPositionY,
                    {{0, 0}, {0.2f, 0.45f}, {0.4f, 0}, {0.6f, 0.3f}, {0.8f, 0}}, "body")
            .track(AnimatedProperty::Rotation,
                   {{0, 0}, {0.1f, -40}, {0.2f, 0}, {0.3f, -40}, {0.4f, 0}, {0.5f, -40}, {0.6f, 0}},
                   "body/wing")
            .event(0.8f, "backToIdle");
        c.bad = std::make_shared<AnimationClip>("bad_papagal", false);
        c.bad
            ->track(AnimatedProperty::Rotation,
                    {{0, 0}, {0.1f, 9}, {0.2f, -9}, {0.3f, 9}, {0.4f, -9}, {0.5f, 0}}, "body")
            .event(0.6f, "backToIdle");
        return c;
    }();
    return clips;
}

Object* buildParrot(engine::Scene& scene) {
    Object* parrot = scene.createObject("papagal");
    parrot->transform().setPosition({kParrotAt.x, kParrotAt.y, 0});
    Object* body = sprite(parrot, "body", "parrot_body", {0, 0}, kParrotOrder, {3.f, 4.2f});
    sprite(body, "wing", "parrot_wing", {-0.25f, -0.15f}, kParrotOrder + 1, {1.6f, 2.4f});
    auto& animator = parrot->addComponent<engine::Animator>();
    const ParrotClips& clips = parrotClips();
    animator.addState("idle_papagal", clips.idle);
    animator.addState("good_papagal", clips.good);
    animator.addState("bad_papagal", clips.bad);
    auto& behavior = parrot->addComponent<ParrotBehavior>();
    behavior.parrot = animator.handle<engine::Animator>();
    animator.play("idle_papagal");
    return parrot;
}

void buildParrotLotto(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xc8f0d8));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("ParrotLotto");
    auto& game = gameObject->addComponent<ParrotLotto>();

    for (int i = 0; i < kCards; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const std::string n = std::to_string(i);
        // effectPos holds its default values here, so changing an entry in the class moves both
        // the sparkle and the card built 0.45 above it.
        const Vec2 up{game.effectPos[s].x + kUpperAbove.x, game.effectPos[s].y + kUpperAbove.y};
        Object* half = sequence(scene, "halfUp" + n, "up", kFrames, up, kHalfOrder, kHalfSize);
        // The card whose turn it is blinks with a bright border.
        for (auto* frame : half->getComponentsInChildren<engine::SpriteRenderer>(true)) {
            // The colour and width go on all 20 looks, as blink and setOutline switch only the
            // outline flag of the look then shown.
            frame->effects.outlineColor = engine::Color::hex(0xffe600);
            frame->effects.outlineWidth = 10.f;
        }
        game.halfCardUp[s] = half->handle();
        game.numbersUpperUp[s] = sequence(scene, "numberUp" + n, "number", 10, {up.x + 0.55f, up.y + 0.2f},
                                          kNumberOrder, {0.5f, 0.7f})
                                     ->handle();
        game.circlesUpperUp[s] = sequence(scene, "circleUp" + n, "circle", 10, {up.x - 0.55f, up.y + 0.2f},
                                          kNumberOrder, {0.55f, 0.55f})
                                     ->handle();
        // Lowered by 1.19 / 2 = 0.595 so that the tops line up: the full card reaches 1.19 above
        // its centre, which is 0.595 above the centre of the upper half.
        game.fullCardUp[s] = sequence(scene, "fullCard" + n, "full", kCards, {up.x, up.y - kHalfSize.y / 2},
                                      kFullOrder, kFullSize)
                                 ->handle();
        // The full card's lower edge lies 1.5 half heights (1.785) below the centre of the upper
        // half; the corner is 0.32 above that edge.
        const Vec2 corner{up.x + 0.52f, up.y - kHalfSize.y * 1.5f + 0.32f};
        game.circlesUpperDown[s] =
            sequence(scene, "circleCard" + n, "circle", 10, corner, kFullCircleOrder, {0.6f, 0.6f})->handle();
        game.numbersUpperDown[s] =
            sequence(scene, "numberCard" + n, "number", 10, corner, kFullCircleOrder, {0.4f, 0.55f})
                ->handle();

        const Vec2 offer{kFirstOfferX + kOfferStep * static_cast<float>(i), kOfferY};
        Object* down = sequence(scene, "half" + n, "down", kFrames, offer, kOfferOrder, kOfferSize);
        // The collider belongs on the sequence's root object, since offeredIndex compares the
        // clicked object with the handles in halfCardDown.
        down->addComponent<engine::BoxCollider2D>().setSize(kOfferSize);
        game.halfCardDown[s] = down->handle();
        const Vec2 badge{offer.x + 0.78f, offer.y + 0.5f};
        game.circlesDown[s] =
            sequence(scene, "circle" + n, "circle", 10, badge, kOfferCircleOrder, {0.7f, 0.7f})->handle();
        game.numbersDown[s] =
            sequence(scene, "numberDown" + n, "number", 10, badge, kOfferCircleOrder, {0.4f, 0.55f})
                ->handle();
    }

    game.parrot = buildParrot(scene)->getComponent<engine::Animator>()->handle<engine::Animator>();
    Object* effect = sprite(nullptr, "effect", "sparkle", {0, 0}, kEffectOrder, {2.f, 1.78f});
    effect->setActive(false);
    game.effect = effect->handle();

    // reloadGame gives no lives back, so these 3 have to last for all five cards.
    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.6f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The cards completed, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.6f}, kCards, kHudOrder,
                                                         "games/parrot_lotto/full0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.6f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::ParrotLotto

// The builder has internal linkage, so it has to be registered in this same source file; the
// qualified name still reaches into the unnamed namespace.
KAVO_GAME(parrot_lotto, KavoUtils::Games::ParrotLotto::buildParrotLotto)
