#pragma once
// The chapter interface: the open chapter's lessons and games as clickable elements, an
// indicator on the element of the chapter's current action, play, back, and the chapter's song.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/interface/Element.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Interface::CapitolInterface {

class CapitolInterface : public engine::Component {
public:
    engine::Handle<engine::Object> backButton;
    engine::Handle<Indicator> indicator;
    engine::Handle<engine::Object> playButton;
    /// Opens the chapter's song in the audio player; hidden for a chapter without one.
    engine::Handle<engine::Object> songButton;
    /// One object per chapter, in chapter order, holding its elements as direct children.
    std::vector<engine::Handle<engine::Object>> capitols;
    std::vector<engine::Handle<Element>> lessonElements, gameElements;
    bool skipNoneVisual = false;
    std::vector<std::shared_ptr<engine::AudioClip>> capitolInterfaceSounds;

    Element* ActiveELement() const { return _activeElement.get(); }
    /// Selects `element` and moves the indicator onto it.
    void setActiveELement(Element* element);
    std::vector<Element*> currentCapitolElements() const;

    /// Plays the chapter from the active element.
    virtual void handlePlay(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Click: select; double click: play from it.
    virtual void doElementClick(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void handleGoBack(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void handleSong(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The audio name of chapter `number`'s song (counted from 1).
    static std::string songName(int number);
    /// Selects the element of the chapter's current action.
    void SelectActive();
    /// Places the indicator on the active element.
    void JumpTo();

protected:
    void start() override;
    void update() override;

private:
    engine::Handle<Element> _activeElement;
    std::vector<engine::Handle<Element>> _currentCapitolElements;
};

}  // namespace KavoUtils::Interface::CapitolInterface
