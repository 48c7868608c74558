#pragma once
// The saved settings put to work: the save-data manager installed as the settings every part
// reads, and the saved volumes applied to the sound layers.

namespace KavoUtils::Data {

/// Installs the save-data manager as SettingsFactory's settings, unless settings are installed.
void installSavedSettings();
/// Applies the saved volumes to the "BACKGROUND", "SFX" and "VOICE" layers.
void applySavedVolumes();

}  // namespace KavoUtils::Data
