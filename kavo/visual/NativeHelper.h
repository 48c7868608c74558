#pragma once
// The platform's native dialogs for the update download, behind one object.

#include <functional>
#include <memory>
#include <string>

#include "kavo/visual/AbstractNativeHelper.h"

namespace engine {
class Object;
}

namespace KavoUtils::Visual::Native::Helpers {

class NativeHelper : public AbstractNativeHelper {
public:
    /// Created on first use. On a platform without native dialogs (Android) this raises
    /// "NativeHelper is only supported on Windows and MacOS.".
    static NativeHelper& Instance();

    /// The platform's implementation every operation is forwarded to.
    std::unique_ptr<AbstractNativeHelper> Helper;

    bool ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds,
                                         const std::string& title, const std::string& instruction,
                                         const std::string& content, const std::string& checkboxText,
                                         bool& checkboxChecked) override;
    bool QuestionSilenced(const std::string& ID) override;
    bool ShowYesNoDialog(const std::string& message, const std::string& title) override;
    void ShowInfoDialog(const std::string& message, const std::string& title) override;
    void ShowErrorDialog(const std::string& message, const std::string& title) override;
    std::shared_ptr<INativeProgressBar> ShowProgressBar(const std::string& title, int total) override;
    /// The progress window of the running download, created on first use.
    std::shared_ptr<INativeProgressBar> GetProgressBarInstance();

    /// Makes the progress window the dialogs show. The application installs its scene-drawn
    /// panel at start-up (CanvasProgressBar::install); until then a window is made that shows
    /// nothing, with an error logged, so a download still runs.
    using ProgressBarMaker = std::function<std::shared_ptr<INativeProgressBar>()>;
    static void setProgressBarMaker(ProgressBarMaker maker);

    /// Shows, before a question whose yes leaves the app, a panel that only a grown-up gets past;
    /// it calls `answered` once (true: go on to the question) and removes itself. The maker
    /// returns the panel's object, or null where no gate is wanted. The application installs
    /// its panel at start-up (UpdateOfferPanel::install).
    using GrownUpPanelMaker = std::function<engine::Object*(std::function<void(bool)> answered)>;
    static void setGrownUpPanelMaker(GrownUpPanelMaker maker);
    /// The installed panel, shown; null when none is installed or the maker wants no gate.
    static engine::Object* showGrownUpPanel(std::function<void(bool)> answered);

private:
    NativeHelper();
    std::shared_ptr<INativeProgressBar> progressBar_;
};

}  // namespace KavoUtils::Visual::Native::Helpers
