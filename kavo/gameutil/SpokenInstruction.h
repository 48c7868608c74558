#pragma once
// A spoken instruction and its replay button: the instruction is said clip after clip, each
// given its own length, and the game waits for the end (`Said`) before it takes input. The
// button says it again; it pulses while the instruction is being said.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::GameUtil {

class SpokenInstruction : public engine::Component {
public:
    /// The art that pulses while the instruction is said (scene value; may be empty).
    engine::Handle<engine::Object> pulsingArt;
    /// Raised each time the instruction has been said to its end.
    engine::Event<> Said;

    SpokenInstruction() = default;
    /// A copy keeps the scene values, not the subscribers or what is being said.
    SpokenInstruction(const SpokenInstruction& other)
        : engine::Component(other), pulsingArt(other.pulsingArt) {}

    /// Says `clips` in order through the current sound manager: before each clip the voices and
    /// effects that play are stopped (the music goes on), and the next clip follows when it has
    /// played its length. `Said` is raised after the last (in the next frame for no clips). A
    /// new instruction cuts the one being said short; null clips are skipped.
    void say(std::vector<std::shared_ptr<Sound::SoundClip>> clips);
    /// Says the last instruction again from its start; false (nothing happens) while it is
    /// being said or when there is none.
    bool replay();
    /// Stops saying: the clip playing stops and `Said` is not raised.
    void stop();
    bool speaking() const { return speaking_; }
    /// Index of the clip being said (meaningful while speaking).
    std::size_t currentClip() const { return next_ == 0 ? 0 : next_ - 1; }

protected:
    void update() override;
    void onDestroy() override;

private:
    void sayNext();
    void stopOthers() const;
    void restArt();

    std::vector<std::shared_ptr<Sound::SoundClip>> clips_;
    std::size_t next_ = 0;
    bool speaking_ = false;
    float pulseTime_ = 0;
};

/// The replay button of a spoken instruction: `name` with the "interface/replay" art, `size`
/// units wide (at least 1 for a finger; its collider a little larger), a MouseEventSystem for
/// the game to subscribe and the SpokenInstruction itself.
SpokenInstruction& addSpokenInstruction(engine::Scene& scene, engine::Vec2 at, int order, float size = 1.3f,
                                        const char* name = "soundReplayBtn");

}  // namespace KavoUtils::GameUtil
