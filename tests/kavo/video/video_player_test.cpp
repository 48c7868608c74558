// The "VideoPlayer" scene with real movies (made with ffmpeg for this run), the real media
// player headless, the Navigator with its loading screen, and files in a fresh data root.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MpvLibrary.h"
#include "kavo/app/StartupServices.h"
#include "kavo/common/KAVOCam.h"
#include "kavo/common/SortingLayerNames.h"
#include "kavo/data/SaveDataManager.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/interface/NameSayer.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/scenes/PlayerScenes.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/shell/LoadingScreen.h"
#include "kavo/shell/Navigator.h"
#include "kavo/shell/SceneInitMonitor.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/ChapterNavigation.h"
#include "kavo/video/FullscreenPlayer.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/video/VideoControlsManager.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::Data::SaveDataManager;
using KavoUtils::Interface::Navigation::Navigator;
using KavoUtils::Interface::Video::FullscreenPlayer;
using KavoUtils::Interface::Video::MovieConfig;
namespace fs = std::filesystem;

namespace {

// The movies of this run: made once, shared by every case.
class Movies {
public:
    // The function's static object is built on the first call, so ffmpeg runs once per test
    // process and later cases reuse the same files.
    static const Movies& get() {
        static Movies movies;
        return movies;
    }
    /// The contents folder, and in it the Romanian movie folder the demo product names.
    std::string contents, folder;
    // Stays false unless all three ffmpeg runs succeed. SetUp asserts it, so a machine that cannot
    // make the movies reports that instead of failing in each case's own checks.
    bool ok = false;

private:
    Movies() {
        contents = dir.str();
        folder = contents + "/movies/ro";
        fs::create_directories(folder);
        // A 4:3 picture (so a 16:9 view shows bars at its sides): blue with a white block where
        // a title would be, and a steady tone.
        auto make = [&](const std::string& name, double seconds) {
            // The block covers x 100 to 219 and y 90 to 149 of the 320 x 240 picture, which puts
            // the picture's centre inside it. The screenshot case relies on this. With -nostdin
            // ffmpeg leaves the test runner's input alone.
            const std::string cmd =
                "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                "color=c=0x2b6cb0:size=320x240:rate=25:duration=" +
                std::to_string(seconds) +
                " -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
                " -vf drawbox=x=100:y=90:w=120:h=60:color=white:t=fill -c:v libx264 -pix_fmt yuv420p -c:a "
                "aac "
                "-shortest '" +
                folder + "/" + name + "'";
            return std::system(cmd.c_str()) == 0;
        };
        // The lengths matter to the cases: the seek bar is expected to span 3 seconds, and the
        // others are short so that waiting for their end is quick. The chain stops at the first
        // movie that cannot be made.
        ok = make("logo.mp4", 1.5) && make("cap1part2.mp4", 3) && make("intro.mp4", 1);
        if (!ok) return;
        std::ifstream in(folder + "/cap1part2.mp4", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The index of an mp4 that ffmpeg writes sits at its end: half a file cannot be played.
        std::ofstream(folder + "/truncated.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        // A file that exists but holds plain text, so it is found and then fails to load, unlike a
        // missing one.
        std::ofstream(folder + "/notes.mp4") << "These are not the pictures you are looking for.\n";
        std::ofstream(folder + "/empty.mp4", std::ios::binary).close();
        // Big enough that copying it takes several frames (8 MB are copied a frame).
        std::ofstream(folder + "/big.mp4", std::ios::binary) << std::string(24 << 20, 'x');
    }
    // Owned by the shared object, so the folder lives as long as the movies are in use and not
    // just for one case.
    kavotest::TempDir dir;
};

// A plain scene used for both menus, and later for a game. It holds no player, so arriving there
// shows that the player scene was left.
void buildMenu(Scene& scene) {
    Object* cam = scene.createObject("Main Camera");
    cam->addComponent<Camera>().background = Color::hex(0x87ceeb);
    scene.createObject("MenuMarker");
}

// Sets up the player much as the app does, with a small window, and offers helpers that can be
// polled while scenes change. The movies are shared between cases, while the runtime, the request
// and the services are set up again for each.
class PlayerTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A smaller window: the software renderer draws every frame, and these cases step many.
        runtime.reset();
        // The base class has already started a runtime. It is released before this one is made
        // from the same configuration with a smaller window, so the two never exist together.
        RuntimeConfig small = config();
        small.width = 640;
        small.height = 360;
        runtime = std::make_unique<Runtime>(small);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case goes on without
        // its movies.
        ASSERT_TRUE(Movies::get().ok) << "ffmpeg could not make the test movies";
        // From here on movies are looked up in the generated folder and not in the real package.
        // The case with spoken names has to copy its recordings here for the same reason.
        Paths::setContentsPath(Movies::get().contents);
        Resources::reset();
        SortingLayers::set(KavoUtils::Common::SortingLayerNames::all());
        KavoUtils::Interface::registerPlayerScenes();
        SceneManager::registerScene("Interface", buildMenu);
        SceneManager::registerScene("Interface_Capitol", buildMenu);
        FullscreenPlayer::isDebug = false;
        // A pending request is shared state that outlives a scene. One left unread by an earlier
        // case would otherwise be picked up by this case's player.
        MovieConfig::Consume();
        // These cases step frames faster than real time, so a loading screen's fade is over in
        // a few milliseconds: the player's library is opened first, as the app has it by then.
        MediaPlayer::preloadLibrary();
        // Waits at most 500 times 10 ms, about five seconds, and leaves as soon as the library is
        // open. Running out of time is not a failure here; the case itself then shows whether
        // movies play.
        for (int i = 0; i < 500 && !MpvLibrary::isOpen(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        // The settings store needs the product configuration, which outlives every scene.
        Object* product = Object::create("PRODUCT_CONFIG");
        // The object is inactive while the component is added and its file loaded, so the
        // configuration is already filled in when the object becomes active.
        product->setActive(false);
        std::string error;
        ASSERT_TRUE(product->addComponent<KavoUtils::Interface::ProductConfig>().loadFromFile(
            Paths::assetsPath() + "/product/product.json", error))
            << error;
        product->setActive(true);
        KavoUtils::Data::installSavedSettings();
        // The Navigator shows copies of this template, which is why the logo case looks for an
        // object named "LoadingScreen(Clone)".
        Navigator::getInstance().setLoadingScreenTemplate<KavoUtils::Interface::LoadingScreen>(
            KavoUtils::Interface::LoadingScreen::createTemplate());
        runtime->step();
    }

    bool inScene(const std::string& name) const { return SceneManager::activeSceneName() == name; }
    // Null in any other scene, so it must be checked, or waited for through playing(), before it
    // is dereferenced.
    FullscreenPlayer* player() const {
        return inScene("VideoPlayer") ? FullscreenPlayer::current() : nullptr;
    }
    // Checks in order that the player scene is active, that there is a movie and that it runs.
    // Each test protects the next, so it can be polled while a scene or movie is still loading.
    bool playing() const {
        FullscreenPlayer* p = player();
        return p && p->checkVideo() && p->video->isPlaying();
    }
    // Looks through each root of the active scene and reports the first match, counting its
    // parents' state too. An object that is not there counts as inactive.
    bool active(const std::string& name) const {
        for (const auto& root : SceneManager::activeScene().roots())
            if (Object* o = root->findInChildren(name)) return o->activeInHierarchy();
        return false;
    }
    // The key is held for one frame and released in the next, so the call moves the game on by two
    // frames. A scene change it triggers may already be under way on return.
    void pressKey(Key key) {
        Input::injectKey(key, true);
        runtime->step();
        Input::injectKey(key, false);
        runtime->step();
    }
    // Lists files whose names begin with "kavo_tmp", which is how the player's temporary copies
    // are recognised. The error code form yields an empty list instead of throwing if the folder
    // cannot be read.
    std::vector<std::string> tempFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Paths::persistentDataPath(), ec))
            if (e.path().filename().string().rfind("kavo_tmp", 0) == 0) out.push_back(e.path().string());
        return out;
    }
    /// The window pixel (bottom-left origin) at the normalised point `t` along a UI element.
    Vec2 screenPointOf(Graphic& g, float t) const {
        // The point lies at half the element's height, with t running from 0 at the left edge to 1
        // at the right, and is then converted from canvas to window coordinates.
        const Rect r = g.canvasRect();
        return g.canvas()->canvasToScreen({r.x + r.w * t, r.y + r.h / 2});
    }

