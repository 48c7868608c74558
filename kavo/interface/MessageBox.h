#pragma once
// The general message box: a question with yes and no (optionally answering no by itself when a
// countdown runs out), or a notice with ok.

#include <string>

#include "engine/core/Handle.h"
#include "kavo/interface/InterfaceCanvasElement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace KavoUtils::Interface::UI {

class MessageBox : public InterfaceCanvasElement {
public:
    enum class MessageBoxType { YES_NO_TIMEOUT = 0, YES_NO = 1, OK = 2 };
    enum class MessageBoxButton { YES = 0, NO = 1, OK = 2 };
    using MessageBoxButtonDeleage = engine::Event<MessageBoxButton>;

    /// Replaced by the seconds left.
    static constexpr const char* TIMER_MARKER = "%T%";

    /// The answer, one frame after the button or the last tick. Subscribers are dropped each
    /// time the box is activated: subscribe right after activating it.
    MessageBoxButtonDeleage MessageBoxButtonPressed;
    engine::Handle<engine::Button> yesButton, noButton, okButton;
    engine::Handle<engine::Text> textField;
    MessageBoxType currentType = MessageBoxType::OK;
    std::string currentMessage;
    int currentTime = 0;
    bool initDone = false;

    /// Switches pointer capture off and shows the box.
    void Activate(MessageBoxType type, const std::string& message, int seconds);
    void Activate() override;
    /// Only warns: the box closes by its answer.
    void closeMe() override;
    /// Answers as the button would.
    void answer(MessageBoxButton button);

private:
    void render();
    engine::Routine raiseAnswer(MessageBoxButton button);
};

}  // namespace KavoUtils::Interface::UI
