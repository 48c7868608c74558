/*
 * Shows a question or a notice, runs the optional countdown and hands the answer to the
 * subscribers. Activation stores the request, drops the old subscribers, picks the buttons by type
 * and starts the tick. A button and the end of the countdown both go through answer, which stops
 * the tick and raises the event a frame later, before the box hides.
 */
#include "kavo/interface/MessageBox.h"

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace KavoUtils::Interface::UI {

namespace {
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the marker is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
void showButton(const engine::Handle<engine::Button>& button, bool visible) {
    if (auto* b = button.get()) b->object().setActive(visible);
}
}  // namespace

void MessageBox::Activate(MessageBoxType type, const std::string& message, int seconds) {
    setCapture(false);
    currentType = type;
    currentMessage = message;
    currentTime = seconds;
    Activate();
}

void MessageBox::Activate() {
    // The buttons are wired once; subscribing on each activation would give several answers to one
    // click.
    if (!initDone) {
        initDone = true;
        if (auto* b = yesButton.get()) subscribe(b->onClick, [this] { answer(MessageBoxButton::YES); });
        if (auto* b = noButton.get()) subscribe(b->onClick, [this] { answer(MessageBoxButton::NO); });
        if (auto* b = okButton.get()) subscribe(b->onClick, [this] { answer(MessageBoxButton::OK); });
    }
    MessageBoxButtonPressed.clear();
    setVisible(true);
    const bool question = currentType != MessageBoxType::OK;
    showButton(yesButton, question);
    showButton(noButton, question);
    showButton(okButton, !question);
    render();
    // Cancelled for each type, so a countdown left from an earlier question cannot answer NO to
    // this one.
    cancelInvoke("tick");
    if (currentType == MessageBoxType::YES_NO_TIMEOUT) {
        // With 15 seconds the box shows 15 at once, 14 after the first tick, and answers NO on the
        // fifteenth, at 0.
        invokeRepeating("tick", 1.f, 1.f, [this] {
            --currentTime;
            render();
            if (currentTime <= 0) answer(MessageBoxButton::NO);
        });
    }
}

void MessageBox::render() {
    auto* text = textField.get();
    if (!text) return;
    text->text = currentType == MessageBoxType::YES_NO_TIMEOUT
                     ? replaceAll(currentMessage, TIMER_MARKER, std::to_string(currentTime))
                     : currentMessage;
}

void MessageBox::answer(MessageBoxButton button) {
    cancelInvoke("tick");
    startRoutine(raiseAnswer(button));
}

engine::Routine MessageBox::raiseAnswer(MessageBoxButton button) {
    co_await engine::nextFrame();
    MessageBoxButtonPressed.invoke(button);
    setCapture(true);
    setVisible(false);
}

void MessageBox::closeMe() {
    engine::Console::warning("Messagebox cannot be force closed!");
}

}  // namespace KavoUtils::Interface::UI
