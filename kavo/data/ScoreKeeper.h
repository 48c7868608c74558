#pragma once
// One score per game for one profile, kept in the save file profile + "_points.sav" and keyed
// by the game's scene name.

#include <memory>
#include <string>
#include <vector>

#include "kavo/data/ScoreSceneNameHandler.h"

namespace KavoUtils::Data {
class SaveFile;
}

namespace KavoUtils::Interface::Scorekeeping {

class ScoreKeeper {
public:
    /// Creates a keeper and makes it the instance, replacing any earlier one. The profile name
    /// becomes part of a file name: only letters, digits, '_' and '-' are accepted, anything
    /// else raises std::invalid_argument. A null handler means the default grammar.
    static ScoreKeeper& createInstance(const std::string& profileName, bool saveHighScoreOnly,
                                       std::shared_ptr<ISceneNameHandler> handler = nullptr);
    /// Raises std::logic_error "ScoreKeeper not initalized!" without an instance.
    static ScoreKeeper& getInstance();
    static void CleanUp();
    /// Whether `profileName` may name a score file.
    static bool isValidProfileName(const std::string& profileName);

    ~ScoreKeeper();

    /// Stores and flushes; with highScoreOnly a score not above the stored one changes nothing.
    void setScore(const std::string& game, float score);
    void setScore(const std::string& game, int score) { setScore(game, static_cast<float>(score)); }
    /// The stored score, 0 when there is none.
    float getScore(const std::string& game);
    /// The scores of chapter `cap`'s games, by game number from 1; see getScoresStartingWith.
    std::vector<float> getScoresForCap(int cap, int expected);
    /// `expectedCount` entries (more when a stored game number is higher, with a warning), each
    /// the stored score of game index + 1 among the keys starting with `startWith`, else 0.
    /// A key that is not a game scene name is skipped with a warning.
    std::vector<float> getScoresStartingWith(const std::string& startWith, int expectedCount);
    /// Forgets every stored score, in every stored copy of the score file.
    void ClearSavedData();

    std::string profileName;
    bool highScoreOnly = false;
    std::shared_ptr<ISceneNameHandler> sceneNameHandler;
    std::unique_ptr<::KavoUtils::Data::SaveFile> saveFile;

    /// The file name of a profile's scores.
    static std::string fileNameOf(const std::string& profileName) { return profileName + "_points.sav"; }

private:
    ScoreKeeper() = default;
    void openFile(bool forceNew);
    static inline std::unique_ptr<ScoreKeeper> instance;
};

}  // namespace KavoUtils::Interface::Scorekeeping
