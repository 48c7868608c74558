#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/mahjong_pairs/MahjongLogic.h"
#include "kavo/games/mahjong_pairs/MahjongManager.h"
#include "kavo/games/mahjong_pairs/MahjongPiece.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/PictureLibrary.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::MahjongPairs {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "mahjong_pairs";

/// The pictures of the tiles in related pairs: 2k goes with 2k + 1 (library names; the spoken
/// words are the rows of the same names in the game's voices.tsv).
constexpr std::array<const char*, kPictures> kPictureNames{
    "cup",   "saucer",        "key",        "lock",  "dog",      "bone",     "rabbit", "carrot",  "cat",
    "mouse", "sock",          "shoe",       "chair", "table",    "mountain", "skis",   "bicycle", "helmet",
    "car",   "traffic_light", "teddy_bear", "honey", "fir_tree", "gift",     "fish",   "fishbowl"};

/// A tile's place in its heap: grid column and row (tile widths and heights from the heap's
/// centre; halves lie across two tiles below) and its layer, 0 on the table.
struct Spot {
    float x, y;
    int layer;
};
struct Layout {
    std::vector<Spot> tiles;
    /// Partner tiles by index: every heap can be cleared, whatever pictures the pairs get.
    std::vector<std::pair<int, int>> pairs;
};

// Three heaps, growing: 6, 8 and 10 pairs.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all{
        {{{-1.5f, -.5f, 0},
          {-.5f, -.5f, 0},
          {.5f, -.5f, 0},
          {1.5f, -.5f, 0},
          {-1.5f, .5f, 0},
          {-.5f, .5f, 0},
          {.5f, .5f, 0},
          {1.5f, .5f, 0},
          {-2.5f, 0, 0},
          {2.5f, 0, 0},
          {-1, 0, 1},
          {1, 0, 1}},
         {{8, 11}, {9, 10}, {0, 6}, {3, 5}, {1, 7}, {2, 4}}},
        {{{-1.5f, -1, 0},
          {-.5f, -1, 0},
          {.5f, -1, 0},
          {1.5f, -1, 0},
          {-1.5f, 0, 0},
          {-.5f, 0, 0},
          {.5f, 0, 0},
          {1.5f, 0, 0},
          {-1.5f, 1, 0},
          {-.5f, 1, 0},
          {.5f, 1, 0},
          {1.5f, 1, 0},
          {-1, -.5f, 1},
          {1, -.5f, 1},
          {0, .5f, 1},
          {0, 0, 2}},
         {{15, 8}, {12, 11}, {13, 14}, {0, 10}, {3, 9}, {1, 6}, {2, 5}, {4, 7}}},
        {{{-2, -1, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0},      {2, -1, 0},    {-2, 0, 0}, {-1, 0, 0},
          {0, 0, 0},   {1, 0, 0},   {2, 0, 0},  {-2, 1, 0},      {-1, 1, 0},    {0, 1, 0},  {1, 1, 0},
          {2, 1, 0},   {-3, 0, 0},  {3, 0, 0},  {-.5f, -.5f, 1}, {.5f, .5f, 1}, {0, 0, 2}},
         {{19, 15}, {17, 16}, {18, 0}, {1, 14}, {2, 10}, {6, 4}, {7, 3}, {8, 5}, {12, 9}, {13, 11}}},
    };
    return all;
}

constexpr float kTileWidth = 1.74f, kTileHeight = 2.14f;
/// The tile's art is a little larger than its face: the edge of the tile below and right.
constexpr float kArtWidth = 1.9f, kArtHeight = 2.3f;
constexpr Vec2 kFaceCentre{-(kArtWidth - kTileWidth) / 2, (kArtHeight - kTileHeight) / 2};
constexpr float kPictureSize = 1.36f;
constexpr float kStepX = 1.8f, kStepY = 2.2f;
/// Each layer lies a little up and left of the one under it, so the heap looks thick.
constexpr Vec2 kLayerShift{-0.13f, 0.15f};
constexpr Vec2 kHeapCentre{0.f, -0.9f};
constexpr int kLives = 5;
constexpr int kBackOrder = -10;
constexpr int kTileOrder = 10;
constexpr int kHudOrder = 120;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

