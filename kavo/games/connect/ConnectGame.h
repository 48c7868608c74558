#pragma once
// Connect four against the computer on 6 columns and 5 rows: the child clicks a column, the
// piece glides over it and drops, and the computer answers, mostly close to the child's move.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/games/connect/ConnectRules.h"
#include "kavo/gameutil/GameProgress.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Sound {
class SoundClip;
class SoundManager;
}  // namespace KavoUtils::Sound

namespace KavoUtils::Games::Connect {

class ConnectGame : public KavoUtils::Interface::MainGameScript {
public:
    using Piece = engine::Handle<engine::Object>;
    using Column = std::vector<Piece>;

    // Scene values
    /// The clickable column zones "col0" ... "col5", left to right.
    std::array<engine::Handle<engine::Object>, kColumns> selectZone;
    /// Piece templates with a kinematic 2D body and a sprite; the child's name begins "candy_bop".
    engine::Handle<engine::Object> computerCandy, playerCandy;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX, clickFX;
    /// Shown on a win.
    engine::Handle<engine::Object> effect;
    /// The child's longest line, out of the four that win.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    engine::Vec3 initPosComputer{-8.65f, 4.46f, 0};
    engine::Vec3 initPosPlayer{8.65f, 4.46f, 0};

    // State
    Column col0, col1, col2, col3, col4, col5;
    std::array<Column*, kColumns> allCol{};
    /// Zones of full columns; clicks on them are ignored.
    std::vector<engine::Handle<engine::Object>> clickedAlready;
    std::vector<Piece> playerPlacedCandy;
    Piece currentPlayerCandy, currentComputerCandy;
    int curColIndex = 0;
    float lastPosX = 0;
    std::vector<Piece> winCandies;
    bool canClick = true;
    bool isEnd = false;
    /// A piece is gliding towards its column; the full-board end waits for its line check.
    bool moveInFlight = false;

    void placeThePlayerCandy(engine::Object* target, KavoUtils::Events::MouseEventType type);
    void dropIt();
    void doGameComputer();
    void dropItComp();
    void doGamePlayer();
    void goodEffect();
    void badEffect();
    void endGameGood();
    void endGameBad();

    /// The owner of the first run of four, or the empty string; winCandies holds its pieces.
    std::string checkCol(const Column& column);
    std::string checkRow(int row);
    std::string checkDiag();

    /// The board as owners, column by column (for the rules and for tests).
    Board board() const;

protected:
    void start() override;
    void update() override;

private:
    Piece spawn(const engine::Handle<engine::Object>& templ, engine::Vec3 at, bool negative);
    static void setNegative(const Piece& piece, bool on);
    static void fall(const Piece& piece);
    void keepRun(const Run& run);
    int columnIndexOf(const engine::Object* zone) const;
    bool isClosed(const engine::Object* zone) const;
    void closeIfFull(int column);
    void glide(const Piece& piece, float x, void (ConnectGame::*then)());

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip, clickFXClip;
};

}  // namespace KavoUtils::Games::Connect
