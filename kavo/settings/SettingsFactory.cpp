#include "kavo/settings/SettingsFactory.h"

#include <stdexcept>

namespace KavoUtils::Data {

namespace {
ISettings* _currentSettings = nullptr;
}

ISettings* SettingsFactory::Settings() {
    return _currentSettings;
}

void SettingsFactory::SetSettingsReference(ISettings* settings) {
    if (_currentSettings) throw std::logic_error("Settings reference already set!");
    _currentSettings = settings;
}

void SettingsFactory::reset() {
    _currentSettings = nullptr;
}

}  // namespace KavoUtils::Data
