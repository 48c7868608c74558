/*
 * Gives the program one object for yes/no questions, notices and progress windows. NativeHelper
 * forwards each dialog to Helper, which the constructor sets to an implementation using the
 * system's message box. Progress windows and the grown-up panel come from makers that have to be
 * installed before they are first wanted. A question can be silenced for a time; its expiry is
 * kept in the preference store under the question's ID.
 */
#include "kavo/visual/NativeHelper.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeMessageBox.h"
#include "engine/platform/PreferenceStore.h"
#include "kavo/product/InterfaceTexts.h"

namespace KavoUtils::Visual::Native::Helpers {

namespace {

// Button texts are looked up for each dialog rather than kept.
std::string yes() {
    return KavoUtils::Interface::InterfaceTexts::get("YES");
}
std::string no() {
    return KavoUtils::Interface::InterfaceTexts::get("NO");
}
std::string ok() {
    return KavoUtils::Interface::InterfaceTexts::get("OK");
}

// A static inside a function is built on first use, so a maker can be installed even while other
// statics are being initialised. It is empty until then.
NativeHelper::GrownUpPanelMaker& grownUpPanelMaker() {
    static NativeHelper::GrownUpPanelMaker maker;
    return maker;
}

NativeHelper::ProgressBarMaker& progressBarMaker() {
    static NativeHelper::ProgressBarMaker maker;
    return maker;
}

/// A progress window that is never seen: what the dialogs give before the application has
/// installed its own.
class UnseenProgressBar : public INativeProgressBar {
public:
    // A real event, so callers can subscribe as usual, though this class never raises it.
    engine::Event<>& OnCancel() override { return cancel_; }
    // Stays false even after Show(), since there is no window.
    bool IsShowing() const override { return false; }
    void Show(const std::string&, int) override {}
    void UpdateProgress(int) override {}
    void SetText(const std::string&, int) override {}
    void Close() override {}
    engine::Event<>& OnRetry() override { return retry_; }
    void ShowRetry(bool) override {}

private:
    engine::Event<> cancel_, retry_;
};

// Wall-clock time is needed because the expiry is stored and compared in later runs, where a
// steady clock could have a different starting point.
long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Dialogs through the system's message box.
class DesktopNativeHelper : public AbstractNativeHelper {
public:
    bool ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds,
                                         const std::string& title, const std::string& instruction,
                                         const std::string& content, const std::string& checkboxText,
                                         bool& checkboxChecked) override {
        // A silenced question is not shown and counts as "No" with the box ticked, the same result
        // as when the user silenced it.
        if (QuestionSilenced(ID)) {
            checkboxChecked = true;
            return false;
        }
        // QuestionSilenced() must build the identical key, or the stored choice is not found.
        const std::string key = "NATIVE_QUESTION_" + ID;
        // The message box has no check box: its choice is a third button, "No" with the box ticked.
        const int pressed =
            engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title,
                                           instruction + "\n\n" + content, {yes(), no(), checkboxText}, 0);
        checkboxChecked = pressed == 2;
        if (checkboxChecked) {
            // The moment of expiry is stored, not the duration: with expireAfterSeconds 3600 the
            // question stays silent for one hour from now.
            engine::PreferenceStore::setString(key, std::to_string(nowSeconds() + expireAfterSeconds));
            engine::PreferenceStore::save();
        }
        // Only the first button means yes; pressing the check box button is a "No" too.
        return pressed == 0;
    }
    // Besides answering, this removes an entry that has expired or cannot be read, so the next
    // call finds nothing.
    bool QuestionSilenced(const std::string& ID) override {
        const std::string key = "NATIVE_QUESTION_" + ID;
        const std::string remembered = engine::PreferenceStore::getString(key);
        if (remembered.empty()) return false;
        long long until = 0;
        try {
            // Text that is not a number, or is too large, throws. The handler's 0 lies in the
            // past, so the entry is treated as expired and deleted below.
            until = std::stoll(remembered);
        } catch (const std::exception&) {
            until = 0;
        }
        if (until > nowSeconds()) return true;
        engine::PreferenceStore::deleteKey(key);
        return false;
    }
    bool ShowYesNoDialog(const std::string& message, const std::string& title) override {
        return engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title, message,
                                              {yes(), no()}, 0) == 0;
    }
    void ShowInfoDialog(const std::string& message, const std::string& title) override {
        engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title, message, {ok()}, 0);
    }
    void ShowErrorDialog(const std::string& message, const std::string& title) override {
        engine::NativeMessageBox::show(engine::MessageBoxKind::Error, title, message, {ok()}, 0);
    }
    // Falls back to an unseen bar so that callers can use the result without a check. An installed
    // maker must return a bar, because Show() is called on it at once.
    std::shared_ptr<INativeProgressBar> ShowProgressBar(const std::string& title, int total) override {
        std::shared_ptr<INativeProgressBar> bar;
        if (progressBarMaker()) {
            bar = progressBarMaker()();
        } else {
            engine::Console::error(
                "NativeHelper: no progress window is installed; the progress is not shown");
            bar = std::make_shared<UnseenProgressBar>();
        }
        bar->Show(title, total);
        return bar;
    }
};

}  // namespace

