#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "kavo/games/tea_bag/TeaGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::TeaBag {

namespace {

using engine::Object;
using engine::Vec2;

// The tins stand 4.2 apart on the table, each under a hook of the rail its bag's string hangs from.
constexpr float kTinX[kTins] = {-6.3f, -2.1f, 2.1f, 6.3f};
constexpr float kTinY = -3.98f;
constexpr float kLidY = -2.88f;
constexpr float kBagY = 4.88f;
constexpr float kHookY = 5.1f;
// The lid turns about its right edge, so it flips up and stands beside the open tin.
constexpr float kLidHalfWidth = 1.3f;
constexpr int kLives = 3;
// Drawing order: the room, strings, bags, tins in front of the dropping bag, lids, steam, HUD.
constexpr int kBackOrder = -10;
constexpr int kStringOrder = 1, kBagOrder = 2, kTinOrder = 4, kLidOrder = 5, kSteamOrder = 7;
constexpr int kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, "tea_bag", name, art, at, order, size);
}

// An object showing one of `looks` pieces of art "<art>0", "<art>1", ...
Object* withLooks(engine::Scene& scene, const std::string& name, const std::string& art, int looks, Vec2 at,
                  Vec2 artAt, int order, Vec2 size) {
    Object* o = scene.createObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    auto& sequence = o->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int look = 0; look < looks; ++look)
        sequence.children.push_back(
            sprite(o, art + std::to_string(look), art + std::to_string(look), artAt, order, size)->handle());
    return o;
}

void buildTeaGame(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xe6f4ea));
    sprite(nullptr, "background", "background", {0, 0}, kBackOrder, {19.2f, 10.8f});

    Object* gameObject = scene.createObject("TeaGame");
    auto& game = gameObject->addComponent<TeaGame>();

    for (int i = 0; i < kTins; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const std::string n = std::to_string(i);
        const float x = kTinX[i];
        game.cans[s] =
            withLooks(scene, "can" + n, "tin", kTinLooks, {x, kTinY}, {0, 0}, kTinOrder, {2.4f, 2.2f})
                ->handle();
        game.caps[s] = withLooks(scene, "cap" + n, "lid", kTinLooks, {x + kLidHalfWidth, kLidY},
                                 {-kLidHalfWidth, 0.24f}, kLidOrder, {2.6f, 0.48f})
                           ->handle();
        // The bag's object sits where its string ends; the bag hangs below it.
        Object* bag =
            withLooks(scene, "teaBag" + n, "bag", kBagLooks, {x, kBagY}, {0, -1.1f}, kBagOrder, {1.6f, 2.2f});
        // The whole bag and the string's end, so a press on the knot counts too.
        bag->addComponent<engine::BoxCollider2D>().setSize({1.8f, 2.6f});
        bag->getComponent<engine::BoxCollider2D>()->setOffset({0, -1.f});
        game.teaBags[s] = bag->handle();

        Object* string = scene.createObject("string" + n);
        auto& line = string->addComponent<engine::LineRenderer>();
        line.points = {{x, kHookY}, {x, kBagY}};
        line.width = 0.05f;
        line.color = engine::Color::hex(0xf5efe0);
        line.sortingOrder = kStringOrder;
        game.linePoints[s] = line.handle<engine::LineRenderer>();
    }
    Object* steam = sprite(nullptr, "steam", "steam", {0, 0}, kSteamOrder, {2.4f, 2.0f});
    steam->setActive(false);
    game.steam = steam->handle();

    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {0, 4.55f}, kLives, kHudOrder, "tea_bag");
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The bags dropped in, under the hearts between the two middle bags: no picture beside the
    // count, which would touch them (the bags themselves hang on either side).
    game.progress = KavoUtils::GameUtil::addGameProgress(scene, {0, 3.35f}, kBagsToWin, kHudOrder)
                        .handle<KavoUtils::GameUtil::GameProgress>();

    game.bg = KavoUtils::GameUtil::loadGameSound("tea_bag", "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound("tea_bag", "good");
    game.badFX = KavoUtils::GameUtil::loadGameSound("tea_bag", "bad");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::TeaBag

KAVO_GAME(tea_bag, KavoUtils::Games::TeaBag::buildTeaGame)
