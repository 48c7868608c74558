// The application's folders depend downward only: the folder graph that the #include lines of
// kavo/ draw has no cycle. A cycle is reported with one include line of each of its edges, so the
// file to change can be read off the failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;

/// The folder a path of kavo/ belongs to: "kavo/net/APIClient.h" -> "net"; each game is a folder
/// of its own ("kavo/games/tea_bag/TeaGame.h" -> "games/tea_bag").
std::string folderOf(const std::string& path) {
    static const std::regex game(R"(^kavo/(games/[^/]+)/)"), folder(R"(^kavo/([^/]+)/)");
    std::smatch m;
    if (std::regex_search(path, m, game) || std::regex_search(path, m, folder)) return m[1].str();
    return "";
}

/// For each pair of folders, the first include line (file -> included path) that joins them.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph folderGraph(const fs::path& root) {
    const std::regex line(R"re(^\s*#\s*include\s*"(kavo/[^"]+)")re");
    FolderGraph graph;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "kavo")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // the same line is named on every run
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string from = folderOf(rel);
        graph[from];
        std::ifstream in(file);
        std::smatch m;
        for (std::string text; std::getline(in, text);) {
            if (!std::regex_search(text, m, line)) continue;
            const std::string to = folderOf(m[1].str());
            if (!to.empty() && to != from) graph[from].emplace(to, rel + " includes " + m[1].str());
        }
    }
    return graph;
}

/// Every group of folders that reach each other (strongly connected, more than one folder), each
/// described by its folders and one include line per edge inside it.
std::vector<std::string> cycles(const FolderGraph& graph) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::string> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = graph.find(v); it != graph.end())
            for (const auto& [w, why] : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::set<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.insert(w);
        } while (w != v);
        if (group.size() < 2) return;
        std::string text = "folders reaching each other:";
        for (const std::string& f : group) text += " " + f;
        for (const std::string& f : group)
            if (auto it = graph.find(f); it != graph.end())
                for (const auto& [to, why] : it->second)
                    if (group.count(to)) text += "\n  " + f + " -> " + to + ": " + why;
        found.push_back(text);
    };
    for (const auto& [v, edges] : graph)
        if (!index.count(v)) visit(v);
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(LayersTest, TheFoldersOfTheApplicationFormNoCycle) {
    const FolderGraph graph = folderGraph(KAVO_SOURCE_DIR);
    ASSERT_GT(graph.size(), 10u) << "the folders of kavo/ were not read";
    const auto found = cycles(graph);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(LayersTest, APlantedCycleIsFoundAndNamesItsFiles) {
    kavotest::TempDir tree;
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((tree.path() / path).parent_path());
        std::ofstream(tree.path() / path) << text;
    };
    // data -> net -> shell -> data, with a game and a lower folder outside the cycle.
    write("kavo/data/Save.cpp", "#include \"kavo/net/Client.h\"\n#include \"kavo/common/Text.h\"\n");
    write("kavo/net/Client.h", "#pragma once\n  #  include \"kavo/shell/Config.h\"\n");
    write("kavo/shell/Config.cpp", "#include \"kavo/shell/Config.h\"\n#include \"kavo/data/Save.h\"\n");
    write("kavo/common/Text.h", "#pragma once\n#include <string>\n");
    write("kavo/games/tea_bag/Tea.cpp",
          "#include \"kavo/data/Save.h\"\n#include \"kavo/games/tea_bag/Tea.h\"\n");

    const auto found = cycles(folderGraph(tree.path()));
    ASSERT_EQ(found.size(), 1u) << joined(found);
    EXPECT_NE(found[0].find("folders reaching each other: data net shell\n"), std::string::npos) << found[0];
    for (const char* line : {"data -> net: kavo/data/Save.cpp includes kavo/net/Client.h",
                             "net -> shell: kavo/net/Client.h includes kavo/shell/Config.h",
                             "shell -> data: kavo/shell/Config.cpp includes kavo/data/Save.h"})
        EXPECT_NE(found[0].find(line), std::string::npos) << line << "\n" << found[0];
    EXPECT_EQ(found[0].find("common"), std::string::npos);
    EXPECT_EQ(found[0].find("tea_bag"), std::string::npos);

    // Taken away, the include leaves the folders in layers again.
    write("kavo/shell/Config.cpp", "#include \"kavo/shell/Config.h\"\n");
    EXPECT_TRUE(cycles(folderGraph(tree.path())).empty());
}

}  // namespace