Object* buildSmileyBurst() {
    Object* burst = Object::create("smileys", nullptr);
    auto& ps = burst->addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 7}};
    ps.lifetimeMin = 0.4f;
    ps.lifetimeMax = 0.6f;
    ps.speedMin = 2.5f;
    ps.speedMax = 4.5f;
    ps.sizeMin = 0.45f;
    ps.sizeMax = 0.7f;
    ps.spreadAngle = 360;
    ps.gravityModifier = 0.25f;
    ps.startColor = engine::Color::white();
    ps.colorOverLifetime = true;
    ps.endColor = engine::Color{1, 1, 1, 0};
    ps.sortingOrder = kHudOrder - 5;
    ps.sprite = engine::Resources::loadSprite(std::string("games/") + kKind + "/smiley");
    // A burst that never reports its end would hold the game: it is ended after a second.
    burst->addComponent<KavoUtils::Visual::ParticleSystemCleaner>().maxLifeTime = 1.f;
    burst->setActive(false);
    return burst;
}

MahjongPiece& buildTile(Object* level, int levelIndex, int index, const Spot& spot) {
    const Vec2 at{spot.x * kStepX + spot.layer * kLayerShift.x, spot.y * kStepY + spot.layer * kLayerShift.y};
    // Higher layers over lower ones; lower rows of a layer over higher ones (their edges show).
    const int order = kTileOrder + spot.layer * 30 + static_cast<int>(std::lround(4 - spot.y * 2)) * 2;
    // The tile's art is its face with its edge below and right: the face is a little up-left.
    Object* tile = sprite(level, "piece_" + std::to_string(levelIndex) + "_" + std::to_string(index), "tile",
                          at, order, {kArtWidth, kArtHeight});
    auto& piece = tile->addComponent<MahjongPiece>();
    piece.effect = tile->getComponent<engine::SpriteRenderer>()->handle<engine::SpriteRenderer>();

    Object* picture = Object::create("character", tile);
    auto& frames = picture->addComponent<KavoUtils::Visual::ObjectSequence>();
    for (int p = 0; p < kPictures; ++p)
        frames.children.push_back(KavoUtils::GameUtil::PictureLibrary::addPicture(
                                      picture, "picture" + std::to_string(p),
                                      kPictureNames[static_cast<std::size_t>(p)], kFaceCentre, order + 1,
                                      {kPictureSize, kPictureSize})
                                      ->handle());
    piece.character = frames.handle<KavoUtils::Visual::ObjectSequence>();

    auto& box = tile->addComponent<engine::BoxCollider2D>();
    box.setSize({kTileWidth - 0.06f, kTileHeight - 0.06f});
    box.setOffset(kFaceCentre);
    box.setEnabled(false);
    piece.myCollider = box.handle<engine::BoxCollider2D>();
    return piece;
}

