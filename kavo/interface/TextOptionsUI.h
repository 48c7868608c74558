#pragma once
// An option selector: a text between a left and a right arrow.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace KavoUtils::Interface::UI {

class TextOptionsUI : public engine::Component {
public:
    engine::Handle<engine::Button> LeftButton;
    engine::Handle<engine::Button> RightButton;
    engine::Handle<engine::Text> TextElement;
    std::vector<std::string> Options;
    /// Raised with the new position and its text when the position is assigned.
    engine::Event<int, std::string> OnOptionChanged;

    int CurrentOptionIndex() const { return _CurrentOptionIndex; }
    /// Raises std::invalid_argument("Invalid option index, must be between 0 and " + count)
    /// outside the options; otherwise stores, renders and raises OnOptionChanged.
    void setCurrentOptionIndex(int index);
    /// The selected text ("" without options).
    std::string TextOption() const;
    void SetOptions(std::vector<std::string> options);
    void SetOptionWithoutEvent(int index);
    /// Raises std::invalid_argument("Option not found in options list: " + text) when absent.
    void SetOptionWithoutEvent(const std::string& text);
    /// Moves by `direction`, clamped to the options.
    void ButtonClick(int direction);
    void RenderOption();
    void VerifyOptionIndex(int index) const;

protected:
    void start() override;

private:
    int _CurrentOptionIndex = 0;
};

}  // namespace KavoUtils::Interface::UI
