// The difficulty choice in front of a game, in the real "DifficultySelector" scene, reached and
// left through the Navigator from a chapter of the product that asks for it.

#include <fstream>
#include <iterator>

#include "GameScenesFixture.h"
#include "engine/text/TextRenderer.h"
#include "kavo/interface/DificultyLevel.h"
#include "kavo/interface/DificultySelector.h"
#include "kavo/sound/SoundLayer.h"

using namespace KavoUtils::Interface;
using InterfacePlayList::ActionList;
using InterfacePlayList::ActionSubType;
using InterfacePlayList::ActionType;
using KavoUtils::Events::MouseEventType;

namespace {

class DifficultySelectorTest : public kavotest::GameScenesTest {
protected:
    /// The demo product with the difficulty choice put in front of chapter 1's first game, as
    /// product data does it: a GAME action of sub-type GAME_DIFICULTY with the game's target.
    std::string productFile() override {
        std::ifstream in(std::string(KAVO_SOURCE_DIR) + "/assets/product/product.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string game = R"({ "type": "GAME", "subType": "NONE", "target": "cap1game1" })";
        // The search needs the exact text of the game's action, spaces included. Not finding it
        // fails the test here, and the insertion is skipped because npos is not a valid position.
        const auto at = text.find(game);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.insert(at, R"({ "type": "GAME", "subType": "GAME_DIFICULTY", "target": "cap1game1" }, )");
        // The changed product goes to the test's data folder, so the real asset stays as it is.
        const std::string path = dataRoot.str() + "/product.json";
        std::ofstream(path) << text;
        return path;
    }
    /// Opens chapter 1 on its difficulty action and processes it, as the chapter screen's play
    /// button does; returns the chapter.
    ActionList* playDifficultyAction() {
        ActionList::currentChapterIndex = 0;
        ActionList* chapter = ActionList::currentChapter();
        // Index 3 is the inserted difficulty action and 4 the game it stands in front of; the two
        // checks below catch a demo chapter whose earlier actions have changed in number.
        chapter->currentIndex = 3;
        EXPECT_EQ(chapter->CurrentAction()->subType, ActionSubType::GAME_DIFICULTY);
        EXPECT_EQ(chapter->getActionAt(4)->target, "cap1game1");
        chapter->ProccessAction(false);
        EXPECT_EQ(settle(), "DifficultySelector");
        return chapter;
    }
};

TEST_F(DifficultySelectorTest, ChoiceIsStoredOnceAndTheGameOpens) {
    struct Case {
        const char* button;
        const char* other;
        int stored;
    };
    for (const Case& c : {Case{"medieButton", "mareButton", 0}, Case{"mareButton", "medieButton", 1}}) {
        SCOPED_TRACE(c.button);
        // Starts from the opposite value (1 for the button that stores 0), so a click that stores
        // nothing cannot pass.
        DificultyLevel::SelectedDifficulty = 1 - c.stored;
        ActionList* chapter = playDifficultyAction();
        // The choice moves the chapter from action 3 to 4 and starts the load at once, while the
        // selector's buttons are still there to be clicked a second time.
        click(c.button);
        EXPECT_EQ(DificultyLevel::SelectedDifficulty, c.stored);
        EXPECT_EQ(chapter->currentIndex, 4) << "on the game's own action";
        EXPECT_TRUE(navigator().isLoading());
        click(c.other);
        EXPECT_EQ(DificultyLevel::SelectedDifficulty, c.stored) << "a second click changes nothing";
        EXPECT_EQ(chapter->currentIndex, 4);
        EXPECT_EQ(settle(), "cap1game1");
    }
}

TEST_F(DifficultySelectorTest, ClickWhileASceneLoadsChangesNothing) {
    ActionList* chapter = playDifficultyAction();
    auto* selector = engine::SceneManager::activeScene().findComponent<DificultySelector>();
    ASSERT_NE(selector, nullptr);
    // Starts another load first, so that the click arrives while the Navigator is busy.
    ASSERT_TRUE(navigator().LoadLevel("Interface_Capitol"));
    DificultyLevel::SelectedDifficulty = 0;
    // The hard button stores 1 when its click is accepted, so a stored 0 shows that this one was
    // dropped. The clicked flag must stay false too: a refused click does not use up the one
    // choice.
    selector->dificultySelect(selector->mareButton.get(), MouseEventType::CLICK);
    EXPECT_FALSE(selector->clicked);
    EXPECT_EQ(DificultyLevel::SelectedDifficulty, 0);
    EXPECT_EQ(chapter->currentIndex, 3);
    EXPECT_EQ(settle(), "Interface_Capitol");
}

TEST_F(DifficultySelectorTest, LabelsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* medium;
        const char* hard;
    };
    for (const Case& c : {Case{"ro", "Cât de greu să fie jocul?", "Mediu", "Greu"},
                          Case{"en", "How hard should the game be?", "Medium", "Hard"}}) {
        SCOPED_TRACE(c.lang);
        // The language is set before the scene loads, so the labels are built in it. The scene is
        // loaded directly, as no chapter action is needed to read them.
        LanguageProvider::resetForTests();
        LanguageProvider::chooseLanguage(c.lang, "");
        engine::SceneManager::loadScene("DifficultySelector");
        runtime->stepFrames(2);
        auto textOf = [](const char* name) {
            engine::Object* o = engine::Object::find(name);
            // A missing object or text gives "(none)", so the comparison fails with a readable
            // value instead of following a null pointer.
            auto* t = o ? o->getComponent<engine::TextRenderer>() : nullptr;
            return t ? t->text : std::string("(none)");
        };
        EXPECT_EQ(textOf("Title"), c.title);
        EXPECT_EQ(textOf("medieButtonCaption"), c.medium);
        EXPECT_EQ(textOf("mareButtonCaption"), c.hard);
        // Spoken too, for children who do not read yet.
        auto voice = KavoUtils::Sound::SoundManager::getInstance()->getLayerByName(
            KavoUtils::Sound::SoundManager::VOICE);
        // An assertion that ends the test, because the next lines use the layer.
        ASSERT_TRUE(voice);
        EXPECT_TRUE(voice->getSoundByName("medieButton"));
        EXPECT_TRUE(voice->getSoundByName("mareButton"));
        shoot(std::string("difficulty_selector_") + c.lang);
    }
}

}  // namespace
