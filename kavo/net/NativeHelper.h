#pragma once
// The platform's native dialogs for the update download, behind one object.

#include <memory>
#include <string>

#include "kavo/net/AbstractNativeHelper.h"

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

private:
    NativeHelper();
    std::shared_ptr<INativeProgressBar> progressBar_;
};

}  // namespace KavoUtils::Visual::Native::Helpers
