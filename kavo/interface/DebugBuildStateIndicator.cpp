#include "kavo/interface/DebugBuildStateIndicator.h"

#include "engine/core/ProcessState.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/data/SavedSettings.h"
#include "kavo/interface/DebugBuildGameEndState.h"

namespace KavoUtils::Interface::DebugUtils {

bool DebugBuildStateIndicator::firstConstruct = true;
static const engine::ProcessState::Registrar g_firstConstructReset{
    "DebugBuildStateIndicator", [] { DebugBuildStateIndicator::firstConstruct = true; }};

void DebugBuildStateIndicator::start() {
    if (firstConstruct) {
        firstConstruct = false;
        // The list may be the first scene of the run: games need the settings and the volumes.
        KavoUtils::Data::installSavedSettings();
        KavoUtils::Data::applySavedVolumes();
    }
    const int state = DebugBuildGameEndState::lastState;
    if (state == -1) return;
    if (engine::SpriteRenderer* marker = sRenderer.get())
        marker->color = state == 1 ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
}

}  // namespace KavoUtils::Interface::DebugUtils
