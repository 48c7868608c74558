#pragma once
// The sounds of an interface screen: a soft click on every press of its buttons and tiles (its
// pointer-event objects and UI buttons, the hidden panels' too) and its music, looped on the
// BACKGROUND layer, whose volume the settings set.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace KavoUtils::Sound {
class AudibleSound;
class SoundClip;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Interface {

class InterfaceSounds : public engine::Component {
public:
    /// Audio names; an empty music plays none.
    std::string clickSound = "interface/click";
    std::string music = "interface/menu_music";

    /// Plays the click on the SFX layer.
    void click();
    /// The music playing (null when none or stopped).
    std::shared_ptr<Sound::AudibleSound> playingMusic() const { return music_; }

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void listenToPresses();

    bool listening_ = false;
    std::shared_ptr<Sound::SoundClip> click_;
    std::shared_ptr<Sound::AudibleSound> music_;
};

}  // namespace KavoUtils::Interface
