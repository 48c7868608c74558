#include "kavo/interface/InterfaceSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventType;
using KavoUtils::Sound::SoundManager;

namespace {
std::shared_ptr<Sound::SoundClip> registered(const std::string& name, const std::string& layerName) {
    auto manager = SoundManager::getInstance();
    auto layer = manager->getLayerByName(layerName);
    if (!layer) return nullptr;
    if (layer->hasSound(name)) return layer->getSoundByName(name);
    return manager->addSound(engine::AudioClip::load(name), layer);
}
}  // namespace

void InterfaceSounds::start() {
    click_ = registered(clickSound, SoundManager::SFX);
    if (music.empty()) return;
    if (auto clip = registered(music, SoundManager::BACKGROUND)) {
        // On this screen's own object: it ends with the screen.
        music_ = SoundManager::getInstance()->Play(clip, &object(), false);
        if (music_) music_->setLoop(true);
    }
}

void InterfaceSounds::update() {
    // A frame after the start, when every button of the screen has made its pointer events.
    if (listening_) return;
    listening_ = true;
    listenToPresses();
}

void InterfaceSounds::listenToPresses() {
    const engine::Scene* scene = object().scene();
    if (!scene) return;
    for (auto* events : scene->findComponents<KavoUtils::Events::MouseEventSystem>(true))
        subscribe(events->MouseEvent, [this](engine::Object*, MouseEventType type) {
            if (type == MouseEventType::DOWN) click();
        });
    for (auto* button : scene->findComponents<engine::Button>(true))
        subscribe(button->onClick, [this] { click(); });
}

void InterfaceSounds::click() {
    if (!click_) return;
    // The manager of this moment: a new one is made when a game has reset it.
    SoundManager::getInstance()->Play(click_);
}

void InterfaceSounds::onDestroy() {
    if (music_) music_->Stop();
    music_.reset();
}

}  // namespace KavoUtils::Interface