/// One heap; null (with the error logged) for a layout the game cannot play.
MahjongLogic* buildLevel(engine::Scene& scene, int levelIndex, const Layout& layout) {
    if (layout.pairs.size() > static_cast<std::size_t>(kPicturePairs) ||
        layout.tiles.size() != 2 * layout.pairs.size()) {
        engine::Console::error("MahjongPairs: heap " + std::to_string(levelIndex) + " has " +
                               std::to_string(layout.tiles.size()) + " tiles in " +
                               std::to_string(layout.pairs.size()) + " pairs; at most " +
                               std::to_string(kPicturePairs) + " pairs, every tile in one, can be played");
        return nullptr;
    }
    Object* level = scene.createObject("level" + std::to_string(levelIndex));
    level->transform().setPosition({kHeapCentre.x, kHeapCentre.y, 0});
    std::vector<MahjongPiece*> pieces;
    for (std::size_t i = 0; i < layout.tiles.size(); ++i)
        pieces.push_back(&buildTile(level, levelIndex, static_cast<int>(i), layout.tiles[i]));
    // A tile lies on another when it is on a higher layer and their faces overlap.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            const Spot& below = layout.tiles[i];
            const Spot& above = layout.tiles[j];
            if (above.layer > below.layer && std::abs(above.x - below.x) < 0.99f &&
                std::abs(above.y - below.y) < 0.99f)
                pieces[i]->covering.push_back(pieces[j]->handle<MahjongPiece>());
            else if (above.layer == below.layer && i != j && std::abs(above.y - below.y) < 0.99f &&
                     std::abs(above.x - below.x) < 1.01f)
                pieces[i]->blockers.push_back(pieces[j]->handle<MahjongPiece>());
        }
    for (const auto& [a, b] : layout.pairs) {
        pieces[static_cast<std::size_t>(a)]->pair =
            pieces[static_cast<std::size_t>(b)]->handle<MahjongPiece>();
        pieces[static_cast<std::size_t>(b)]->pair =
            pieces[static_cast<std::size_t>(a)]->handle<MahjongPiece>();
    }
    auto& logic = level->addComponent<MahjongLogic>();

    // The heap's soft shadow on the cloth, under its bottom layer.
    float left = 0, right = 0, bottom = 0, top = 0;
    for (const Spot& spot : layout.tiles) {
        left = std::min(left, spot.x * kStepX - kTileWidth / 2);
        right = std::max(right, spot.x * kStepX + kTileWidth / 2);
        bottom = std::min(bottom, spot.y * kStepY - kTileHeight / 2);
        top = std::max(top, spot.y * kStepY + kTileHeight / 2);
    }
    const Vec2 size{right - left + 0.5f, top - bottom + 0.5f};
    Object* shadow = sprite(level, "heap", "heap_shadow",
                            {(left + right) / 2 + 0.12f, (bottom + top) / 2 - 0.14f}, kTileOrder - 2, size);
    shadow->addComponent<engine::BoxCollider2D>().setSize(size);
    shadow->addComponent<KavoUtils::Events::MouseEventSystem>();
    logic.heap = shadow->handle();
    level->setActive(false);
    return &logic;
}

void buildMahjongPairs(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x9fdcf0));
    sprite(nullptr, "garden", "background", {0, 0}, kBackOrder, {19.2f, 10.8f});

    Object* script = scene.createObject("SCRIPT");
    auto& manager = script->addComponent<MahjongManager>();
    manager.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-6.6f, 4.4f}, kLives, kHudOrder, kKind);
    manager.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    // The pairs found in the heap shown, beside the hearts.
    auto& progress = KavoUtils::GameUtil::addGameProgress(scene, {-2.2f, 4.4f}, 1, kHudOrder,
                                                          "games/mahjong_pairs/smiley");

    auto& words =
        KavoUtils::GameUtil::addSpokenInstruction(scene, {7.0f, 4.4f}, kHudOrder, 1.35f, "reloadSoundBtn");
    Object* smileys = buildSmileyBurst();
    const auto good = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    const auto bad = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    std::array<std::shared_ptr<engine::AudioClip>, kPictures> spoken;
    for (int p = 0; p < kPictures; ++p)
        spoken[static_cast<std::size_t>(p)] =
            KavoUtils::GameUtil::loadGameVoice(kKind, kPictureNames[static_cast<std::size_t>(p)]);

    for (std::size_t i = 0; i < layouts().size(); ++i) {
        MahjongLogic* level = buildLevel(scene, static_cast<int>(i), layouts()[i]);
        if (!level) continue;
        level->smileyObjectTemplate = smileys->handle();
        level->goodFX = good;
        level->badFX = bad;
        level->hangok = spoken;
        level->reloadSoundBtn = words.object().handle();
        level->progress = progress.handle<KavoUtils::GameUtil::GameProgress>();
        manager.levels.push_back(level->handle<MahjongLogic>());
    }

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::MahjongPairs

KAVO_GAME(mahjong_pairs, KavoUtils::Games::MahjongPairs::buildMahjongPairs)
