/*
 * Keeps the last game's result and registers a reset to -1, so that an old result does not survive
 * it.
 */
#include "kavo/interface/DebugBuildGameEndState.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface::DebugUtils {

std::int32_t DebugBuildGameEndState::lastState = -1;
static const engine::ProcessState::Registrar g_lastStateReset{"DebugBuildGameEndState",
                                                              [] { DebugBuildGameEndState::lastState = -1; }};

}  // namespace KavoUtils::Interface::DebugUtils
