#include "kavo/interface/NameSayer.h"

#include "engine/core/Object.h"
#include "kavo/data/SettingsFactory.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

using KavoUtils::Events::MouseEventType;

void NameSayer::start() {
    sManager = Sound::SoundManager::getInstance();
    if (auto* settings = KavoUtils::Data::SettingsFactory::Settings())
        if (auto layer = sManager->getLayerByName(Sound::SoundManager::VOICE))
            layer->setVolume(settings->voiceVolume());
    subscribe(object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
              [this](engine::Object* target, MouseEventType t) { handleMouse(target, t); });
    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
}

void NameSayer::handleMouse(engine::Object*, MouseEventType t) {
    if (t == MouseEventType::ENTER)
        sayName();
    else if (t == MouseEventType::EXIT)
        stopSaying();
}

void NameSayer::sayName() {
    try {
        if (!sManager) return;
        auto layer = sManager->getLayerByName(Sound::SoundManager::VOICE);
        auto clip = layer ? layer->getSoundByName(object().name()) : nullptr;
        if (!clip) return;
        playingSound = sManager->Play(clip);
    } catch (...) {
        // A missing voice clip is not an error: not every object has one.
    }
}

void NameSayer::stopSaying() {
    if (!playingSound) return;
    playingSound->Stop();
    playingSound.reset();
}

}  // namespace KavoUtils::Interface
