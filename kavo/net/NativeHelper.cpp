/*
 * Puts the desktop's dialogs and progress display behind one shared object. NativeHelper forwards
 * the dialog calls to the implementation its constructor creates, which uses the system message
 * box and writes progress to the log. It also remembers the last progress bar, so that callers
 * other than the one that opened it can reach it. The question with a check box keeps its silence
 * in the preference store, as a deadline in seconds.
 */
#include "kavo/net/NativeHelper.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeMessageBox.h"
#include "engine/platform/PreferenceStore.h"

namespace KavoUtils::Visual::Native::Helpers {

namespace {

// Wall-clock time, because the deadline is stored and may be compared in a later run, which a
// steady clock could not serve.
long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The desktop has no progress window of its own here: the progress goes to the log, in steps of
/// a tenth, so a long download stays visible without flooding it.
class LoggedProgressBar : public INativeProgressBar {
public:
    engine::Event<>& OnCancel() override { return onCancel_; }
    bool IsShowing() const override { return showing_; }
    void Show(const std::string& title, int total) override {
        title_ = title;
        // A total of zero or less becomes 100, since UpdateProgress divides by it.
        total_ = total > 0 ? total : 100;
        // No tenth has been logged yet, so the first update is written even when it falls in tenth
        // 0.
        lastTenth_ = -1;
        showing_ = true;
        engine::Console::log("PROGRESS: " + title_);
    }
    void UpdateProgress(int value) override {
        if (!showing_) return;
        // With a total of 200, the values 0 to 19 give tenth 0 and 20 gives 1, so only the change
        // is logged. The product is formed in long long because a value above about 214 million
        // would overflow a 32-bit int.
        const int tenth = static_cast<int>(static_cast<long long>(value) * 10 / total_);
        if (tenth == lastTenth_) return;
        lastTenth_ = tenth;
        engine::Console::log("PROGRESS: " + title_ + ": " + std::to_string(value) + "/" + std::to_string(total_));
    }
    void SetText(const std::string& text, int lineIndex) override {
        if (showing_ && lineIndex == 0) engine::Console::log("PROGRESS: " + title_ + ": " + text);
    }
    void Close() override { showing_ = false; }

private:
    engine::Event<> onCancel_;
    std::string title_;
    int total_ = 100;
    int lastTenth_ = -1;
    bool showing_ = false;
};

/// Dialogs through the system's message box.
class DesktopNativeHelper : public AbstractNativeHelper {
public:
    // Returns true only for yes. A tick stores now + expireAfterSeconds under a key made from ID;
    // until then the call answers no with the box ticked and shows nothing. Ticked at second 1000
    // for 600 seconds, it stores "1600" and asks again from second 1600 on.
    bool ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds, const std::string& title,
                                         const std::string& instruction, const std::string& content,
                                         const std::string& checkboxText, bool& checkboxChecked) override {
        const std::string key = "NATIVE_QUESTION_" + ID;
        const std::string remembered = engine::PreferenceStore::getString(key);
        if (!remembered.empty()) {
            long long until = 0;
            try {
                until = std::stoll(remembered);
            } catch (const std::exception&) {
                // Text that is no number counts as a deadline long past, so the key is removed and
                // the user is asked.
                until = 0;
            }
            if (until > nowSeconds()) {
                checkboxChecked = true;
                return false;
            }
            engine::PreferenceStore::deleteKey(key);
        }
        // The message box has no check box: its choice is a third button, "No" with the box ticked.
        const int pressed = engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title,
                                                           instruction + "\n\n" + content, {"Da", "Nu", checkboxText}, 0);
        // The result is the index of the pressed button: 0 is yes, 1 no, and 2 the check box's
        // text, which therefore also counts as no.
        checkboxChecked = pressed == 2;
        if (checkboxChecked) {
            engine::PreferenceStore::setString(key, std::to_string(nowSeconds() + expireAfterSeconds));
            engine::PreferenceStore::save();
        }
        return pressed == 0;
    }
    bool ShowYesNoDialog(const std::string& message, const std::string& title) override {
        return engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title, message, {"Da", "Nu"}, 0) == 0;
    }
    void ShowInfoDialog(const std::string& message, const std::string& title) override {
        engine::NativeMessageBox::show(engine::MessageBoxKind::Information, title, message, {"OK"}, 0);
    }
    void ShowErrorDialog(const std::string& message, const std::string& title) override {
        engine::NativeMessageBox::show(engine::MessageBoxKind::Error, title, message, {"OK"}, 0);
    }
    std::shared_ptr<INativeProgressBar> ShowProgressBar(const std::string& title, int total) override {
        auto bar = std::make_shared<LoggedProgressBar>();
        bar->Show(title, total);
        return bar;
    }
};

}  // namespace

NativeHelper::NativeHelper() {
    if (engine::Application::platform() == "Android")
        throw std::runtime_error("NativeHelper is only supported on Windows and MacOS.");
    Helper = std::make_unique<DesktopNativeHelper>();
}

NativeHelper& NativeHelper::Instance() {
    // Allocated once and not deleted, so it stays usable during static destruction at exit. If the
    // constructor throws, the static stays uninitialised and the next call tries again.
    static NativeHelper* instance = new NativeHelper();
    return *instance;
}

bool NativeHelper::ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds, const std::string& title,
                                                   const std::string& instruction, const std::string& content,
                                                   const std::string& checkboxText, bool& checkboxChecked) {
    return Helper->ShowYesNoMessageBoxWithCheckbox(ID, expireAfterSeconds, title, instruction, content, checkboxText,
                                                   checkboxChecked);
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
    // The new bar replaces the remembered one without closing it; the earlier bar lives on as long
    // as a caller holds it.
    progressBar_ = Helper->ShowProgressBar(title, total);
    return progressBar_;
}
std::shared_ptr<INativeProgressBar> NativeHelper::GetProgressBarInstance() {
    // A bar that was closed is still returned here, as closing does not clear the pointer.
    if (!progressBar_) progressBar_ = Helper->ShowProgressBar("", 100);
    return progressBar_;
}

}  // namespace KavoUtils::Visual::Native::Helpers