// Throwing here leaves the static in Instance() unset, so a later call to Instance() tries again
// and throws again.
NativeHelper::NativeHelper() {
    if (engine::Application::platform() == "Android")
        throw std::runtime_error("NativeHelper is only supported on Windows and MacOS.");
    Helper = std::make_unique<DesktopNativeHelper>();
}

void NativeHelper::setGrownUpPanelMaker(GrownUpPanelMaker maker) {
    grownUpPanelMaker() = std::move(maker);
}

// With no maker installed, `answered` is dropped without being called, so a caller that gets null
// must carry on by itself.
engine::Object* NativeHelper::showGrownUpPanel(std::function<void(bool)> answered) {
    return grownUpPanelMaker() ? grownUpPanelMaker()(std::move(answered)) : nullptr;
}

void NativeHelper::setProgressBarMaker(ProgressBarMaker maker) {
    progressBarMaker() = std::move(maker);
}

NativeHelper& NativeHelper::Instance() {
    // Allocated and never deleted, so no destructor runs at exit while other statics are going
    // away.
    static NativeHelper* instance = new NativeHelper();
    return *instance;
}

// Like the other forwarders this uses Helper unchecked. The pointer is public, so whoever replaces
// it must leave a valid one.
bool NativeHelper::ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds,
                                                   const std::string& title, const std::string& instruction,
                                                   const std::string& content,
                                                   const std::string& checkboxText, bool& checkboxChecked) {
    return Helper->ShowYesNoMessageBoxWithCheckbox(ID, expireAfterSeconds, title, instruction, content,
                                                   checkboxText, checkboxChecked);
}
bool NativeHelper::QuestionSilenced(const std::string& ID) {
    return Helper->QuestionSilenced(ID);
}
bool NativeHelper::ShowYesNoDialog(const std::string& message, const std::string& title) {
    return Helper->ShowYesNoDialog(message, title);
}
void NativeHelper::ShowInfoDialog(const std::string& message, const std::string& title) {
    Helper->ShowInfoDialog(message, title);
}
void NativeHelper::ShowErrorDialog(const std::string& message, const std::string& title) {
    Helper->ShowErrorDialog(message, title);
}
std::shared_ptr<INativeProgressBar> NativeHelper::ShowProgressBar(const std::string& title, int total) {
    // Each call replaces the remembered bar; the earlier one lives on only while someone else
    // holds it.
    progressBar_ = Helper->ShowProgressBar(title, total);
    return progressBar_;
}
std::shared_ptr<INativeProgressBar> NativeHelper::GetProgressBarInstance() {
    // Once set, the bar is returned again even after Close(), as nothing resets progressBar_. Call
    // ShowProgressBar() first when a particular title or total is wanted.
    if (!progressBar_) progressBar_ = Helper->ShowProgressBar("", 100);
    return progressBar_;
}

}  // namespace KavoUtils::Visual::Native::Helpers
