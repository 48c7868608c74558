#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Frames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
void popCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

InputField::InputField(const InputField& o)
    : Selectable(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      characterLimit(o.characterLimit),
      text_(o.text_) {}

void InputField::setText(std::string t) {
    if (characterLimit > 0)
        while (codePoints(t) > static_cast<std::size_t>(characterLimit)) popCodePoint(t);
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
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::KeypadEnter) || Input::getKeyDown(Key::Escape)) {
        deactivate();
        return;
    }
    std::string t = text_;
    if (Input::getKeyDown(Key::Backspace)) popCodePoint(t);
    for (char c : Input::inputString())
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) t += c;
    setText(std::move(t));
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    refreshDisplay();
}

void InputField::onDisable() {
    Selectable::onDisable();
    deactivate();
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

}  // namespace engine
