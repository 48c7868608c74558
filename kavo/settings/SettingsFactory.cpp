/*
 * Keeps one process-wide settings pointer without owning it; reset is registered with the engine's
 * process state, and clearing the pointer lets another be installed.
 */
#include "kavo/settings/SettingsFactory.h"

#include <stdexcept>

#include "engine/core/ProcessState.h"

namespace KavoUtils::Data {

namespace {
ISettings* _currentSettings = nullptr;
const engine::ProcessState::Registrar g_settingsReset{"SettingsFactory", &SettingsFactory::reset};
}  // namespace

ISettings* SettingsFactory::Settings() {
    return _currentSettings;
}

void SettingsFactory::SetSettingsReference(ISettings* settings) {
    // Installing null leaves the slot open, since null also means not set.
    if (_currentSettings) throw std::logic_error("Settings reference already set!");
    _currentSettings = settings;
}

void SettingsFactory::reset() {
    _currentSettings = nullptr;
}

}  // namespace KavoUtils::Data
