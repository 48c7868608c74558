// The demo product's movies as a child meets them: every movie the product names is made in each
// language it has a movie folder for, plays to its end on the real video stack, and shows every
// title whole inside the frame.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Object.h"
#include "engine/video/MediaPlayer.h"
#include "kavo/interface/MainGameScript.h"
#include "kavo/product/InterfaceActionNameParser.h"
#include "kavo/product/ProductConfig.h"
#include "support/Headless.h"

using namespace engine;
using KavoUtils::Interface::MainGameScript;
using KavoUtils::Interface::ProductConfig;
using KavoUtils::Interface::InterfacePlayList::ActionSubType;
using KavoUtils::Interface::InterfacePlayList::ActionType;
using KavoUtils::Interface::InterfacePlayList::InterfaceActionNameParser;
namespace fs = std::filesystem;

namespace {

const std::string kDemoProduct = std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json";
const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";

struct NamedMovie {
    std::string file;
    /// Made from a recording of the game, not by the lesson and title scripts.
    bool gameIntro = false;
};

const ProductConfig& demoProduct() {
    static ProductConfig config;
    static const bool loaded = [] {
        std::string error;
        return config.loadFromFile(kDemoProduct, error);
    }();
    EXPECT_TRUE(loaded);
    return config;
}

// The logo, the intro, every movie of the chapters' lists and both outros of every game.
std::vector<NamedMovie> namedMovies() {
    const ProductConfig& config = demoProduct();
    std::vector<NamedMovie> movies{{"logo.mp4"}, {"intro.mp4"}};
    std::set<std::string> seen{"logo.mp4", "intro.mp4"};
    auto add = [&](const std::string& file, bool gameIntro) {
        if (seen.insert(file).second) movies.push_back({file, gameIntro});
    };
    for (std::size_t c = 0; c < config.chapters.size(); ++c)
        for (std::size_t a = 0; a < config.chapters[c].Length(); ++a) {
            const auto& action = *config.chapters[c][a];
            if (action.type == ActionType::MOVIE)
                add(action.target + ".mp4", action.subType == ActionSubType::GAME_INTRO);
            if (action.type == ActionType::GAME)
                for (bool won : {true, false})
                    add(MainGameScript::outroMovieName(
                            static_cast<int>(c), InterfaceActionNameParser::trailingNumber(action.target),
                            won),
                        false);
        }
    return movies;
}

std::vector<std::string> languages() {
    std::vector<std::string> out;
    for (const auto& [language, folder] : demoProduct().movieFolders) out.push_back(language);
    return out;
}

class DemoMoviesTest : public kavotest::HeadlessTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::string folder() const {
        return std::string(KAVO_CONTENTS_DIR) + "/" + demoProduct().movieFolder(GetParam());
    }
};

TEST(DemoMovieFoldersTest, TheDemoProductHasRomanianAndEnglishMovies) {
    EXPECT_EQ(languages(), (std::vector<std::string>{"en", "ro"}));
    EXPECT_GT(namedMovies().size(), 100u);
}

// Each movie is opened, its last moment played, and its end must come: a file that is missing,
// cut short or unplayable fails here instead of in front of a child. The lessons are checked to
// last as long as a lesson should.
TEST_P(DemoMoviesTest, EveryNamedMovieIsMadeAndPlaysToItsEnd) {
    for (const NamedMovie& movie : namedMovies()) {
        SCOPED_TRACE(GetParam() + "/" + movie.file);
        const std::string path = folder() + "/" + movie.file;
        ASSERT_TRUE(fs::is_regular_file(path)) << "not made: " << path;
        auto& player = Object::create("screen")->addComponent<MediaPlayer>();
        int finishes = 0, errors = 0;
        player.finished.add([&] { ++finishes; });
        player.error.add([&](MediaError, const std::string& why) {
            ++errors;
            ADD_FAILURE() << why;
        });
        player.open(path);
        ASSERT_TRUE(pump([&] { return player.isPrepared() || errors > 0; }, 10));
        ASSERT_EQ(errors, 0);
        const double seconds = player.duration();
        if (movie.file.find("part") != std::string::npos) {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
        }
        EXPECT_GE(seconds, 2.0);
        player.seek(seconds - 0.25);
        player.play();
        ASSERT_TRUE(pump([&] { return finishes > 0 || errors > 0; }, 10)) << "no end within 10 s";
        EXPECT_EQ(errors, 0);
        EXPECT_NE(player.framePixels(), nullptr);
        Object::destroyImmediate(&player.object());
    }
}

// The movie scripts fit every title to the frame and note where they drew it; measured here again
// with the font, no title may reach a side of the frame or be shrunk past reading.
TEST_P(DemoMoviesTest, NoTitleIsCutOrTooSmall) {
    ASSERT_EQ(TTF_WasInit() > 0 || TTF_Init() == 0, true);
    int titles = 0;
    for (const NamedMovie& movie : namedMovies()) {
        SCOPED_TRACE(GetParam() + "/" + movie.file);
        const std::string record =
            std::string(KAVO_MOVIE_TITLES) + "/" + GetParam() + "/" + movie.file + ".tsv";
        std::ifstream in(record);
        if (!in) {
            // A game's intro is recorded from the game and may draw no title.
            EXPECT_TRUE(movie.gameIntro) << "no titles noted in " << record;
            continue;
        }
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string text, size, left, frame;
            ASSERT_TRUE(std::getline(fields, text, '\t') && std::getline(fields, size, '\t') &&
                        std::getline(fields, left, '\t') && std::getline(fields, frame, '\t'))
                << line;
            const int pixelSize = std::stoi(size), x = std::stoi(left), frameWidth = std::stoi(frame);
            TTF_Font* font = TTF_OpenFont(kFont, pixelSize);
            ASSERT_NE(font, nullptr);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, text.c_str(), &w, &h);
            TTF_CloseFont(font);
            // A margin of 3% of the frame on both sides; at least 40 pixels in a 1280-wide frame.
            const int margin = frameWidth * 3 / 100;
            EXPECT_GE(x, margin) << '"' << text << "\" at " << pixelSize << " px";
            EXPECT_LE(x + w, frameWidth - margin) << '"' << text << "\" at " << pixelSize << " px";
            EXPECT_GE(pixelSize * 1280 / frameWidth, 40) << '"' << text << "\" is too small to read";
            ++titles;
        }
    }
    EXPECT_GT(titles, 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoMoviesTest, ::testing::Values("ro", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