    // The start-up logo: not skippable, no loading screen, no controls, no action list, played
    // from a temporary copy and with Back hidden. The result may be ignored, because Create also
    // leaves the request pending for the player.
    static std::shared_ptr<MovieConfig> logoRequest() {
        return MovieConfig::Create("logo.mp4", "Interface", "Interface", false, false, false, false, false,
                                   MovieConfig::MovieType::FORCED_TEMP_FILE, true);
    }
    // Turns on the controls as well as restart and continue. The request is skippable and does not
    // hide Back, yet the button table expects both Skip and Back to be off: the restart and
    // continue layout replaces them.
    static std::shared_ptr<MovieConfig> testRequest(const std::string& movie = "cap1part2.mp4") {
        return MovieConfig::Create(movie, "Interface", "Interface", true, true, true, true, false,
                                   MovieConfig::MovieType::NORMAL, false);
    }
    // A skippable movie without controls, restart or continue, which leaves Back and Skip as the
    // two buttons on screen.
    static std::shared_ptr<MovieConfig> introRequest(const std::string& movie = "intro.mp4") {
        return MovieConfig::Create(movie, "Interface", "Interface", true, true, false, false, false,
                                   MovieConfig::MovieType::NORMAL, false);
    }
};

TEST_F(PlayerTest, LogoPlaysUnskippableAndOpensTheMenuWithoutTheLoadingScreen) {
    logoRequest();
    Navigator::getInstance().LoadLevel("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); })) << "the logo never started";
    EXPECT_FALSE(active("BackButton"));
    EXPECT_FALSE(active("SkipButton"));
    EXPECT_FALSE(active("ButtonFrame"));
    EXPECT_FALSE(active("RestartButton"));
    // The logo plays from a temporary copy.
    ASSERT_EQ(tempFiles().size(), 1u);
    EXPECT_EQ(player()->video->path(), tempFiles()[0]);

    // Escape is ignored until the scene is fully shown, as a later case checks. Pressing it
    // earlier would therefore prove nothing about the logo being unskippable.
    ASSERT_TRUE(pump([&] { return player()->sceneLoadFinished; }));
    pressKey(Key::Escape);
    pressKey(Key::Return);
    EXPECT_TRUE(inScene("VideoPlayer"));
    EXPECT_TRUE(playing()) << "neither key ends the logo";

    // Forgets the messages from opening the player, so the checks below see just what was logged
    // on the way out.
    console.clear();
    ASSERT_TRUE(pump([&] { return inScene("Interface"); }, 5));
    EXPECT_TRUE(console.contains("Loading Interface {targetMovie: logo.mp4"));
    EXPECT_FALSE(console.contains("Loading:Interface")) << "the Navigator's loading screen was used";
    runtime->step();
    EXPECT_EQ(Object::find("LoadingScreen(Clone)"), nullptr);
    EXPECT_TRUE(tempFiles().empty()) << "the temporary copy goes with the player";
}

TEST_F(PlayerTest, ScreenshotMidMovieShowsThePictureLetterboxed) {
    introRequest("cap1part2.mp4");
    SceneManager::loadScene("VideoPlayer");
    // Waits until half a second has played, so that the screenshot is taken from a movie that is
    // really running and not from its opening.
    ASSERT_TRUE(pump([&] { return playing() && player()->video->position() > 0.5; }));
    const std::string shot = dataRoot.str() + "/mid.png";
    ASSERT_TRUE(runtime->screenshot(shot));
    const auto image = kavotest::readPng(shot);
    ASSERT_FALSE(image.empty());
    // 640 x 360: the 4:3 picture is 480 wide, centred, with bars of 80 on each side.
    ASSERT_EQ(image.width, 640);
    // Compares red, green and blue separately and allows each to differ by 24, since encoding to
    // H.264 and converting back from YUV do not keep colours exact.
    auto near = [](unsigned got, unsigned want) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) > 24) return false;
        return true;
    };
    // The picture is scaled by 1.5 and shifted right by 80, so the white block spans about x 230
    // to 410 and y 135 to 225. The window's centre falls inside it.
    EXPECT_TRUE(near(image.rgb(320, 180), 0xffffff)) << std::hex << image.rgb(320, 180) << " the title block";
    // Window point 150, 75 maps back to about 47, 50 in the movie: inside the picture, but left of
    // the block that starts at 100.
    EXPECT_TRUE(near(image.rgb(150, 75), 0x2b6cb0)) << std::hex << image.rgb(150, 75) << " the background";
    // The bars carry no movie picture, so they must be exactly black. The left one covers x 0 to
    // 79 and the right one 560 to 639.
    EXPECT_EQ(image.rgb(40, 180), 0x000000u) << "a bar at the side";
    EXPECT_EQ(image.rgb(600, 180), 0x000000u) << "a bar at the side";
}

