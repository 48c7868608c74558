#pragma once
// The chapters as lists of actions, which chapter is open and which action of it is current,
// and the navigation each action turns into.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kavo/product/CapitolList.h"
#include "kavo/product/InterfaceAction.h"

namespace KavoUtils::Interface::InterfacePlayList {

class ActionList {
public:
    explicit ActionList(std::vector<InterfaceActionPtr> actions) : actions(std::move(actions)) {}

    // The chapters (process-wide; they survive scene changes)
    /// One per chapter, in product order.
    static std::vector<std::unique_ptr<ActionList>>& chapters();
    /// The open chapter, counted from 0; -1 = none.
    static std::int32_t currentChapterIndex;
    /// Appends a chapter and returns its index.
    static int AddCapitol(std::vector<InterfaceActionPtr> actions);
    /// The chapter at currentChapterIndex; null when the index is at or past the number of
    /// chapters. Raises std::out_of_range while no chapter is open (index -1 or below).
    static ActionList* currentChapter();
    /// Drops every chapter (a configuration that registers anew; tests).
    static void clearChapters();
    /// Replaces the chapters with a product's, leaving out each game this build lacks with its
    /// intro and its place-holder. A product configuration calls it when it wakes.
    static void registerProductChapters(const std::vector<CapitolList>& chapters);

    /// Hands the waiting movie request to the player of the active video-player scene, so the
    /// new movie plays in place; when unset, the scene's FullscreenPlayer takes it (GetConfig).
    static std::function<void()> playRequestInPlace;

    // One chapter
    std::int32_t currentIndex = 0;
    std::vector<InterfaceActionPtr> actions;

    /// The action at currentIndex, the last one when the index is past the end; null for an
    /// empty list or a negative index.
    InterfaceAction* CurrentAction() const;
    /// Null outside the list.
    InterfaceAction* getActionAt(int index) const;
    /// Moves on and returns true when there is a next action; false and stays otherwise.
    bool NextAction();
    void Reset() { currentIndex = 0; }
    /// The first action whose element metadata matches `element`. Raises std::runtime_error
    /// "Could not find action with same definition as element!" when none does.
    InterfaceAction& getActionFromElement(const CapitolInterface::IElement* element);
    void setCurrentActionFromElement(const CapitolInterface::IElement* element);
    /// Runs the current action, optionally moving to the next one first. Past the end the
    /// chapter is over: the index rests on its last real action and "Interface" opens.
    void ProccessAction(bool advanceBeforeProccess);
    /// Performs one action: a game navigation, or a movie request and a movie navigation.
    void Proccess(InterfaceAction& action);
};

}  // namespace KavoUtils::Interface::InterfacePlayList
