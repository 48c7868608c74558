/*
 * Runs the menu of one chapter, the one at ActionList::currentChapterIndex. start() shows that
 * chapter's object, collects its elements and connects the clicks, after which SelectActive() puts
 * the indicator on the element that fits the chapter's progress. Clicks change the active element,
 * and handlePlay() hands it to the chapter, which starts the matching action. The chapter list is
 * shared state that outlives this scene, so the index must be set before the scene starts; only an
 * index of -1 falls back to the first chapter.
 */
#include "kavo/interface/CapitolInterface.h"

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/interface/ActionList.h"
#include "kavo/shell/Navigator.h"
#include "kavo/video/AudioPlayer.h"

namespace KavoUtils::Interface::CapitolInterface {

using InterfacePlayList::ActionList;
using InterfacePlayList::ActionSubType;
using KavoUtils::Events::MouseEventSystem;
using KavoUtils::Events::MouseEventType;

namespace {
// Skips a null object, so a button that is not set in the scene simply gets no clicks. The call
// through the member pointer still reaches an override of a virtual handler.
void listenForClicks(engine::Object* object, CapitolInterface* owner,
                     void (CapitolInterface::*handler)(engine::Object*, MouseEventType)) {
    if (!object) return;
    object->getOrAddComponent<MouseEventSystem>().MouseEvent.add(
        [owner, handler](engine::Object* target, MouseEventType type) { (owner->*handler)(target, type); },
        owner);
}
}  // namespace

void CapitolInterface::start() {
    // Started directly (a tester's --scene), with no chapter chosen: the first chapter, from its start.
    if (ActionList::currentChapterIndex == -1 && !capitols.empty() && !ActionList::chapters().empty()) {
        ActionList::currentChapterIndex = 0;
        ActionList::chapters().front()->Reset();
    }
    const int index = ActionList::currentChapterIndex;
    // The index comes from the chapter list while capitols is filled separately, so it is checked
    // against this list too.
    if (index < 0 || static_cast<std::size_t>(index) >= capitols.size() || !capitols[index].get()) {
        // Reached without an open chapter: nothing can be shown, so go back to the menu.
        engine::Console::error("CapitolInterface: no chapter is open (index " + std::to_string(index) + ")");
        Navigation::Navigator::getInstance().LoadLevel("Interface");
        return;
    }
    engine::Object* chapter = capitols[index].get();
    chapter->setActive(true);
    for (const auto& child : chapter->children()) {
        auto* element = child->getComponent<Element>();
        // Only direct children with an Element take part; others stay visible but get no clicks
        // from here.
        if (!element) continue;
        (element->type == CapElementType::GAME ? gameElements : lessonElements)
            .push_back(element->handle<Element>());
        child->getOrAddComponent<MouseEventSystem>().hasDoubleClick = true;
        listenForClicks(child.get(), this, &CapitolInterface::doElementClick);
        _currentCapitolElements.push_back(element->handle<Element>());
    }
    // Must follow the loop, because it searches the element lists filled there.
    SelectActive();
    listenForClicks(backButton.get(), this, &CapitolInterface::handleGoBack);
    listenForClicks(playButton.get(), this, &CapitolInterface::handlePlay);
    if (engine::Object* song = songButton.get()) {
        // The index counts from 0 and songs from 1: index 0 asks for "Songs/cap1".
        const bool hasSong = engine::AudioClip::exists(songName(index + 1));
        song->setActive(hasSong);
        if (hasSong) {
            listenForClicks(song, this, &CapitolInterface::handleSong);
        } else {
            // Static, so each chapter's missing song is logged once per run and not at every
            // visit.
            static std::set<int> told;
            if (told.insert(index + 1).second)
                engine::Console::log("CapitolInterface: chapter " + std::to_string(index + 1) +
                                     " has no song (" + songName(index + 1) + "): no song button");
        }
    }
}

std::string CapitolInterface::songName(int number) {
    return "Songs/cap" + std::to_string(number);
}

void CapitolInterface::handleSong(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    // Set before the level is loaded, and counted from 1 like the song names.
    AudioPlayer::globalIndex = ActionList::currentChapterIndex + 1;
    engine::Console::log("CapitolInterface: the song of chapter " + std::to_string(AudioPlayer::globalIndex));
    Navigation::Navigator::getInstance().LoadLevel("AudioPlayer");
}

void CapitolInterface::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape)) handleGoBack(nullptr, MouseEventType::CLICK);
}

std::vector<Element*> CapitolInterface::currentCapitolElements() const {
    std::vector<Element*> out;
    for (const auto& e : _currentCapitolElements)
        if (e.get()) out.push_back(e.get());
    return out;
}

void CapitolInterface::setActiveELement(Element* element) {
    // Null clears the selection; JumpTo() then leaves the indicator where it was.
    _activeElement = element ? element->handle<Element>() : engine::Handle<Element>();
    JumpTo();
}

void CapitolInterface::SelectActive() {
    ActionList* chapter = ActionList::currentChapter();
    if (!chapter) return;
    InterfacePlayList::InterfaceAction* action = chapter->CurrentAction();
    // With no current action, the one before the chapter's index is used. If there is none either,
    // the first lesson is selected.
    if (!action) action = chapter->getActionAt(chapter->currentIndex - 1);
    if (!action) {
        if (!lessonElements.empty()) setActiveELement(lessonElements.front().get());
        return;
    }
    // Passes over actions with nothing to show. It calls NextAction() on the shared chapter
    // itself, not on a copy, and when that returns false the selection stays as it was.
    if (action->subType == ActionSubType::NON_VISUAL && skipNoneVisual) {
        do {
            if (!chapter->NextAction()) return;
            action = chapter->getActionAt(chapter->currentIndex - 1);
        } while (action && action->subType == ActionSubType::NON_VISUAL);
        if (!action) return;
    }
    auto metadata = action->parseName();
    if (!metadata) return;
    // Lessons are searched before games and the first match wins. Without a match the selection
    // does not change.
    for (auto* list : {&lessonElements, &gameElements})
        for (const auto& e : *list)
            if (e.get() && e->isSameElementMetadata(metadata.get())) {
                setActiveELement(e.get());
                return;
            }
}

void CapitolInterface::JumpTo() {
    Element* active = _activeElement.get();
    Indicator* ind = indicator.get();
    if (!active || !ind) return;
    ind->transform().setPosition(active->transform().position());
    ind->UpdateIndicator(*active);
}

void CapitolInterface::doElementClick(engine::Object* target, MouseEventType type) {
    if (type == MouseEventType::DOUBLE_CLICK) {
        // handlePlay() ignores the target and starts from the active element, so the element must
        // already have been selected by an earlier click.
        handlePlay(target, MouseEventType::CLICK);
    } else if (type == MouseEventType::CLICK && target) {
        setActiveELement(target->getComponent<Element>());
    }
}

void CapitolInterface::handlePlay(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    ActionList* chapter = ActionList::currentChapter();
    if (!chapter) return;
    // An element that no action matches is reported and nothing starts; the menu stays usable.
    try {
        chapter->setCurrentActionFromElement(_activeElement.get());
    } catch (const std::exception& e) {
        engine::Console::error(e.what());
        // Leaves before ProccessAction(), which would otherwise run without the chosen element's
        // action having been set.
        return;
    }
    chapter->ProccessAction(false);
}

void CapitolInterface::handleGoBack(engine::Object*, MouseEventType type) {
    if (type != MouseEventType::CLICK) return;
    Navigation::Navigator::getInstance().LoadLevel("Interface");
}

}  // namespace KavoUtils::Interface::CapitolInterface
