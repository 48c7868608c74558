// The mahjong pairs scene played headless: partner tiles get related pictures, only uncovered
// tiles take presses, picking and un-picking, right and wrong pairs with their words, the repeat
// button, the heaps one after another to the end either way, a heap too large to play, and
// random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/mahjong_pairs/MahjongLogic.h"
#include "kavo/games/mahjong_pairs/MahjongManager.h"
#include "kavo/games/mahjong_pairs/MahjongPiece.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSceneKit.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::MahjongPairs;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

// Each test starts with the scene loaded and the first heap about to be played. The helpers look
// up the shown heap afresh through the manager, so they follow the game from heap to heap, and
// presses travel through injected mouse input rather than direct calls.
class MahjongPairsTest : public kavotest::GameSceneTest {
protected:
    // The scene has to be registered and the chapter opened before loadScene, and the asserts stop
    // the setup before a missing object is dereferenced.
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap2game2", "mahjong_pairs"));
        openChapterAtGame(2, "cap2game2", "cap2gameintro2");
        SceneManager::loadScene("cap2game2");
        Object* host = nullptr;
        // The object may take some frames to appear, so up to ten are tried. The step in the loop
        // header also runs after the successful find, so the host has had one more frame before
        // its component is read.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step()) host = Object::find("SCRIPT");
        ASSERT_NE(host, nullptr);
        manager = host->getComponent<MahjongManager>();
        ASSERT_NE(manager, nullptr);
        // The raw pointer cannot tell whether the manager still exists after the game leaves the
        // scene. Loops that may outlive it test this handle first.
        alive = manager->handle<MahjongManager>();
        runtime->step();
        runtime->step();
    }

    // Reads through the manager, so it may be called only while that exists. Once currentLevel
    // moves on, the same call gives the next heap, so a pointer kept from before refers to the old
    // one.
    MahjongLogic* level() { return manager->levels[static_cast<std::size_t>(manager->currentLevel)].get(); }
    // Empty handles are skipped, so an index in this list need not match the index in allPieces.
    std::vector<MahjongPiece*> pieces() {
        std::vector<MahjongPiece*> all;
        for (const auto& p : level()->allPieces)
            if (p) all.push_back(p.get());
        return all;
    }
    MahjongPiece* piece(int i) { return level()->allPieces[static_cast<std::size_t>(i)].get(); }
    // Three conditions must hold together: the tile and its parents are active, its collider is
    // on, and eventProcessed is set. It does not look at the heap's canClick, so a tile can count
    // as pickable while the heap still ignores presses.
    static bool pickable(const MahjongPiece* p) {
        return p->object().activeInHierarchy() && p->myCollider->enabled() && p->eventProcessed;
    }
    /// A press and release at a point of the world, as a child's mouse gives it.
    void pressAt(engine::Vec2 at) {
        // Positions in the tests are world points, while the injected mouse works in screen
        // points, so the main camera converts them.
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen(at));
        engine::Input::injectMouseButton(0, true);
        // The button is held for one frame and released in the next, so that the game sees both
        // edges. A press therefore costs two frames of game time.
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    // A failed assert here returns from the helper only; the calling test carries on.
    void press(const Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 at = o->transform().position();
        pressAt({at.x, at.y});
    }
    /// A press on the middle of a tile's face.
    void press(const MahjongPiece* p) {
        ASSERT_NE(p, nullptr);
        const engine::Vec3 at = p->object().transform().position();
        // The face is centred on the collider, not on the object's own position, so the collider's
        // offset is added.
        const engine::Vec2 offset = p->myCollider->offset();
        pressAt({at.x + offset.x, at.y + offset.y});
    }
    // Steps frames until the shown heap accepts clicks or the given game seconds run out. The
    // handle is tested before level() because the manager may vanish during a step. False means
    // either a timeout or that the manager is gone.
    bool waitForClicks(double seconds = 3) {
        const double until = engine::Time::time() + seconds;
        while (alive && !level()->canClick && engine::Time::time() < until) runtime->step();
        return alive && level()->canClick;
    }
    /// Two pickable tiles; partners or not as asked.
    std::pair<MahjongPiece*, MahjongPiece*> freeTwo(bool partners) {
        // Tries the tiles in heap order and returns the first match, so the choice is repeatable
        // for a given heap. Comparing the partner test with the flag serves both requests: true
        // demands a's partner, false demands some other tile. Two null pointers mean there is no
        // such pair.
        for (MahjongPiece* a : pieces())
            for (MahjongPiece* b : pieces())
                if (a != b && pickable(a) && pickable(b) && (a->pair.get() == b) == partners) return {a, b};
        return {nullptr, nullptr};
    }
    /// Clears the shown heap pair by pair.
    void clearLevel() {
        const int shown = manager->currentLevel;
        // The loop ends when the manager goes or shows another heap. The guard stops a heap that
        // makes no progress; 20 rounds are enough, since a playable heap has at most 13 pairs and
        // each round removes one.
        for (int guard = 0; guard < 20 && alive && manager->currentLevel == shown; ++guard) {
            auto [a, b] = freeTwo(true);
            // Taking the first free pair each time has to be enough to empty the heap. If the
            // remaining tiles block one another, this assert reports it.
            ASSERT_NE(a, nullptr) << "heap " << shown << " has no free pair left";
            press(a);
            press(b);
            // After a pair the heap must accept clicks again, unless that pair ended the game or
            // brought up another heap. The wait comes first because it does the stepping, and the
            // handle is tested before currentLevel is read.
            ASSERT_TRUE(waitForClicks() || !alive || manager->currentLevel != shown);
            // One more frame lets newly uncovered tiles become pickable before freeTwo looks
            // again.
            runtime->step();
        }
    }
    // Counts messages whose whole text matches, so "bad hit" does not count a longer message
    // containing it.
    int logged(const std::string& text) {
        const auto all = console.messages();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text == text; }));
    }
    int errors() {
        // Exceptions are logged under a type of their own, so both types are added.
        return console.count(engine::LogType::Error, "") + console.count(engine::LogType::Exception, "");
    }
    std::string outro() {
        auto request = MovieConfig::Consume();
        // With no movie requested the result is empty text, which lets a test also check that the
        // game has not ended yet.
        return request ? request->targetMovie : "";
    }
    std::vector<std::string> voicesPlaying() {
        std::vector<std::string> names;
        // Only the voice layer is looked at, and a sound listed there counts only while it is
        // playing.
        for (const auto& s : SoundManager::current()->getAudibleSoundsByLayer(SoundManager::VOICE))
            if (s->isPlaying()) names.push_back(s->Name());
        return names;
    }
    int lives() { return manager->lifeHUD->_currentLifes; }

    MahjongManager* manager = nullptr;
    engine::Handle<MahjongManager> alive;
};

