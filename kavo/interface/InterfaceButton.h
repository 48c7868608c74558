#pragma once
// The small reusable buttons of the interfaces: the base that resets the pointer image, the
// close button, the scene loader, the resources folder, the web site and the app store page.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
class Sprite;
class SpriteRenderer;
}  // namespace engine
namespace KavoUtils::Events {
class MouseEventSystem;
}

namespace KavoUtils::Interface {

class GrownUpGate;

/// Resets the pointer image when the pointer leaves the object.
class InterfaceButton : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> normalState, overState;
    engine::Handle<KavoUtils::Events::MouseEventSystem> mEventSystem;

    /// EXIT resets the pointer image; CLICK through UP do nothing; anything else raises
    /// std::out_of_range naming "type".
    virtual void handleMouse(engine::Object* target, KavoUtils::Events::MouseEventType type);

protected:
    void awake() override;
    /// The object's mouse-event component, added when missing, with move events switched on.
    KavoUtils::Events::MouseEventSystem& mouseEvents();
};

/// Quits the application on a click or the Escape key; behind the grown-up gate when the product
/// has it (held for two seconds, Escape refused).
class InterfaceCloseButton : public InterfaceButton {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<KavoUtils::Events::MouseEventSystem> mouseEventSystem;

protected:
    void start() override;
    void update() override;

private:
    engine::Handle<GrownUpGate> gate_;
};

/// Opens a named scene through the Navigator on a click.
class SceneLoaderButton : public InterfaceButton {
public:
    /// The scene; empty or blank: the object's own name.
    std::string sceneToLoad;
    bool validate = false;

protected:
    void start() override;
};

/// Opens the resources folder beside the application's data in the file explorer (behind the
/// grown-up gate). Hidden on this platform.
class FolderButton : public engine::Component {
public:
    std::string folderName = "Resurse";
    void doOpenFolder(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The folder it opens.
    std::string folderPath() const;

protected:
    void start() override;
};

/// Opens a web address in the system browser on a click (behind the grown-up gate).
class SiteButton : public engine::Component {
public:
    /// Empty: the publisher's web site from the product ("WEB_SITE").
    std::string url;

protected:
    void start() override;
};

/// Opens the publisher's developer page in the mobile app store on a click (behind the grown-up
/// gate).
class PlayStoreButton : public engine::Component {
protected:
    void start() override;
};

}  // namespace KavoUtils::Interface
