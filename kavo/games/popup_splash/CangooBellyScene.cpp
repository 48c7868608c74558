/*
 * Builds the scene for the popup game: background, holes with their rims, templates for the
 * figures and splashes, hearts, progress display, sounds and close button. buildCangooBelly
 * creates the CangooBelly component early, because the hole positions are read from it, and then
 * fills its public handles with what it builds. Figures and splashes are made inactive, as
 * patterns to copy. Each splash template pairs an animator with a slpashStop, whose stopIt is
 * called by an event at the end of the shared clip.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/games/popup_splash/CangooBelly.h"
#include "kavo/games/popup_splash/slpashStop.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PopupSplash {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Object;
using engine::Vec2;

constexpr int kLives = 3;
constexpr int kBackOrder = -10;
// The hole is drawn behind the figure, its front rim in front; the lower row over the upper.
constexpr int kUpperHole = 0, kUpperFront = 2, kLowerHole = 3, kLowerFront = 5, kSplashOrder = 8;
constexpr int kHudOrder = 20;
// The figure's picture hangs below its object, hidden by the rim until it rises.
constexpr float kFigureArtY = -0.55f;
constexpr Vec2 kFigureSize{1.8f, 1.5f};
constexpr float kFrontTop = 0.04f, kFrontHeight = 2.f;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, "popup_splash", name, art, at, order, size);
}

// An inactive figure template named `name`, looks "<name>0" and "<name>1"; copies are tapped.
Object* figureTemplate(engine::Scene& scene, const std::string& name) {
    // The push order is the look number: children[0] is the figure as it comes, children[1] the
    // splashed one. Both pictures use order 1, between the upper hole at 0 and its rim at 2; for a
    // lower hole only 4 lies between 3 and 5.
    Object* o = scene.createObject(name);
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int look = 0; look < 2; ++look)
        looks.children.push_back(sprite(o, name + std::to_string(look), name + std::to_string(look),
                                        {0, kFigureArtY}, 1, kFigureSize)
                                     ->handle());
    // The tap area shares the picture's centre at -0.55, not the object's origin: the art reaches
    // from -1.3 to 0.2, the collider from -1.25 to 0.15. A change to kFigureArtY or kFigureSize
    // has to be repeated here.
    o->addComponent<engine::BoxCollider2D>().setSize({1.8f, 1.4f});
    o->getComponent<engine::BoxCollider2D>()->setOffset({0, -0.55f});
    o->setActive(false);
    return o;
}

// The splash bursts out and stays on its last frame.
std::shared_ptr<AnimationClip> splashClip() {
    // Built on first use and shared by the splash templates. The scale goes from 0.3 over 1.2 to
    // 1, and the event falls on the last key at 0.3 s; an earlier event would freeze the splash in
    // mid-burst.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("splash", false);
        c->track(AnimatedProperty::ScaleX, {{0, 0.3f}, {0.15f, 1.2f}, {0.3f, 1.f}});
        c->track(AnimatedProperty::ScaleY, {{0, 0.3f}, {0.15f, 1.2f}, {0.3f, 1.f}});
        c->event(0.3f, "stopIt");
        return c;
    }();
    return clip;
}

// kind runs from 0 to kSplashKinds - 1 and picks the art as well as the slot in allSplash. Order 8
// draws the drops over the lower rims at 5 and under the HUD at 20.
Object* splashTemplate(engine::Scene& scene, int kind) {
    Object* o = scene.createObject("splash" + std::to_string(kind));
    sprite(o, "drops", "splash" + std::to_string(kind), {0, 0}, kSplashOrder, {2.2f, 1.8f});
    auto& animator = o->addComponent<engine::Animator>();
    animator.addState("splash", splashClip());
    auto& stop = o->addComponent<slpashStop>();
    stop.animator = animator.handle<engine::Animator>();
    o->setActive(false);
    return o;
}

void buildCangooBelly(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x9ddcf7));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder, {19.2f, 10.8f});

    Object* gameObject = scene.createObject("CangooBelly");
    // Has to exist before the loop below, which takes the hole positions from the component, so
    // the pictures and the game logic share one table.
    auto& game = gameObject->addComponent<CangooBelly>();

    for (int h = 0; h < kHoles; ++h) {
        const engine::Vec3 p = game.pos[static_cast<std::size_t>(h)];
        // The sign of y tells the rows apart: 1.0515 is upper, -4.2025 lower.
        const bool upper = p.y > 0;
        sprite(nullptr, "hole" + std::to_string(h), "hole_back", {p.x, p.y}, upper ? kUpperHole : kLowerHole,
               {2.2f, 0.7f});
        // The rim is placed by its top edge. For an upper hole the centre is 1.0515 + 0.04 - 1 =
        // 0.0915, so with a height of 2 it covers -0.9085 to 1.0915.
        sprite(nullptr, "rim" + std::to_string(h), upper ? "hole_front_up" : "hole_front_down",
               {p.x, p.y + kFrontTop - kFrontHeight / 2}, upper ? kUpperFront : kLowerFront,
               {2.4f, kFrontHeight});
    }
    game.bopsik = figureTemplate(scene, "bopsik")->handle();
    game.kangoo = figureTemplate(scene, "kangoo")->handle();
    for (int k = 0; k < kSplashKinds; ++k)
        game.allSplash[static_cast<std::size_t>(k)] = splashTemplate(scene, k)->handle();
    game.tinta = sprite(nullptr, "tinta", "tinta", {0, 0}, kSplashOrder, {1.2f, 1.2f})->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.5f}, kLives, kHudOrder, "popup_splash");
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The Bopsiks splashed, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.5f}, kBopsiksToWin, kHudOrder,
                                                         "games/popup_splash/bopsik0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound("popup_splash", "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound("popup_splash", "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound("popup_splash", "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::PopupSplash

// buildCangooBelly sits in an unnamed namespace and can be named only in this file, so this line
// has to stay here, below the definition.
KAVO_GAME(popup_splash, KavoUtils::Games::PopupSplash::buildCangooBelly)
