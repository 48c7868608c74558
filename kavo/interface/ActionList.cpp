/*
 * Holds the chapters for the whole process and turns the current action of the open one into a
 * navigation event or a movie request. A product configuration fills the list through a registrar
 * pointer set during static initialisation, and the video player moves through the open chapter by
 * way of a small adapter. Both work on the shared chapter index and on each chapter's own action
 * index. When a chapter runs out, its index is pulled back to a real action and the "Interface"
 * level is loaded.
 */
#include "kavo/interface/ActionList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "kavo/product/InterfaceActionNameParser.h"
#include "kavo/product/ProductConfig.h"
#include "kavo/shell/NavigationEventSystem.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/ChapterNavigation.h"
#include "kavo/video/FullscreenPlayer.h"
#include "kavo/video/MovieConfig.h"

namespace KavoUtils::Interface::InterfacePlayList {

using Events::NavigationEventParams;
using Events::NavigationEventSystem;
using Video::MovieConfig;

namespace {
/// What the video player asks of the open chapter.
class ActionListChapterNavigation : public Video::IChapterNavigation {
public:
    bool hasCurrentChapter() override { return chapter() != nullptr; }
    // Only GAME counts here, not JUMPER, although Proccess() navigates for both. A game with the
    // subtype NONE_BLOCKING_OUTRO does not block.
    bool currentActionIsBlockingGame() override {
        ActionList* c = chapter();
        InterfaceAction* action = c ? c->CurrentAction() : nullptr;
        return action && action->type == ActionType::GAME &&
               action->subType != ActionSubType::NONE_BLOCKING_OUTRO;
    }
    void ProccessAction(bool advanceBeforeProccess) override {
        if (ActionList* c = chapter()) c->ProccessAction(advanceBeforeProccess);
    }
    // There is no lower bound: from index 0 this gives -1, where CurrentAction() returns null. A
    // following ProccessAction(true) steps forward again, so the pair replays the same action, for
    // example 3 to 2 and back to 3.
    void moveBack() override {
        if (ActionList* c = chapter()) --c->currentIndex;
    }

private:
    // The index is tested first because currentChapter() throws while no chapter is open. The
    // callers above therefore get null both then and when the index is past the list.
    static ActionList* chapter() {
        return ActionList::currentChapterIndex < 0 ? nullptr : ActionList::currentChapter();
    }
};
}  // namespace

// Whether the chapters are the video player's chapter navigation (from their first use).
static bool g_navigationInstalled = false;

std::int32_t ActionList::currentChapterIndex = -1;
std::function<void()> ActionList::playRequestInPlace;
// Back to what a fresh process holds (tests).
static void resetActionListState() {
    // This has to come first: clearing goes through chapters(), which may install the navigation
    // and set the flag again. The lines below then undo both.
    ActionList::clearChapters();
    ActionList::playRequestInPlace = nullptr;
    Video::ChapterNavigation::set(nullptr);
    g_navigationInstalled = false;
}
static const engine::ProcessState::Registrar g_chaptersReset{"ActionList", &resetActionListState};

std::vector<std::unique_ptr<ActionList>>& ActionList::chapters() {
    static std::vector<std::unique_ptr<ActionList>> list;
    // The video player moves the chapter on through this, from the first use of the chapters.
    static ActionListChapterNavigation navigation;
    // The flag is separate from the two statics because those are built once per process. After a
    // reset it is false again, so the next use reinstalls the same navigation object.
    if (!g_navigationInstalled) {
        Video::ChapterNavigation::set(&navigation);
        g_navigationInstalled = true;
    }
    return list;
}

void ActionList::registerProductChapters(const std::vector<CapitolList>& chapters) {
    // A configuration that registers replaces the chapters, so chapter indexes always name this
    // configuration's chapters (a second configuration would otherwise append after the first).
    ActionList::clearChapters();
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        std::vector<InterfaceActionPtr> actions;
        // A game whose scene this build does not have is left out with its intro and its
        // place-holder, so the chapter plays on past it instead of stopping at a missing scene.
        std::vector<int> missingGames;
        // A pass of its own, because an intro can stand before its game and must be judged with
        // the missing numbers already known. The numbers are gathered per chapter, so an equal
        // number in another chapter has no effect.
        for (const auto& action : chapters[c].elements)
            if (action && action->type == ActionType::GAME &&
                !engine::SceneManager::hasScene(action->target)) {
                engine::Console::log("ProductConfig: chapter " + std::to_string(c + 1) + " leaves out " +
                                     action->target + ", which is not in this build");
                missingGames.push_back(InterfaceActionNameParser::trailingNumber(action->target));
            }
        auto isMissingGame = [&](int number) {
            return std::find(missingGames.begin(), missingGames.end(), number) != missingGames.end();
        };
        bool droppedGame = false;
        for (const auto& action : chapters[c].elements) {
            if (!action) continue;
            // If the missing game's target ends in 7, the GAME_INTRO movie ending in 7 goes too,
            // and so does a NONE entry right after the game. Other movies stay.
            const bool drop =
                (action->type == ActionType::GAME && !engine::SceneManager::hasScene(action->target)) ||
                (action->type == ActionType::MOVIE && action->subType == ActionSubType::GAME_INTRO &&
                 isMissingGame(InterfaceActionNameParser::trailingNumber(action->target))) ||
                (action->type == ActionType::NONE && droppedGame);
            // True only straight after a dropped game. Dropping its place-holder sets it back to
            // false, so a second NONE in a row is kept.
            droppedGame = drop && action->type == ActionType::GAME;
            if (!drop) actions.push_back(action);
        }
        // Added even when nothing is left in it, so chapter c of the product keeps index c.
        ActionList::AddCapitol(std::move(actions));
    }
}

