// The find the picture scene played headless: every syllable's words begin with it and no other
// word does, the wrong pictures' ranges, nothing pressable before the syllable has been said,
// highlighting and the check, a wrong picture costing one life per turn, no picking between a
// right answer and the next syllable, both endings, and random presses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "kavo/games/GameSceneTest.h"
#include "kavo/games/find_the_picture/findThePicture.h"
#include "kavo/gameutil/GameCatalogue.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/LifeHUD.h"
#include "kavo/gameutil/SpokenInstruction.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "kavo/visual/ObjectSequence.h"
#include "support/Headless.h"

using namespace KavoUtils::Games::FindThePicture;
using engine::Object;
using engine::SceneManager;
using KavoUtils::Interface::Video::MovieConfig;
using KavoUtils::Sound::SoundManager;

namespace {

namespace fs = std::filesystem;

/// The Romanian column of the game's voices table, by name.
std::map<std::string, std::string> romanianWords() {
    // A table that can't be opened gives an empty map rather than an error here; the word test
    // then stops at its first lookup, "silaba0".
    std::ifstream table(fs::path(KAVO_SOURCE_DIR) / "assets/games/find_the_picture/voices.tsv");
    std::map<std::string, std::string> words;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        // Only rows of exactly three cells count. A row ending in a tab yields no last cell, so
        // "a", tab, "b", tab splits into two and is left out. A name listed twice keeps its later
        // row.
        if (cells.size() == 3) words[cells[0]] = cells[1];
    }
    return words;
}

// Checks the hand-kept index ranges against the spoken words, so moving a picture in the list or
// rewording the table without adjusting the ranges fails here.
TEST(FindThePictureWords, EachGroupBeginsWithItsSyllableAndNoOtherWordDoes) {
    const auto words = romanianWords();
    const fs::path library = fs::path(KAVO_SOURCE_DIR) / "assets/pictures";
    for (int s = 0; s < kSyllables; ++s) {
        const auto syllable = words.find("silaba" + std::to_string(s));
        ASSERT_NE(syllable, words.end()) << "syllable " << s;
        const WordRange group = kSyllableWords[static_cast<std::size_t>(s)];
        for (int w = 0; w < kWords; ++w) {
            const std::string name = kWordPictures[static_cast<std::size_t>(w)];
            // Checked before words.at(name) below, which would throw for a name the table lacks.
            ASSERT_TRUE(words.count(name)) << name << " is not spoken";
            ASSERT_TRUE(fs::exists(library / (name + ".svg"))) << name << " has no picture";
            const bool begins = words.at(name).rfind(syllable->second, 0) == 0;
            // Comparing the two booleans tests both directions: a word inside the range must begin
            // with the syllable, and a word outside it must not, since it could be dealt as a
            // wrong picture.
            EXPECT_EQ(begins, w >= group.first && w <= group.last)
                << "\"" << words.at(name) << "\" and the syllable \"" << syllable->second << "\"";
        }
    }
}

TEST(FindThePictureWords, WrongPicturesComeFromOutsideTheGroup) {
    struct Case {
        int syllable;
        bool after;
        WordRange expected;
    };
    // Ranges include both ends. For syllable 1 the wrong words are 0 to 1 before and 8 to 38
    // after, which leaves 2 to 7 as its own. At either end of the list one side is empty, so both
    // values of `after` must give the side that has words.
    const Case cases[] = {
        {0, false, {2, 38}},  // the first group has words only after it
        {0, true, {2, 38}},   {1, false, {0, 1}},   {1, true, {8, 38}},  {7, false, {0, 21}},
        {7, true, {24, 38}},  {13, true, {37, 38}}, {14, true, {0, 36}},  // the last only before it
        {14, false, {0, 36}},
    };
    for (const Case& c : cases) {
        const WordRange got = wrongWords(c.syllable, c.after);
        EXPECT_EQ(got.first, c.expected.first) << c.syllable << (c.after ? " after" : " before");
        EXPECT_EQ(got.last, c.expected.last) << c.syllable << (c.after ? " after" : " before");
        // With inclusive ends a difference of 1 means two words; {0, 1} and {37, 38} are the
        // tightest cases.
        EXPECT_GE(got.last - got.first, 1) << "room for two different wrong pictures";
    }
}

