#pragma once
// Engine-internal: the parts of the input state kept beside the keys and buttons, stepped by
// Input::beginFrame and cleared by Input::reset.

namespace engine::detail {

void touchBeginFrame();
void touchReset();
void textBeginFrame();
void textReset();

}  // namespace engine::detail
