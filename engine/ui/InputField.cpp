/*
 * Edits a UTF-8 string from the keyboard while the field has focus. Each frame update() builds a
 * candidate text, and setText() trims it, stores it and raises `onValueChanged` only if it
 * differs. activate() and deactivate() switch the focus and do nothing when it is already as
 * asked, so `onEndEdit` comes once per editing session.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Frames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): a two-byte "é" counts as one.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Removes bytes from the end up to and including a lead byte, so no character is cut in half.
void popCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
std::string charactersFromKeys() {
    std::string out;
    const bool shift = Input::getKey(Key::LeftShift) || Input::getKey(Key::RightShift);
    // Needs consecutive key values from A to Z: D is 3 past A, giving 'd', or 'D' with shift. Keys
    // pressed in one frame come out in alphabetical order, not in the order pressed.
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
        if (Input::getKeyDown(static_cast<Key>(k)))
            out += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(Key::A)));
    for (int k = 0; k <= 9; ++k)
        if (Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + k)) ||
            Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::Keypad0) + k)))
            out += static_cast<char>('0' + k);
    if (Input::getKeyDown(Key::Space)) out += ' ';
    return out;
}

}  // namespace

// Listeners and focus are left out, so a copy starts unfocused and does not call the original's
// handlers.
InputField::InputField(const InputField& o)
    : Selectable(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      characterLimit(o.characterLimit),
      text_(o.text_) {}

void InputField::setText(std::string t) {
    if (characterLimit > 0)
        while (codePoints(t) > static_cast<std::size_t>(characterLimit)) popCodePoint(t);
    // Compared after trimming, so typing at the end of a full field raises no event.
    if (t == text_) return;
    text_ = std::move(t);
    refreshDisplay();
    onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (!interactable || !isActiveAndEnabled() || focused_) return;
    focused_ = true;
    UI::setSelected(&object());
    refreshDisplay();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the event is raised, so a handler that calls deactivate() again does not
    // raise it twice.
    focused_ = false;
    refreshDisplay();
    onEndEdit.invoke(text_);
}

void InputField::update() {
    if (!focused_) return;
    if (!interactable) {
        deactivate();
        return;
    }
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::KeypadEnter) ||
        Input::getKeyDown(Key::Escape)) {
        // Ends before the typed characters are read, so this frame's are not added. Escape keeps
        // the text just as Return does.
        deactivate();
        return;
    }
    std::string t = text_;
    if (Input::getKeyDown(Key::Backspace)) popCodePoint(t);
    const std::string& typed = Input::inputString();
    // Drops control characters such as tabs and line feeds, but lets through the bytes of
    // multi-byte characters, which are 0x80 and above.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) t += c;
    // Keys that came without the keyboard's text (injected by a script or a test) type their
    // letter, digit or space; a real keyboard sends both in the same frame, so nothing doubles.
    if (typed.empty()) t += charactersFromKeys();
    setText(std::move(t));
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    refreshDisplay();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // Disabling a focused field also raises `onEndEdit`.
    deactivate();
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

}  // namespace engine
