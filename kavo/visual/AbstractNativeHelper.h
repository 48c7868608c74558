#pragma once
// Native message boxes, task dialogs and a progress window, outside the scene (update download).

#include <memory>
#include <string>

#include "kavo/visual/INativeProgressBar.h"

namespace KavoUtils::Visual::Native {

class AbstractNativeHelper {
public:
    virtual ~AbstractNativeHelper() = default;
    /// A Yes/No question with a check box. `ID` names the question; a checked box is remembered
    /// for `expireAfterSeconds`, during which the question is not asked again and the answer is No.
    /// Returns whether the user chose Yes and updates `checkboxChecked`.
    virtual bool ShowYesNoMessageBoxWithCheckbox(const std::string& ID, long expireAfterSeconds,
                                                 const std::string& title, const std::string& instruction,
                                                 const std::string& content, const std::string& checkboxText,
                                                 bool& checkboxChecked) = 0;
    /// Whether the question `ID` is kept away by its ticked box (and would answer No unasked).
    virtual bool QuestionSilenced(const std::string& ID) {
        (void)ID;
        return false;
    }
    virtual bool ShowYesNoDialog(const std::string& message, const std::string& title) = 0;
    virtual void ShowInfoDialog(const std::string& message, const std::string& title) = 0;
    virtual void ShowErrorDialog(const std::string& message, const std::string& title) = 0;
    virtual std::shared_ptr<INativeProgressBar> ShowProgressBar(const std::string& title, int total) = 0;
};

}  // namespace KavoUtils::Visual::Native
