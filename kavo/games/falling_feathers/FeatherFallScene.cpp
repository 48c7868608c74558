/*
 * Builds the feather-catching scene and hands its controller what it needs to run. The controller
 * is created before the boards and Bopsik, because their builders write handles straight into its
 * fields, while the feather and effect templates, arrows, lives, progress display and sounds are
 * stored by the main builder itself. Catching runs through the hit box put on Bopsik, whose
 * controller component points back at the game and shares its animator. Nothing falls or scores
 * here: the code only sets up objects and links.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/games/falling_feathers/BopsikHitBoxAndAnimControler.h"
#include "kavo/games/falling_feathers/FeatherFall.h"
#include "kavo/gameutil/Bopsik.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameHelp.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::FallingFeathers {

namespace {

using engine::Object;
using engine::Vec2;
using KavoUtils::GameUtil::BopsikPose;

// Goes along with each sprite and sound request below, so art and sound names stay short.
constexpr const char* kKind = "falling_feathers";
// The boards stand in a column on the right, beside Bopsik's stretch of beach.
constexpr float kBoardX = 7.75f;
// The boards are 3.1 apart and 3.0 high, which leaves a gap of 0.1 between them. Being 3.6 wide,
// they reach left to 7.75 - 1.8 = 5.95, and whatever stands along the top must keep clear of that.
constexpr float kBoardY[kBoards] = {3.75f, 0.65f, -2.45f};
// Inside a board (3.6 x 3.0): the sample and the number on the left, the 3 x 3 slots on the right.
constexpr Vec2 kSampleAt{-0.92f, 0.55f};
constexpr Vec2 kNumberAt{-0.92f, -0.65f};
// Relative to the board's centre: columns at x 0.06, 0.64 and 1.22, rows at y 0.8, 0 and -0.8. The
// negative step fills a board from the top down.
constexpr float kSlotX0 = 0.06f, kSlotDX = 0.58f, kSlotY0 = 0.8f, kSlotDY = -0.8f;
constexpr Vec2 kSmallFeather{0.32f, 0.64f};
constexpr Vec2 kSampleFeather{0.6f, 1.2f};
constexpr float kBopsikY = -5.15f;
constexpr int kLives = 3;
// Boards use their own order plus 1 for the sample and number and plus 2 for the slots, and the
// catch effect uses the feather order plus 1. Keep those gaps free when changing a value, or
// layers will share an order.
constexpr int kBackOrder = -10, kBoardOrder = 0, kFeatherOrder = 5, kBopsikOrder = 8, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// An object showing one of the six feather colours at a time.
Object* featherLooks(Object* parent, const std::string& name, Vec2 at, Vec2 size, int order) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    // The children go in by colour number, so that a frame index is a colour. Another order would
    // make the sample, the slots and the falling feathers disagree.
    for (int c = 0; c < kColours; ++c)
        looks.children.push_back(
            sprite(o, "colour" + std::to_string(c), "feather" + std::to_string(c), {0, 0}, order, size)
                ->handle());
    return o;
}

// Fills entry g of the controller's board arrays. Everything inside hangs from the board object,
// so positions are local and moving a board means changing only kBoardY.
void buildBoard(engine::Scene& scene, FeatherFall& game, int g) {
    const auto s = static_cast<std::size_t>(g);
    Object* board = sprite(nullptr, "board" + std::to_string(g), "board", {kBoardX, kBoardY[g]}, kBoardOrder);
    (void)scene;
    game.mainSmallFeathers[s] =
        featherLooks(board, "sample", kSampleAt, kSampleFeather, kBoardOrder + 1)->handle();
    Object* number = Object::create("number", board);
    number->transform().setLocalPosition({kNumberAt.x, kNumberAt.y, 0});
    auto& digits = number->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Art names count from 1 but frames from 0: child 0 is "number1", so number frame 4 shows a 5.
    // The highest number equals kSlots, so no board can ask for more feathers than it has slots.
    for (int n = 1; n <= kSlots; ++n)
        digits.children.push_back(
            sprite(number, "n" + std::to_string(n), "number" + std::to_string(n), {0, 0}, kBoardOrder + 1)
                ->handle());
    game.numbers[s] = number->handle();
    // Slots run left to right, then down: slot 5 is column 5 % 3 = 2 and row 5 / 3 = 1, at (1.22,
    // 0). The division must stay in integers, before the cast, or the rows would slant. The
    // handles are written through allSmallFeathers into the controller's own slot arrays.
    for (int i = 0; i < kSlots; ++i) {
        const Vec2 at{kSlotX0 + kSlotDX * static_cast<float>(i % 3),
                      kSlotY0 + kSlotDY * static_cast<float>(i / 3)};
        (*game.allSmallFeathers[s])[static_cast<std::size_t>(i)] =
            featherLooks(board, "slot" + std::to_string(i), at, kSmallFeather, kBoardOrder + 2)->handle();
    }
}

// Makes Bopsik with his four animation states, his catching box and the component that links both
// to the game. The state names are the ones listed at the controller's animator field, so rename
// them in both places.
Object* buildBopsik(engine::Scene& scene, FeatherFall& game) {
    using KavoUtils::GameUtil::BopsikState;
    Object* b = KavoUtils::GameUtil::addBopsik(
        scene, "bopsik", {-1.5f, kBopsikY}, kBopsikOrder,
        {
            BopsikState{"idle_bopsik", BopsikPose::Idle, 1.6f, true, "", ""},
            BopsikState{"down_bopsik", BopsikPose::Down, 0.5f, false, "isDown", ""},
            BopsikState{"sad_bopsik", BopsikPose::Sad, 0.8f, false, "sad", ""},
            BopsikState{"up_bopsik", BopsikPose::Up, 0.6f, false, "", "idle_bopsik"},
        });
    // His hit box: head and raised paws, where a feather lands.
    b->addComponent<engine::Rigidbody2D>().setKinematic(true);
    auto& box = b->addComponent<engine::BoxCollider2D>();
    // The box spans 1.2 to 2.8 above his origin and 1 unit to each side, so a feather reaching his
    // lower body is outside it.
    box.setSize({2.0f, 1.6f});
    box.setOffset({0, 2.0f});
    box.setTrigger(true);
    auto& controller = b->addComponent<BopsikHitBoxAndAnimControler>();
    // The hit box component needs the game to pass catches on, and it shares one animator with the
    // game. This relies on addBopsik having put an Animator on the object, as the result is used
    // at once.
    controller.mainReference = game.handle<FeatherFall>();
    controller.animator = b->getComponent<engine::Animator>()->handle<engine::Animator>();
    game.animator = controller.animator;
    return b;
}

// Has all six colours although only four fall in one game, since the board colours are drawn anew
// from the whole range.
Object* featherTemplate(engine::Scene& scene) {
    Object* f = scene.createObject("feather");
    auto& looks = f->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int c = 0; c < kColours; ++c)
        looks.children.push_back(
            sprite(f, "colour" + std::to_string(c), "feather" + std::to_string(c), {0, 0}, kFeatherOrder)
                ->handle());
    auto& box = f->addComponent<engine::BoxCollider2D>();
    box.setSize({0.7f, 1.4f});
    box.setTrigger(true);
    // Inactive, so the original is neither seen nor caught while it waits to be copied.
    f->setActive(false);
    return f;
}

void buildFeatherFall(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x9fdcff));
    sprite(nullptr, "beach", "beach", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("FeatherFall");
    auto& game = gameObject->addComponent<FeatherFall>();

    for (int g = 0; g < kBoards; ++g) buildBoard(scene, game, g);
    game.bopsik = buildBopsik(scene, game)->handle();
    game.featherTemplate = featherTemplate(scene)->handle();
    Object* effect = sprite(nullptr, "catchEffect", "sparkle", {0, 0}, kFeatherOrder + 1);
    effect->setActive(false);
    game.effectTemplate = effect->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    // The lowest board ends at -2.45 - 1.5 = -3.95, so the arrows are centred below it, at -4.65.
    // The name "left_arrow" is what marks the walking direction and must not change.
    auto& left = KavoUtils::GameUtil::addArrowButton(scene, "left_arrow", ArrowDirection::Left,
                                                     {6.9f, -4.65f}, kHudOrder, 1.4f);
    auto& right = KavoUtils::GameUtil::addArrowButton(scene, "right_arrow", ArrowDirection::Right,
                                                      {8.6f, -4.65f}, kHudOrder, 1.4f);
    game.arrows = {left.object().handle(), right.object().handle()};

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-6.8f, 4.7f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The feathers caught on all boards, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-3.3f, 4.7f}, 3, kHudOrder,
                                                         "games/falling_feathers/feather0")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {-8.85f, 4.7f}, kHudOrder);
    // The "?" stands clear of them: the boards fill the top right.
    KavoUtils::GameUtil::placeGameHelp(scene, {5.3f, 4.4f});
}

}  // namespace

}  // namespace KavoUtils::Games::FallingFeathers

// The builder sits in an unnamed namespace and can be named only from this source file, so the
// registration has to stay here.
KAVO_GAME(falling_feathers, KavoUtils::Games::FallingFeathers::buildFeatherFall)
