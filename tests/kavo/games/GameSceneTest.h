#pragma once
// A game scene under test: the scenes a game leaves for stand in as empty scenes, and the open
// chapter holds the game between its intro movie and its place-holder, as a product lists it.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "kavo/interface/ActionList.h"
#include "kavo/shell/Navigator.h"
#include "kavo/sound/SoundManager.h"
#include "kavo/video/MovieConfig.h"
#include "support/Headless.h"

namespace kavotest {

class GameSceneTest : public HeadlessSceneTest {
protected:
    /// Opens chapter `chapter` (from 1) with the game `scene` current in it; chapters before it
    /// are place-holders. Leaves no movie request waiting.
    void openChapterAtGame(int chapter, const std::string& scene, const std::string& intro) {
        using namespace KavoUtils::Interface::InterfacePlayList;
        for (const char* name : {"VideoPlayer", "Interface_Capitol"})
            engine::SceneManager::registerScene(name, [](engine::Scene& s) { s.createObject("content"); });
        ActionList::clearChapters();
        for (int before = 1; before < chapter; ++before)
            ActionList::AddCapitol({std::make_shared<InterfaceAction>(ActionType::NONE, "")});
        ActionList::AddCapitol(
            {std::make_shared<InterfaceAction>(ActionType::MOVIE, intro, ActionSubType::GAME_INTRO),
             std::make_shared<InterfaceAction>(ActionType::GAME, scene),
             std::make_shared<InterfaceAction>(ActionType::NONE, "")});
        ActionList::currentChapterIndex = chapter - 1;
        ActionList::currentChapter()->currentIndex = 1;
        while (KavoUtils::Interface::Video::MovieConfig::Consume()) {
        }
    }
    /// How many log messages are exactly `text`.
    int logged(const std::string& text) {
        const auto all = console.messages();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.text == text; }));
    }
    /// Errors and exceptions logged so far.
    int errors() {
        return console.count(engine::LogType::Error, "") + console.count(engine::LogType::Exception, "");
    }
    /// The movie the game asked for when it ended ("c1o1g.mp4"), or "" (taking the request).
    static std::string outro() {
        auto request = KavoUtils::Interface::Video::MovieConfig::Consume();
        return request ? request->targetMovie : "";
    }
};

}  // namespace kavotest
