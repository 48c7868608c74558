/*
 * Lays out the rail ride and hands its parts to a BopsikCart component. buildRailCart works along
 * the x axis: backdrop pictures, rail pieces with gaps between them, the finish, and balloons over
 * most of the gaps. Then come the cart, whose wheels and rider buildCart enters in the game
 * itself, and the controls hung on the camera. All of it has to be in place before
 * BopsikCart::start, which collects the colliders and triggers under the two holders and takes the
 * marker's height as the empty bar.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/events/ColliderEventSystem.h"
#include "kavo/games/rail_cart/BopsikCart.h"
#include "kavo/gameutil/AnimationTextRelay.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/RideCountdown.h"
#include "kavo/visual/ParticleSystemCleaner.h"
#include "kavo/visual/TweenCallbackHelper.h"

namespace KavoUtils::Games::RailCart {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "rail_cart";
// The rails' top; the track runs from kTrackStart to kTrackEnd with a gap of kGap every kPeriod
// units from kFirstGap on, the last gap well before the end.
constexpr float kRailTop = -2.85f, kRailThickness = 0.3f;
// With the values below, the gaps start at 20, 45 and so on up to 345, and the last one ends at
// 348. The track runs on past BopsikCart::kEndX, 373.24, so there is still rail under the cart
// when the ride is won.
constexpr float kTrackStart = -10.f, kTrackEnd = 382.f;
constexpr float kFirstGap = 20.f, kPeriod = 25.f, kGap = 3.f;
constexpr int kGaps = 14;
constexpr float kTile = 2.f;
// Puts the wheels exactly on the rail: they sit 0.5 below the cart's origin with a radius of 0.3,
// so their lowest point is -2.05 - 0.5 - 0.3 = -2.85, which is kRailTop.
constexpr Vec2 kCartStart{-4.f, -2.05f};
constexpr float kCameraAhead = 5.f;
// The jump's height above the track, where the balloons float over the gaps.
constexpr float kBaloonY = 1.2f, kBaloonAfterGapStart = 1.75f;
// Bopsik at 3 is drawn behind the tub at 4, so he seems to sit inside it; the wheels take 5 and
// the pop effect 6.
constexpr int kBackOrder = -10, kRailOrder = 0, kBaloonOrder = 2, kCartOrder = 4, kBopsikOrder = 3,
              kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// One collider spans the whole piece, so the wheels meet no seams between tiles; the tiles only
// supply the picture. from has to be less than to.
void addRail(Object* holder, int index, float from, float to) {
    Object* rail = Object::create("rail" + std::to_string(index), holder);
    rail->transform().setPosition({(from + to) / 2, kRailTop - kRailThickness / 2, 0});
    rail->addComponent<engine::BoxCollider2D>().setSize({to - from, kRailThickness});
    // The 0.01 saves a last tile that rounding would push just past the end. The pieces are 30, 22
    // or 34 long, multiples of kTile, so 23 to 45 gives 11 tiles; an odd length would leave the
    // end of the collider without a picture.
    for (float x = from; x + kTile <= to + 0.01f; x += kTile)
        sprite(rail, "tile", "rail", {x + kTile / 2 - (from + to) / 2, -0.55f}, kRailOrder);
}

Object* buildCart(engine::Scene& scene, BopsikCart& game) {
    Object* cart = scene.createObject("cart");
    cart->transform().setPosition({kCartStart.x, kCartStart.y, 0});
    sprite(cart, "tub", "cart", {0, 0}, kCartOrder);
    auto& body = cart->addComponent<engine::Rigidbody2D>();
    // Holds the cart at the start until doneCountDown switches it to Dynamic.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    body.setMass(1.f);
    body.setAngularDrag(2.f);
    // The underside of the tub is at 0.1 - 0.5 = -0.4, above the wheels' lowest point at -0.8, so
    // on level rail the wheels touch and the tub does not. Tub and wheels have no friction, as
    // BopsikCart sets the forward speed itself.
    auto& tub = cart->addComponent<engine::BoxCollider2D>();
    tub.setSize({1.8f, 1.0f});
    tub.setOffset({0, 0.1f});
    tub.setFriction(0.f);
    for (int i = 0; i < 2; ++i) {
        Object* wheel = sprite(cart, "wheel" + std::to_string(i), "wheel", {i == 0 ? -0.6f : 0.6f, -0.5f},
                               kCartOrder + 1);
        auto& round = wheel->addComponent<engine::CircleCollider2D>();
        round.setRadius(0.3f);
        round.setFriction(0.f);
        game.wheels[static_cast<std::size_t>(i)] = round.handle<engine::Collider2D>();
    }
    // Bopsik rides in the cart: he rises out of it for a jump and sinks back.
    Object* bopsik = Object::create("bopsik", cart);
    // The height in the cart belongs to this parent. The clips write the local y of its child, so
    // an offset placed there would be overwritten. The child's name, pose, has to match the path
    // given in the clips.
    bopsik->transform().setLocalPosition({0, 0.62f, 0});
    Object* look = &KavoUtils::Common::addSprite(bopsik, "pose", "characters/bopsik_ride/bopsik_fly", {0, 0},
                                                 {1.1f, 1.2f}, kBopsikOrder)
                        .object();
    (void)look;
    static const auto clips = [] {
        struct {
            std::shared_ptr<AnimationClip> idle, up, down;
        } c;
        c.idle = std::make_shared<AnimationClip>("idle", true);
        c.idle->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.4f, 0.05f}, {0.8f, 0}}, "pose");
        // jumping_up leaves the pose at 0.35, where jumping_down begins, so the change of clip
        // shows no jolt. The texts come at each clip's last key, and BopsikCart::animEvent picks
        // the next clip by them.
        c.up = std::make_shared<AnimationClip>("jumping_up", false);
        c.up->track(AnimatedProperty::LocalPositionY, {{0, 0}, {0.3f, 0.35f}}, "pose")
            .event(0.3f, "dispatchWithString", "upDone");
        c.down = std::make_shared<AnimationClip>("jumping_down", false);
        c.down->track(AnimatedProperty::LocalPositionY, {{0, 0.35f}, {0.4f, 0}}, "pose")
            .event(0.4f, "dispatchWithString", "downDone");
        return c;
    }();
    auto& animator = bopsik->addComponent<engine::Animator>();
    animator.addState("idle", clips.idle);
    animator.addState("jumping_up", clips.up);
    animator.addState("jumping_down", clips.down);
    // BopsikCart::start looks for this helper on the same object to subscribe animEvent; without
    // it the rider would not be sent on from jumping_up.
    bopsik->addComponent<KavoUtils::Visual::TweenCallbackHelper>();
    bopsik->addComponent<KavoUtils::GameUtil::AnimationTextRelay>();
    game.bopsikRef = bopsik->handle();
    return cart;
}

// baloonHit copies this object for a popped balloon, so a change to the look here applies to all
// pops.
Object* buildPopEffect(engine::Scene& scene) {
    KavoUtils::GameUtil::BurstLook look;
    look.count = 20;
    look.lifetimeMin = 0.4f;
    look.lifetimeMax = 0.7f;
    look.speedMin = 2.5f;
    look.speedMax = 5.f;
    look.sizeMin = 0.12f;
    look.sizeMax = 0.28f;
    look.start = engine::Color::hex(0xfff3a0);
    look.end = engine::Color::hex(0xff8fb0, 0);
    return KavoUtils::GameUtil::addBurstEffect(scene, "baloonPop", look, kCartOrder + 2);
}

void buildRailCart(engine::Scene& scene) {
    Object* camera = KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xaee0ff));
    camera->transform().setPosition({kCartStart.x + kCameraAhead, 0, -10});
    // The step of 19.2 is just under the picture width of 19.22, and the overlap of 0.02 hides the
    // seams. The loop goes on beyond kTrackEnd to keep the finish covered: 22 pictures, the last
    // centred at 393.2.
    for (float x = kTrackStart; x < kTrackEnd + 19.2f; x += 19.2f)
        sprite(nullptr, "valley", "valley", {x, 0}, kBackOrder, {19.22f, 10.8f});

    Object* host = scene.createObject("BopsikCart");
    auto& game = host->addComponent<BopsikCart>();
    game.camera = camera->handle();

    Object* rails = scene.createObject("railHolder");
    float from = kTrackStart;
    for (int g = 0; g < kGaps; ++g) {
        const float gapStart = kFirstGap + kPeriod * static_cast<float>(g);
        addRail(rails, g, from, gapStart);
        // The next piece begins where this gap ends: the first runs from -10 to 20, the second
        // from 23 to 45.
        from = gapStart + kGap;
    }
    // The stretch after the last gap, from 348 to 382, is the fifteenth piece.
    addRail(rails, kGaps, from, kTrackEnd);
    // Stands one unit past kEndX, so the ride ends just before the cart's centre reaches it.
    sprite(nullptr, "finish", "finish", {BopsikCart::kEndX + 1.f, kRailTop + 1.6f}, kRailOrder + 1);
    game.railHolder = rails->handle();

    Object* baloons = scene.createObject("baloonHolder");
    // Counts balloons, while g counts gaps, so the names and the cycle of four pictures run on
    // unbroken when a gap is skipped.
    int n = 0;
    for (int g = 0; g < kGaps; ++g) {
        if (g % 3 == 2) continue;  // ten balloons over fourteen gaps
        // Gap 0 gets its balloon at 20 + 1.75 = 21.75, a little past the middle of the gap. Gaps
        // 2, 5, 8 and 11 have none.
        const float x = kFirstGap + kPeriod * static_cast<float>(g) + kBaloonAfterGapStart;
        Object* b = sprite(baloons, "baloon" + std::to_string(n), "baloon" + std::to_string(n % 4),
                           {x, kBaloonY}, kBaloonOrder);
        auto& round = b->addComponent<engine::CircleCollider2D>();
        round.setRadius(0.6f);
        round.setOffset({0, 0.35f});
        // As a trigger the balloon lets the cart pass through instead of knocking it back. The
        // event component added next reports the contact and is also what BopsikCart::start counts
        // to size the steps of the bar.
        round.setTrigger(true);
        b->addComponent<KavoUtils::Events::ColliderEventSystem>();
        ++n;
    }
    game.baloonHolder = baloons->handle();
    game.baloonPopEffectTemplate = buildPopEffect(scene)->handle();
    game.cart = buildCart(scene, game)->handle();

    // On the camera: the reload and close buttons, the balloon bar and the countdown.
    Object* reload = sprite(camera, "reload", "reload", {-8.5f, 4.4f}, kHudOrder, {1.2f, 1.2f});
    // sprite takes only x and y, so the local position is set again with a z of 10, which cancels
    // the camera's -10 and puts the button at world z 0. The other controls do the same.
    reload->transform().setLocalPosition({-8.5f, 4.4f, 10});
    reload->addComponent<engine::BoxCollider2D>().setSize({1.4f, 1.4f});
    game.reloadGame = reload->handle();
    Object* close = KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
    close->setParent(camera, false);
    close->transform().setLocalPosition({8.6f, 4.4f, 10});
    Object* track = sprite(camera, "track", "bar_track", {-8.9f, -0.2f}, kHudOrder - 1);
    track->transform().setLocalPosition({-8.9f, -0.2f, 10});
    // The marker hangs under this object so that its local y is 0 at the top of the track. It
    // starts at -6.4, which is 3.2 below the track's centre, and BopsikCart raises it towards 0.
    Object* top = Object::create("trackTop", track);
    top->transform().setLocalPosition({0, 3.2f, 0});
    Object* marker = sprite(top, "bar", "bar_marker", {0, -6.4f}, kHudOrder);
    marker->transform().setLocalPosition({0, -6.4f, 0});
    game.bar = marker->handle();
    Object& countdown = KavoUtils::GameUtil::addRideCountdown(camera, "countdown", 0, 1.f, kHudOrder);
    countdown.transform().setLocalPosition({0, 1.f, 10});
    // The returned object has to carry the helper, as the result is used without a test.
    // BopsikCart takes both the first start signal and the template for later countdowns from it.
    game.countdownEvent = countdown.getComponent<KavoUtils::Visual::TweenCallbackHelper>()
                              ->handle<KavoUtils::Visual::TweenCallbackHelper>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.jumpFX = KavoUtils::GameUtil::loadGameSound(kKind, "jump");
}

}  // namespace

}  // namespace KavoUtils::Games::RailCart

// The builder has to be named with its full namespace here, as this line stands outside the
// namespaces.
KAVO_GAME(rail_cart, KavoUtils::Games::RailCart::buildRailCart)
