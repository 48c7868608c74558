#pragma once
// A game's spoken help: its `help` sentence (the row of assets/games/<kind>/voices.tsv) said when
// the game starts and again on a large "?" button, at the same place in every game.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Scene;
}  // namespace engine
namespace KavoUtils::Sound {
class AudibleSound;
}

namespace KavoUtils::GameUtil {

class GameHelp : public engine::Component {
public:
    /// Where the "?" sits in every game: top right, beside the usual place of the close button.
    static constexpr engine::Vec2 BUTTON_AT{7.05f, 4.4f};
    static constexpr float BUTTON_SIZE = 1.3f;
    /// The voice row every game's help is spoken from.
    static constexpr const char* VOICE_NAME = "help";
    /// The scene object whose position a game gives the "?" (placeGameHelp).
    static constexpr const char* SPOT_NAME = "HelpSpot";

    /// The game's kind (its folder name).
    std::string kind;
    /// The sentence in the language of the run.
    std::shared_ptr<engine::AudioClip> clip;
    /// Seconds after the scene starts before the help is first said, so the game's music and its
    /// sounds are set up first.
    float startDelay = 0.8f;

    /// Says the help from its start on the VOICE layer (again from the start while it is being said).
    void say();
    bool saying() const;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void place();
    float untilFirst_ = 0;
    bool firstSaid_ = false;
    std::shared_ptr<KavoUtils::Sound::AudibleSound> playing_;
};

/// The help clip of `kind` in the run's language ("games/<kind>/voices/<lang>/help"), or null when
/// the game has no help sentence.
std::shared_ptr<engine::AudioClip> loadGameHelp(const std::string& kind);

/// For a game whose own pieces fill the usual top-right spot (its boards, its hearts): the "?"
/// stands at `at` (from the camera's centre) instead. Call it from the game's scene builder.
void placeGameHelp(engine::Scene& scene, engine::Vec2 at);

/// Adds the spoken help and its "?" button ("helpButton") to a built game scene. A game without a
/// help sentence gets a logged warning and no button; returns null then.
GameHelp* addGameHelp(engine::Scene& scene, const std::string& kind);

}  // namespace KavoUtils::GameUtil
