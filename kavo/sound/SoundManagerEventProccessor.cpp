#include "kavo/sound/SoundManagerEventProccessor.h"

#include "kavo/sound/SoundManager.h"

namespace KavoUtils::Sound {

void SoundManagerEventProccessor::onDestroy() {
    // The sounds this object hosted are gone with it; the next user gets a fresh manager
    // (and the saved volumes are applied to it again through OnSoundManagerCreated).
    SoundManager::reset();
}

}  // namespace KavoUtils::Sound
