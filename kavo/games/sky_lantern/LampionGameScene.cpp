/*
 * Builds the lantern's sky: tiles stacked upward, a course of obstacles and glows, the lantern
 * with its five pictures, and the controls and displays carried by the camera. Handles and clips
 * are stored in the LampionGame component, whose start() and update() work from them. The names
 * given here matter too, as the game and its hit box recognise "course", "GlowBlue", "left_arrow"
 * and "SCRIPT" by their text.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "kavo/games/sky_lantern/LampionGame.h"
#include "kavo/games/sky_lantern/LampionHitBox.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/HeldArrowButton.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::SkyLantern {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "sky_lantern";
// The last tile sits at 10 * 10.8 = 108, just above the height of 105 that wins.
constexpr int kSkyTiles = 11;
constexpr float kTileHeight = 10.8f;
// Rows of birds and kites every 12 units from y 8, each with a gap that alternates left and
// right of the middle; a blue glow hangs in every other gap.
constexpr int kRows = 8;
constexpr float kFirstRow = 8.f, kRowStep = 12.f, kGapX = 3.5f;
// Distances from the middle of the gap to the things on both sides. The nearest, at 3.3, leave an
// upright lantern 1.3 wide at least 2.05 units of play each way beside a bird 1.2 wide.
constexpr float kAroundGap[] = {3.3f, 6.0f, 8.7f};
constexpr float kCourseEdge = 9.6f;
constexpr int kLives = 4;
constexpr int kBackOrder = -10, kCourseOrder = 2, kLanternOrder = 6, kHudOrder = 20;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// A trigger reports contact without pushing, so the lantern passes through what it touches.
// Returning o lets the call wrap sprite().
Object* trigger(Object* o, Vec2 size) {
    auto& box = o->addComponent<engine::BoxCollider2D>();
    box.setSize(size);
    box.setTrigger(true);
    return o;
}

void buildCourse(engine::Scene& scene) {
    Object* course = scene.createObject("course");
    int n = 0;
    for (int row = 0; row < kRows; ++row) {
        const float y = kFirstRow + kRowStep * static_cast<float>(row);
        const float gap = row % 2 == 0 ? -kGapX : kGapX;
        for (float d : kAroundGap)
            for (float side : {-1.f, 1.f}) {
                const float x = gap + side * d;
                // A gap at -3.5 gives -6.8, -0.2, -9.5, 2.5 and 5.2 and drops -12.2, so five
                // things stay in the row. n counts the kept ones alone, so birds and kites go on
                // alternating from row to row.
                if (x < -kCourseEdge || x > kCourseEdge) continue;
                const bool bird = (n++ % 2) == 0;
                const float dy = bird ? 0.3f : -0.2f;
                trigger(
                    sprite(course, bird ? "bird" : "kite", bird ? "bird" : "kite", {x, y + dy}, kCourseOrder),
                    bird ? Vec2{1.2f, 0.8f} : Vec2{1.0f, 1.3f});
            }
        // Rows 1, 3, 5 and 7 get a glow; hitSomething() looks for "GlowBlue" anywhere in the name,
        // so the row number can follow it.
        if (row % 2 == 1)
            trigger(sprite(course, "GlowBlue" + std::to_string(row), "glow_blue", {gap, y}, kCourseOrder),
                    {0.9f, 0.9f});
    }
}

void buildLampionGame(engine::Scene& scene) {
    Object* camera = KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0xffd6a5));
    for (int k = 0; k < kSkyTiles; ++k)
        sprite(nullptr, "sky" + std::to_string(k), "sky" + std::to_string(k),
               {0, kTileHeight * static_cast<float>(k)}, kBackOrder);
    buildCourse(scene);

    Object* script = scene.createObject("SCRIPT");
    auto& game = script->addComponent<LampionGame>();
    game.myCamera = camera->handle();

    Object* lantern = scene.createObject("lampion");
    // The height must equal kStartY in LampionGame.cpp, from which the marker's climb is measured.
    lantern->transform().setPosition({0, -2.75f, 0});
    auto& looks = lantern->addComponent<KavoUtils::Visual::ObjectSequence>();
    // Pictures go in by number of tears, since the index is the tear count; the inclusive bound
    // gives the five from 0 to 4.
    for (int f = 0; f <= LampionGame::kFullyTorn; ++f)
        looks.children.push_back(
            sprite(lantern, "torn" + std::to_string(f), "lantern" + std::to_string(f), {0, 0}, kLanternOrder)
                ->handle());
    // Kinematic, because update() sets the position itself and gravity must not pull on it.
    lantern->addComponent<engine::Rigidbody2D>().setKinematic(true);
    auto& box = lantern->addComponent<engine::BoxCollider2D>();
    box.setSize({1.3f, 1.7f});
    box.setOffset({0, 0.15f});
    box.setTrigger(true);
    lantern->addComponent<LampionHitBox>();
    game.lampion = lantern->handle();

    Object* poof = sprite(nullptr, "poof", "poof", {0, 0}, kLanternOrder + 1);
    poof->setActive(false);
    game.poofEffect = poof->handle();

    // What stays on the screen rides with the camera.
    Object* progress = Object::create("progress", camera);
    progress->transform().setLocalPosition({9.15f, 3.9f, 0});
    sprite(progress, "track", "track", {0, -3.5f}, kHudOrder, {0.4f, 7.0f});
    // The -6.8 becomes progressBarInitialY. It has to differ from 0, since the marker's height is
    // a multiple of it.
    game.bar = sprite(progress, "marker", "marker", {0, -6.8f}, kHudOrder + 1)->handle();

    using KavoUtils::GameUtil::ArrowDirection;
    auto& left = KavoUtils::GameUtil::addArrowButton(scene, "left_arrow", ArrowDirection::Left,
                                                     {-8.5f, -4.4f}, kHudOrder, 1.5f);
    auto& right = KavoUtils::GameUtil::addArrowButton(scene, "right_arrow", ArrowDirection::Right,
                                                      {8.5f, -4.4f}, kHudOrder, 1.5f);
    game.arrows = {left.object().handle(), right.object().handle()};
    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-6.2f, 4.7f}, kLives, kHudOrder);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    Object* close = KavoUtils::GameUtil::addCloseButton(scene, {-8.85f, 4.7f}, kHudOrder);
    for (Object* o : {&left.object(), &right.object(), &lives.object(), close}) o->setParent(camera, true);

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.goodEndFX = KavoUtils::GameUtil::loadGameSound(kKind, "good_end");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
}

}  // namespace

}  // namespace KavoUtils::Games::SkyLantern

// buildLampionGame has internal linkage, so it can be named in this file alone.
KAVO_GAME(sky_lantern, KavoUtils::Games::SkyLantern::buildLampionGame)
