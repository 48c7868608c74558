// The chapter's song screen ("AudioPlayer") with a real song file, the real sound manager on the
// null audio device, and the settings in a fresh data root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponent.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/scenes/PlayerScenes.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/AudioPlayer.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::AudioPlayer;
using KavoUtils::Interface::Data::SaveDataManager;

namespace {

// Used both to make the song and to check positions, so the expected values follow a change of
// length.
constexpr float kSongSeconds = 2.f;

class AudioPlayerTest : public kavotest::HeadlessTest {
protected:
    // The order matters: the song and the contents path must be in place before a test opens the
    // scene, and the settings must be installed before a volume can be saved.
    void SetUp() override {
        HeadlessTest::SetUp();
        // The first chapter's song: a two-second tone in the package contents.
        contents = dataRoot.str() + "/contents";
        std::filesystem::create_directories(contents + "/Songs");
        // sox generates the tone without an input file. The path stands in single quotes so that
        // spaces in the data root do not split it.
        const std::string cmd = "sox -n -r 44100 -c 1 '" + contents + "/Songs/cap1.wav' synth " +
                                std::to_string(kSongSeconds) + " sine 440 vol 0.5";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox could not make the song";
        Paths::setContentsPath(contents);
        SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        KavoUtils::Interface::registerPlayerScenes();
        // Gives the Back button a scene to arrive at; one object is enough, since the tests check
        // just the scene's name.
        SceneManager::registerScene("Interface_Capitol", [](Scene& s) { s.createObject("ChapterMarker"); });

        Object* product = Object::create("PRODUCT_CONFIG");
        // The object stays inactive until its configuration is loaded, so that activating it finds
        // the data complete.
        product->setActive(false);
        std::string error;
        ASSERT_TRUE(product->addComponent<KavoUtils::Interface::ProductConfig>().loadFromFile(
            Paths::assetsPath() + "/product/product.json", error));
        product->setActive(true);
        KavoUtils::Data::installSavedSettings();
        // Differs from full volume, so a player that ignored the saved setting would be noticed.
        settings()->setMovieVolume(0.4f);
    }
    static KavoUtils::Data::ISettings* settings() { return KavoUtils::Data::SettingsFactory::Settings(); }
    // Loads the screen and steps two frames before looking for the player in the active scene. The
    // result can be null, which is why the tests assert it first.
    AudioPlayer* open() {
        SceneManager::loadScene("AudioPlayer");
        runtime->stepFrames(2);
        return SceneManager::activeScene().findComponent<AudioPlayer>();
    }
    bool shown(const char* name) const {
        // A missing object counts as not shown, the same as one that is inactive itself or below
        // an inactive parent.
        Object* o = SceneManager::activeScene().find(name);
        return o && o->activeInHierarchy();
    }
    /// Presses on the seek bar at `t` of its length and releases there.
    void dragSeekBarTo(AudioPlayer& player, float t) {
        Graphic& g = *player.seekBar->object().getComponent<Graphic>();
        const Rect r = g.canvasRect();
        // The point lies at the fraction t of the bar's width and at half its height. It is
        // computed on the canvas, but input is injected in screen coordinates, hence the
        // conversion.
        Input::injectMousePosition(g.canvas()->canvasToScreen({r.x + r.w * t, r.y + r.h / 2}));
        // Lets the pointer arrive over the bar a frame before the button goes down.
        runtime->step();
        Input::injectMouseButton(0, true);
        // The press must be seen for at least a frame before the release, or there would be no
        // drag to end.
        runtime->stepFrames(2);
        Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    }
    std::string contents;
};

TEST_F(AudioPlayerTest, SongStartsByItselfAtTheSavedMovieVolume) {
    AudioPlayer* player = open();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->sound, nullptr);
    EXPECT_TRUE(player->sound->isPlaying());
    EXPECT_EQ(player->sound->Sound()->ParentLayer()->Name(), "VOICE");
    // Equals the setting saved in SetUp, without a further reduction by clip or layer.
    EXPECT_FLOAT_EQ(player->sound->ActualVolume(), 0.4f);
    EXPECT_FLOAT_EQ(player->volume->value(), 0.4f);
    // The bar is scaled in seconds, so its value can be compared directly with a position in the
    // song.
    EXPECT_NEAR(player->seekBar->maxValue, kSongSeconds, 0.01f);
    EXPECT_TRUE(shown("PauseButton"));
    EXPECT_FALSE(shown("PlayButton"));
    EXPECT_TRUE(shown("Capitol1"));
    EXPECT_FALSE(shown("Capitol2")) << "the first chapter's picture only";