// Each heap is checked in its untouched state and then cleared, because that is how the next one
// comes to be shown.
TEST_F(MahjongPairsTest, PartnersShowRelatedPicturesAndOnlyUncoveredTilesArePickable) {
    for (int shown = 0; shown < static_cast<int>(manager->levels.size()); ++shown) {
        ASSERT_EQ(manager->currentLevel, shown);
        MahjongLogic* logic = level();
        // Each tile pair needs a picture pair of its own, so a heap can have no more pairs than
        // there are picture pairs.
        EXPECT_LE(logic->pairCount(), kPicturePairs);
        EXPECT_EQ(logic->allPairs.size(), static_cast<std::size_t>(logic->pairCount()));
        std::set<int> picturePairs;
        for (MahjongPiece* p : pieces()) {
            ASSERT_NE(p->pair.get(), nullptr);
            EXPECT_EQ(p->pair->pair.get(), p) << "partners are linked both ways";
            const int mine = p->picture(), theirs = p->pair->picture();
            // Integer division gives partners the same number: pictures 6 and 7 both give 3, while
            // 7 and 8 give 3 and 4 and do not belong together.
            EXPECT_EQ(mine / 2, theirs / 2) << "2k goes with 2k + 1";
            EXPECT_NE(mine, theirs);
            // Both partners insert the same number, so the set ends with one entry per tile pair.
            // Two pairs sharing pictures would leave it smaller than pairCount.
            picturePairs.insert(mine / 2);
            EXPECT_EQ(pickable(p), !p->isCovered()) << p->object().name();
            for (const auto& above : p->covering) EXPECT_TRUE(above->object().activeSelf());
        }
        EXPECT_EQ(picturePairs.size(), static_cast<std::size_t>(logic->pairCount()))
            << "no two tile pairs of a heap share pictures";
        // Every other heap is hidden.
        for (std::size_t other = 0; other < manager->levels.size(); ++other)
            EXPECT_EQ(manager->levels[other]->object().activeSelf(),
                      other == static_cast<std::size_t>(shown));
        clearLevel();
    }
}

