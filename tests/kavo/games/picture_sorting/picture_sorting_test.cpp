// The picture sorting scene played headless: pictures taken by their albums through the pointer
// set after set, a wrong album costing a life once per picture, the end of the game either way,
// and random clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/picture_sorting/PictureSorting.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"

using namespace KavoUtils::Games::PictureSorting;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;

namespace {

// The album tag a picture's name ends with ("dog_A" -> 'A').
char tagOf(const std::string& name) {
    return name.size() >= 2 && name[name.size() - 2] == '_' ? name.back() : '?';
}

class PictureSortingTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game3", "picture_sorting"));
        openChapterAtGame(4, "cap4game3", "cap4gameintro3");
        SceneManager::loadScene("cap4game3");
        Object* host = nullptr;
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step())
            host = Object::find("PictureSorting");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<PictureSorting>();
        alive = game->handle<PictureSorting>();
        runtime->stepSeconds(0.5f);
    }

    /// The album the picture of the turn belongs to, read from the names the scene shows.
    int rightAlbum() {
        const char tag = tagOf(game->pictureName(game->counter));
        for (int a = 0; a < kPlaces; ++a)
            if (tagOf(game->titleName(a)) == tag) return a;
        return -1;
    }
    int wrongAlbum(int nth) {
        const int right = rightAlbum();
        for (int a = 0; a < kPlaces; ++a)
            if (a != right && nth-- == 0) return a;
        return -1;
    }
    /// A press and release on the middle of album `a`'s cover, as a child's mouse gives it.
    void clickAlbum(int a) { clickAt(game->initPosAlbum[static_cast<std::size_t>(a)]); }
    void clickAt(engine::Vec3 p) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y - 1.2f}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    int lives() { return game->lifeHUD->_currentLifes; }

    PictureSorting* game = nullptr;
    engine::Handle<PictureSorting> alive;
};

TEST(PictureSortingRules, AnAlbumTakesThePicturesOfItsTag) {
    struct Case {
        const char* title;
        const char* picture;
        bool same;
    };
    for (const Case& c :
         {Case{"cat_A", "dog_A", true}, Case{"cat_A", "dog_B", false}, Case{"teddy_bear_D", "kite_D", true},
          Case{"fir_tree_B", "tower_block_C", false}, Case{"cat", "dog", false}, Case{"cat_A", "", false}})
        EXPECT_EQ(sameAlbum(c.title, c.picture), c.same) << c.title << " / " << c.picture;
    EXPECT_EQ(pictureOf("teddy_bear_D"), "teddy_bear");
    EXPECT_EQ(pictureOf("fir_tree_A"), "fir_tree");
    EXPECT_EQ(pictureOf("cat"), "cat");
}

// Four sets of four, each with a theme of its own and four different albums; presses during the
// half second after a right album go nowhere; the sixteenth picture wins.
TEST_F(PictureSortingTest, SixteenRightAlbumsWinSetAfterSet) {
    // The first picture says its name as its turn starts.
    const auto voices = KavoUtils::Sound::SoundManager::current()->getAudibleSoundsByLayer(
        KavoUtils::Sound::SoundManager::VOICE);
    ASSERT_FALSE(voices.empty());
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(),
                            [](const auto& v) { return v->isPlaying() && v->Length() > 0.2f; }));
    std::set<int> themes;
    for (int set = 0; set < kSetsToWin; ++set) {
        themes.insert(game->softNr);
        std::set<char> albumTags;
        for (int a = 0; a < kPlaces; ++a) albumTags.insert(tagOf(game->titleName(a)));
        EXPECT_EQ(albumTags, (std::set<char>{'A', 'B', 'C', 'D'})) << "set " << set;
        for (int turn = 0; turn < kPlaces; ++turn) {
            ASSERT_EQ(game->counter, turn);
            EXPECT_TRUE(game->hightLight[static_cast<std::size_t>(turn)]->activeSelf());
            const int right = rightAlbum();
            ASSERT_GE(right, 0) << game->pictureName(turn) << " has an album";
            const int oks = logged("ok");
            clickAlbum(right);
            ASSERT_EQ(logged("ok"), oks + 1) << "set " << set << " turn " << turn;
            EXPECT_EQ(game->progress->text(), std::to_string(set * kPlaces + turn + 1) + " / 16");
            if (set == 0 && turn == 0) {
                // Straight after: the next picture has not had its turn yet.
                clickAlbum(wrongAlbum(0));
                clickAlbum(right);
                EXPECT_EQ(logged("ok"), oks + 1);
                EXPECT_EQ(logged("bad hit"), 0);
            }
            if (set == kSetsToWin - 1 && turn == kPlaces - 1) break;
            runtime->stepSeconds(turn == kPlaces - 1 ? 1.9f : 0.6f);
        }
    }
    EXPECT_EQ(themes.size(), 4u) << "every theme once";
    EXPECT_EQ(lives(), 3);
    runtime->stepSeconds(0.6f);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "c4o3g.mp4");
    EXPECT_EQ(errors(), 0);
}

TEST_F(PictureSortingTest, AWrongAlbumCostsOneLifeOncePerPictureAndTheLastLifeLoses) {
    const int first = wrongAlbum(0);
    clickAlbum(first);
    clickAlbum(first);
    EXPECT_EQ(lives(), 2) << "the same wrong album twice costs one life";
    EXPECT_EQ(logged("bad hit"), 1);
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 16");

    // The picture still goes to its album, and the next picture may try the album again.
    const int took = rightAlbum();
    clickAlbum(took);
    EXPECT_EQ(logged("ok"), 1);
    // While it flies there, another album pressed only shakes.
    const int other = (took + 1) % kPlaces;
    clickAlbum(other);
    EXPECT_TRUE(engine::Tweens::isTweening(*game->albumCovers[static_cast<std::size_t>(other)].get()));
    EXPECT_EQ(logged("ok") + logged("bad hit"), 2);
    runtime->stepSeconds(0.6f);
    ASSERT_EQ(game->counter, 1);
    clickAlbum(wrongAlbum(0));
    EXPECT_EQ(lives(), 1);
    const auto albums = game->initPosAlbum;
    clickAlbum(wrongAlbum(1));
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_EQ(outro(), "c4o3b.mp4");

    // Presses while the game ends: nothing more happens, and it ends once.
    for (const engine::Vec3& album : albums)
        if (alive) clickAt(album);
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(PictureSortingTest, RandomClicksPlayWithoutErrors) {
    game->lifeHUD->_currentLifes = 100;  // so the clicking goes on for a while
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.f, 9.f), y(-5.f, 4.f);
    for (int n = 0; n < 80 && SceneManager::activeSceneName() == "cap4game3"; ++n) {
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.15f);
    }
    // About one click in eight lands on an album while it takes pictures (7 to 16 of 80 over
    // forty layouts).
    EXPECT_GE(logged("ok") + logged("bad hit"), 5) << "clicks reached the albums through the pointer";
    if (alive) {
        EXPECT_EQ(lives() + logged("bad hit"), 100);
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