    // Moving the slider has to reach two places: the sound that is playing and the saved setting.
    player->volume->setValue(0.7f);
    EXPECT_FLOAT_EQ(player->sound->ActualVolume(), 0.7f);
    EXPECT_FLOAT_EQ(settings()->MovieVolume(), 0.7f) << "shared with the movies";
}

TEST_F(AudioPlayerTest, ReleasingTheSeekBarWhilePausedMovesWithoutResuming) {
    AudioPlayer* player = open();
    ASSERT_NE(player, nullptr);
    player->pauseButton->click();
    EXPECT_FALSE(player->sound->isPlaying());
    EXPECT_TRUE(shown("PlayButton"));
    dragSeekBarTo(*player, 0.5f);
    EXPECT_FALSE(player->seeking);
    // Half of the two-second song is 1 second; the tolerance covers the pointer's precision on the
    // bar.
    EXPECT_NEAR(player->sound->Position(), kSongSeconds * 0.5f, 0.1f);
    EXPECT_FALSE(player->sound->isPlaying()) << "still paused";
    // One drag must log one start and one stop, so repeated handling of the same press or release
    // would fail here.
    EXPECT_EQ(console.count(LogType::Log, "should start seeking!"), 1);
    EXPECT_EQ(console.count(LogType::Log, "should stop seeking!"), 1);

    // While it plays, a release moves it and it plays on from there.
    player->playButton->click();
    dragSeekBarTo(*player, 0.75f);
    EXPECT_TRUE(player->sound->isPlaying());
    // The release is at 1.5 seconds and the song moves on from there, so a lower bound of 1.2 is
    // checked. Starting over would give a position near 0.
    EXPECT_GT(player->sound->Position(), kSongSeconds * 0.6f) << "not started over";
}

TEST_F(AudioPlayerTest, AfterTheEndPlayStartsANewInstanceFromTheStart) {
    AudioPlayer* player = open();
    ASSERT_NE(player, nullptr);
    // Remembered to tell the instance after the replay from this one.
    auto first = player->sound;
    // The extra 0.2 seconds leaves time for the completion to reach the screen.
    runtime->stepSeconds(kSongSeconds + 0.2f);
    // After the end the player lets go of its sound, so code using this field has to allow for
    // null.
    EXPECT_EQ(player->sound, nullptr);
    EXPECT_TRUE(shown("PlayButton"));
    EXPECT_FALSE(shown("PauseButton"));
    EXPECT_FLOAT_EQ(player->seekBar->value(), 0.f);

    player->playButton->click();
    ASSERT_NE(player->sound, nullptr);
    EXPECT_NE(player->sound, first);
    EXPECT_TRUE(player->sound->isPlaying());
    EXPECT_LT(player->sound->Position(), 0.2f);

    // Stopping leaves the same state as reaching the end: no sound, and the play button back.
    player->stopButton->click();
    EXPECT_EQ(player->sound, nullptr);
    EXPECT_TRUE(shown("PlayButton"));
}

TEST_F(AudioPlayerTest, BackGoesToTheChapterInterface) {
    AudioPlayer* player = open();
    ASSERT_NE(player, nullptr);
    // The handler is called directly with the event type, so no pointer position is involved.
    player->goBack(player->backBtn.get(), KavoUtils::Events::MouseEventType::DOWN);
    runtime->stepFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "AudioPlayer") << "a press alone does not leave";
    player->goBack(player->backBtn.get(), KavoUtils::Events::MouseEventType::CLICK);
    // The scene change takes effect while frames are stepped, not inside the click.
    runtime->stepFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Interface_Capitol");
}

TEST_F(AudioPlayerTest, MissingSongLeavesAWorkingScreen) {
    // Must happen before the screen opens, because the song starts by itself there.
    std::filesystem::remove(contents + "/Songs/cap1.wav");
    Resources::reset();
    AudioPlayer* player = open();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(console.contains("AUDIO:")) << "the missing song is reported";
    runtime->stepFrames(5);
    // Both buttons are pressed with no song available; neither may bring the screen down or leave
    // the scene.
    player->playButton->click();
    player->stopButton->click();
    runtime->stepFrames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "AudioPlayer");
}

}  // namespace