// Follows one pair of non-partner tiles through the whole test. The steps build on each other: the
// repeat button needs a word said earlier, and the wrong pair needs the first pick undone.
TEST_F(MahjongPairsTest, PickingSayingUnpickingAndTheRepeatButton) {
    MahjongLogic* logic = level();
    Object* repeat = logic->reloadSoundBtn.get();
    ASSERT_NE(repeat, nullptr);
    EXPECT_FALSE(logic->canClickOnReload) << "no word said yet";
    // The button can be pressed from the start, but without a word to repeat it must stay silent.
    press(repeat);
    EXPECT_TRUE(voicesPlaying().empty());

    auto [a, b] = freeTwo(false);
    ASSERT_NE(a, nullptr);
    press(a);
    EXPECT_EQ(logic->selected1, a);
    EXPECT_TRUE(a->effect->effects.rgbTintEnabled) << "the picked tile is lit";
    EXPECT_EQ(logged("Add sound here(" + std::to_string(a->picture()) + ")!"), 1);
    const std::string word = "word" + std::to_string(a->picture());
    // The picture number is also the index of the spoken clip, so the tile's picture decides which
    // word is heard.
    const auto clip = logic->minden[static_cast<std::size_t>(a->picture())];
    // The press has already used two frames. A clip of almost no length could be over by now, and
    // the check for a playing voice would then mean nothing.
    ASSERT_GT(clip->Length(), 0.1f) << "the spoken word was made";
    EXPECT_EQ(voicesPlaying().size(), 1u);

    // The repeat button says the same word again after it has ended.
    runtime->stepSeconds(clip->Length() + 0.1f);
    EXPECT_TRUE(voicesPlaying().empty());
    EXPECT_TRUE(logic->canClickOnReload);
    press(repeat);
    EXPECT_EQ(voicesPlaying().size(), 1u);
    // The clip has ended by now, so the single voice heard comes from the repeat button, and curNr
    // shows that it is still this tile's word.
    EXPECT_EQ(logic->curNr, a->picture());

    // The same tile again: un-picked, nothing lost.
    press(a);
    EXPECT_EQ(logic->selected1, nullptr);
    EXPECT_FALSE(a->effect->effects.rgbTintEnabled);
    // Un-picking is not a wrong answer, so all five lives remain.
    EXPECT_EQ(lives(), 5);

    // Two tiles that are not partners: a life, both free again, the repeat button off.
    press(a);
    // The tile a was picked again just before, so this second press completes a pair and has it
    // judged at once.
    press(b);
    EXPECT_EQ(logged("Bad pair"), 1);
    EXPECT_EQ(logged("bad hit"), 1);
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(logic->selected1, nullptr);
    EXPECT_EQ(logic->selected2, nullptr);
    EXPECT_FALSE(a->effect->effects.rgbTintEnabled || b->effect->effects.rgbTintEnabled);
    EXPECT_TRUE(a->object().activeSelf() && b->object().activeSelf());
    EXPECT_FALSE(logic->canClickOnReload);
    EXPECT_EQ(logic->curNr, b->picture()) << "the second tile's word was said";
    EXPECT_EQ(errors(), 0);
}