TEST_F(PlayerTest, RequestTableDrivesTheButtons) {
    using Type = MovieConfig::MovieType;
    struct Case {
        const char* requester;
        // A function and not a ready request, because creating one makes it the pending request.
        // Each row must do so just before its scene loads.
        std::function<void()> request;
        bool back, skip, controls, restartAndContinue;
    };
    const Case cases[] = {
        {"start-up", [] { logoRequest(); }, false, false, false, false},
        {"intro", [] { introRequest(); }, true, true, false, false},
        {"chapter part",
         [] {
             MovieConfig::Create("cap1part2.mp4", "", "", true, true, true, false, true, Type::NORMAL, false);
         },
         true, true, true, false},
        {"chapter game intro",
         [] {
             MovieConfig::Create("intro.mp4", "", "", true, true, false, false, true, Type::NORMAL, false);
         },
         true, true, false, false},
        {"game outro",
         [] {
             MovieConfig::Create("intro.mp4", "Interface_Capitol", "", true, true, false, true, true,
                                 Type::NORMAL, false);
         },
         false, false, false, true},
        {"player test request", [] { testRequest(); }, false, false, true, true},
        {"not skippable, back shown",
         [] {
             MovieConfig::Create("intro.mp4", "Interface", "Interface", false, true, false, false, false,
                                 Type::NORMAL, false);
         },
         true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requester);
        c.request();
        SceneManager::loadScene("VideoPlayer");
        // Two frames are enough to build the layout. The rows check buttons and not playback, so
        // none of them waits for its movie to start.
        runtime->stepFrames(2);
        ASSERT_TRUE(inScene("VideoPlayer"));
        EXPECT_EQ(active("BackButton"), c.back);
        EXPECT_EQ(active("SkipButton"), c.skip);
        EXPECT_EQ(active("ButtonFrame"), c.controls);
        EXPECT_EQ(active("RestartButton"), c.restartAndContinue);
        EXPECT_EQ(active("ContinueButton"), c.restartAndContinue);
        if (c.restartAndContinue) {
            // Each carries its label in words.
            auto* restartLabel = engine::Object::find("RestartButtonLabel");
            auto* continueLabel = engine::Object::find("ContinueButtonLabel");
            ASSERT_TRUE(restartLabel && continueLabel);
            EXPECT_EQ(restartLabel->getComponent<engine::Text>()->text, "Încă o dată");
            EXPECT_EQ(continueLabel->getComponent<engine::Text>()->text, "Mai departe");
        }
        EXPECT_FALSE(MovieConfig::Exists()) << "the request was consumed";
    }
    // A chapter movie handed to the player that shows: played in place with its own layout.
    MovieConfig::Create("intro.mp4", "", "", true, true, false, false, true, Type::NORMAL, false);
    // Makes the player that is already showing read the pending request, as for the next movie of
    // a chapter. The scene is not loaded again, so the buttons left by the previous row must be
    // switched by the player itself.
    player()->GetConfig();
    runtime->step();
    EXPECT_TRUE(inScene("VideoPlayer"));
    EXPECT_TRUE(active("BackButton"));
    EXPECT_TRUE(active("SkipButton"));
    EXPECT_FALSE(active("ButtonFrame"));
    EXPECT_FALSE(active("RestartButton"));
    EXPECT_EQ(player()->config->targetMovie, "intro.mp4");
    SceneManager::loadScene("Interface");
    runtime->step();
}

