#pragma once
// The sound set-up every game makes when it starts: a fresh sound manager, the game's music
// looped quietly on the background layer, its effects on the effects layer and its spoken words
// on the voice layer.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace KavoUtils::Sound {
class SoundClip;
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::GameUtil {

/// The background layer's volume while a game plays: its music stays under the effects and
/// the voices whatever the saved background volume.
inline constexpr float kGameMusicLayerVolume = 0.126f;

/// A game sound by name from the game's own folder: "games/<kind>/<name>" ("games/connect/bg").
/// Null, with the loader's error logged, when the build has no such sound.
std::shared_ptr<engine::AudioClip> loadGameSound(const std::string& kind, const std::string& name);

/// A spoken word of the game in the language of this run: "games/<kind>/voices/<lang>/<name>",
/// made at build time from the game's voices.tsv (name, Romanian, English).
std::shared_ptr<engine::AudioClip> loadGameVoice(const std::string& kind, const std::string& name);

class GameSounds {
public:
    /// Resets the sound manager and starts `music` looped on BACKGROUND at
    /// kGameMusicLayerVolume; a null clip plays silence under the name "bg".
    void start(const std::shared_ptr<engine::AudioClip>& music);
    /// Registers an effect (on SFX) or a spoken clip (on VOICE); a null clip is silence under
    /// `name`, so a missing sound never stops a game.
    std::shared_ptr<Sound::SoundClip> effect(const std::shared_ptr<engine::AudioClip>& clip,
                                             const std::string& name);
    std::shared_ptr<Sound::SoundClip> voice(const std::shared_ptr<engine::AudioClip>& clip,
                                            const std::string& name);
    /// Plays a registered clip once; nothing before start().
    void play(const std::shared_ptr<Sound::SoundClip>& clip) const;

    const std::shared_ptr<Sound::SoundManager>& manager() const { return manager_; }
    const std::shared_ptr<Sound::SoundClip>& music() const { return music_; }

private:
    std::shared_ptr<Sound::SoundManager> manager_;
    std::shared_ptr<Sound::SoundClip> music_;
};

}  // namespace KavoUtils::GameUtil
