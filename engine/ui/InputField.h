#pragma once
// A one-line text input: focused by a press, typed into from the keyboard's text (or, for keys
// that bring no text, such as injected ones, their letter, digit or space), ended by Return,
// Escape or a press elsewhere, which raises `onEndEdit`.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable {
public:
    InputField() = default;
    InputField(const InputField& other);

    /// Shows the text; its `text` is overwritten.
    Handle<Text> textComponent;
    /// Shown while the text is empty (and the field not focused).
    Handle<Graphic> placeholder;
    /// At most this many characters (code points); 0 = no limit.
    int characterLimit = 0;

    /// Raised with the text after every change by typing or `setText`.
    Event<const std::string&> onValueChanged;
    /// Raised with the text when editing ends.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool isFocused() const { return focused_; }
    /// Starts editing as a press would.
    void activate();
    /// Ends editing (raising onEndEdit when it was focused).
    void deactivate();

    void onPointerClick() override { activate(); }
    void onDeselect() override { deactivate(); }

protected:
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void refreshDisplay();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