TEST_F(PlayerTest, EscapeSkipsOnlyOnceFullyShownAndReturnOnlyBeforeAControl) {
    introRequest("cap1part2.mp4");
    Navigator::getInstance().LoadLevel("VideoPlayer");
    // Ready while the loading screen still fades out: the fade's frames are game time, the
    // movie's opening real time, so each frame waits long enough for a busy machine.
    ASSERT_TRUE(pump([&] { return playing(); }, 8, 20));
    // Guards the premise of the case: if the loading screen had already gone, the Escape below
    // would be a normal skip and the check would be about something else.
    ASSERT_FALSE(player()->sceneLoadFinished) << "the movie should be ready before the scene is fully shown";
    pressKey(Key::Escape);
    EXPECT_TRUE(inScene("VideoPlayer"));
    // An ignored key must not use up the one permitted action, or the buttons would be dead once
    // the scene is shown.
    EXPECT_TRUE(player()->canClick);

    ASSERT_TRUE(pump([&] { return player()->sceneLoadFinished; }));
    // As after a control was used: Return no longer ends the movie, Escape still does.
    player()->canClick = false;
    pressKey(Key::Return);
    EXPECT_FALSE(Navigator::getInstance().isLoading());
    EXPECT_TRUE(playing());
    player()->canClick = true;
    pressKey(Key::Return);
    // Checked right after the key's two frames: the scene has not changed yet, but the Navigator
    // has accepted the request to leave.
    EXPECT_TRUE(Navigator::getInstance().isLoading()) << "Return ends the movie while no control was used";
    ASSERT_TRUE(pump([&] { return inScene("Interface"); }));
}

TEST_F(PlayerTest, MovieThatDoesNotOpenWithinTenSecondsCountsAsPlayed) {
    MovieConfig::Create("big.mp4", "Interface", "Interface", false, false, false, false, false,
                        MovieConfig::MovieType::FORCED_TEMP_FILE, true);
    Navigator::getInstance().LoadLevel("VideoPlayer");
    // The 24 MB file needs several frames to copy, so stepping one frame at a time catches the
    // loader while it is still at work. The limit of 200 keeps a loader that never appears from
    // hanging the test.
    for (int i = 0; i < 200 && !Object::find("STREAMING_ASSET_LOADER"); ++i) runtime->step();
    // The copy never finishes: the extraction's host goes away under it.
    Object* loader = Object::find("STREAMING_ASSET_LOADER");
    ASSERT_NE(loader, nullptr);
    Object::destroy(loader);
    // Game and real time run at a fixed step here, so the ten seconds pass at once.
    for (int i = 0; i < 1200 && !inScene("Interface"); ++i) runtime->step();
    EXPECT_TRUE(inScene("Interface"));
    // Counted and not just looked for: the time-out must be reported once, even though frames go
    // on after it until the menu is reached.
    EXPECT_EQ(console.count(LogType::Error, "SceneInitMonitor timed out!"), 1);
    EXPECT_TRUE(console.contains("Loading Interface {targetMovie: big.mp4"));
    runtime->step();
    EXPECT_TRUE(tempFiles().empty()) << "the unfinished copy is deleted";
}

TEST_F(PlayerTest, BadMoviesReturnToTheMenuWithTheErrorCode) {
    using Type = MovieConfig::MovieType;
    struct Case {
        const char* movie;
        Type type;
        bool loadingScreen;
        const char* error;
        // True where the movie to be copied does not exist, so the copy itself fails. The empty
        // file copies without trouble and fails later, when it is opened, which is why its row
        // expects false.
        bool extractionFails;
    };
    for (const Case& c :
         {Case{"truncated.mp4", Type::NORMAL, true, "Error playing video:LOAD_FAILED", false},
          Case{"notes.mp4", Type::NORMAL, true, "Error playing video:LOAD_FAILED", false},
          Case{"empty.mp4", Type::FORCED_TEMP_FILE, true, "Error playing video:LOAD_FAILED", false},
          Case{"missing.mp4", Type::NORMAL, true, "Error playing video:FILE_NOT_FOUND", false},
          Case{"missing.mp4", Type::FORCED_TEMP_FILE, true, "Error playing video:FILE_NOT_FOUND", true},
          // As the logo would leave: directly, under the loading screen that uncovers it.
          Case{"missing.mp4", Type::FORCED_TEMP_FILE, false, "Error playing video:FILE_NOT_FOUND", true},
          Case{"../logo.mp4", Type::NORMAL, true, "Error playing video:FILE_NOT_FOUND", false}}) {
        SCOPED_TRACE(c.movie);
        // The console is cleared for each row because the same error code is expected in several
        // rows and must occur exactly once in each.
        console.clear();
        MovieConfig::Create(c.movie, "Interface", "Interface", true, c.loadingScreen, false, false, false,
                            c.type, false);
        ASSERT_TRUE(Navigator::getInstance().LoadLevel("VideoPlayer"));
        ASSERT_TRUE(pump([&] { return inScene("VideoPlayer"); }));
        // Also waits for the Navigator to be idle, since the next row asserts that its LoadLevel
        // call is accepted.
        ASSERT_TRUE(pump([&] { return inScene("Interface") && !Navigator::getInstance().isLoading(); }))
            << "stuck in " << SceneManager::activeSceneName();
        EXPECT_EQ(console.count(LogType::Error, c.error), 1);
        EXPECT_EQ(console.contains("Failed to load video from streaming assets!"), c.extractionFails);
        EXPECT_TRUE(tempFiles().empty());
    }
}

// SetUp has emptied the pending request, so the player finds none. It must leave by itself, under
// the loading screen, and not through the ten-second time-out.
TEST_F(PlayerTest, MissingRequestReturnsToTheMenu) {
    ASSERT_TRUE(Navigator::getInstance().LoadLevel("VideoPlayer"));
    ASSERT_TRUE(pump([&] { return inScene("Interface") && !Navigator::getInstance().isLoading(); }, 5));
    EXPECT_EQ(console.count(LogType::Error,
                            "No MovieConfig was found, it was either already consumed, or never created!"),
              1);
    EXPECT_TRUE(console.contains("Loading:Interface"));
    EXPECT_FALSE(console.contains("SceneInitMonitor timed out!"));
}

