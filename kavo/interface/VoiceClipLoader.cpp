/*
 * Loads WAV files from a folder and adds them to the sound manager's voice layer under their
 * object names. registerClips() can run again: it adds only what the layer lacks.
 */
#include "kavo/interface/VoiceClipLoader.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Paths.h"
#include "kavo/product/LanguageProvider.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Interface {

std::string voiceFolder() {
    return engine::Paths::contentsPath() + "/voices/" + LanguageProvider::currentLanguageCode();
}

int VoiceClipLoader::registerClips() {
    auto manager = Sound::SoundManager::getInstance();
    auto layer = manager->getLayerByName(Sound::SoundManager::VOICE);
    // Without a voice layer nothing is loaded and the count is 0.
    if (!layer) return 0;
    int count = 0;
    for (const std::string& name : names) {
        if (layer->hasSound(name)) continue;
        const std::string path = folder + "/" + name + ".wav";
        std::error_code ec;
        // The error_code form does not throw; an unreadable path counts as absent and the name is
        // skipped.
        if (!std::filesystem::exists(path, ec)) continue;
        manager->addSound(engine::AudioClip::loadFile(path, name), layer);
        ++count;
    }
    return count;
}

}  // namespace KavoUtils::Interface
