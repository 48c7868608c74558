/*
 * Connects a game to the sound manager. start() has to come first, since it obtains the manager
 * that effect() and voice() register clips with and play() uses. Missing clips are replaced by
 * named silence, so callers need no checks of their own.
 */
#include "kavo/gameutil/GameSounds.h"

#include "engine/audio/AudioClip.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::GameUtil {

using Sound::SoundManager;

std::shared_ptr<engine::AudioClip> loadGameSound(const std::string& kind, const std::string& name) {
    return engine::AudioClip::load("games/" + kind + "/" + name);
}

std::shared_ptr<engine::AudioClip> loadGameVoice(const std::string& kind, const std::string& name) {
    return engine::AudioClip::load("games/" + kind + "/voices/" +
                                   Interface::LanguageProvider::currentLanguageCode() + "/" + name);
}

void GameSounds::start(const std::shared_ptr<engine::AudioClip>& music) {
    // The reset precedes getInstance; the other way round, manager_ would hold the instance from
    // before the reset.
    SoundManager::reset();
    manager_ = SoundManager::getInstance();
    music_ = manager_->addSound(music ? music : engine::AudioClip::silent("bg"), SoundManager::BACKGROUND);
    if (auto layer = manager_->getLayerByName(SoundManager::BACKGROUND))
        layer->setVolume(kGameMusicLayerVolume);
    // Looping is set on the sound that Play returns, not on the registered clip, and is skipped
    // when nothing was started.
    if (auto playing = manager_->Play(music_)) playing->setLoop(true);
}

std::shared_ptr<Sound::SoundClip> GameSounds::effect(const std::shared_ptr<engine::AudioClip>& clip,
                                                     const std::string& name) {
    if (!manager_) return nullptr;
    return manager_->addSound(clip ? clip : engine::AudioClip::silent(name), SoundManager::SFX);
}

std::shared_ptr<Sound::SoundClip> GameSounds::voice(const std::shared_ptr<engine::AudioClip>& clip,
                                                    const std::string& name) {
    if (!manager_) return nullptr;
    return manager_->addSound(clip ? clip : engine::AudioClip::silent(name), SoundManager::VOICE);
}

// Ignores null clips, so the null that effect() and voice() return before start() can be passed
// here without a check.
void GameSounds::play(const std::shared_ptr<Sound::SoundClip>& clip) const {
    if (manager_ && clip) manager_->Play(clip);
}

}  // namespace KavoUtils::GameUtil
