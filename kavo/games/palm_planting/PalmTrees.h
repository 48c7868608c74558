#pragma once
// Listening and counting: five coloured rows of planting spots, five spots each. A voice says a
// colour and then how many trees; the child takes the palm-tree tool, plants that many trees on
// the spots of that colour (a planted tree is taken away by another press), and presses the
// row's check button. Five instructions, each on a different row, win; a spot of another colour
// or a wrong count costs a life.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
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
class SpokenInstruction;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::PalmTrees {

constexpr int kRows = 5;
constexpr int kSpots = 5;

/// The colour word in the name of every spot of row i.
constexpr std::array<const char*, kRows> kColourWords{"roz", "verde", "orange", "blue", "red"};
/// A tree's scale on spot i of its row, nearest first (the rows run away from the child).
constexpr std::array<float, kSpots> kTreeScale{1.f, 0.8407935f, 0.7169906f, 0.543434f, 0.4251801f};

class PalmTrees : public KavoUtils::Interface::MainGameScript {
public:
    using Row = std::array<engine::Handle<engine::Object>, kSpots>;

    // Scene values; row i is the colour kColourWords[i], spot 0 the nearest.
    Row col0, col1, col2, col3, col4;
    /// The tree of each spot; hidden and scaled to 0 at the start.
    Row treeCol0, treeCol1, treeCol2, treeCol3, treeCol4;
    /// Each row's counter, with an ObjectSequence: frame k shows the number k + 1.
    std::array<engine::Handle<engine::Object>, kRows> numbers;
    std::array<engine::Handle<engine::Object>, kRows> checkBtns;
    /// The palm-tree tool; its child "outline" shows that it is selected.
    engine::Handle<engine::Object> palmTreeBtn;
    /// Replays the instruction; carries the SpokenInstruction that says it.
    engine::Handle<engine::Object> soundReplayBtn;
    /// Inactive template copied where a tree grows.
    engine::Handle<engine::Object> dustEffect;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Rows planted right out of the five instructions.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, clickFX, badFX;
    /// The spoken colour of row 0 ... 4, and the spoken numbers one to five.
    std::array<std::shared_ptr<engine::AudioClip>, kRows> firstSound;
    std::array<std::shared_ptr<engine::AudioClip>, kSpots> secondSound;

    // State
    std::array<Row*, kRows> allCol{&col0, &col1, &col2, &col3, &col4};
    std::array<Row*, kRows> allTree{&treeCol0, &treeCol1, &treeCol2, &treeCol3, &treeCol4};
    /// The row of each instruction: all five different.
    KavoUtils::GameUtil::Randomizer colRand{0, 4, false};
    std::int32_t colNr = 0;
    /// The number of trees asked for, minus one.
    std::int32_t treeNr = 0;
    std::int32_t placedTreesCol0 = 0, placedTreesCol1 = 0, placedTreesCol2 = 0, placedTreesCol3 = 0,
                 placedTreesCol4 = 0;
    std::vector<engine::Object*> placedTrees0, placedTrees1, placedTrees2, placedTrees3, placedTrees4;
    /// The tool and the replay button work (the instruction has been said).
    bool canClick = false;
    /// The spots take presses (the tool is selected).
    bool canClickOnPlace = false;
    bool isSelected = false;
    bool canClickOnCheck = true;
    std::int32_t rounds = 0;
    /// Wrong spots already punished during this instruction.
    std::vector<engine::Object*> clickedAlready;
    std::vector<std::shared_ptr<KavoUtils::Sound::SoundClip>> allFirst, allSecond;

    PalmTrees() = default;
    /// One controller per scene: it is never copied with its object.
    PalmTrees(const PalmTrees&) = delete;

    /// One instruction: a new row and count, said colour first, then the number; the tool and
    /// the replay button work once both have been said.
    void doGame();
    /// Replay button: says the instruction again (while the tool works).
    void reloadSound(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// The tool: selected or put down; the spots react while it is selected.
    void selectTree(engine::Object* tool, KavoUtils::Events::MouseEventType type);
    /// A spot: plants a tree or takes it away on the instruction's row; a spot of another row
    /// costs a life once per instruction.
    void treePlace(engine::Object* spot, KavoUtils::Events::MouseEventType type);
    /// A row's check button: right when the row holds the number of trees asked for.
    void check(engine::Object* button, KavoUtils::Events::MouseEventType type);
    /// After a right check: the next instruction, or the game is won after the fifth.
    void reloadGame();

    /// Trees planted on row i, and the spots that hold them.
    std::int32_t& placedTreesCol(int row);
    std::vector<engine::Object*>& placedTrees(int row);
    /// The row whose spots or check button `target` is, or -1.
    int rowOfSpot(const engine::Object* target) const;
    int rowOfCheck(const engine::Object* target) const;

protected:
    void start() override;

private:
    void sayInstruction();
    void setOutline(bool on);
    /// Loses a life; false when it was the last (the game has ended).
    bool loseLife();
    void showCount(int row, int count);
    void puffDust(const engine::Object& tree);
    void nudge(engine::Object* target);
    KavoUtils::GameUtil::SpokenInstruction* instruction() const;

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, clickFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::PalmTrees
