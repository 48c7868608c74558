/*
 * Plays a list of clips as a chain of timers: `sayNext` silences the voice and effect layers,
 * starts one clip and schedules itself for when that clip's length has passed. When the list is
 * used up it clears `speaking_`, restores the art and raises `Said`. `say` restarts the chain,
 * `stop` breaks it, and `update` pulses the art in between.
 */
#include "kavo/gameutil/SpokenInstruction.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "kavo/common/SceneBasics.h"
#include "kavo/events/MouseEventSystem.h"
#include "kavo/sound/AudibleSound.h"
#include "kavo/sound/SoundClip.h"
#include "kavo/sound/SoundManager.h"

namespace KavoUtils::GameUtil {

using Sound::SoundManager;

namespace {
constexpr const char* kNextClip = "SpokenInstruction.next";
// The button swells by this much, this many times a second, while it talks.
constexpr float kPulse = 0.12f;
constexpr float kPulsesPerSecond = 2.5f;
}  // namespace

void SpokenInstruction::say(std::vector<std::shared_ptr<Sound::SoundClip>> clips) {
    std::erase(clips, nullptr);
    clips_ = std::move(clips);
    // A timer left from the previous instruction would otherwise advance the new one too early.
    cancelInvoke(kNextClip);
    next_ = 0;
    speaking_ = true;
    pulseTime_ = 0;
    sayNext();
}

bool SpokenInstruction::replay() {
    if (speaking_ || clips_.empty()) return false;
    // `say` takes its list by value, so it works on a copy and `clips_` stays available for
    // further replays.
    say(clips_);
    return true;
}

void SpokenInstruction::stop() {
    cancelInvoke(kNextClip);
    // Sounds are cut only while an instruction is running; a call at another time leaves the
    // game's other voices and effects alone.
    if (speaking_) stopOthers();
    speaking_ = false;
    restArt();
}

void SpokenInstruction::sayNext() {
    stopOthers();
    if (next_ >= clips_.size()) {
        // No clips at all: said in the next frame, so a caller is never re-entered from say().
        if (clips_.empty() && next_ == 0) {
            // Moving `next_` to 1 makes the delayed call skip this branch and go on to raise
            // `Said`.
            next_ = 1;
            invoke(kNextClip, 0, [this] { sayNext(); });
            return;
        }
        // Cleared before `Said` is raised, so a subscriber can call `replay` or `say` from its
        // handler.
        speaking_ = false;
        restArt();
        Said.invoke();
        return;
    }
    const std::shared_ptr<Sound::SoundClip>& clip = clips_[next_++];
    if (auto manager = SoundManager::current()) manager->Play(clip);
    // The timer runs even without a sound manager, so `Said` still arrives after the same time.
    invoke(kNextClip, clip->Length(), [this] { sayNext(); });
}

void SpokenInstruction::stopOthers() const {
    auto manager = SoundManager::current();
    if (!manager) return;
    for (const std::string& layer : {SoundManager::VOICE, SoundManager::SFX})
        if (manager->getLayerByName(layer))
            for (const auto& playing : manager->getAudibleSoundsByLayer(layer)) playing->Stop();
}

void SpokenInstruction::update() {
    engine::Object* art = pulsingArt.get();
    if (!speaking_ || !art) return;
    pulseTime_ += engine::Time::deltaTime();
    // The cosine makes the swelling start and end smoothly at scale 1: at 0 s the scale is 1, at
    // 0.2 s the cosine is -1 and the scale 1.12, at 0.4 s it is 1 again.
    const float s = 1.f + kPulse * 0.5f * (1.f - std::cos(pulseTime_ * kPulsesPerSecond * 6.2831853f));
    art->transform().setLocalScale({s, s, 1});
}

void SpokenInstruction::restArt() {
    if (engine::Object* art = pulsingArt.get()) art->transform().setLocalScale({1, 1, 1});
}

void SpokenInstruction::onDestroy() {
    cancelInvoke(kNextClip);
    speaking_ = false;
}

SpokenInstruction& addSpokenInstruction(engine::Scene& scene, engine::Vec2 at, int order, float size,
                                        const char* name) {
    engine::Object* button = scene.createObject(name);
    button->transform().setPosition({at.x, at.y, 0});
    auto& art = Common::addSprite(button, "speaker", "interface/replay", {0, 0}, {size, size}, order);
    button->addComponent<engine::BoxCollider2D>().setSize({size * 1.15f, size * 1.15f});
    button->addComponent<Events::MouseEventSystem>();
    auto& instruction = button->addComponent<SpokenInstruction>();
    instruction.pulsingArt = art.object().handle();
    return instruction;
}

}  // namespace KavoUtils::GameUtil
