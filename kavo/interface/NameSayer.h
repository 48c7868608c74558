#pragma once
// Speaks the object's name (the "VOICE" clip named like the object) while the pointer is over it,
// and when it is pressed; a pressed name is said to its end, across the screen change it makes.

#include <memory>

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
    std::shared_ptr<Sound::AudibleSound> playingSound;
    std::shared_ptr<Sound::SoundManager> sManager;

    void handleMouse(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// Plays the clip named like the object; a missing clip plays nothing and logs nothing.
    void sayName();
    void stopSaying();

protected:
    void start() override;

private:
    bool pressed_ = false;
};

}  // namespace KavoUtils::Interface
