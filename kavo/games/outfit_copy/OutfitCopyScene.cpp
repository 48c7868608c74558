/*
 * Builds the scene of a dress-up game with two figures that wear the same kinds of outfit part,
 * drawers of icons, a done button and lives. The constants set places, sizes and drawing orders,
 * and the small helpers turn them into sprites, colliders and sequences of looks. buildOutfitCopy
 * creates the IndianCopy controller early and then stores in its fields the handles of the objects
 * it has to work with. Arrays indexed by part run in the order blouse, trousers, face, decoration.
 */
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/games/outfit_copy/IndianCopy.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::OutfitCopy {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "outfit_copy";

// The model stands at the left, Bopsik in the middle; the drawer buttons stand on a bar at the
// right, and each drawer waits off the right edge, 2.649 units from where it shows.
constexpr Vec2 kModelAt{-5.6f, -0.4f};
constexpr Vec2 kBopsikAt{0.2f, -0.4f};
constexpr Vec2 kFigureSize{3.6f, 7.2f};
constexpr float kButtonX = 8.6f;
constexpr std::array<float, kParts> kButtonY{2.6f, 0.6f, -1.4f, -3.4f};
constexpr float kButtonSize = 1.4f;
constexpr float kDrawerX = 10.6f;
// Icons 1.4 high and 1.8 apart leave gaps of 0.4. The column reaches from -4.3 to 4.3, so it fits
// the drawer, which is 9.6 high and centred on 0.
constexpr std::array<float, kLooks> kChoiceY{3.6f, 1.8f, 0.f, -1.8f, -3.6f};
constexpr float kChoiceSize = 1.4f;
constexpr int kLives = 3;

constexpr int kBackOrder = -10, kBarOrder = 2, kButtonOrder = 5, kFrameOrder = 6, kChoiceOrder = 7,
              kFigureOrder = 1, kEffectOrder = 9, kHudOrder = 20;

// Drawing order of the parts over a figure: trousers, blouse, face paint, decoration.
constexpr std::array<int, kParts> kPartOrder{3, 2, 4, 5};
// Indexed by part. The word also builds the art names: part 0 with look 3 gives "blouse3" on a
// figure and "blouse_icon3" in the drawer, so a change here needs art to match.
constexpr std::array<const char*, kParts> kPartArt{"blouse", "pants", "face", "decor"};
// These words name the icon objects only, such as "bluza3"; the icons' art comes from kPartArt.
constexpr std::array<const char*, kParts> kChoiceName{"bluza", "pantaloni", "fata", "decor"};
constexpr std::array<const char*, kParts> kButtonArt{"button_blouse", "button_pants", "button_face",
                                                     "button_decor"};

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// Returns the object it was given, so that a call can wrap sprite() and go straight on to
// handle().
Object* pressable(Object* o, Vec2 size) {
    o->addComponent<engine::BoxCollider2D>().setSize(size);
    return o;
}

// A figure's outfit part `p`, named "<who>_<art>", showing one of its five looks.
Object* outfitPart(engine::Scene& scene, const std::string& who, int p, Vec2 at) {
    const auto s = static_cast<std::size_t>(p);
    Object* o = scene.createObject(who + "_" + kPartArt[s]);
    o->transform().setPosition({at.x, at.y, 0});
    auto& looks = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int k = 0; k < kLooks; ++k) {
        // Looks are added in order, so index k of the sequence is look k. Each has the full figure
        // size and sits at the parent's origin, which lines it up with the figure below. A blouse
        // gets order 1 + 3 = 4 and trousers 1 + 2 = 3, so the blouse covers the waistband.
        const std::string art = kPartArt[s] + std::to_string(k);
        looks.children.push_back(
            sprite(o, who + "_" + art, art, {0, 0}, kFigureOrder + kPartOrder[s], kFigureSize)->handle());
    }
    return o;
}

void buildOutfitCopy(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xffe9c8));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder);
    sprite(nullptr, "sidebar", "sidebar", {kButtonX, 0}, kBarOrder, {2.f, 10.8f});

    Object* gameObject = scene.createObject("IndianCopy");
    // The loop below writes into this component, so it has to exist before the parts are built.
    auto& game = gameObject->addComponent<IndianCopy>();

    sprite(nullptr, "model", "model", kModelAt, kFigureOrder, kFigureSize);
    sprite(nullptr, "bopsik", "bopsik", kBopsikAt, kFigureOrder, kFigureSize);
    for (int p = 0; p < kParts; ++p) {
        const auto s = static_cast<std::size_t>(p);
        game.Indian[s] = outfitPart(scene, "model", p, kModelAt)->handle();
        game.Bopsik[s] = outfitPart(scene, "bopsik", p, kBopsikAt)->handle();
        game.buttons[s] = pressable(sprite(nullptr, kButtonArt[s], kButtonArt[s], {kButtonX, kButtonY[s]},
                                           kButtonOrder, {kButtonSize, kButtonSize}),
                                    {kButtonSize, kButtonSize})
                              ->handle();
        // A reference, so that the icons go into the array allSmall points to and not into a copy.
        IndianCopy::Choices& choices = *game.allSmall[s];
        for (int k = 0; k < kLooks; ++k) {
            const auto ks = static_cast<std::size_t>(k);
            choices[ks] =
                pressable(sprite(nullptr, kChoiceName[s] + std::to_string(k),
                                 kPartArt[s] + std::string("_icon") + std::to_string(k),
                                 {kDrawerX, kChoiceY[ks]}, kChoiceOrder, {kChoiceSize, kChoiceSize}),
                          {kChoiceSize, kChoiceSize})
                    ->handle();
        }
    }
    // The drawer is 2 wide around x 10.6, so its left edge at 9.6 meets the right edge of the
    // sidebar. Order 6 puts it over the buttons (5) and under the icons (7).
    game.whiteBg = sprite(nullptr, "drawer", "drawer", {kDrawerX, 0}, kFrameOrder, {2.f, 9.6f})->handle();

    game.doneBtn =
        pressable(sprite(nullptr, "doneBtn", "done", {3.8f, -3.9f}, kHudOrder, {1.7f, 1.7f}), {1.8f, 1.8f})
            ->handle();
    Object* sparkle = sprite(nullptr, "clickEffect", "sparkle", {0, 0}, kEffectOrder, {1.8f, 1.6f});
    sparkle->setActive(false);
    game.clickEffect = sparkle->handle();
    Object* celebration = sprite(nullptr, "finalEffect", "celebration", {0, 0}, kEffectOrder, {9.f, 6.f});
    celebration->setActive(false);
    game.finalEffect = celebration->handle();
    Object* effPos = scene.createObject("bigEffPos");
    // Halfway between the two figures: (-5.6 + 0.2) / 2 = -2.7.
    effPos->transform().setPosition({(kModelAt.x + kBopsikAt.x) / 2, 0.5f, 0});
    game.bigEffPos = effPos->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.6f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.clickFX = KavoUtils::GameUtil::loadGameSound(kKind, "click");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.6f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::OutfitCopy

KAVO_GAME(outfit_copy, KavoUtils::Games::OutfitCopy::buildOutfitCopy)
