/*
 * Builds the scene of the track game: four stages side by side, prints laid over the first three,
 * and a camera that carries the hearts, progress, badge, hint and close button along.
 * buildPawsGame creates the PawsGame component early and fills in its handles as the objects are
 * made, with one background and one set per stage, so a stage number indexes both lists. cell
 * places the prints by plain arithmetic, so the layout is the same in every game.
 */
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/games/paw_tracks/BadPaws.h"
#include "kavo/games/paw_tracks/PawsGame.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/visual/ObjectSequence.h"

namespace KavoUtils::Games::PawsGame {

namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kKind = "paw_tracks";
// The stages stand side by side, one screen wide each; the last is the fox's den.
constexpr int kStages = 4;
// Prints stay inside their own stage: a print's middle lies at most 7.2 + 0.44 from the stage's
// middle, and half a print more makes about 8.27, short of the 9.6 half width.
constexpr float kStageWidth = 19.2f;
// The fox's print first, then the five other animals'.
constexpr std::array<const char*, 6> kLooks{"print_fox",  "print_bird",   "print_duck",
                                            "print_bear", "print_rabbit", "print_deer"};
// Where the fox's print lies on each stage with prints: a cell of the stage's grid.
constexpr std::array<std::array<int, 2>, kStages - 1> kRightCell{{{5, 1}, {2, 2}, {4, 0}}};
constexpr int kColumns = 7, kGridRows = 4;
constexpr float kPrintSize = 1.25f;
constexpr int kLives = 3;
constexpr int kBackOrder = -10;
constexpr int kPrintOrder = 2;
constexpr int kHudOrder = 30;

Object* sprite(Object* parent, const std::string& name, const std::string& art, Vec2 at, int order,
               Vec2 size = {0, 0}) {
    return KavoUtils::GameUtil::addGameSprite(parent, kKind, name, art, at, order, size);
}

// The middle of a grid cell of a stage, a little off the grid so the prints look scattered.
Vec2 cell(int stage, int c, int r) {
    // The remainders run from 0 to 4, so the shift is at most 0.44 sideways and 0.36 up or down.
    // Stage 0, column 5, row 1: 38 % 5 = 3 gives dx 0.22, 20 % 5 = 0 gives dy -0.36, and the print
    // lies at (5.02, -2.06). Neighbours in a row stay at least 2.4 - 0.66 = 1.74 apart, more than
    // the 1.35 box set in clickable.
    const float dx = static_cast<float>((c * 7 + r * 3 + stage * 5) % 5 - 2) * 0.22f;
    const float dy = static_cast<float>((c * 3 + r * 5 + stage * 2) % 5 - 2) * 0.18f;
    return {-7.2f + 2.4f * static_cast<float>(c) + dx, -3.9f + 2.2f * static_cast<float>(r) + dy};
}

// The box is 0.1 larger than the print, so a press just past the edge still counts.
Object* clickable(Object* o) {
    o->addComponent<engine::BoxCollider2D>().setSize({kPrintSize + 0.1f, kPrintSize + 0.1f});
    o->addComponent<KavoUtils::Events::MouseEventSystem>();
    return o;
}

void buildPawsGame(engine::Scene& scene) {
    Object* camera = KavoUtils::GameUtil::addGameCamera(scene, engine::Color::hex(0x9ad17a));

    Object* gameObject = scene.createObject("PawsGame");
    auto& game = gameObject->addComponent<PawsGame>();
    game.myCamera = camera->getComponent<KavoUtils::Common::KAVOCam>()->handle<KavoUtils::Common::KAVOCam>();

    Object* bad = scene.createObject("badPaws");
    Object* good = scene.createObject("goodPaws");
    game.goodPawHolder = good->handle();
    for (int stage = 0; stage < kStages; ++stage) {
        const float x0 = kStageWidth * static_cast<float>(stage);
        game.backgrounds.push_back(sprite(nullptr, "stage" + std::to_string(stage),
                                          "stage" + std::to_string(stage), {x0, 0}, kBackOrder)
                                       ->handle());
        // The den gets a set too, though an empty one, so that sets stays as long as backgrounds.
        Object* set = Object::create("set" + std::to_string(stage), bad);
        set->transform().setPosition({x0, 0, 0});
        game.sets.push_back(set->handle());
        // kRightCell has no entry for the den, so the lookup below must not be reached for it.
        if (stage == kStages - 1) continue;  // the den: nothing more to find

        const auto right = kRightCell[static_cast<std::size_t>(stage)];
        int n = 0;
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const Vec2 at = cell(stage, c, r);
                // This test must come before the one for bare ground, which would leave out two of
                // the fox's prints: stage 0 has it at column 5, row 1, and (5 + 2 + 0) % 4 is 3;
                // stage 1 at column 2, row 2, and (2 + 4 + 1) % 4 is 3 as well.
                if (c == right[0] && r == right[1]) {
                    // The fox's print points the way on, to the right.
                    Object* print = sprite(good, "urma_buna" + std::to_string(stage), kLooks[0],
                                           {x0 + at.x, at.y}, kPrintOrder, {kPrintSize, kPrintSize});
                    print->transform().setLocalRotation(-90.f);
                    clickable(print);
                    continue;
                }
                if ((c + r * 2 + stage) % 4 == 3) continue;  // bare ground here
                Object* print =
                    Object::create("urma_rea" + std::to_string(stage) + "_" + std::to_string(n++), set);
                print->transform().setLocalPosition({at.x, at.y, 0});
                // A wrong print holds all six looks and shows one of them. Index 0 is the fox's,
                // as in kLooks, so a wrong print with that look would pass for a right one.
                auto& looks = print->addComponent<KavoUtils::Visual::ObjectSequence>();
                for (const char* look : kLooks)
                    looks.children.push_back(
                        sprite(print, look, look, {0, 0}, kPrintOrder, {kPrintSize, kPrintSize})->handle());
                clickable(print);
            }
    }
    // Made last, so every print is there to be dealt a look.
    game.badPawholder = bad->addComponent<BadPaws>().handle<BadPaws>();

