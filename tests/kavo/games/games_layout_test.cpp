// What keeps a game one folder: nothing outside kavo/games/<kind>/ includes a game's files (the
// catalogue reaches each game through its registration line alone), a game includes no other
// game, and the engine never includes the application.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;    ///< relative to the source root
    std::string target;  ///< the included path, as written
};

std::vector<Include> includesUnder(const std::string& folder) {
    const fs::path root(KAVO_SOURCE_DIR);
    const std::regex line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> all;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::smatch m;
        for (std::string text; std::getline(in, text);)
            if (std::regex_search(text, m, line))
                all.push_back({fs::relative(entry.path(), root).string(), m[1].str()});
    }
    return all;
}

/// "kavo/games/tea_bag/TeaGame.h" -> "tea_bag"; "" outside the games.
std::string gameOf(const std::string& path) {
    static const std::regex game(R"(^kavo/games/([^/]+)/)");
    std::smatch m;
    return std::regex_search(path, m, game) ? m[1].str() : "";
}

TEST(GamesLayoutTest, AGameIsReachedOnlyFromItsOwnFolder) {
    for (const std::string folder : {"kavo", "app", "engine"})
        for (const Include& inc : includesUnder(folder)) {
            const std::string target = gameOf(inc.target);
            if (target.empty()) continue;
            EXPECT_EQ(gameOf(inc.file), target) << inc.file << " includes " << inc.target;
        }
}

TEST(GamesLayoutTest, TheEngineNeverIncludesTheApplication) {
    for (const Include& inc : includesUnder("engine"))
        EXPECT_NE(inc.target.rfind("kavo/", 0), 0u) << inc.file << " includes " << inc.target;
}

}  // namespace
