#pragma once
// Engine-internal: the size of the frame being drawn, in pixels, set by the runtime.

namespace engine {

struct Display {
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace engine
