/*
 * Plays small files made by ffmpeg through MediaPlayer and checks its events, positions, pixels,
 * errors and path rules. The fixture puts one player on a scene object and counts its events; a
 * case opens a file, then waits with pump() until a counter or the player's state has moved, since
 * the results come later than the call that asks for them. The files and a counting listener live
 * in one shared static object. The last test builds its own Runtime instead, because it compares
 * frames drawn with frames played.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/MediaPlayer.h"
#include "engine/video/MovieDisplay.h"
#include "engine/video/MpvLibrary.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Movies are made once per run: ffmpeg takes a moment and every case can share them.
class Movies {
public:
    static const Movies& get() {
        static Movies movies;
        return movies;
    }
    std::string good, still, truncated, empty, text, playlist;
    bool ok = false;
    int listenerPort = 0;
    /// Connections made to the address the playlist names (there must be none).
    int connections() const { return connections_.load(); }

private:
    // The listener starts before the playlist is written, because the port it was given goes into
    // the playlist's text.
    Movies() {
        const std::string d = dir.str();
        good = d + "/good.mp4";
        truncated = d + "/truncated.mp4";
        empty = d + "/empty.mp4";
        text = d + "/notes.mp4";
        playlist = d + "/remote.m3u8";
        startListener();
        // One second at 25 frames per second gives about 25 frames of a moving pattern, with a
        // tone as sound. -nostdin keeps ffmpeg from reading the test's own input.
        const std::string cmd =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=1 "
            "-f lavfi -i sine=frequency=440:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" +
            good + "'";
        still = d + "/still.mp4";
        const std::string stillCmd =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=0x3366cc:size=160x120:rate=25:duration=1 "
            "-f lavfi -i sine=frequency=440:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" +
            still + "'";
        ok = std::system(cmd.c_str()) == 0 && std::system(stillCmd.c_str()) == 0;
        if (!ok) return;
        // The index of an mp4 that ffmpeg writes sits at its end: cut it off.
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::ofstream(empty, std::ios::binary).close();
        std::ofstream(text) << "These are not the pictures you are looking for.\n";
        // A local file that names a stream elsewhere: nothing is fetched, it fails as a file.
        std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nhttp://127.0.0.1:"
                                << listenerPort << "/a.ts\n#EXT-X-ENDLIST\n";
    }
    // Counts connections on a local port for the whole run.
    void startListener() {
        // Close-on-exec keeps the listening socket out of the ffmpeg processes that std::system()
        // starts afterwards.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is still 0, so bind() takes a free one and getsockname() reads back
        // which.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        listenerPort = ntohs(addr.sin_port);
        // accept() blocks between connections, so the loop has a thread of its own. The counter it
        // raises is atomic because a test reads it from another thread.
        std::thread([this, fd] {
            for (;;) {
                const int c = accept(fd, nullptr, nullptr);
                if (c < 0) return;
                ++connections_;
                close(c);
            }
        }).detach();
    }
    kavotest::TempDir dir;
    std::atomic<int> connections_{0};
};

// GoogleTest builds a new fixture for each case, so the counters below start at 0 every time. The
// object in the scene owns the player; a case that destroys that object must not use the pointer
// again.
class VideoTest : public kavotest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(Movies::get().ok) << "ffmpeg could not make the test movies";
        player = &Object::create("screen")->addComponent<MediaPlayer>();
        // The handlers are attached before a case can call open(), so no event is missed. They
        // write to the fixture, which therefore has to outlive the player's last event.
        player->ready.add([this] { ++readies; });
        player->firstFrame.add([this] { ++firstFrames; });
        player->finished.add([this] { ++finishes; });
        player->error.add([this](MediaError code, const std::string& why) {
            ++errors;
            errorCode = code;
            errorText = why;
        });
    }
    MediaPlayer* player = nullptr;
    int readies = 0, firstFrames = 0, finishes = 0, errors = 0;
    std::string errorText;
    MediaError errorCode = MediaError::None;
};

TEST_F(VideoTest, PlaysAMovieToItsEnd) {
    player->open(Movies::get().good);
    ASSERT_TRUE(pump([&] { return readies > 0; }));
    EXPECT_TRUE(player->isPrepared());
    EXPECT_NEAR(player->duration(), 1.0, 0.1);
    EXPECT_FALSE(player->isPlaying());
    // Paused after opening, but the first picture is already there to show.
    ASSERT_TRUE(pump([&] { return firstFrames > 0; }));
    EXPECT_NEAR(player->position(), 0.0, 0.05);

    player->play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(pump([&] { return firstFrames > 0; }));
    ASSERT_NE(player->framePixels(), nullptr);
    EXPECT_EQ(player->frameWidth(), 160);
    EXPECT_EQ(player->frameHeight(), 120);
    EXPECT_GE(player->framePitch(), 160 * 4);
    // The test pattern is bright colour bars: most of the picture is far from black.
    long bright = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // Rows are found through the pitch, which may be larger than the 640 bytes of 160
            // pixels. With a pitch of 640, pixel (2, 1) starts at 640 + 8 = byte 648. The fourth
            // byte is the alpha.
            const std::uint8_t* p = player->framePixels() + y * player->framePitch() + x * 4;
            EXPECT_EQ(p[3], 255);
            if (p[0] + p[1] + p[2] > 150) ++bright;
        }
    EXPECT_GT(bright, 160 * 120 / 2);

    ASSERT_TRUE(pump([&] { return finishes > 0; }));
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(firstFrames, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isFinished());
    // The file holds about 25 frames. The low limit shows that playback moved through the file,
    // yet passes when a slow machine skips frames.
    EXPECT_GT(player->frameCount(), 5u);
    EXPECT_NEAR(player->position(), 1.0, 0.15);
}

// The player's library is opened by the first player and closed after the last, and opens
// again for the next movie.
TEST_F(VideoTest, ThePlayersLibraryIsOpenOnlyWhileAPlayerLives) {
    // The component from SetUp() already exists, so adding a player does not open the library;
    // opening a movie does.
    EXPECT_FALSE(MpvLibrary::isOpen());
    player->open(Movies::get().good);
    ASSERT_TRUE(pump([&] { return readies > 0; }));
    EXPECT_TRUE(MpvLibrary::isOpen());
    auto& second = Object::create("second screen")->addComponent<MediaPlayer>();
    int secondReady = 0;
    second.ready.add([&] { ++secondReady; });
    second.open(Movies::get().good);
    ASSERT_TRUE(pump([&] { return secondReady > 0; }));
    Object::destroyImmediate(&player->object());
    player = nullptr;
    EXPECT_TRUE(MpvLibrary::isOpen());  // the second one still plays on it
    Object::destroyImmediate(&second.object());
    EXPECT_TRUE(pump([] { return !MpvLibrary::isOpen(); }));

    auto& third = Object::create("third screen")->addComponent<MediaPlayer>();
    bool done = false;
    third.finished.add([&] { done = true; });
    third.open(Movies::get().good, MediaPathKind::Absolute, true);
    ASSERT_TRUE(pump([&] { return done; }));
    EXPECT_GT(third.frameCount(), 5u);
    EXPECT_TRUE(third.lastError().empty());
}

// The movie stays paused, so each size is made from the same first picture. framePixels() comes
// first after a new limit, and the size and pitch are read after it to describe the buffer it
// returned.
TEST_F(VideoTest, FramesAreMadeAtTheDrawnSizeButNeverEnlarged) {
    player->open(Movies::get().good);
    ASSERT_TRUE(pump([&] { return firstFrames > 0; }));
    struct Case {
        const char* what;
        int maxWidth, maxHeight;
        int width, height;
    };
    // The smaller ratio decides and is capped at 1: for 80x100, min(80/160, 100/120) = 0.5 gives
    // 80x60; for 640x480 both ratios are 4, so the movie keeps its 160x120. A limit of 0 means
    // none.
    const Case cases[] = {
        {"half the width, the shape kept", 80, 100, 80, 60},
        {"half the height, the shape kept", 200, 60, 80, 60},
        {"larger than the movie", 640, 480, 160, 120},
        {"no limit", 0, 0, 160, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->setMaxFrameSize(c.maxWidth, c.maxHeight);
        const std::uint8_t* pixels = player->framePixels();
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(player->frameWidth(), c.width);
        ASSERT_EQ(player->frameHeight(), c.height);
        ASSERT_GE(player->framePitch(), c.width * 4);
        // The whole picture, not a corner of it or bars: bright colour bars everywhere, opaque.
        long bright = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = pixels + y * player->framePitch() + x * 4;
                ASSERT_EQ(p[3], 255);
                if (p[0] + p[1] + p[2] > 150) ++bright;
            }
        EXPECT_GT(bright, c.width * c.height / 2);
        long bottomBright = 0;
        const std::uint8_t* bottom = pixels + (c.height - 1) * player->framePitch();
        // The comparison is made after the sums, so each pixel adds 1 or 0. A row of 80 pixels
        // needs more than 20 bright ones.
        for (int x = 0; x < c.width; ++x)
            bottomBright += bottom[x * 4] + bottom[x * 4 + 1] + bottom[x * 4 + 2] > 150;
        EXPECT_GT(bottomBright, c.width / 4) << "the picture reaches the bottom row";
    }
}

TEST_F(VideoTest, PauseSeekStopAndVolume) {
    player->open(Movies::get().good);
    ASSERT_TRUE(pump([&] { return readies > 0; }));
    player->seek(0.6);
    ASSERT_TRUE(pump([&] { return std::abs(player->position() - 0.6) < 0.05; }, 2));
    player->play();
    ASSERT_TRUE(pump([&] { return player->position() > 0.7; }, 2));
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    const double paused = player->position();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // 150 ms of real time have passed before these frames run: a clock that kept going would be
    // about 0.15 off, well past the 0.02 allowed.
    runtime->stepFrames(3);
    EXPECT_NEAR(player->position(), paused, 0.02);

    player->setVolume(1.7f);
    EXPECT_FLOAT_EQ(player->volume(), 1.f);
    player->setVolume(0.25f);
    EXPECT_FLOAT_EQ(player->volume(), 0.25f);

    player->stop();
    ASSERT_TRUE(pump([&] { return player->position() < 0.05; }, 2));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(errors, 0);
}

TEST_F(VideoTest, UnplayableFilesRaiseAnError) {
    const auto& m = Movies::get();
    struct Case {
        std::string path;
        MediaError code;
    };
    for (const auto& [path, code] :
         {Case{m.truncated, MediaError::LoadFailed}, Case{m.empty, MediaError::LoadFailed},
          Case{m.text, MediaError::LoadFailed}, Case{m.playlist, MediaError::LoadFailed},
          Case{m.good + ".missing", MediaError::FileNotFound}}) {
        // Counters and console are emptied before open(), so that the counts of exactly 1 below
        // belong to this file alone.
        errors = readies = finishes = 0;
        console.clear();
        player->open(path);
        // play() is called before the failure is known; the error must still arrive once and leave
        // the player not playing.
        player->play();
        ASSERT_TRUE(pump([&] { return errors > 0; }, 5)) << path;
        pump([] { return false; }, 0.2);  // nothing more arrives for this file
        EXPECT_EQ(errors, 1) << path;
        EXPECT_EQ(errorCode, code) << path;
        EXPECT_EQ(player->lastErrorCode(), code) << path;
        EXPECT_EQ(finishes, 0) << path;
        EXPECT_NE(errorText.find(path), std::string::npos) << errorText;
        EXPECT_FALSE(player->isPlaying()) << path;
        EXPECT_EQ(player->framePixels(), nullptr) << path;
        EXPECT_EQ(console.count(LogType::Error, "VIDEO: "), 1) << path;
    }
    EXPECT_EQ(m.connections(), 0) << "a movie file made the player fetch an address";
    // The same player still plays a good file afterwards.
    player->open(m.good);
    EXPECT_TRUE(pump([&] { return readies > 0; }));
}

TEST_F(VideoTest, PathsByKindStayInsideTheirFolder) {
    const auto& m = Movies::get();
    const std::filesystem::path good(m.good);
    Paths::setContentsPath(good.parent_path().string());
    EXPECT_EQ(MediaPlayer::resolvePath("good.mp4", MediaPathKind::RelativeToContents), m.good);
    EXPECT_EQ(MediaPlayer::resolvePath(m.good, MediaPathKind::Absolute), m.good);
    // An empty result means the path is refused: here a relative path given as absolute, then one
    // that climbs out with .., then an absolute path given as relative.
    EXPECT_EQ(MediaPlayer::resolvePath("good.mp4", MediaPathKind::Absolute), "");
    EXPECT_EQ(MediaPlayer::resolvePath("../x/good.mp4", MediaPathKind::RelativeToContents), "");
    EXPECT_EQ(MediaPlayer::resolvePath(m.good, MediaPathKind::RelativeToData), "");
    EXPECT_EQ(MediaPlayer::resolvePath("Video/a.mp4", MediaPathKind::RelativeToData),
              (std::filesystem::path(Paths::persistentDataPath()) / "Video/a.mp4").string());

    // Automatic start: it plays to the end without a call to play().
    player->open("good.mp4", MediaPathKind::RelativeToContents, true);
    ASSERT_TRUE(pump([&] { return finishes > 0; }));
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(firstFrames, 1);

    // This path leads out of the folder and back to the real good.mp4; for a folder /tmp/abc it is
    // ../abc/good.mp4. The file exists, so the error comes from the climb out and not from a
    // missing file.
    const std::string outside = "../" + good.parent_path().filename().string() + "/good.mp4";
    player->open(outside, MediaPathKind::RelativeToContents, true);
    ASSERT_TRUE(pump([&] { return errors > 0; }));
    EXPECT_EQ(errorCode, MediaError::FileNotFound);
    EXPECT_EQ(mediaErrorName(errorCode), "FILE_NOT_FOUND");
    EXPECT_NE(errorText.find(outside), std::string::npos);
}

TEST_F(VideoTest, DestroyedWhilePlayingIsQuiet) {
    player->open(Movies::get().good);
    player->play();
    ASSERT_TRUE(pump([&] { return firstFrames > 0; }));
    Object::destroy(&player->object());
    // Late events get time to arrive: two frames, 100 ms, then two more frames to deliver what
    // came in between. The player pointer is not used after destroy().
    runtime->stepFrames(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    runtime->stepFrames(2);
    EXPECT_EQ(errors, 0);
}

}  // namespace

namespace {

// A movie holding a still repeats its frame. A repeat is no new picture, so the window is not
// drawn again for it, while a moving movie is drawn at its own frame rate.
TEST(MoviePictureTest, RepeatsOfAStillAreNotDrawnAgain) {
    ASSERT_TRUE(Movies::get().ok) << "ffmpeg could not make the test movies";
    struct Case {
        const char* what;
        std::string movie;
        bool moving;
    };
    const Case cases[] = {{"a still", Movies::get().still, false},
                          {"a moving pattern", Movies::get().good, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the runtime, so it is destroyed after it and outlives everything the
        // runtime does with the data folder.
        kavotest::TempDir dir;
        Console::setOutput(ConsoleOutput::None);
        Paths::init("test", dir.str());
        Runtime runtime(RuntimeConfig{});  // windowed on the dummy display driver: software drawn
        MediaPlayer* player = nullptr;
        bool finished = false;
        // Registered anew in each pass because the lambda holds references to this pass's player
        // and finished.
        SceneManager::registerScene("Movie", [&](Scene& s) {
            s.createObject("camera")->addComponent<Camera>().object().transform().setPosition({0, 0, -10});
            Object* screen = s.createObject("screen");
            player = &screen->addComponent<MediaPlayer>();
            screen->addComponent<MovieDisplay>();
            player->finished.add([&] { finished = true; });
        });
        SceneManager::loadScene("Movie");
        // The lambda that sets player runs when the scene is loaded, so frames are stepped before
        // player is used.
        runtime.stepFrames(2);
        ASSERT_NE(player, nullptr);
        player->open(c.movie, MediaPathKind::Absolute, true);
        const long before = runtime.framesDrawn();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            runtime.stepFrames(1);
            // A movie frame lasts 40 ms, so up to ten steps fall on one picture. Drawing on every
            // step would push the count far beyond the limit for the still.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        ASSERT_TRUE(finished);
        const long drawn = runtime.framesDrawn() - before;
        // Shows that the movie really ran, since a player that delivered nothing would also draw
        // little and pass the check for the still.
        EXPECT_GT(player->frameCount(), 15u);
        if (c.moving) {
            // Every frame is new; a loaded machine may step past some of them.
            EXPECT_GE(player->pictureCount() * 2, player->frameCount());
            // At least half the frames must be drawn: 25 frames need 13 draws, as 12 * 2 = 24 is
            // too few.
            EXPECT_GE(drawn * 2, static_cast<long>(player->frameCount()));
        } else {
            // The first frames, before the display first reads one, count as new.
            EXPECT_LE(player->pictureCount(), 4u);
            EXPECT_LE(drawn, 6) << "the window was drawn again for frames that repeat the still";
        }
    }
}

}  // namespace
