#pragma once
// A progress window shown while the update package downloads.

#include <string>

#include "engine/core/Event.h"

namespace KavoUtils::Visual::Native {

class INativeProgressBar {
public:
    virtual ~INativeProgressBar() = default;
    /// Raised when the user cancels.
    virtual engine::Event<>& OnCancel() = 0;
    virtual bool IsShowing() const = 0;
    virtual void Show(const std::string& title, int total) = 0;
    virtual void UpdateProgress(int value) = 0;
    /// `lineIndex` 0 is the main line, 1 the detail line (remaining time).
    virtual void SetText(const std::string& text, int lineIndex) = 0;
    virtual void Close() = 0;
    /// Raised when the user asks to try again (offered with `ShowRetry`).
    virtual engine::Event<>& OnRetry() = 0;
    /// Offers, or stops offering, to try again beside cancelling.
    virtual void ShowRetry(bool shown) = 0;
};

}  // namespace KavoUtils::Visual::Native
