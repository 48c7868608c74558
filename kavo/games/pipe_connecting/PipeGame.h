#pragma once
// The pipe puzzle: every cell of the board holds a pipe piece, and a click turns it to the next
// shape. Water comes in at the entry; the pipes joined to it one after the other are drawn
// filled. When the water reaches the goal a burst of hearts plays and the game is won. It cannot
// be lost.

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/GridPoint.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class BoxCollider2D;
class Object;
class Sprite;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GridRep;
}

namespace KavoUtils::Visual {
class ObjectSequence;
class ParticleSystemCleaner;
}  // namespace KavoUtils::Visual

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::PipeConnecting {

class Pipe;

class PipeGame : public KavoUtils::Interface::MainGameScript {
public:
    // Scene values
    engine::Handle<KavoUtils::GameUtil::GridRep> grid;
    engine::Handle<engine::BoxCollider2D> startCollider, endCollider;
    /// The cell next to the entry (row x, column y).
    KavoUtils::GameUtil::GridPoint GridStart;
    /// The last shape: clicks cycle through 0 ... maxPipes.
    int maxPipes = 5;
    std::vector<std::shared_ptr<engine::Sprite>> emptySprites, fullSprites;
    /// Inactive until the water reaches the goal.
    engine::Handle<KavoUtils::Visual::ParticleSystemCleaner> hearts;
    std::shared_ptr<engine::AudioClip> bg, clickFX, endFX;

    // State
    bool gameEnded = false;
    bool canClick = true;
    std::vector<engine::Handle<KavoUtils::Visual::ObjectSequence>> allPipeParents;

    PipeGame() = default;
    PipeGame(const PipeGame&) = delete;

    void handlePipeClick(engine::Object* cell, KavoUtils::Events::MouseEventType type);
    /// The pipes joined one after the other from `first`; each appears once, so a board whose
    /// openings lead back into the chain ends it there.
    std::vector<Pipe*> getConnectedPipes(Pipe* first);
    /// The opening the water leaves `pipe` by; null, with "No input yet!" logged, before any enters.
    engine::BoxCollider2D* getOutputCollider(Pipe* pipe);
    /// The first pipe after `current` in board order with an opening on its output; its input set.
    Pipe* getConnectedPipe(Pipe* current, const std::vector<Pipe*>& all);
    /// The pipe the current shape of `cell` carries.
    static Pipe* currentPipe(const KavoUtils::Visual::ObjectSequence* cell);

protected:
    void start() override;
    void update() override;

private:
    void flowCheck();
    void showHeadAndHearts();

    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> clickFXClip, endFXClip;
};

}  // namespace KavoUtils::Games::PipeConnecting
