// The picture library as the picture games use it: every row of its word table has a drawing
// that loads, with its Romanian and English word, and every drawing has its row.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "kavo/gameutil/PictureLibrary.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;
using KavoUtils::GameUtil::PictureLibrary;

const fs::path kLibrary = fs::path(KAVO_SOURCE_DIR) / "assets" / "pictures";

class PictureLibraryTest : public kavotest::HeadlessTest {};

TEST_F(PictureLibraryTest, EveryWordHasItsDrawingAndEveryDrawingItsWords) {
    std::ifstream table(kLibrary / "pictures.tsv");
    ASSERT_TRUE(table.good());
    std::set<std::string> named;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 3u) << line;
        const std::string& name = cells[0];
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << name;
        EXPECT_FALSE(cells[1].empty() || cells[2].empty()) << name;
        EXPECT_TRUE(named.insert(name).second) << name << " twice";
        EXPECT_TRUE(fs::exists(kLibrary / (name + ".svg"))) << name;
    }
    EXPECT_GE(named.size(), 27u);

    for (const auto& entry : fs::directory_iterator(kLibrary))
        if (entry.path().extension() == ".svg") {
            EXPECT_TRUE(named.count(entry.path().stem().string()))
                << entry.path().filename() << " has no words";
        }

    // Each drawing loads as itself, not as the placeholder of a missing or broken image.
    for (const std::string& name : named) {
        auto sprite = engine::Resources::loadSprite(PictureLibrary::art(name));
        ASSERT_NE(sprite, nullptr) << name;
    }
    EXPECT_EQ(console.count(engine::LogType::Error, "placeholder"), 0);
}

}  // namespace