// A product configuration hands its chapters to the play list when it wakes.
const bool g_takesProductChapters = [] {
    // Runs during static initialisation. The configuration calls through this pointer and so needs
    // no direct call to ActionList.
    ProductConfig::chapterRegistrar = &ActionList::registerProductChapters;
    return true;
}();

int ActionList::AddCapitol(std::vector<InterfaceActionPtr> actions) {
    // Chapters are held by pointer, so an ActionList* stays valid while more are added, until
    // clearChapters() destroys them. Adding a chapter does not open it.
    chapters().push_back(std::make_unique<ActionList>(std::move(actions)));
    return static_cast<int>(chapters().size()) - 1;
}

ActionList* ActionList::currentChapter() {
    if (currentChapterIndex < 0)
        throw std::out_of_range("ActionList: no chapter is open (currentChapterIndex is " +
                                std::to_string(currentChapterIndex) + ")");
    if (static_cast<std::size_t>(currentChapterIndex) >= chapters().size()) return nullptr;
    return chapters()[currentChapterIndex].get();
}

void ActionList::clearChapters() {
    // Pointers taken from currentChapter() dangle after this. The index is reset as well, so that
    // it cannot name a chapter of the next set.
    chapters().clear();
    currentChapterIndex = -1;
}

InterfaceAction* ActionList::CurrentAction() const {
    if (actions.empty() || currentIndex < 0) return nullptr;
    // With 5 actions, index 7 still yields action 4. A caller that must notice the end has to
    // compare the index itself, as ProccessAction() does.
    if (static_cast<std::size_t>(currentIndex) >= actions.size()) return actions.back().get();
    return actions[currentIndex].get();
}

InterfaceAction* ActionList::getActionAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) return nullptr;
    return actions[index].get();
}

bool ActionList::NextAction() {
    // With 5 actions, index 4 stays where it is. ProccessAction() differs: it steps past the last
    // action to detect the end of the chapter.
    if (currentIndex + 1 >= static_cast<std::int32_t>(actions.size())) return false;
    ++currentIndex;
    return true;
}