class FindThePictureTest : public kavotest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(KavoUtils::GameUtil::GameCatalogue::registerScene("cap4game1", "find_the_picture"));
        openChapterAtGame(4, "cap4game1", "cap4gameintro1");
        SceneManager::loadScene("cap4game1");
        Object* host = nullptr;
        // The scene's objects are looked for over up to ten frames. The step sits in the loop's
        // increment, so one more frame runs after the object is found.
        for (int frame = 0; frame < 10 && !host; ++frame, runtime->step())
            host = Object::find("findThePicture");
        ASSERT_NE(host, nullptr);
        game = host->getComponent<findThePicture>();
        // The raw pointer dangles once the scene is gone, while the handle turns false; code that
        // may run past an ending tests `alive` before touching `game`.
        alive = game->handle<findThePicture>();
        runtime->step();
    }

    // Runs frames until cards take presses, for at most `seconds` of game time. `alive` is tested
    // first in both conditions because the game can go away during a step.
    bool waitUntilSaid(double seconds = 5) {
        const double until = engine::Time::time() + seconds;
        while (alive && !game->canClick && engine::Time::time() < until) runtime->step();
        return alive && game->canClick;
    }
    // A press takes two frames, one with the button down and one with it up, so its effects can be
    // checked as soon as this returns. A null object fails the assertion, which leaves only this
    // helper, not the calling test.
    void press(Object* o) {
        ASSERT_NE(o, nullptr);
        const engine::Vec3 p = o->transform().position();
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({p.x, p.y}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->step();
    }
    // The place holding the turn's right word, or -1 if none does. The result goes straight into
    // card(), which has no range check.
    int rightPlace() {
        for (int p = 0; p < kPlaces; ++p)
            if (game->wordAt(p) == game->corFr) return p;
        return -1;
    }
    int wrongPlace(int nth = 0) {
        // `nth` is only counted down at wrong places. With the right picture at place 1,
        // wrongPlace(1) passes place 0, skips place 1 without counting and returns 2.
        for (int p = 0; p < kPlaces; ++p)
            if (game->wordAt(p) != game->corFr && nth-- == 0) return p;
        return -1;
    }
    Object* card(int place) { return game->buttons[static_cast<std::size_t>(place)].get(); }
    bool lit(int place) { return game->hightlight[static_cast<std::size_t>(place)]->activeSelf(); }
    // The guide's current picture: the tests below expect 0 at the start of a turn, 1 after a
    // right answer and 2 after a wrong one.
    int look() {
        return static_cast<int>(
            game->nano->getComponent<KavoUtils::Visual::ObjectSequence>()->CurrentChildIndex());
    }
    /// Picks the right picture and checks it.
    void answerRight() {
        ASSERT_TRUE(waitUntilSaid());
        press(card(rightPlace()));
        press(game->checkBtn.get());
    }
    int logged(const std::string& text) {
        const auto all = console.messages();
        // Compares the whole message, so counting "ok" does not pick up "not ok".
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text == text; }));
    }
    int errors() {
        return console.count(engine::LogType::Error, "") + console.count(engine::LogType::Exception, "");
    }
    // Consuming takes the request away, so a second call for the same ending gives an empty name.
    std::string outro() {
        auto request = MovieConfig::Consume();
        return request ? request->targetMovie : "";
    }
    std::vector<std::string> voicesPlaying() {
        std::vector<std::string> names;
        for (const auto& s : SoundManager::current()->getAudibleSoundsByLayer(SoundManager::VOICE))
            if (s->isPlaying()) names.push_back(s->Name());
        return names;
    }
    int lives() { return game->lifeHUD->_currentLifes; }

    findThePicture* game = nullptr;
    engine::Handle<findThePicture> alive;
};

