#pragma once
// Speaks the object's name (the "VOICE" clip named like the object) while the pointer is over it,
// and when it is pressed; a pressed name is said to its end, across the screen change it makes.
// On a UI button (a canvas element) the same: its highlight is the hover, its click the press.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "kavo/events/MouseEventType.h"

namespace engine {
class Object;
}
namespace KavoUtils::Sound {
class AudibleSound;
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Interface {

class NameSayer : public engine::Component {
public:
    int type = 0;
    /// The clip said; empty: the object's name.
    std::string clipName;
    std::shared_ptr<Sound::AudibleSound> playingSound;
    std::shared_ptr<Sound::SoundManager> sManager;

    void handleMouse(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Plays the clip named like the object; a missing clip plays nothing and logs nothing.
    void sayName();
    void stopSaying();

protected:
    void start() override;
    void update() override;

private:
    bool pressed_ = false;
    bool uiButton_ = false;
    bool highlighted_ = false;
};

}  // namespace KavoUtils::Interface
