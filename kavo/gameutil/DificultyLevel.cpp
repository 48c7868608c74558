/*
 * Holds the chosen difficulty, one value for the whole process, and registers a reset to 0.
 */
#include "kavo/interface/DificultyLevel.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface {

std::int32_t DificultyLevel::SelectedDifficulty = 0;
static const engine::ProcessState::Registrar g_difficultyReset{
    "DificultyLevel", [] { DificultyLevel::SelectedDifficulty = 0; }};

}  // namespace KavoUtils::Interface
