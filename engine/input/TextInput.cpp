/*
 * Buffers typed text for one frame at a time: injectText appends to a queue, and textBeginFrame
 * publishes it in place of the previous text, so a frame without typing reads as empty.
 */
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"

namespace engine {

namespace {
struct TextState {
    std::string thisFrame;
    std::string queued;
};
TextState& state() {
    static TextState s;
    return s;
}
}  // namespace

const std::string& Input::inputString() {
    return state().thisFrame;
}
void Input::injectText(std::string_view utf8) {
    state().queued.append(utf8);
}

namespace detail {
void textBeginFrame() {
    TextState& s = state();
    s.thisFrame = std::move(s.queued);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    s.queued.clear();
}
void textReset() {
    state() = TextState{};
}
}  // namespace detail

}  // namespace engine
