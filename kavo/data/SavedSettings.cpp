/*
 * Connects the saved settings to the rest of the program, as the factory's settings reference and
 * as volumes on the sound layers.
 */
#include "kavo/data/SavedSettings.h"

#include <string>
#include <utility>

#include "kavo/data/SaveDataManager.h"
#include "kavo/settings/SettingsFactory.h"
#include "kavo/sound/SoundLayer.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Data {

using KavoUtils::Interface::Data::SaveDataManager;

// A reference that is already set is kept, and the store is then not created here.
void installSavedSettings() {
    if (SettingsFactory::Settings() == nullptr)
        SettingsFactory::SetSettingsReference(SaveDataManager::getInstance());
}

// Sets the layers directly instead of through the store's setters, which would write the file and
// raise SettingsChanged for values that have not changed. Layers that are missing are skipped.
void applySavedVolumes() {
    SaveDataManager* settings = SaveDataManager::getInstance();
    auto manager = KavoUtils::Sound::SoundManager::getInstance();
    const std::pair<const std::string&, float> volumes[] = {
        {KavoUtils::Sound::SoundManager::BACKGROUND, settings->backgroundVolume()},
        {KavoUtils::Sound::SoundManager::SFX, settings->sfxVolume()},
        {KavoUtils::Sound::SoundManager::VOICE, settings->voiceVolume()},
    };
    for (const auto& [name, volume] : volumes)
        if (auto layer = manager->getLayerByName(name)) layer->setVolume(volume);
}

}  // namespace KavoUtils::Data
