#pragma once
// Where the application finds its settings: set once at start-up, read everywhere.

#include "kavo/settings/ISettings.h"

namespace KavoUtils::Data {

struct SettingsFactory {
    /// The settings installed by SetSettingsReference, or null before start-up installed them.
    static ISettings* Settings();
    /// Installs `settings` (which must outlive every use). Raises std::logic_error("Settings
    /// reference already set!") when a reference is already set.
    static void SetSettingsReference(ISettings* settings);
    /// Tests and shutdown only: forgets the reference.
    static void reset();
};

}  // namespace KavoUtils::Data