TEST_F(MahjongPairsTest, ARightPairGoesWithSmileysAndUncoversTheTilesBelow) {
    MahjongLogic* logic = level();
    // A top tile and the tiles under it.
    MahjongPiece* top = nullptr;
    MahjongPiece* below = nullptr;
    for (MahjongPiece* p : pieces())
        if (p->isCovered() && p->covering.size() == 1) {
            below = p;
            top = p->covering.front().get();
            break;
        }
    ASSERT_NE(below, nullptr);
    // The top tile can leave only together with its partner, so the partner must be free too or
    // the rest of the test could not be played.
    ASSERT_TRUE(pickable(top->pair.get())) << "the heap starts with this pair free";

    // A press on the covered tile's visible part shakes it and picks nothing.
    const engine::Vec3 at = below->object().transform().position();
    const engine::Vec3 over = top->object().transform().position();
    // Moves away from the covering tile on both axes to reach the part left visible. With below at
    // (0, 0) and top at (0.3, 0.3) the point is (-0.7, -0.8), outside the top tile's overlap.
    const engine::Vec2 visible{at.x + (at.x < over.x ? -0.7f : 0.7f), at.y + (at.y < over.y ? -0.8f : 0.8f)};
    pressAt(visible);
    EXPECT_EQ(logic->selected1, nullptr);
    EXPECT_TRUE(engine::Tweens::isTweening(below->object())) << "the covered tile shakes";

    press(top);
    press(top->pair.get());
    EXPECT_EQ(logged("Good pair"), 1);
    EXPECT_FALSE(top->object().activeSelf());
    EXPECT_EQ(logic->solvedPairs, 1);
    EXPECT_EQ(logic->progress->text(), "1 / " + std::to_string(logic->pairCount()));
    EXPECT_FALSE(logic->canClick) << "the smileys fly first";
    EXPECT_NE(Object::find("smileys(Clone)"), nullptr) << "a smiley burst flies";

    // The uncovered tile takes a press in the frame after; until the smileys end none reacts.
    EXPECT_TRUE(pickable(below) || !below->isCovered());
    // Even if the tile itself is ready, canClick is still false, so this press must not pick it.
    // The same press succeeds after the wait.
    press(below);
    EXPECT_EQ(logic->selected1, nullptr);
    ASSERT_TRUE(waitForClicks());
    EXPECT_TRUE(pickable(below));
    press(below);
    EXPECT_EQ(logic->selected1, below);
    EXPECT_EQ(lives(), 5);
}