InterfaceAction& ActionList::getActionFromElement(const CapitolInterface::IElement* element) {
    for (const auto& action : actions) {
        // Actions whose name gives no metadata are passed over. The pointers are used untested, so
        // a list must hold no null; registration filters those out.
        auto metadata = action->parseName();
        if (metadata && metadata->isSameElementMetadata(element)) return *action;
    }
    throw std::runtime_error("Could not find action with same definition as element!");
}

void ActionList::setCurrentActionFromElement(const CapitolInterface::IElement* element) {
    // Throws when nothing matches, before the index is touched. The loop then finds the position
    // by address rather than by comparing metadata again.
    InterfaceAction& found = getActionFromElement(element);
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].get() == &found) currentIndex = static_cast<std::int32_t>(i);
}

void ActionList::ProccessAction(bool advanceBeforeProccess) {
    engine::Console::log("Action list processing called!");
    if (advanceBeforeProccess) ++currentIndex;
    // The size is cast to a signed type because currentIndex may be -1, which would turn into a
    // huge number in an unsigned comparison.
    if (currentIndex >= static_cast<std::int32_t>(actions.size())) {
        // The chapter is over: its index rests on the last real action, so the chapter
        // interface selects that element when the user comes back.
        currentIndex = static_cast<std::int32_t>(actions.size()) - 1;
        while (currentIndex > 0 && actions[currentIndex]->type == ActionType::NONE) --currentIndex;
        // An empty list gives -1 above. It becomes 0 here, CurrentAction() is null, and the
        // interface still opens.
        if (currentIndex < 0) currentIndex = 0;
        if (InterfaceAction* last = CurrentAction())
            engine::Console::log("Chapter over; it rests on action " + std::to_string(currentIndex) + " (" +
                                 last->toString() + ")");
        Navigation::Navigator::getInstance().LoadLevel("Interface");
        return;
    }
    InterfaceAction* action = CurrentAction();
    // A place-holder starts nothing: the index stays on it until the next call advances.
    if (!action || action->type == ActionType::NONE) return;
    Proccess(*action);
}

void ActionList::Proccess(InterfaceAction& action) {
    engine::Console::log("Processing:" + action.toString());
    switch (action.type) {
        case ActionType::GAME:
        case ActionType::JUMPER: {
            // A scene this build does not have would leave the loading screen up for good.
            if (!engine::SceneManager::hasScene(action.target)) {
                engine::Console::error("ActionList: there is no scene \"" + action.target + "\" for " +
                                       action.toString());
                return;
            }
            // Only the target type differs for a difficulty choice; the scene name travels in the
            // event in both cases.
            const auto targetType = action.subType == ActionSubType::GAME_DIFICULTY
                                        ? NavigationEventParams::NavigationTargetType::GAME_DIFICULTY
                                        : NavigationEventParams::NavigationTargetType::GAME;
            NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
                NavigationEventParams::Create(NavigationEventParams::EventType::START, targetType,
                                              action.target));
            return;
        }
        default: {
            // Handles every type not listed above. The request must exist before the steps below,
            // because the movie navigation carries an empty target and the in-place routes pass no
            // arguments.
            MovieConfig::Create(action.target + ".mp4", "", "", true, true,
                                action.subType == ActionSubType::PART, false, true,
                                MovieConfig::MovieType::NORMAL, false);
            const std::string& scene = engine::SceneManager::activeSceneName();
            // With a player scene already active, the movie plays there without a scene change.
            // The hook has priority, then the current FullscreenPlayer; if neither exists, the
            // navigation below is used after all.
            if (scene == "VideoPlayer" || scene == "AndroidVideoPlayer") {
                if (playRequestInPlace) {
                    playRequestInPlace();
                    return;
                }
                if (Video::FullscreenPlayer* player = Video::FullscreenPlayer::current()) {
                    player->GetConfig();
                    return;
                }
            }
            NavigationEventSystem::getInstance()->dispatchNavivigationStartEvent(
                NavigationEventParams::Create(NavigationEventParams::EventType::START,
                                              NavigationEventParams::NavigationTargetType::MOVIE, ""));
            return;
        }
    }
}

}  // namespace KavoUtils::Interface::InterfacePlayList
