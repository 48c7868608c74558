#pragma once
// Quick hands with four tea tins: every three seconds one lid flips open for two seconds, and
// the tea bag above the open tin must be pressed while it is open. It drops in with a puff of
// steam and a new tin comes up. Fifteen bags win; a bag above a closed tin costs a life (once
// per bag until the next drop).

#include <array>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/gameutil/Randomizer.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class LineRenderer;
class Object;
}  // namespace engine

namespace KavoUtils::GameUtil {
class GameProgress;
class LifeHUD;
}  // namespace KavoUtils::GameUtil

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::TeaBag {

constexpr int kTins = 4;
constexpr int kTinLooks = 7;
constexpr int kBagLooks = 8;
constexpr int kBagsToWin = 15;

class TeaGame : public KavoUtils::Interface::MainGameScript {
public:
    template <class T>
    using PerTin = std::array<T, kTins>;

    // Scene values; slot i belongs to tin i. Tins, lids and bags carry an ObjectSequence.
    PerTin<engine::Handle<engine::Object>> cans, caps, teaBags;
    /// The strings; point 1 follows its bag.
    PerTin<engine::Handle<engine::LineRenderer>> linePoints;
    /// Inactive template of the steam puff.
    engine::Handle<engine::Object> steam;
    engine::Handle<KavoUtils::GameUtil::LifeHUD> lifeHUD;
    /// Bags dropped in out of 15.
    engine::Handle<KavoUtils::GameUtil::GameProgress> progress;
    std::shared_ptr<engine::AudioClip> bg, goodFX, badFX;

    // State
    bool canClick = true;
    PerTin<bool> isOpen{};
    int openedCapNr = 0;
    int counter = 0;
    PerTin<bool> wrongClicked{};

    TeaGame();
    TeaGame(const TeaGame&) = delete;

    /// Deals four different looks to the tins (lid and bag alike) and starts the lid cycle.
    void doGame();
    /// Opens the next lid for two seconds: never the one opened last.
    void openCap();
    void closeCap();
    /// Pointer handler of the bags.
    void checkTheBag(engine::Object* bag, KavoUtils::Events::MouseEventType type);
    void disappear(engine::Object* bag, int i);
    void hideTheCan(engine::Object* bag, int i);
    void goBack(engine::Object* bag, int i);
    /// A new tin is in place: the bags take presses again and the lids start over.
    void click();

protected:
    void start() override;
    void update() override;

private:
    int indexOf(const engine::Object* bag) const;
    void showLook(int i, int look, bool withBag);
    void startLidCycle();
    void puffSteam(engine::Vec3 at);

    /// One randomizer for every lid of the game: it keeps the last lid opened blocked.
    KavoUtils::GameUtil::Randomizer capRandom;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodFXClip, badFXClip;
};

}  // namespace KavoUtils::Games::TeaBag
