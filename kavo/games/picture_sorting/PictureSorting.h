#pragma once
// Sorting pictures into albums: four albums, each with a title picture, and four small pictures
// below them. The pictures take their turn one after the other; the child presses the album the
// picture of the turn belongs to. A right album takes it; after four pictures the albums fly out
// and a new set comes. Four sets win; a wrong album costs a life, once for each album and picture.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GameProgress;
class LifeHUD;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::PictureSorting {

constexpr int kPlaces = 4;
constexpr int kThemes = 4;
constexpr int kPicturesPerTheme = 8;
constexpr int kSetsToWin = 4;

/// The album tags a picture's or a title picture's object name carries.
inline constexpr std::array<const char*, 4> kAlbumTags{"_A", "_B", "_C", "_D"};

/// Whether a picture named `picture` belongs in the album whose title picture is named `title`:
/// both names contain the same one of the album tags.
bool sameAlbum(const std::string& title, const std::string& picture);

class PictureSorting : public KavoUtils::Interface::MainGameScript {
public:
    template <class T>
    using PerPlace = std::array<T, kPlaces>;

    // Scene values; place i holds album i and picture i.
    /// The albums' covers, each with an ObjectSequence of four looks; the child presses them.
    PerPlace<engine::Handle<engine::Object>> albumCovers;
    /// The albums' title pictures, each with an ObjectSequence of 16 looks, four per theme; each
    /// look's name carries its album tag.
    PerPlace<engine::Handle<engine::Object>> albumImages;
    /// Each an ObjectSequence of the four themes, whose children are ObjectSequences of the
    /// theme's eight pictures; each picture's name carries the tag of its album.
    PerPlace<engine::Handle<engine::Object>> pictures;
    /// The highlight behind each picture.
    PerPlace<engine::Handle<engine::Object>> hightLight;
    /// Inactive template copied over an album that took its picture.
    engine::Handle<engine::Object> stars;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Pictures sorted out of the 16 of all sets.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;
    /// The spoken name of each picture of the library, by picture name ("dog").
    std::map<std::string, std::shared_ptr<engine::AudioClip>> words;

    // State
    /// Album presses are taken.
    bool canClick = true;
    KavoUtils::GameUtil::Randomizer softRand{0, kThemes - 1, false};
    /// The theme of the set.
    int softNr = 0;
    /// The two picture choices of each place: picture 2i or 2i + 1 of the theme.
    PerPlace<int> frames0{0, 2, 4, 6};
    PerPlace<int> frames1{1, 3, 5, 7};
    /// The picture whose turn it is.
    int counter = 0;
    PerPlace<engine::Vec3> initPos{}, initPosAlbum{}, initPosImage{};
    /// Sets completed.
    int roundCount = 0;
    /// Albums already pressed wrongly for the picture of the turn.
    std::vector<engine::Handle<engine::Object>> clickedAlready;

    PictureSorting() = default;
    /// One controller per scene: it is never copied with its object.
    PictureSorting(const PictureSorting&) = delete;

    /// A new set: the pictures grow back one after the other, the albums come back with new
    /// covers, a new theme is dealt, and the first picture takes its turn.
    void doGame();
    /// Shows the highlight of picture `counter` and takes album presses for it.
    void pictureSelector();
    /// Pointer handler of the covers: a press on an album not yet tried for this picture.
    void checkAlbum(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The set is done: the pictures vanish and the albums fly out to the four corners.
    void scaleDown();
    /// The fourth set is done: the game is won.
    void endGame();

    /// The name of the title picture album `i` shows, and of the picture of place `i`.
    std::string titleName(int i) const;
    std::string pictureName(int i) const;

protected:
    void start() override;

private:
    int albumIndexOf(const engine::Object* target) const;
    void spawnStars(int album);

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
    std::map<std::string, std::shared_ptr<KavoUtils::Sound::SoundClip>> wordClips;
};

/// The library picture a tagged picture name shows: "teddy_bear_A" -> "teddy_bear".
std::string pictureOf(const std::string& taggedName);

}  // namespace KavoUtils::Games::PictureSorting