// Plays the whole game without a mistake, checking the pair counter at each heap's start and the
// end messages only once the last heap is gone.
TEST_F(MahjongPairsTest, ClearingEveryHeapWinsOnceAfterTheLastSmileys) {
    const int heaps = static_cast<int>(manager->levels.size());
    ASSERT_GE(heaps, 3);
    for (int shown = 0; shown < heaps && alive; ++shown) {
        EXPECT_EQ(manager->currentLevel, shown);
        // Each heap counts its own pairs in the one display, from its start.
        runtime->stepFrames(3);
        MahjongLogic* heap = level();
        ASSERT_TRUE(heap->progress);
        EXPECT_EQ(heap->progress->text(), "0 / " + std::to_string(heap->pairCount()));
        clearLevel();
    }
    // Both messages come once for every heap, the last one included, while the winning end comes a
    // single time.
    EXPECT_EQ(logged("Level Done!"), heaps);
    EXPECT_EQ(logged("Level going up!"), heaps);
    EXPECT_EQ(logged("End game good!"), 1);
    EXPECT_EQ(outro(), "c2o2g.mp4");
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(MahjongPairsTest, TheLastLifeLosesTheGameOnce) {
    MahjongLogic* logic = level();
    auto [a, b] = freeTwo(false);
    ASSERT_NE(a, nullptr);
    // A wrong pair leaves both tiles in place and free, so the same two can be used again. Five
    // rounds use up the five lives.
    for (int n = 0; n < 5; ++n) {
        press(a);
        press(b);
    }
    EXPECT_EQ(logged("Bad pair"), 5);
    // Only the four mistakes that leave a life log this. The fifth logs the lost end instead.
    EXPECT_EQ(logged("bad hit"), 4);
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_TRUE(logic->isGameDead());
    EXPECT_FALSE(logic->canClick);
    EXPECT_EQ(outro(), "c2o2b.mp4");
    // Presses while the game leaves change nothing.
    if (alive && a->object().activeInHierarchy()) {
        press(a);
        press(b);
    }
    EXPECT_EQ(logged("Bad pair"), 5);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(MahjongPairsTest, RandomPressesPlayWithoutErrors) {
    // A wrong pair takes two tile presses and costs one life, so 150 presses can make at most 75
    // mistakes. With 100 lives the game cannot be lost along the way.
    manager->lifeHUD->_currentLifes = 100;
    // The fixed seed makes a run repeatable, so a failure can be played again.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-7.f, 7.f), y(-4.5f, 4.6f);
    // Stops early if the random presses finish the game and another scene takes over.
    for (int n = 0; n < 150 && SceneManager::activeSceneName() == "cap2game2"; ++n) {
        const float px = x(rng), py = y(rng);
        if (px > 8.f && py > 3.8f) continue;  // not the close button
        pressAt({px, py});
        runtime->stepSeconds(0.05f);
    }
    // Without this check the test would also pass if every press missed the tiles.
    EXPECT_GT(logged("Bad pair") + logged("Good pair"), 0) << "the presses reached the tiles";
    EXPECT_EQ(errors(), 0);
}

// A heap of more tile pairs than there are picture pairs cannot be played: it is refused with
// an error and the game goes on with the next heap.
class OversizedHeapTest : public kavotest::GameSceneTest {};

// Builds a small scene by hand with one heap too large and one playable, and expects the manager
// to pass over the first without ending the game.
TEST_F(OversizedHeapTest, IsRefusedAndTheNextHeapIsShown) {
    engine::SceneManager::registerScene("oversized", [](engine::Scene& scene) {
        KavoUtils::GameUtil::addGameCamera(scene, engine::Color::white());
        auto& manager = scene.createObject("SCRIPT")->addComponent<MahjongManager>();
        auto& lives = KavoUtils::GameUtil::addLifeHUD(scene, {0, 4}, 3, 10);
        manager.lifeHUD = lives.handle<KavoUtils::GameUtil::LifeHUD>();
        // The order matters: the 14-pair heap takes level 0 and the one-pair heap level 1, so the
        // manager meets the refused heap first.
        for (int pairsInHeap : {kPicturePairs + 1, 1}) {
            Object* heap = scene.createObject("heap" + std::to_string(pairsInHeap));
            std::vector<MahjongPiece*> tiles;
            for (int i = 0; i < 2 * pairsInHeap; ++i) {
                Object* tile = Object::create("t" + std::to_string(i), heap);
                auto& p = tile->addComponent<MahjongPiece>();
                auto& box = tile->addComponent<engine::BoxCollider2D>();
                box.setEnabled(false);
                p.myCollider = box.handle<engine::BoxCollider2D>();
                tiles.push_back(&p);
            }
            // Neighbours become partners, 0 with 1 and 2 with 3, and are linked in both
            // directions, as the game's own heaps are.
            for (std::size_t i = 0; i + 1 < tiles.size(); i += 2) {
                tiles[i]->pair = tiles[i + 1]->handle<MahjongPiece>();
                tiles[i + 1]->pair = tiles[i]->handle<MahjongPiece>();
            }
            manager.levels.push_back(heap->addComponent<MahjongLogic>().handle<MahjongLogic>());
            // Both heaps start hidden, so finding the second one active later proves that the
            // manager showed it.
            heap->setActive(false);
        }
    });
    SceneManager::loadScene("oversized");
    runtime->stepSeconds(0.2f);
    Object* script = Object::find("SCRIPT");
    ASSERT_NE(script, nullptr);
    auto* manager = script->getComponent<MahjongManager>();
    EXPECT_EQ(console.count(engine::LogType::Error, "14 tile pairs, more than the 13 picture pairs"), 1);
    EXPECT_EQ(manager->currentLevel, 1);
    MahjongLogic* next = manager->levels[1].get();
    EXPECT_TRUE(next->object().activeSelf());
    EXPECT_TRUE(next->playable());
    EXPECT_EQ(next->allPairs.size(), 1u);
    EXPECT_FALSE(manager->levels[0]->playable());
    EXPECT_TRUE(manager->levels[0]->allPairs.empty()) << "no picture drawn for the refused heap";
    // Refusing a heap must not count as losing the game.
    EXPECT_FALSE(manager->isGameDead());
}

}  // namespace
