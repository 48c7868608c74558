#pragma once
// Following an animal's tracks across several stages: each stage shows many prints of other
// animals and one of the animal followed; the right print glides the camera on to the next
// stage, a wrong one costs a life. The last stage reached ends the game won, with swirls.

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Common {
class KAVOCam;
}

namespace KavoUtils::GameUtil {
class GameProgress;
class LifeHUD;
class SpokenInstruction;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::PawsGame {

class BadPaws;

class PawsGame : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    engine::Handle<BadPaws> badPawholder;
    /// Its direct children are the right prints, one per stage.
    engine::Handle<engine::Object> goodPawHolder;
    /// One per stage, in order; the camera moves to each in turn.
    std::vector<engine::Handle<engine::Object>> backgrounds;
    /// The prints of each stage, in order.
    std::vector<engine::Handle<engine::Object>> sets;
    engine::Handle<KavoUtils::Common::KAVOCam> myCamera;
    /// Seconds a glide to the next stage takes.
    float cameraMoveSpeed = 2.f;
    int currentStage = 0;
    /// The right prints take presses (not during a glide).
    bool canClick = true;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Right prints found out of the stages to go (its goal is set at the start).
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, clickFX, badFX;
    /// Inactive template of the end swirl.
    engine::Handle<engine::Object> vortexEffect;
    /// Says what to look for when the game starts, and again from its button; nothing waits
    /// for it.
    engine::Handle<KavoUtils::GameUtil::SpokenInstruction> hint;
    /// "Find the fox's tracks", and "you found the fox" at the den.
    std::shared_ptr<engine::AudioClip> findVoice, foundVoice;

    PawsGame() = default;
    /// One controller per scene: it is never copied with its object.
    PawsGame(const PawsGame&) = delete;

    /// A right print: counted once; the next stage is shown and the camera glides to it.
    void goodClick(engine::Object* print, KavoUtils::Events::MouseEventType type);
    /// The glide is over: the game is won on the last stage, else the stage before goes.
    void doneStageChange();
    /// A wrong print: a life, every time it is pressed.
    void badClick(engine::Object* print, KavoUtils::Events::MouseEventType type);

    int lastStage() const { return static_cast<int>(backgrounds.size()) - 1; }

protected:
    void start() override;

private:
    void swirl(float dx, float dy);
    engine::Object* camera() const;
    static void show(const std::vector<engine::Handle<engine::Object>>& stages, int stage, bool on);

    bool won_ = false;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, clickFXClip, badFXClip, findClip, foundClip;
};

}  // namespace KavoUtils::Games::PawsGame
