/*
 * Shows one warning box per kind of storage problem. report marks the problem as shown and posts
 * the box to the main thread, where the language is read and the texts are picked; reset clears
 * the marks so that both problems can be reported again.
 */
#include "kavo/data/StorageNotice.h"

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/platform/NativeMessageBox.h"
#include "engine/runtime/Frames.h"
#include "kavo/product/LanguageProvider.h"

namespace KavoUtils::Data {

namespace {

// Indexed by the value of Problem, UNREADABLE 0 and NOT_SAVED 1. A further problem needs a larger
// array and a change in reset.
bool g_shown[2] = {false, false};

// The pointers refer to string literals, so a Texts can be copied and returned freely.
struct Texts {
    const char* title;
    const char* message;
    const char* ok;
};

Texts textsOf(StorageNotice::Problem problem, bool english) {
    using Problem = StorageNotice::Problem;
    if (problem == Problem::UNREADABLE)
        return english
                   ? Texts{"Error",
                           "The saved settings could not be read. The app uses the standard settings until "
                           "it is restarted and leaves the saved files as they are.",
                           "OK"}
                   : Texts{"Eroare",
                           "Setările salvate nu au putut fi citite. Aplicația folosește setările obișnuite "
                           "până la repornire și lasă fișierele salvate așa cum sunt.",
                           "OK"};
    return english
               ? Texts{"Error",
                       "The settings could not be saved, the disk may be full. The app keeps running and "
                       "the settings saved before are kept.",
                       "OK"}
               : Texts{"Eroare",
                       "Setările nu au putut fi salvate, discul poate fi plin. Aplicația merge mai departe "
                       "și păstrează setările salvate înainte.",
                       "OK"};
}

}  // namespace

void StorageNotice::report(Problem problem) {
    bool& shown = g_shown[static_cast<int>(problem)];
    if (shown) return;
    // Set before posting, so repeated reports made before the box appears do not queue a second
    // one.
    shown = true;
    engine::MainThread::post([problem] {
        // Read when the posted call runs, not when the problem is reported. Any code other than
        // "en" gets the Romanian texts.
        const bool english = Interface::LanguageProvider::currentLanguageCode() == "en";
        const Texts t = textsOf(problem, english);
        engine::NativeMessageBox::show(engine::MessageBoxKind::Warning, t.title, t.message, {t.ok}, 0);
    });
}

static const engine::ProcessState::Registrar g_noticeReset{"StorageNotice", &StorageNotice::reset};

void StorageNotice::reset() {
    g_shown[0] = g_shown[1] = false;
}

}  // namespace KavoUtils::Data