    Object* swirl = sprite(nullptr, "vortexEffect", "swirl", {0, 0}, 20, {3.f, 3.f});
    swirl->setActive(false);
    game.vortexEffect = swirl->handle();

    // What travels with the camera: the hearts, the print to look for, the close button.
    auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {-7.9f, 4.5f}, kLives, kHudOrder, kKind);
    lives.object().setParent(camera, true);
    game.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
    auto& progress = KavoUtils::GameUtil::addGameProgress(scene, {-4.4f, 4.5f}, 1, kHudOrder,
                                                          "games/paw_tracks/print_fox");
    progress.object().setParent(camera, true);
    game.progress = progress.handle<KavoUtils::GameUtil::GameProgress>();
    Object* badge = sprite(nullptr, "lookFor", "badge", {0, 4.45f}, kHudOrder, {2.6f, 1.3f});
    badge->setParent(camera, true);
    auto& hint = KavoUtils::GameUtil::addSpokenInstruction(scene, {2.1f, 4.45f}, kHudOrder, 1.2f);
    hint.object().setParent(camera, true);
    game.hint = hint.handle<KavoUtils::GameUtil::SpokenInstruction>();
    game.findVoice = KavoUtils::GameUtil::loadGameVoice(kKind, "find");
    game.foundVoice = KavoUtils::GameUtil::loadGameVoice(kKind, "found");
    KavoUtils::GameUtil::addCloseButton(scene, {8.6f, 4.4f}, kHudOrder)->setParent(camera, true);

    game.bg = KavoUtils::GameUtil::loadGameSound(kKind, "bg");
    game.goodFX = KavoUtils::GameUtil::loadGameSound(kKind, "good");
    game.clickFX = KavoUtils::GameUtil::loadGameSound(kKind, "click");
    game.badFX = KavoUtils::GameUtil::loadGameSound(kKind, "bad");
}

}  // namespace

}  // namespace KavoUtils::Games::PawsGame

// Must stay in this file, because buildPawsGame sits in an unnamed namespace and can't be reached
// from another one.
KAVO_GAME(paw_tracks, KavoUtils::Games::PawsGame::buildPawsGame)