TEST_F(PlayerTest, FileSystemModeCopiesEachMovieAndCleansUp) {
    // In this mode even a movie of type NORMAL is played from a temporary copy, which the same
    // request does not do in the default mode.
    KavoUtils::Data::SettingsFactory::Settings()->setMobileVideoPlaybackMode(1);
    // A copy left over from an earlier run goes with the first clean-up.
    std::ofstream(Paths::persistentDataPath() + "/kavo_tmp0+.mp4") << "stale";
    testRequest("intro.mp4");
    ASSERT_TRUE(Navigator::getInstance().LoadLevel("VideoPlayer"));
    ASSERT_TRUE(pump([&] { return playing(); }));
    // The stale file matches the same name prefix, so a count of one proves that it was removed as
    // well as that the new copy was made.
    ASSERT_EQ(tempFiles().size(), 1u);
    const std::string copy = tempFiles()[0];
    EXPECT_EQ(player()->video->path(), copy);
    // Equal sizes show that the copy was complete when playback began. The two movies differ in
    // length, so the size also tells which of them was copied.
    EXPECT_EQ(fs::file_size(copy), fs::file_size(Movies::get().folder + "/intro.mp4"));

    // The next movie, played in place: the first copy is deleted and the second made in its place.
    testRequest("cap1part2.mp4");
    // The player stays open, so the first copy has to be removed when the movie changes and not
    // merely when the scene closes.
    player()->GetConfig();
    ASSERT_TRUE(pump([&] { return playing(); }));
    ASSERT_EQ(tempFiles().size(), 1u);
    EXPECT_EQ(fs::file_size(tempFiles()[0]), fs::file_size(Movies::get().folder + "/cap1part2.mp4"));

    SceneManager::loadScene("Interface");
    runtime->stepFrames(2);
    EXPECT_TRUE(tempFiles().empty()) << "the player cleans up when it closes";
}

