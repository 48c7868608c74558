#pragma once
// Bopsik, the mascot several games share: his five poses drawn from "characters/bopsik/<pose>",
// one shown at a time by his animator, each state a short keyframed move of its pose.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace KavoUtils::GameUtil {

enum class BopsikPose { Idle, Catching, Sad, Up, Down };

/// One state of Bopsik's animator: the pose it shows and how it moves.
struct BopsikState {
    std::string name;  ///< the state's name, as the game plays it ("idle_bopsik")
    BopsikPose pose = BopsikPose::Idle;
    /// Length of the clip; a looping state breathes gently, a single one hops once.
    float seconds = 1;
    bool loop = false;
    /// Fired at the end of the clip for the game's listener; empty for none.
    std::string endEvent;
    /// The state that follows a single state on its own; empty stays on its last pose.
    std::string next;
};

/// The art of a pose ("characters/bopsik/idle").
std::string bopsikArt(BopsikPose pose);

/// Bopsik as a root object `name` at `at`, feet at the bottom of his 2.4 x 2.8 units, with an
/// Animator holding `states` (the first is the default). His poses are children named after
/// their art ("idle", "catching", "sad", "up", "down"), only the state's one active.
engine::Object* addBopsik(engine::Scene& scene, const std::string& name, engine::Vec2 at, int order,
                          const std::vector<BopsikState>& states);

}  // namespace KavoUtils::GameUtil
