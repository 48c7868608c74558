#pragma once
// The interfaces' own labels (buttons, panel titles, the resolution question) in the language
// of the run.

#include <string>

namespace KavoUtils::Interface {

struct InterfaceTexts {
    /// The label's text in the current language; the label itself when unknown.
    static std::string get(const std::string& label);
};

}  // namespace KavoUtils::Interface