TEST_F(PlayerTest, PackageModePlaysFromTheContentsWithoutCopies) {
    introRequest();
    SceneManager::loadScene("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); }));
    EXPECT_TRUE(tempFiles().empty());
    // Compared as paths and not as strings, so a doubled separator in one of them makes no
    // difference.
    EXPECT_EQ(fs::path(player()->video->path()), fs::path(Movies::get().folder) / "intro.mp4");
}

TEST_F(PlayerTest, MoviesPlayFromTheLanguagesFolderAndFallBackToRomanian) {
    using KavoUtils::Interface::LanguageProvider;
    // An English copy of the intro only: the lesson has none.
    const fs::path english = fs::path(Movies::get().contents) / "movies/en";
    fs::create_directories(english);
    fs::copy_file(Movies::get().folder + "/intro.mp4", english / "intro.mp4",
                  fs::copy_options::overwrite_existing);
    // The language is chosen once per run of the app, so the earlier choice is dropped before
    // English is picked.
    LanguageProvider::resetForTests();
    LanguageProvider::chooseLanguage("en", "");
    struct Case {
        std::string movie;
        fs::path played;
        bool warned;
    };
    // The intro exists in English and plays without a warning. The lesson exists in Romanian
    // alone, so it plays from there and the fallback is reported once.
    for (const Case& c : {Case{"intro.mp4", english / "intro.mp4", false},
                          Case{"cap1part2.mp4", fs::path(Movies::get().folder) / "cap1part2.mp4", true}}) {
        SCOPED_TRACE(c.movie);
        console.clear();
        introRequest(c.movie);
        // The second movie is played in place, as the chapter's next one would be.
        if (player())
            player()->GetConfig();
        else
            SceneManager::loadScene("VideoPlayer");
        // The path is part of the condition because the second movie is played in place: the first
        // may still be running when the wait begins, and playing() alone would then be satisfied
        // too soon.
        ASSERT_TRUE(pump([&] { return playing() && fs::path(player()->video->path()) == c.played; }))
            << player()->video->path();
        EXPECT_EQ(console.count(LogType::Warning, "VideoPlayer: there is no en movie movies/en/" + c.movie +
                                                      "; playing movies/ro/" + c.movie),
                  c.warned ? 1 : 0);
        EXPECT_EQ(console.count(LogType::Error, ""), 0);
    }
    // The language and the shared movie folder outlive this case, so both are put back. An English
    // intro left behind could change which file a later case plays.
    LanguageProvider::resetForTests();
    fs::remove_all(english);
}

TEST_F(PlayerTest, SeekBarDragPausesAndSeeksAndReleaseResumes) {
    testRequest();
    SceneManager::loadScene("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); }));
    FullscreenPlayer* p = player();
    p->object().getComponent<KavoUtils::Interface::Video::VideoControlsManager>()->inputDelay = 1000;
    Slider* bar = p->seekBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->maxValue, 3.0, 0.1) << "the bar spans the movie";
    Graphic& barGraphic = *bar->object().getComponent<Graphic>();
    const double length = p->video->duration();

    // The pointer is moved and a frame stepped before the button goes down, so the press lands on
    // the bar. At 0.75 of a movie of about 3 seconds the target is about 2.25 seconds.
    Input::injectMousePosition(screenPointOf(barGraphic, 0.75f));
    runtime->step();
    Input::injectMouseButton(0, true);
    runtime->stepFrames(3);
    ASSERT_TRUE(p->seeking);
    // A seek takes some frames to arrive, so the position is polled for up to 3 seconds and may be
    // off by a quarter of a second.
    ASSERT_TRUE(pump([&] { return std::abs(p->video->position() - 0.75 * length) < 0.25; }, 3))
        << p->video->position();
    EXPECT_FALSE(p->video->isPlaying()) << "dragging pauses";

    // The button is still down, so this move continues the same drag, now back to about 0.75
    // seconds. Playback has to stay paused throughout.
    Input::injectMousePosition(screenPointOf(barGraphic, 0.25f));
    ASSERT_TRUE(pump([&] { return std::abs(p->video->position() - 0.25 * length) < 0.25; }, 3))
        << p->video->position();
    EXPECT_FALSE(p->video->isPlaying());

    Input::injectMouseButton(0, false);
    runtime->stepFrames(2);
    EXPECT_FALSE(p->seeking);
    EXPECT_TRUE(p->video->isPlaying()) << "releasing resumes";
    // The drag visited two positions but is one gesture, so seeking starts once and stops once.
    EXPECT_EQ(console.count(LogType::Log, "should start seeking!"), 1);
    EXPECT_EQ(console.count(LogType::Log, "should stop seeking!"), 1);
}

TEST_F(PlayerTest, ControlsPauseStopAndPlayAgain) {
    testRequest();
    SceneManager::loadScene("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); }));
    FullscreenPlayer* p = player();
    EXPECT_TRUE(active("PauseButton"));
    EXPECT_FALSE(active("PlayButton"));
    // Clicks the button directly, without the mouse, and checks with no frame in between: pausing
    // and swapping the two buttons must happen within the click.
    p->pauseButton->click();
    EXPECT_FALSE(p->video->isPlaying());
    EXPECT_TRUE(active("PlayButton"));
    EXPECT_FALSE(active("PauseButton"));
    p->playButton->click();
    EXPECT_TRUE(p->video->isPlaying());
    // Moves well past the first frame, so that a position below 0.1 after stop shows a real return
    // to the start.
    pump([&] { return p->video->position() > 0.3; });
    p->stopButton->click();
    runtime->stepFrames(3);
    ASSERT_TRUE(p->checkVideo()) << "stop keeps the movie on screen";
    EXPECT_FALSE(p->video->isPlaying());
    EXPECT_LT(p->video->position(), 0.1) << "back at its first frame";
    EXPECT_TRUE(active("PlayButton"));
    p->playButton->click();
    ASSERT_TRUE(pump([&] { return playing(); })) << "play starts it again";
    // Still near the beginning, so play after stop starts the movie over and does not carry on
    // from where it was stopped.
    EXPECT_LT(p->video->position(), 1.0);
}

TEST_F(PlayerTest, VolumeSliderStartsAtTheSavedVolumeAndKeepsChanges) {
    KavoUtils::Data::SettingsFactory::Settings()->setMovieVolume(0.3f);
    testRequest();
    SceneManager::loadScene("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); }));
    FullscreenPlayer* p = player();
    EXPECT_FLOAT_EQ(p->volumeSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(p->video->volume(), 0.3f);
    p->volumeSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(p->video->volume(), 0.8f);
    // Drops the save data and the settings held in memory and installs them again, so the 0.8 read
    // below can only come from the file.
    SaveDataManager::destroyInstance();
    KavoUtils::Data::SettingsFactory::reset();
    KavoUtils::Data::installSavedSettings();
    EXPECT_FLOAT_EQ(KavoUtils::Data::SettingsFactory::Settings()->MovieVolume(), 0.8f)
        << "kept in the save file";
}

TEST_F(PlayerTest, BackAndSkipAreClickedOnTheirObjectsOnce) {
    introRequest("cap1part2.mp4");
    Navigator::getInstance().LoadLevel("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing() && player()->sceneLoadFinished; }));
    // Clicks as a user would: the object's world position is turned into a window point through
    // the main camera, then the pointer moves, presses and releases in separate frames.
    auto click = [&](const char* name) {
        Object* o = Object::find(name);
        ASSERT_NE(o, nullptr);
        const Vec2 at =
            Camera::main()->worldToScreen({o->transform().position().x, o->transform().position().y});
        Input::injectMousePosition(at);
        runtime->step();
        Input::injectMouseButton(0, true);
        runtime->step();
        Input::injectMouseButton(0, false);
        runtime->stepFrames(2);
    };
    click("SkipButton");
    // The first click takes the player's one permitted action. From then on canClick is false, and
    // the Navigator is already on its way.
    EXPECT_FALSE(player()->canClick);
    EXPECT_TRUE(Navigator::getInstance().isLoading());
    EXPECT_EQ(Navigator::getInstance().sceneToLoad(), "Interface");
    ASSERT_TRUE(pump([&] { return inScene("Interface") && !Navigator::getInstance().isLoading(); }));

    introRequest("cap1part2.mp4");
    // Target and previous scene differ here, so arriving in Interface_Capitol shows that Back was
    // followed and not the way Skip would go.
    MovieConfig::Create("cap1part2.mp4", "Interface", "Interface_Capitol", true, true, false, false, false,
                        MovieConfig::MovieType::NORMAL, false);
    Navigator::getInstance().LoadLevel("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing() && player()->sceneLoadFinished; }));
    click("BackButton");
    EXPECT_EQ(Navigator::getInstance().sceneToLoad(), "Interface_Capitol")
        << "back goes to the previous scene";
    ASSERT_TRUE(pump([&] { return inScene("Interface_Capitol"); }));
}

}  // namespace

namespace {

TEST_F(PlayerTest, AlternativeLoadersFindTheMovieOrFallBackToTheResources) {
    introRequest();
    SceneManager::loadScene("VideoPlayer");
    ASSERT_TRUE(pump([&] { return playing(); }));
    FullscreenPlayer* p = player();

    // In the data folder's "Video" folder.
    fs::create_directories(Paths::persistentDataPath() + "/Video");
    const std::string inData = Paths::persistentDataPath() + "/Video/lesson.mp4";
    fs::copy_file(Movies::get().folder + "/intro.mp4", inData);
    // The current movie is unloaded first, so that the wait for playback below is about the newly
    // loaded file and not the one already running.
    p->UnloadCurrentVideo();
    p->LoadFromPersistentData("lesson.mp4");
    ASSERT_TRUE(pump([&] { return playing(); }));
    EXPECT_EQ(fs::path(p->video->path()), fs::path(inData));

    // Not there: the resource of the same name is copied to a temporary movie.
    p->UnloadCurrentVideo();
    // Only lesson.mp4 was placed in the data folder. This name is missing there, so the loader
    // turns to the resources and plays from a temporary copy, as the single temporary file shows.
    p->LoadFromPersistentData("cap1part2.mp4");
    ASSERT_TRUE(pump([&] { return playing(); }));
    ASSERT_EQ(tempFiles().size(), 1u);
    EXPECT_EQ(p->video->path(), tempFiles()[0]);
    EXPECT_EQ(fs::file_size(tempFiles()[0]), fs::file_size(Movies::get().folder + "/cap1part2.mp4"));

    // Neither in the working folder nor among the resources: reported, and the scene still opens.
    p->UnloadCurrentVideo();
    console.clear();
    p->LoadFromWorkingFolder("nowhere.mp4");
    EXPECT_TRUE(console.contains("VideoPlayer: no movie resource nowhere"));
    // A loader that finds nothing still has to report the scene as ready. Otherwise the monitor
    // would go on waiting for a movie that cannot come.
    EXPECT_TRUE(p->SceneInitMonitor->IsInitDone());
}

}  // namespace

namespace {

// An open chapter that records its moves: "next" for advancing, "again" for repeating the current
// action and "back" for stepping back. Each pass decides whether the current action is a blocking
// game.
class Chapter : public KavoUtils::Interface::Video::IChapterNavigation {
public:
    bool blockingGame = true;
    std::vector<std::string> calls;
    bool hasCurrentChapter() override { return true; }
    bool currentActionIsBlockingGame() override { return blockingGame; }
    void ProccessAction(bool advance) override { calls.push_back(advance ? "next" : "again"); }
    void moveBack() override { calls.push_back("back"); }
};

// The same outro is played twice. Before a place-holder its end moves the chapter on by itself;
// before another game the last frame stays and restart is the way on.
TEST_F(PlayerTest, OutroOfAGameBeforeAnotherGameWaitsForRestart) {
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "another game follows" : "a place-holder follows");
        Chapter chapter;
        chapter.blockingGame = blocking;
        KavoUtils::Interface::Video::ChapterNavigation::set(&chapter);
        MovieConfig::Create("intro.mp4", "Interface_Capitol", "", true, true, false, true, true,
                            MovieConfig::MovieType::NORMAL, false);
        ASSERT_TRUE(Navigator::getInstance().LoadLevel("VideoPlayer"));
        ASSERT_TRUE(pump([&] { return playing() && player()->sceneLoadFinished; }));
        // Lets the movie reach its real end, since what happens there is the point of the case,
        // and then gives the navigation two frames to react.
        ASSERT_TRUE(pump([&] { return player()->video->isFinished(); }));
        runtime->stepFrames(2);
        FullscreenPlayer* p = player();
        if (!blocking) {
            EXPECT_EQ(chapter.calls, (std::vector<std::string>{"next"})) << "the end moves the list on";
        } else {
            EXPECT_TRUE(chapter.calls.empty()) << "the last frame stays";
            p->continueButton->click();
            pressKey(Key::Escape);
            EXPECT_TRUE(chapter.calls.empty());
            // If continue or Escape used up canClick without leading anywhere, restart would no
            // longer answer and the child would be stuck on the last frame.
            EXPECT_TRUE(p->canClick) << "continue and Escape lead nowhere and leave restart usable";
            p->restartButton->click();
            // The outro's place in the list is after its game, so replaying means stepping back
            // first and then processing that action without advancing.
            EXPECT_EQ(chapter.calls, (std::vector<std::string>{"back", "again"}))
                << "the game is played again";
            EXPECT_FALSE(p->canClick);
        }
        // The chapter is local to this pass of the loop, so it is unregistered before it goes out
        // of scope and its pointer turns invalid.
        KavoUtils::Interface::Video::ChapterNavigation::set(nullptr);
        SceneManager::loadScene("Interface");
        runtime->stepFrames(2);
    }
}

/// A chapter whose next action is a game: moving on asks the Navigator for the game's scene,
/// as the chapter's action list does.
class ChapterWithAGame : public KavoUtils::Interface::Video::IChapterNavigation {
public:
    // Records more than the number of moves: false would mean that the chapter advanced while the
    // Navigator refused the scene, leaving the two out of step.
    std::vector<bool> accepted;  // the Navigator's answer to each move
    bool hasCurrentChapter() override { return true; }
    bool currentActionIsBlockingGame() override { return false; }
    void ProccessAction(bool advance) override {
        if (advance) accepted.push_back(Navigator::getInstance().LoadLevel("cap1game1"));
    }
    void moveBack() override {}
};

// A time-out has to be treated like the end of the movie, while the player itself may still be
// under the loading screen. The move to the game must be accepted even then, and must happen once.
TEST_F(PlayerTest, AChapterMovieThatTimesOutGoesOnToTheNextActionAsAFinishedOne) {
    SceneManager::registerScene("cap1game1", buildMenu);
    ChapterWithAGame chapter;
    KavoUtils::Interface::Video::ChapterNavigation::set(&chapter);
    // Uses the action list and a forced temporary copy, so playback depends on the loader that is
    // destroyed below. The named target is not where the case should end.
    MovieConfig::Create("big.mp4", "Interface_Capitol", "", true, true, false, false, true,
                        MovieConfig::MovieType::FORCED_TEMP_FILE, false);
    ASSERT_TRUE(Navigator::getInstance().LoadLevel("VideoPlayer"));
    for (int i = 0; i < 200 && !Object::find("STREAMING_ASSET_LOADER"); ++i) runtime->step();
    // The copy for playback stalls: its host goes away under it.
    Object* loader = Object::find("STREAMING_ASSET_LOADER");
    ASSERT_NE(loader, nullptr);
    Object::destroy(loader);
    // Ends once the game scene is active and its loading screen has finished. The limit leaves
    // room for the ten-second time-out and the scene change after it.
    for (int i = 0; i < 1500 && !(inScene("cap1game1") && !Navigator::getInstance().isLoading()); ++i)
        runtime->step();
    EXPECT_EQ(console.count(LogType::Error, "SceneInitMonitor timed out!"), 1);
    // The vector must hold exactly one true: an empty one means the chapter never moved, a second
    // entry that an action was skipped, and false that the Navigator turned the move down.
    EXPECT_EQ(chapter.accepted, std::vector<bool>{true}) << "one move, and the Navigator took it";
    EXPECT_TRUE(inScene("cap1game1")) << "stuck in " << SceneManager::activeSceneName();
    EXPECT_FALSE(Navigator::getInstance().isLoading());
}

}  // namespace

namespace {

TEST_F(PlayerTest, OutroButtonsSayTheirNamesOnHoverAndPressInBothLanguages) {
    // The package's spoken names, beside the test movies.
    for (const std::string lang : {"ro", "en"}) {
        // SetUp points the contents path at the generated movies, which come without recordings,
        // so the real ones are copied there for both languages first.
        const std::string folder = Paths::contentsPath() + "/voices/" + lang;
        fs::create_directories(folder);
        for (const std::string clip : {"restartButton", "continueButton"})
            fs::copy_file(std::string(KAVO_CONTENTS_DIR) + "/voices/" + lang + "/" + clip + ".wav",
                          folder + "/" + clip + ".wav", fs::copy_options::overwrite_existing);
    }
    for (const std::string lang : {"ro", "en"}) {
        SCOPED_TRACE(lang);
        // The app picks its language once, at start-up: each one here starts afresh.
        KavoUtils::Interface::LanguageProvider::resetForTests();
        // The sound manager is started afresh together with the language, so no sound from the
        // first pass is carried into the second.
        KavoUtils::Sound::SoundManager::reset();
        KavoUtils::Interface::LanguageProvider::chooseLanguage(lang, "");
        testRequest();
        SceneManager::loadScene("VideoPlayer");
        runtime->stepFrames(2);
        ASSERT_TRUE(inScene("VideoPlayer"));
        // Held by shared pointer, so the sound can still be examined and stopped after the button
        // and its scene are gone.
        std::shared_ptr<KavoUtils::Sound::AudibleSound> said;
        for (const std::string button : {"RestartButton", "ContinueButton"}) {
            SCOPED_TRACE(button);
            Object* o = Object::find(button);
            ASSERT_NE(o, nullptr);
            auto* sayer = o->getComponent<KavoUtils::Interface::NameSayer>();
            ASSERT_NE(sayer, nullptr);
            Vec2 point;
            // Asks the UI where the button is on screen, and fails the case if it has no such
            // point, before the pointer is moved there.
            ASSERT_TRUE(UI::screenPointOf(*o, point));
            Input::injectMousePosition(point);
            runtime->stepFrames(2);
            said = sayer->playingSound;
            ASSERT_TRUE(said && said->isPlaying()) << "said on hover";
            // This language's recording of the name, not the other's.
            const std::string clip = button == "RestartButton" ? "restartButton" : "continueButton";
            const auto recorded =
                AudioClip::loadFile(Paths::contentsPath() + "/voices/" + lang + "/" + clip + ".wav");
            // The recording is loaded anew from this language's folder and its length compared to
            // within 0.01, which is how the case tells which file was played.
            EXPECT_NEAR(said->Length(), recorded->length(), 0.01f);
            // Moves the pointer to a corner, off the button, so that reaching the next one counts
            // as a fresh hover.
            Input::injectMousePosition({2, 2});
            runtime->stepFrames(2);
        }
        // A finger's press on continue: the name is said and heard on after the screen changes.
        Object* next = Object::find("ContinueButton");
        Vec2 point;
        ASSERT_TRUE(UI::screenPointOf(*next, point));
        // The hover sound is stopped first, so a playing sound found after the press must have
        // been started by the press.
        said->Stop();
        Input::injectMousePosition(point);
        // Position and press arrive in the same frame, as with a finger, which gives no hover
        // beforehand. The name has to be said all the same.
        Input::injectMouseButton(0, true);
        runtime->step();
        Input::injectMouseButton(0, false);
        runtime->step();
        said = next->getComponent<KavoUtils::Interface::NameSayer>()->playingSound;
        ASSERT_TRUE(said && said->isPlaying());
        SceneManager::loadScene("Interface");
        runtime->stepFrames(2);
        // The scene that held the button has been replaced by now, so the sound must not depend on
        // the button's life.
        EXPECT_TRUE(said->isPlaying()) << "not cut off by the next screen";
        said->Stop();
    }
    // The choice of language is shared by the whole process, so it is cleared for the cases that
    // follow.
    KavoUtils::Interface::LanguageProvider::resetForTests();
}

}  // namespace
