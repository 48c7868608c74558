/*
 * Steps through a list of strings with two arrow buttons and shows the selected one. A button
 * press goes through ButtonClick() to setCurrentOptionIndex(), which checks, stores, renders and
 * then notifies; the SetOptionWithoutEvent() pair does the same without notifying. RenderOption()
 * derives the label and both arrows' enabled state from the index and the list, so it has to run
 * after either changes.
 */
#include "kavo/interface/TextOptionsUI.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace KavoUtils::Interface::UI {

void TextOptionsUI::start() {
    if (auto* left = LeftButton.get()) subscribe(left->onClick, [this] { ButtonClick(-1); });
    if (auto* right = RightButton.get()) subscribe(right->onClick, [this] { ButtonClick(1); });
    RenderOption();
}

void TextOptionsUI::VerifyOptionIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(Options.size()))
        throw std::invalid_argument("Invalid option index, must be between 0 and " +
                                    std::to_string(Options.size()));
}

void TextOptionsUI::setCurrentOptionIndex(int index) {
    VerifyOptionIndex(index);
    // Stored and rendered before the event, so listeners that read the selector back see the new
    // option.
    _CurrentOptionIndex = index;
    RenderOption();
    OnOptionChanged.invoke(index, Options[index]);
}

std::string TextOptionsUI::TextOption() const {
    if (_CurrentOptionIndex < 0 || _CurrentOptionIndex >= static_cast<int>(Options.size())) return {};
    return Options[_CurrentOptionIndex];
}

// Keeps the current index and raises no event.
void TextOptionsUI::SetOptions(std::vector<std::string> options) {
    Options = std::move(options);
    RenderOption();
}

void TextOptionsUI::SetOptionWithoutEvent(int index) {
    VerifyOptionIndex(index);
    _CurrentOptionIndex = index;
    RenderOption();
}

void TextOptionsUI::SetOptionWithoutEvent(const std::string& text) {
    // With duplicate texts the first match is selected.
    auto it = std::find(Options.begin(), Options.end(), text);
    if (it == Options.end()) throw std::invalid_argument("Option not found in options list: " + text);
    SetOptionWithoutEvent(static_cast<int>(it - Options.begin()));
}

void TextOptionsUI::ButtonClick(int direction) {
    if (Options.empty()) return;
    // At an end the index stays put but the event is still raised: with 3 options at index 2,
    // direction 1 gives clamp(3, 0, 2) = 2.
    setCurrentOptionIndex(
        std::clamp(_CurrentOptionIndex + direction, 0, static_cast<int>(Options.size()) - 1));
}

void TextOptionsUI::RenderOption() {
    if (auto* left = LeftButton.get()) left->interactable = _CurrentOptionIndex > 0;
    // The cast keeps the subtraction signed: an empty list gives 0 < -1, so the arrow is disabled,
    // where an unsigned size would wrap to a huge value.
    if (auto* right = RightButton.get())
        right->interactable = _CurrentOptionIndex < static_cast<int>(Options.size()) - 1;
    if (auto* text = TextElement.get()) text->text = TextOption();
}

}  // namespace KavoUtils::Interface::UI
