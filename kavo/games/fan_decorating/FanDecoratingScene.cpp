/*
 * Lays out the fan decorating scene and gives the controller its handles. Small helpers make the
 * clickable sprites, the rows of choices and the decorations whose frames match those choices; the
 * main builder places them and stores each result in the controller. Category order and choice
 * order run through everything, because the controller works by index. Clicks are not connected
 * here: the controller subscribes to the stored objects when it starts.
 */
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/games/fan_decorating/EvantaiGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::FanDecorating {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "fan_decorating";

// The category buttons stand on a bar at the left; each drawer waits off the left edge and slides
// 2.6 units in over the bar, its button riding along at its right.
constexpr float kButtonX = -8.6f;
// One button per category, 2.2 apart, top to bottom in category order.
constexpr std::array<float, kCategories> kButtonY{3.3f, 1.1f, -1.1f, -3.3f};
constexpr float kButtonSize = 1.4f;
constexpr float kDrawerX = -10.6f;
// Steps of 1.9 leave 0.5 between choices 1.4 high. The outer ones end at 3.8 + 0.7 = 4.5, inside
// the drawer frame, which is 9.6 high and so reaches 4.8.
constexpr std::array<float, kChoices> kChoiceY{3.8f, 1.9f, 0.f, -1.9f, -3.8f};
constexpr float kChoiceSize = 1.4f;
// The fan fills the middle; its cord hangs from the pivot of its sticks.
constexpr Vec2 kFanAt{2.4f, 0.9f};
constexpr Vec2 kFanSize{10.f, 6.f};
// The cord has its own place and size, while form and flower use those of the paper so that their
// art lines up with it.
constexpr Vec2 kCordAt{2.4f, -3.22f};
constexpr Vec2 kCordSize{2.4f, 3.2f};

// On the fan the order is paper, form, ribs, flower, cord: the ribs cross the cut-out form but not
// the flower. At the left it is bar, button, drawer frame, choice, and the effects come above all
// of these.
constexpr int kBackOrder = -10, kBarOrder = 2, kButtonOrder = 5, kFrameOrder = 6, kChoiceOrder = 7,
              kPaperOrder = 1, kFormOrder = 2, kRibsOrder = 3, kFlowerOrder = 4, kCordOrder = 5,
              kEffectOrder = 9, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// Gives a sprite the box that clicks hit, and returns the sprite so that calls can be nested. The
// box may differ from the art: the done button is drawn at 1.7 but pressed within 1.8.
Object* pressable(Object* o, Vec2 size) {
    o->addComponent<engine::BoxCollider2D>().setSize(size);
    return o;
}

// One drawer's five choices, "<name>0" ... at the drawer's place off the left edge.
EvantaiGame::Choices choices(const std::string& name, const std::string& art, Vec2 size) {
    EvantaiGame::Choices row;
    // The box keeps the full choice size whatever the art measures, so a cord icon only 1.05 wide
    // is as easy to press as a colour.
    for (int i = 0; i < kChoices; ++i) {
        const auto s = static_cast<std::size_t>(i);
        row[s] = pressable(sprite(nullptr, name + std::to_string(i), art + std::to_string(i),
                                  {kDrawerX, kChoiceY[s]}, kChoiceOrder, size),
                           {kChoiceSize, kChoiceSize})
                     ->handle();
    }
    return row;
}

// The fan's decoration of one category: frame i shows choice i.
Object* decoration(engine::Scene& scene, const std::string& name, const std::string& art, Vec2 at, Vec2 size,
                   int order) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Child i must be the art of choice i, because the controller shows a choice by setting this
    // index.
    for (int i = 0; i < kChoices; ++i)
        looks.children.push_back(
            sprite(o, art + std::to_string(i), art + std::to_string(i), {0, 0}, order, size)->handle());
    return o;
}

void buildFanDecorating(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xfde8f0));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder);
    sprite(nullptr, "sidebar", "sidebar", {kButtonX, 0}, kBarOrder, {2.f, 10.8f});

    Object* gameObject = scene.createObject("EvantaiGame");
    auto& game = gameObject->addComponent<EvantaiGame>();

    constexpr std::array<const char*, kCategories> kButtons{"button_colors", "button_forms", "button_flowers",
                                                            "button_cords"};
    // The index is the category number, and the controller attaches handlers by it, so this list
    // must keep the order colours, forms, flowers, cords.
    for (std::size_t c = 0; c < kCategories; ++c)
        game.buttons[c] = pressable(sprite(nullptr, kButtons[c], kButtons[c], {kButtonX, kButtonY[c]},
                                           kButtonOrder, {kButtonSize, kButtonSize}),
                                    {kButtonSize, kButtonSize})
                              ->handle();
    // One frame serves all four drawers. It waits at the same x as the choices so that both can
    // slide in together.
    game.cadru = sprite(nullptr, "cadru", "drawer", {kDrawerX, 0}, kFrameOrder, {2.f, 9.6f})->handle();
    // All four rows wait at the same coordinates, so two drawers out at once would lie on top of
    // each other.
    game.colorSmall = choices("color", "color", {kChoiceSize, kChoiceSize});
    game.formSmall = choices("form", "form_icon", {kChoiceSize * 0.9f, kChoiceSize * 0.9f});
    game.flowerSmall = choices("flower", "flower_icon", {kChoiceSize, kChoiceSize});
    // The cord uses the same art small in the drawer and large on the fan, unlike form and flower,
    // which have separate icons.
    game.snurSmall = choices("snur", "cord", {kChoiceSize * 0.75f, kChoiceSize});

    // The colour choice tints the SpriteRenderer of this very object, so the paper must stay a
    // single sprite and not become a sequence like the decorations.
    game.whiteBg = sprite(nullptr, "evantai", "fan_paper", kFanAt, kPaperOrder, kFanSize)->handle();
    game.formBig = decoration(scene, "formBig", "form", kFanAt, kFanSize, kFormOrder)->handle();
    // No handle is kept, as the ribs never change during the game.
    sprite(nullptr, "ribs", "fan_ribs", kFanAt, kRibsOrder, kFanSize);
    game.flowerBig = decoration(scene, "flowerBig", "flower", kFanAt, kFanSize, kFlowerOrder)->handle();
    game.snurBig = decoration(scene, "snurBig", "cord", kCordAt, kCordSize, kCordOrder)->handle();

    game.doneBtn =
        pressable(sprite(nullptr, "doneBtn", "done", {8.3f, -3.9f}, kHudOrder, {1.7f, 1.7f}), {1.8f, 1.8f})
            ->handle();
    // This and the celebration are originals for spawn, which places and activates each copy;
    // their own position therefore does not matter, but they must start inactive to stay out of
    // sight.
    Object* sparkle = sprite(nullptr, "clickEffect", "sparkle", {0, 0}, kEffectOrder, {1.8f, 1.6f});
    sparkle->setActive(false);
    game.clickEffect = sparkle->handle();
    Object* celebration = sprite(nullptr, "finalEffect", "celebration", {0, 0}, kEffectOrder, {9.f, 6.f});
    celebration->setActive(false);
    game.finalEffect = celebration->handle();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.clickFX = KavoUtils::GameUtil::loadGameSound(kKind, "click");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.6f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::FanDecorating

// Uses the full name because it stands outside the namespaces, and stays in this source file
// because the builder has internal linkage.
KAVO_GAME(fan_decorating, KavoUtils::Games::FanDecorating::buildFanDecorating)
