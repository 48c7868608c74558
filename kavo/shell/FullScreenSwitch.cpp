/*
 * Switches between full screen and a window along one path: update() turns a key press into
 * toggle(), which hands the opposite of the current screen state to set(). What set() stores under
 * PREFERENCE is what startsFullScreen() reads back, so a choice made in one run decides a later
 * start.
 */
#include "kavo/shell/FullScreenSwitch.h"

#include <string>

#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Screen.h"
#include "kavo/settings/ISettings.h"
#include "kavo/settings/SettingsFactory.h"

namespace KavoUtils::Interface {

using engine::Input;
using engine::Key;

bool FullScreenSwitch::startsFullScreen(bool windowOption, bool fullScreenOption) {
    // With both options given full screen wins, because it is tested first.
    if (fullScreenOption) return true;
    if (windowOption) return false;
    return engine::PreferenceStore::getInt(PREFERENCE, 1) != 0;
}

namespace {
void report() {
    engine::Console::log(
        std::string("Screen: ") + (engine::Screen::fullScreen() ? "full screen " : "a window ") +
        std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()));
}
}  // namespace

void FullScreenSwitch::start() {
    // Once the window system has given the window its size.
    invoke("report", 0.3f, report);
}

void FullScreenSwitch::set(bool fullScreen) {
    engine::Screen::setFullScreen(fullScreen);
    engine::PreferenceStore::setInt(PREFERENCE, fullScreen ? 1 : 0);
    engine::PreferenceStore::save();
    // Settings() can return null; the choice is already saved in the preference store by then.
    if (auto* settings = KavoUtils::Data::SettingsFactory::Settings()) settings->setIsFullScreen(fullScreen);
    report();
}

void FullScreenSwitch::toggle() {
    set(!engine::Screen::fullScreen());
}

void FullScreenSwitch::update() {
    const bool alt = Input::getKey(Key::LeftAlt) || Input::getKey(Key::RightAlt);
    if (Input::getKeyDown(Key::F11) ||
        (alt && (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::KeypadEnter))))
        toggle();
}

}  // namespace KavoUtils::Interface
