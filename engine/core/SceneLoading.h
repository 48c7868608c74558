#pragma once
// Engine-internal: applies the scene loads requested during a frame, at its end.

namespace engine {

struct SceneLoading {
    static bool pending();
    static void applyPending();
};

}  // namespace engine
