#include "kavo/interface/NameSayer.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/settings/SettingsFactory.h"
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
    if (auto* button = object().getComponent<engine::Button>()) {
        // A click is the press: said to its end, even when it opens another screen.
        uiButton_ = true;
        subscribe(button->onClick, [this] {
            if (!playingSound || !playingSound->isPlaying()) sayName();
        });
        return;
    }
    subscribe(object().getOrAddComponent<KavoUtils::Events::MouseEventSystem>().MouseEvent,
              [this](engine::Object* target, MouseEventType t) { handleMouse(target, t); });
    KavoUtils::Events::MouseEventProccessor::Instance().captureMouseMouveEvents = true;
}

void NameSayer::update() {
    if (!uiButton_) return;
    const auto* button = object().getComponent<engine::Button>();
    const bool now = button && button->isHighlighted();
    // A finger's touch highlights the button as it presses it, so a touch says the name too.
    if (now && !highlighted_) sayName();
    highlighted_ = now;
}

void NameSayer::handleMouse(engine::Object*, MouseEventType t) {
    if (t == MouseEventType::ENTER) {
        pressed_ = false;
        sayName();
    } else if (t == MouseEventType::DOWN) {
        // A finger selects without hovering first: the press says the name too, and the name
        // finishes even when the press leaves the screen.
        pressed_ = true;
        if (!playingSound || !playingSound->isPlaying()) sayName();
    } else if (t == MouseEventType::EXIT && !pressed_) {
        stopSaying();
    }
}

namespace {
/// An object that outlives screen changes, so a name said as its button opens the next screen
/// is heard to its end.
engine::Object* namePlayer() {
    static engine::Handle<engine::Object> player;
    if (!player.get()) {
        engine::Object* o = engine::Object::create("NAME_VOICE_PLAYER");
        engine::Object::dontDestroyOnLoad(o);
        player = o->handle();
    }
    return player.get();
}
}  // namespace

void NameSayer::sayName() {
    try {
        if (!sManager) return;
        auto layer = sManager->getLayerByName(Sound::SoundManager::VOICE);
        auto clip = layer ? layer->getSoundByName(clipName.empty() ? object().name() : clipName) : nullptr;
        if (!clip) return;
        stopSaying();
        playingSound = sManager->Play(clip, namePlayer(), false);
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
