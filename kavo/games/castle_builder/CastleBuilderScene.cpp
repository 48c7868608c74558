/*
 * Builds the castle game's scene in code: camera, background, one hidden level per entry of
 * kLevels, a shared held shape, the stars, the HUD and the sounds. buildCastle turns text rows
 * into grid cells with group numbers and outlines, and buildPanel lays out the pockets beside
 * them. The objects are joined through handles given to CastleLevelManager and to each
 * CastleLevel, so what a handle points to is made first. A shape's type number, 1 to 8, is the
 * common key by which art names, cell sprites and picture sequences are looked up.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/games/castle_builder/CastleElement.h"
#include "kavo/games/castle_builder/CastleElementSelector.h"
#include "kavo/games/castle_builder/CastleLevel.h"
#include "kavo/games/castle_builder/CastleLevelManager.h"
#include "kavo/games/castle_builder/PointerFollower.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/GridRep.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/visual/ObjectSequence.h"
#include "kavo/visual/ParticleSystemCleaner.h"

namespace KavoUtils::Games::CastleBuilder {

namespace {

using engine::Object;
using engine::Vec2;
using Type = CastleElement::ElementType;
using KavoUtils::Visual::ObjectSequence;

const std::string kKind = "castle_builder";
constexpr float kCell = 1.1f;
// The castle stands on the sandy plot of the background, centred at this x.
constexpr float kCastleX = -3.5f, kGroundY = -4.15f;
// Outlines lie under the filled shapes, so a filled cell covers its hint; the held shape passes
// over castle and panel but under the HUD. The panel board itself is drawn at order 0.
constexpr int kBackOrder = -10, kHintOrder = 1, kShapeOrder = 2, kPanelOrder = 3, kHeldOrder = 15,
              kHudOrder = 20;
// Must agree with the length of kArt and with the type numbers 1 to 8, because the loops below
// cast a plain counter to Type.
constexpr int kShapes = 8;
// Art of types 1 ... 8: the filled look and the panel look.
const std::array<std::string, kShapes> kArt{"rect",   "rect_round", "triangle",    "flat_triangle",
                                            "pacman", "dome",       "rect_double", "rect_triple"};
// The panel: a wooden board with two columns of four pockets.
constexpr Vec2 kPanelAt{6.3f, -0.35f}, kPanelSize{5.f, 7.2f};

/// The castles, row by row from the top: '.' no cell of the castle, R block, O rounded block,
/// T triangle, F flat roof (2 cells), P round window, D dome (2 cells), 2 double block, 3 triple.
const std::vector<std::vector<std::string>> kLevels{
    {"T.DD.T",  //
     "R.PO.R",  //
     "RFF22R",  //
     "333333"},
    {"FF..DD",  //
     "RRTTOO",  //
     "22PP22",  //
     "333333"},
    {"DD.T.DD",  //
     "RR.P.RR",  //
     "OFFRFFO",  //
     "22ROR22",  //
     "333R333"},
};

Type typeOf(char c) {
    switch (c) {
        case 'R':
            return Type::RECT;
        case 'O':
            return Type::RECT_CRICLE;
        case 'T':
            return Type::TRIANGLE;
        case 'F':
            return Type::FLAT_TRIANGLE;
        case 'P':
            return Type::PACMAN;
        case 'D':
            return Type::DOME;
        case '2':
            return Type::RECT_DOUBLE;
        case '3':
            return Type::RECT_TRIPLE;
        // '.' ends here, and so does any unknown letter: a typing mistake in kLevels leaves a
        // silent gap in the castle.
        default:
            return Type::EMPTY;
    }
}

std::shared_ptr<engine::Sprite> art(const std::string& name) {
    return engine::Resources::loadSprite("games/" + kKind + "/" + name);
}

std::vector<std::shared_ptr<engine::Sprite>> cellSprites() {
    // Indexed by type number, so slot 0 stays null and type t takes kArt[t - 1]. kTypeCount must
    // be at least 9 for the writes to slots 7 and 8.
    std::vector<std::shared_ptr<engine::Sprite>> s(CastleElement::kTypeCount);
    for (int t = 1; t <= 6; ++t) s[static_cast<std::size_t>(t)] = art(kArt[static_cast<std::size_t>(t - 1)]);
    // The long blocks are filled one plain block a cell.
    s[7] = s[8] = s[1];
    return s;
}

/// A shape's look of `type` under `parent`, `width` units across for one cell.
Object* shapeLook(Object* parent, Type type, float width, int order, float maxWidth) {
    const int cells = CastleElement::cellsOf(type);
    float w = width * static_cast<float>(cells), h = width;
    // The height is scaled before the width is overwritten, which keeps the proportions. In a
    // pocket, three cells of 0.9 make 2.7 by 0.9, cut to 1.15 by about 0.38.
    if (w > maxWidth) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    const std::string name = kArt[static_cast<std::size_t>(static_cast<int>(type) - 1)];
    Object* o = KavoUtils::GameUtil::addGameSprite(parent, kKind, name, name, {0, 0}, order, {w, h});
    o->transform().setLocalPosition({0, 0, 0});
    return o;
}

void buildCastle(Object* level, const std::vector<std::string>& rows,
                 const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    Object* board = Object::create("grid", level);
    // The first row sets the width for all rows, so a castle needs at least one row, and rows of
    // equal length; a shorter one would be read past its end.
    const int cols = static_cast<int>(rows[0].size());
    // Centre of the first column. Six columns give -3.5 - 1.1 * 2.5 = -6.25 and put the last one
    // at -0.75, evenly about kCastleX.
    const float left = kCastleX - kCell * static_cast<float>(cols - 1) / 2;
    // Centre of the top row. Four rows give -4.15 + 1.1 * 3.5 = -0.3; the bottom row is then
    // centred at -3.6 and its lower edge rests on kGroundY.
    const float top = kGroundY + kCell * (static_cast<float>(rows.size()) - 0.5f);
    // Counts on across the rows, so a group number is unique within one castle; 0 is kept for
    // empty cells.
    int group = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Object* row = Object::create("row" + std::to_string(r), board);
        for (int c = 0; c < cols; ++c) {
            const Type type = typeOf(rows[r][static_cast<std::size_t>(c)]);
            Object* cell = Object::create("cell_" + std::to_string(r) + "_" + std::to_string(c), row);
            cell->transform().setPosition(
                {left + kCell * static_cast<float>(c), top - kCell * static_cast<float>(r), 0});
            cell->addComponent<engine::BoxCollider2D>().setSize({kCell, kCell});
            auto& element = cell->addComponent<CastleElement>();
            element.type = type;
            element.sprites = sprites;
            element.cellSize = kCell;
            auto& picture = Object::create("picture", cell)->addComponent<engine::SpriteRenderer>();
            picture.sortingOrder = kShapeOrder;
            // The first cell of a shape carries its outline and starts a new group.
            const int cells = CastleElement::cellsOf(type);
            bool starts = type != Type::EMPTY;
            if (starts && cells > 1) {
                // Count the cells of this run before c: a shape starts every `cells` cells.
                int run = 0;
                for (int k = c - 1; k >= 0 && typeOf(rows[r][static_cast<std::size_t>(k)]) == type; --k)
                    ++run;
                // In "333333" the cells at 0 and 3 have runs of 0 and 3, both divisible by 3, so
                // two triple blocks start there; the other cells join the group already open. A
                // run that is no multiple of the shape's cells would end in a partial shape.
                starts = run % cells == 0;
            }
            if (starts) ++group;
            element.elementGroupID = type == Type::EMPTY ? 0 : group;
            if (!starts) continue;
            const std::string hint = "hint_" + kArt[static_cast<std::size_t>(static_cast<int>(type) - 1)];
            Object* mark = KavoUtils::GameUtil::addGameSprite(cell, kKind, "hint", hint, {0, 0}, kHintOrder,
                                                              {kCell * static_cast<float>(cells), kCell});
            // Moves the outline from the first cell's centre to the middle of the shape: 0.55 for
            // two cells, 1.1 for three.
            mark->transform().setLocalPosition({kCell * static_cast<float>(cells - 1) / 2, 0, 0});
        }
    }
    board->addComponent<KavoUtils::GameUtil::GridRep>();
}

void buildPanel(Object* level) {
    Object* panel = Object::create("panel", level);
    for (int i = 0; i < kShapes; ++i) {
        // Pocket centres on the board art, two columns of four.
        const float px = kPanelAt.x - kPanelSize.x / 2 + (i % 2 == 0 ? 1.0f : 3.4f);
        // i / 2 is whole-number division and gives the row. Pocket 5 is in the right column of row
        // 2, counted from 0: x = 3.8 + 3.4 = 7.2, y = 2.475 - 3.4 = -0.925.
        const float py = kPanelAt.y + kPanelSize.y / 2 - 0.775f - 1.7f * static_cast<float>(i / 2);
        Object* slot = Object::create("slot" + std::to_string(i), panel);
        slot->transform().setPosition({px, py, 0});
        Object* number = Object::create("number" + std::to_string(i), slot);
        number->transform().setPosition({px + 0.6f, py, 0});
        auto& digits = number->addComponent<ObjectSequence>();
        for (int d = 0; d <= 9; ++d) {
            Object* digit = KavoUtils::GameUtil::addGameSprite(number, kKind, "digit" + std::to_string(d),
                                                               "digit" + std::to_string(d), {0, 0},
                                                               kPanelOrder, {0.5f, 0.56f});
            digit->transform().setLocalPosition({0, 0, 0});
            digits.children.push_back(digit->handle());
        }
        Object* shape = Object::create("shape" + std::to_string(i), slot);
        shape->transform().setPosition({px - 0.25f, py, 0});
        shape->addComponent<engine::BoxCollider2D>().setSize({1.2f, 1.15f});
        auto& looks = shape->addComponent<ObjectSequence>();
        // Each pocket holds all eight looks at the same centre, with type t at index t - 1, so any
        // pocket can show any shape.
        for (int t = 1; t <= kShapes; ++t)
            looks.children.push_back(
                shapeLook(shape, static_cast<Type>(t), 0.9f, kPanelOrder, 1.15f)->handle());
    }
    panel->addComponent<CastleElementSelector>();
}

Object* buildHeldShape(engine::Scene& scene) {
    Object* held = scene.createObject("bigShapeTemplate");
    auto& looks = held->addComponent<ObjectSequence>();
    // Looks at full cell size match the castle's cells; the limit of 10 is beyond the widest
    // shape, 3.3, so nothing is shrunk.
    for (int t = 1; t <= kShapes; ++t)
        looks.children.push_back(shapeLook(held, static_cast<Type>(t), kCell, kHeldOrder, 10)->handle());
    held->addComponent<PointerFollower>();
    held->setActive(false);
    return held;
}

Object* buildStars(engine::Scene& scene) {
    Object* o = scene.createObject("goodEffect");
    o->transform().setPosition({kCastleX, 0.5f, 0});
    auto& ps = o->addComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.6f;
    // No steady stream: the stars come from the two bursts alone, and the last of them is gone by
    // 0.3 + 1.2 = 1.5 seconds.
    ps.rateOverTime = 0;
    ps.bursts = {{0.f, 30}, {0.3f, 20}};
    ps.lifetimeMin = 0.8f;
    ps.lifetimeMax = 1.2f;
    ps.speedMin = 3.f;
    ps.speedMax = 6.f;
    ps.sizeMin = 0.4f;
    ps.sizeMax = 0.8f;
    ps.spreadAngle = 360;
    ps.gravityModifier = 0.3f;
    ps.colorOverLifetime = true;
    ps.endColor = engine::Color{1, 1, 1, 0};
    ps.sprite = art("star");
    ps.sortingOrder = kHudOrder - 1;
    o->addComponent<KavoUtils::Visual::ParticleSystemCleaner>();
    o->setActive(false);
    return o;
}

void buildCastleBuilder(engine::Scene& scene) {
    KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x9fd8f5));
    KavoUtils::GameUtil::addGameSprite(nullptr, kKind, "background", "background", {0, 0}, kBackOrder,
                                       {19.2f, 10.8f});
    KavoUtils::GameUtil::addGameSprite(nullptr, kKind, "panel", "panel", kPanelAt, 0, kPanelSize);

    // Made once, ahead of the levels, because each CastleLevel is given its handle.
    Object* held = buildHeldShape(scene);
    const auto sprites = cellSprites();

    Object* script = scene.createObject("SCRIPT");
    auto& manager = script->addComponent<CastleLevelManager>();
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        Object* level = scene.createObject("castle" + std::to_string(i));
        // All castles stand on the same plot, so each starts switched off; none is activated here.
        level->setActive(false);
        level->addComponent<CastleLevel>().bigShapeTemplate = held->handle();
        buildCastle(level, kLevels[i], sprites);
        buildPanel(level);
        // The list keeps the order of kLevels. The progress display takes its total from it, so
        // that display has to be built after this loop.
        manager.levels.push_back(level->handle());
    }
    manager.goodEffect = buildStars(scene)->handle();

    Object* restart = KavoUtils::GameUtil::addGameSprite(nullptr, kKind, "restartButton", "restart",
                                                         {7.1f, 4.45f}, kHudOrder, {1.2f, 1.2f});
    restart->addComponent<engine::BoxCollider2D>().setSize({1.3f, 1.3f});
    manager.restartButton = restart->handle();
    manager.lifeHUD = KavoUtils::GameUtil::addLifeHUD(scene, {-7.6f, 4.5f}, 3, kHudOrder, kKind)
                          .handle<KavoUtils::GameUtil::LifeHUD>();
    // The castles finished, beside the hearts.
    manager.progress =
        KavoUtils::GameUtil::addGameProgress(scene, {-4.2f, 4.5f}, static_cast<int>(manager.levels.size()),
                                             kHudOrder, "games/castle_builder/star")
            .handle<KavoUtils::GameUtil::GameProgress>();
    manager.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    manager.popFX = KavoUtils::GameUtil::loadGameSound(kKind, "pop");
    manager.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    manager.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
    manager.restartFX = KavoUtils::GameUtil::loadGameSound(kKind, "restart");
    manager.buildVoice = KavoUtils::GameUtil::loadGameVoice(kKind, "build");
    manager.bravoVoice = KavoUtils::GameUtil::loadGameVoice(kKind, "bravo");

    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.45f}, kHudOrder);
}

}  // namespace

}  // namespace KavoUtils::Games::CastleBuilder

KAVO_GAME(castle_builder, KavoUtils::Games::CastleBuilder::buildCastleBuilder)
