#include "kavo/data/ScoreKeeper.h"

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "engine/core/Console.h"
#include "engine/platform/Paths.h"
#include "kavo/data/SaveFile.h"
#include "kavo/product/ProductConfig.h"

namespace KavoUtils::Interface::Scorekeeping {

namespace {

// A stored game number above this is a damaged key, not a game: it would grow the result
// list without bound.
constexpr int kMaxGameNumber = 10000;

std::string saveFolder() {
    if (auto* config = KavoUtils::Interface::ProductConfig::getInstance())
        return config->SAVEFILE_FOLDER_NAME;
    engine::Console::warning("ScoreKeeper: no product configuration, the score file goes to \"UNDEFINED\"");
    return "UNDEFINED";
}

}  // namespace

bool ScoreKeeper::isValidProfileName(const std::string& profileName) {
    static const std::regex allowed("^[A-Za-z0-9_-]+$");
    return std::regex_match(profileName, allowed);
}

ScoreKeeper& ScoreKeeper::createInstance(const std::string& profileName, bool saveHighScoreOnly,
                                         std::shared_ptr<ISceneNameHandler> handler) {
    // The name ends up in a path: "../x" or "a/b" would put the file outside the save folder.
    if (!isValidProfileName(profileName))
        throw std::invalid_argument("ScoreKeeper: the profile name \"" + profileName +
                                    "\" may only hold letters, digits, '_' and '-'");
    std::unique_ptr<ScoreKeeper> keeper(new ScoreKeeper());
    keeper->profileName = profileName;
    keeper->openFile(/*forceNew=*/false);
    keeper->highScoreOnly = saveHighScoreOnly;
    keeper->sceneNameHandler = handler ? std::move(handler) : std::make_shared<DefaultSceneNameHandler>();
    instance = std::move(keeper);
    return *instance;
}

ScoreKeeper& ScoreKeeper::getInstance() {
    if (!instance) throw std::logic_error("ScoreKeeper not initalized!");
    return *instance;
}

void ScoreKeeper::CleanUp() {
    instance.reset();
}

ScoreKeeper::~ScoreKeeper() = default;

void ScoreKeeper::openFile(bool forceNew) {
    saveFile = std::make_unique<::KavoUtils::Data::SaveFile>(
        saveFolder(), fileNameOf(profileName), /*encrypted=*/true, forceNew, std::nullopt, /*debug=*/false);
    (*saveFile)["profile"] = profileName;
    saveFile->Flush();
}

void ScoreKeeper::setScore(const std::string& game, float score) {
    if (saveFile->HasFlag(game) && highScoreOnly && !(score > (*saveFile)[game].AsFloat())) return;
    (*saveFile)[game] = score;
    saveFile->Flush();
}

float ScoreKeeper::getScore(const std::string& game) {
    if (!saveFile->HasFlag(game)) return 0;
    return (*saveFile)[game].AsFloat();
}

std::vector<float> ScoreKeeper::getScoresForCap(int cap, int expected) {
    // "game" closes the chapter number, so chapter 1 does not pick up chapters 10 to 19.
    return getScoresStartingWith("cap" + std::to_string(cap) + "game", expected);
}

std::vector<float> ScoreKeeper::getScoresStartingWith(const std::string& startWith, int expectedCount) {
    std::vector<float> scores(static_cast<std::size_t>(std::max(expectedCount, 0)), 0.f);
    for (const std::string& key : saveFile->Flags()) {
        if (key.rfind(startWith, 0) != 0) continue;
        int game = 0;
        try {
            game = sceneNameHandler->parse(key)[1];
        } catch (const std::exception& e) {
            engine::Console::warning("ScoreKeeper: skipped the score key \"" + key + "\": " + e.what());
            continue;
        }
        if (game < 1 || game > kMaxGameNumber) {
            engine::Console::warning("ScoreKeeper: skipped the score key \"" + key +
                                     "\": no such game number");
            continue;
        }
        const auto index = static_cast<std::size_t>(game - 1);
        if (scores.size() <= index) scores.resize(index + 1, 0.f);
        scores[index] = (*saveFile)[key].AsFloat();
    }
    if (static_cast<int>(scores.size()) != expectedCount)
        engine::Console::warning("Saved scores count and expectedCount do not match!");
    return scores;
}

void ScoreKeeper::ClearSavedData() {
    std::error_code ignored;
    std::filesystem::remove(engine::Paths::persistentDataPath() + "/" + fileNameOf(profileName), ignored);
    // A new, empty content flushed to every back end, so that no stored copy (the documents
    // file, the preference store) can bring the old scores back on the next read.
    openFile(/*forceNew=*/true);
}

}  // namespace KavoUtils::Interface::Scorekeeping
