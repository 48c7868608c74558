/*
 * Lays out the popcorn game and fills in the fields that PopcornCatcher and BopsikAnimControler
 * read. Bopsik, the two falling templates, the row of bowls, the arrows and the displays are built
 * here and passed on as handles; the game itself then runs in those two classes. Several object
 * names are more than labels, since the game tells popcorn from stone and left from right by them.
 * The templates and the win effect stay inactive, and copies of them are what appears in play.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/games/popcorn_catcher/BopsikAnimControler.h"
#include "kavo/games/popcorn_catcher/PopcornCatcher.h"
#include "kavo/gameutil/Bopsik.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameHelp.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PopcornCatcher {

namespace {

using engine::Object;
using engine::Vec2;
using KavoUtils::GameUtil::BopsikPose;
using KavoUtils::GameUtil::BopsikState;

// Passed with every picture and sound of this game, so the art names below need no path of their
// own.
constexpr const char* kKind = "popcorn_catcher";
constexpr int kLooks = 5;
// The row of bowls along the stall's awning, left of the hearts and the close button.
constexpr float kRowX0 = -8.9f, kRowDX = 0.57f, kRowY = 4.83f;
// A little narrower than the 0.57 step between bowls, which leaves 0.11 between neighbouring
// popcorns.
constexpr Vec2 kSmallCorn{0.46f, 0.46f};
constexpr float kBopsikY = -5.2f;
constexpr int kLives = 3;
// Items (5) fall in front of the bowls (2) and their popcorn (3) but behind Bopsik (8). The win
// effect is drawn at 19, just under the displays and buttons.
constexpr int kBackOrder = -10, kRowOrder = 2, kItemOrder = 5, kBopsikOrder = 8, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// Child l shows picture popcorn l. The falling popcorn and the bowls are both built here, so a
// look index read from one means the same picture in the other. kLooks must match the game's draw
// of 0 to 4.
Object* popcornLooks(Object* o, Vec2 size, int order) {
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int l = 0; l < kLooks; ++l)
        looks.children.push_back(
            sprite(o, "look" + std::to_string(l), "popcorn" + std::to_string(l), {0, 0}, order, size)
                ->handle());
    return o;
}

// The state names are the ones the game and the controller play. "waitForIdle" is the event name
// the controller answers to; eating and fright need it to get back to idle, which has none.
Object* buildBopsik(engine::Scene& scene, PopcornCatcher& game) {
    Object* b = KavoUtils::GameUtil::addBopsik(
        scene, "bopsik", {0.3f, kBopsikY}, kBopsikOrder,
        {
            BopsikState{"idle_bopsik", BopsikPose::Idle, 1.6f, true, "", ""},
            BopsikState{"eating_bopsik", BopsikPose::Catching, 0.6f, false, "waitForIdle", ""},
            BopsikState{"bad_bopsik", BopsikPose::Sad, 0.8f, false, "waitForIdle", ""},
        });
    // Kinematic, because update sets his position itself and physics must not make him fall or
    // push him.
    b->addComponent<engine::Rigidbody2D>().setKinematic(true);
    auto& box = b->addComponent<engine::BoxCollider2D>();
    box.setSize({1.9f, 1.3f});
    // The box sits on his upper part: 1.35 to 2.65 above his position, or y -3.85 to -2.55 with
    // him at -5.2. Items are caught there, not at his feet.
    box.setOffset({0, 2.0f});
    box.setTrigger(true);
    auto& controller = b->addComponent<BopsikAnimControler>();
    // Contacts and animation events reach the controller; this handle is its way to the game's
    // hitSomething.
    controller.mainReference = game.handle<PopcornCatcher>();
    controller.animator = b->getComponent<engine::Animator>()->handle<engine::Animator>();
    game.bopsik = controller.animator;
    return b;
}

Object* itemTemplate(engine::Scene& scene, const std::string& name, bool popcorn) {
    Object* o = scene.createObject(name);
    if (popcorn)
        popcornLooks(o, {0.9f, 0.9f}, kItemOrder);
    else
        sprite(o, "stone", "stone", {0, 0}, kItemOrder);
    auto& box = o->addComponent<engine::BoxCollider2D>();
    // Slightly smaller than the 0.9 picture, so a popcorn has to overlap him visibly before it
    // counts.
    box.setSize({0.8f, 0.8f});
    box.setTrigger(true);
    o->setActive(false);
    return o;
}

void buildPopcornCatcher(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xbfe9ff));
    sprite(nullptr, "fair", "fair", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("PopcornCatcher");
    auto& game = gameObject->addComponent<PopcornCatcher>();

    for (int i = 0; i < kCorns; ++i) {
        // Bowl 0 stands at x -8.9 and bowl 23 at -8.9 + 23 * 0.57 = 4.21.
        const Vec2 at{kRowX0 + kRowDX * static_cast<float>(i), kRowY};
        sprite(nullptr, "bowl" + std::to_string(i), "slot", at, kRowOrder);
        // Built active; the game's start hides them, and a catch shows them again one by one.
        Object* corn = scene.createObject("smallCorn" + std::to_string(i));
        corn->transform().setPosition({at.x, at.y, 0});
        game.allSmallCorns[static_cast<std::size_t>(i)] =
            popcornLooks(corn, kSmallCorn, kRowOrder + 1)->handle();
    }
    buildBopsik(scene, game);
    // hitSomething looks for "Popcorn" in the name, capital included, and takes an item without it
    // for a stone. A new name here needs the same change there.
    game.goodCorn = itemTemplate(scene, "Popcorn", true)->handle();
    game.badCorn = itemTemplate(scene, "stone", false)->handle();
    Object* effect = sprite(nullptr, "endEffect", "confetti", {0, 0}, kHudOrder - 1);
    effect->setActive(false);
    game.endEffect = effect->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    // The name "left" decides the direction, both for the held keys and for the pointer. Under
    // another name this arrow would count as the right one.
    auto& left = KavoUtils::GameUtil::addArrowButton(scene, "left", ArrowDirection::Left, {-8.75f, -4.45f},
                                                     kHudOrder, 1.5f);
    auto& right = KavoUtils::GameUtil::addArrowButton(scene, "right", ArrowDirection::Right, {8.75f, -4.45f},
                                                      kHudOrder, 1.5f);
    game.arrows = {left.object().handle(), right.object().handle()};

    // With three lives the third stone loses the game.
    auto& lives =
        KavoUtils::GameUtil::addLifeHUD(scene, {6.35f, 4.75f}, kLives, kHudOrder, "", "heart", 0.9f);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // Popcorn caught, under the start of the row of bowls.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-7.2f, 3.75f}, kCorns, kHudOrder,
                                                         "games/popcorn_catcher/popcorn0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.75f, 4.7f}, kHudOrder);
    // The "?" stands clear of them: the hearts and the close button fill the top right.
    KavoUtils::GameUtil::placeGameHelp(scene, {7.05f, 2.8f});
}

}  // namespace

}  // namespace KavoUtils::Games::PopcornCatcher

// Names the builder by its full path although it lies in an unnamed namespace, which works only
// within this source file.
KAVO_GAME(popcorn_catcher, KavoUtils::Games::PopcornCatcher::buildPopcornCatcher)
