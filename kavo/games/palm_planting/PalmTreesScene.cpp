/*
 * Builds the beach scene and fills in the PalmTrees controller before it starts. buildPalmTrees
 * adds the controller, has buildRow lay out the spots, trees, counter and check button of each
 * row, then adds the tool, the spoken instruction, the displays and the sounds. Handles are stored
 * under the row and spot index that the controller uses later. Trees, counters and check buttons
 * are left active here, because PalmTrees::start() hides them. Some names matter too: the
 * controller reads the colour word in a spot's name and looks up the tool's child "outline".
 */
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/palm_planting/PalmTrees.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PalmTrees {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "palm_planting";
// The art of each row's spots, in row order.
constexpr std::array<const char*, kRows> kSpotArt{"spot_pink", "spot_green", "spot_orange", "spot_blue",
                                                  "spot_red"};
// The rows run from the child's feet towards the sea: nearest spot x, and each spot's height.
constexpr std::array<float, kRows> kRowX{-7.4f, -3.7f, 0.f, 3.7f, 7.4f};
// The steps shrink with the distance: 1.47, 1.25, 1.0 and 0.78.
constexpr std::array<float, kSpots> kSpotY{-3.3f, -1.83f, -0.58f, 0.42f, 1.2f};
constexpr float kSpotWidth = 2.4f, kSpotHeight = 0.9f;
constexpr float kTreeHeight = 2.1f;
constexpr float kBelowRowY = -4.62f;
constexpr float kButtonSize = 1.15f;
constexpr int kLives = 3;
constexpr int kBackOrder = -10;
constexpr int kHudOrder = 30;

// The x of spot s of a row whose nearest spot is at x: the rows close in with the distance.
float spotX(float x, int s) {
    // The nearest spot has scale 1 and stays at x. The farthest has about 0.425, which gives a
    // factor of 0.35 + 0.65 * 0.425 = 0.626, so the row at -7.4 ends near -4.6. The middle row, at
    // 0, runs straight.
    return x * (0.35f + 0.65f * kTreeScale[static_cast<std::size_t>(s)]);
}

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// PalmTrees connects its handlers through the MouseEventSystem; an object without one would get no
// handler.
Object* clickable(Object* o, Vec2 size) {
    o->addComponent<engine::BoxCollider2D>().setSize(size);
    o->addComponent<KavoUtils::Events::MouseEventSystem>();
    return o;
}

void buildRow(engine::Scene& scene, PalmTrees& game, int row) {
    const auto r = static_cast<std::size_t>(row);
    // This word goes into each spot's name, where treePlace() searches for it. A spot without it
    // would count as wrong even on the right row.
    const std::string word = kColourWords[r];
    for (int s = 0; s < kSpots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const float scale = kTreeScale[i];
        const Vec2 at{spotX(kRowX[r], s), kSpotY[i]};
        // Nearer spots are drawn over farther ones and win a press where they meet.
        Object* spot = sprite(nullptr, "loc_" + word + std::to_string(s), kSpotArt[r], at, kSpots - s,
                              {kSpotWidth * scale, kSpotHeight * scale});
        // The press area has a lower limit for small, distant spots: the farthest is drawn about
        // 1.02 by 0.38 but takes presses on 1.2 by 1. The nearest gets 2.4 by 1.08.
        clickable(spot, {std::max(1.2f, kSpotWidth * scale), std::max(1.f, kSpotHeight * scale * 1.2f)});
        (*game.allCol[r])[i] = spot->handle();

        // The tree stands on its spot and grows from its foot; a press on it reaches the spot.
        Object* tree = scene.createObject("copac_" + word + std::to_string(s));
        tree->transform().setPosition({at.x, at.y, 0});
        // The picture's centre is 2.1 / 2 - 0.1 = 0.95 above the parent, so its lower edge dips
        // 0.1 below the middle of the spot. Orders run from 15 down to 11, over the spots' 5 to 1.
        sprite(tree, "palm", "palm_tree", {0, kTreeHeight / 2 - 0.1f}, 10 + kSpots - s, {2.0f, kTreeHeight});
        // Sits on the parent, whose scale is tweened, so the press area grows and shrinks with the
        // tree. At full size it reaches from 0.1 to 2.0 above the foot.
        auto& box = tree->addComponent<engine::BoxCollider2D>();
        box.setSize({1.3f, kTreeHeight - 0.2f});
        box.setOffset({0, kTreeHeight / 2});
        tree->addComponent<KavoUtils::Events::MouseEventSystem>();
        (*game.allTree[r])[i] = tree->handle();
    }

    // Below the nearest spot: the row's counter (a little sign) and its check button.
    const float x = kRowX[r];
    Object* counter = scene.createObject("number" + std::to_string(row));
    counter->transform().setPosition({x - 0.72f, kBelowRowY, 0});
    sprite(counter, "sign", "counter", {0, 0}, kHudOrder - 2, {kButtonSize, kButtonSize});
    auto& frames = counter->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Digit n lands at index n - 1, which showCount() and check() rely on: three trees show index
    // 2.
    for (int n = 1; n <= kSpots; ++n)
        frames.children.push_back(sprite(counter, "n" + std::to_string(n), "digit" + std::to_string(n),
                                         {0, 0}, kHudOrder - 1, {kButtonSize * 0.62f, kButtonSize * 0.62f})
                                      ->handle());
    game.numbers[r] = counter->handle();

    Object* check = sprite(nullptr, "check" + std::to_string(row), "check", {x + 0.72f, kBelowRowY},
                           kHudOrder, {kButtonSize, kButtonSize});
    clickable(check, {1.3f, 1.3f});
    game.checkBtns[r] = check->handle();
}

void buildPalmTrees(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x8fd8f5));
    sprite(nullptr, "beach", "background", {0, 0}, kBackOrder);

    Object* gameObject = scene.createObject("PalmTrees");
    // Added before the rows, since buildRow() writes its handles into it.
    auto& game = gameObject->addComponent<PalmTrees>();
    for (int row = 0; row < kRows; ++row) buildRow(scene, game, row);

    // The tool: a sapling in a pot; a golden ring round it while it is taken.
    Object* tool = sprite(nullptr, "palmTreeBtn", "tool", {-1.1f, 4.3f}, kHudOrder, {1.5f, 1.5f});
    clickable(tool, {1.6f, 1.6f});
    // One order below the tool and wider, 1.85 against 1.5, so it shows as a rim around it.
    Object* outline = sprite(tool, "outline", "tool_outline", {0, 0}, kHudOrder - 1, {1.85f, 1.85f});
    outline->setActive(false);
    game.palmTreeBtn = tool->handle();

    auto& instruction = KavoUtils::GameUtil::addSpokenInstruction(scene, {1.1f, 4.3f}, kHudOrder, 1.4f);
    // The controller needs the object and not the component, because it takes both the press
    // events and the SpokenInstruction from it.
    game.soundReplayBtn = instruction.object().handle();

    Object* dust = sprite(nullptr, "dustEffect", "dust", {0, 0}, 20, {1.8f, 0.9f});
    // Only the copies made by puffDust() are switched on. Order 20 draws them over the trees,
    // which reach 15, and under the buttons at 30.
    dust->setActive(false);
    game.dustEffect = dust->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.5f}, kLives, kHudOrder, kKind);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The rows planted right, beside the hearts.
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.5f}, kRows, kHudOrder,
                                                         "games/palm_planting/palm_tree")
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.clickFX = KavoUtils::GameUtil::loadGameSound(kKind, "click");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    for (int i = 0; i < kRows; ++i)
        game.firstSound[static_cast<std::size_t>(i)] = KavoUtils::GameUtil::loadGameVoice(
            kKind, std::string("colour_") + kColourWords[static_cast<std::size_t>(i)]);
    // Index n holds the voice for n + 1, in step with treeNr, which is one less than the number of
    // trees asked for.
    for (int n = 0; n < kSpots; ++n)
        game.secondSound[static_cast<std::size_t>(n)] =
            KavoUtils::GameUtil::loadGameVoice(kKind, "number" + std::to_string(n + 1));

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::PalmTrees

KAVO_GAME(palm_planting, KavoUtils::Games::PalmTrees::buildPalmTrees)