TEST_F(FindThePictureTest, ATurnShowsOneRightAndTwoDifferentWrongPicturesAfterItsSyllable) {
    const WordRange group = kSyllableWords[static_cast<std::size_t>(game->grNr)];
    EXPECT_GE(game->corFr, group.first);
    EXPECT_LE(game->corFr, group.last);
    ASSERT_GE(rightPlace(), 0);
    const int w1 = game->wordAt(wrongPlace(0)), w2 = game->wordAt(wrongPlace(1));
    EXPECT_NE(w1, w2);
    // A wrong picture from the syllable's own group would also begin with it, and the turn would
    // have two right answers.
    for (int w : {w1, w2}) EXPECT_TRUE(w < group.first || w > group.last) << w;

    // The syllable is being said: nothing takes a press yet.
    EXPECT_FALSE(game->canClick);
    EXPECT_EQ(voicesPlaying().size(), 1u);
    press(card(0));
    press(game->reloadSound.get());
    EXPECT_FALSE(lit(0));
    ASSERT_TRUE(waitUntilSaid());

    // A pick says the picture's word and lights its card; the check is on only while one is lit.
    const int wrong = wrongPlace();
    press(card(wrong));
    EXPECT_TRUE(lit(wrong));
    EXPECT_TRUE(game->canClickOnCheck);
    EXPECT_EQ(voicesPlaying().size(), 1u);
    press(card(rightPlace()));
    EXPECT_TRUE(lit(rightPlace()));
    EXPECT_FALSE(lit(wrong)) << "one card lit at a time";
    press(card(rightPlace()));
    EXPECT_FALSE(lit(rightPlace()));
    EXPECT_FALSE(game->canClickOnCheck) << "un-picking turns the check off";
    press(game->checkBtn.get());
    // Neither verdict was logged, so the check ignored the press with no card lit.
    EXPECT_EQ(logged("ok") + logged("not ok"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FindThePictureTest, AWrongPictureCostsOneLifePerTurn) {
    ASSERT_TRUE(waitUntilSaid());
    const int wrong = wrongPlace();
    press(card(wrong));
    press(game->checkBtn.get());
    EXPECT_EQ(logged("not ok"), 1);
    EXPECT_EQ(look(), 2) << "the guide is sad";
    EXPECT_EQ(lives(), 2);
    press(game->checkBtn.get());
    // The repeated check is still judged and logged; only the life is spared. That is why "not ok"
    // reaches 3 in this test while "bad hit" stops at 2.
    EXPECT_EQ(logged("not ok"), 2);
    EXPECT_EQ(lives(), 2) << "the same picture again costs nothing";
    press(card(wrongPlace(1)));
    press(game->checkBtn.get());
    EXPECT_EQ(lives(), 1);
    EXPECT_EQ(logged("bad hit"), 2);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FindThePictureTest, NoPickingBetweenARightAnswerAndTheNextSyllable) {
    answerRight();
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_EQ(look(), 1) << "the guide is happy";
    // The pictures are still on screen for a moment: pressing one and checking again is ignored.
    const int place = rightPlace();
    // Another card goes first, then the right one, so if picks were still taken the right card
    // would end up lit and the check would log a second "ok".
    press(card(place == 0 ? 1 : 0));
    press(card(place));
    press(game->checkBtn.get());
    EXPECT_EQ(logged("ok"), 1);
    EXPECT_FALSE(game->canClickOnCheck);
    ASSERT_TRUE(waitUntilSaid());
    EXPECT_EQ(game->rounds, 1) << "the turn counted once";
    EXPECT_EQ(look(), 0);
    EXPECT_EQ(lives(), 3);
}

TEST_F(FindThePictureTest, SevenRightAnswersWinWhateverTheLives) {
    // Both wrong pictures are spent first, bringing three lives down to one, so the win below
    // can't depend on lives left.
    ASSERT_TRUE(waitUntilSaid());
    press(card(wrongPlace()));
    press(game->checkBtn.get());
    press(card(wrongPlace(1)));
    press(game->checkBtn.get());
    ASSERT_EQ(lives(), 1);
    ASSERT_TRUE(game->progress);
    EXPECT_EQ(game->progress->text(), "0 / 7") << "wrong pictures are no success";
    std::vector<int> syllables;
    for (int turn = 0; turn < kRoundsToWin && alive; ++turn) {
        // Read before answering, because the next turn brings another syllable.
        syllables.push_back(game->grNr);
        answerRight();
        EXPECT_EQ(game->progress->text(), std::to_string(turn + 1) + " / 7") << "counted at the right answer";
        // Long enough to pass the pause after a right answer, and after the seventh one to reach
        // the ending.
        runtime->stepSeconds(1.6f);
    }
    std::sort(syllables.begin(), syllables.end());
    // Sorting puts equal syllables side by side; std::unique then returns the end only if it found
    // no repeat.
    EXPECT_EQ(std::unique(syllables.begin(), syllables.end()), syllables.end()) << "each syllable once";
    EXPECT_EQ(logged("ok"), kRoundsToWin);
    EXPECT_EQ(logged("END GAME GOOD"), 1);
    EXPECT_EQ(outro(), "c4o1g.mp4");
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FindThePictureTest, TheLastLifeLosesTheGameOnce) {
    ASSERT_TRUE(waitUntilSaid());
    press(card(wrongPlace()));
    press(game->checkBtn.get());
    press(card(wrongPlace(1)));
    press(game->checkBtn.get());
    // A turn has just two wrong pictures and each costs one life at most, so the third life can
    // only be lost in a later turn. The right answer here moves the game on to it.
    answerRight();
    runtime->stepSeconds(1.6f);
    ASSERT_TRUE(waitUntilSaid());
    press(card(wrongPlace()));
    press(game->checkBtn.get());
    EXPECT_EQ(logged("end game bad"), 1);
    EXPECT_TRUE(game->isGameDead());
    EXPECT_EQ(outro(), "c4o1b.mp4");
    if (alive && game->checkBtn->activeInHierarchy()) press(game->checkBtn.get());
    // Two wrong checks in the first turn and one in this; a fourth would mean the check still
    // worked after the loss.
    EXPECT_EQ(logged("not ok"), 3);
    EXPECT_EQ(console.count(engine::LogType::Warning, "Cannot call die"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(FindThePictureTest, RandomPressesPlayWithoutErrors) {
    // Plenty of lives keep wrong checks from ending the run early; the loop also stops if the
    // scene changes, as it does after a win.
    game->lifeHUD->_currentLifes = 100;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-9.f, 8.f), y(-5.f, 3.6f);
    for (int n = 0; n < 150 && SceneManager::activeSceneName() == "cap4game1"; ++n) {
        // Every fourth round also presses the check, since random points alone would seldom pick a
        // card and then hit the button.
        if (n % 4 == 3 && alive) press(game->checkBtn.get());
        engine::Input::injectMousePosition(engine::Camera::main()->worldToScreen({x(rng), y(rng)}));
        engine::Input::injectMouseButton(0, true);
        runtime->step();
        engine::Input::injectMouseButton(0, false);
        runtime->stepSeconds(0.08f);
    }
    // Without this the test would pass even if every press missed.
    EXPECT_GT(logged("ok") + logged("not ok"), 0) << "the presses reached the cards";
    EXPECT_EQ(errors(), 0);
}

}  // namespace
