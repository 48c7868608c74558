#pragma once
// Driving a taxi up a four-lane road: the road with its cones, barriers and cars scrolls down
// for 30 seconds; the child changes lanes to keep clear of them. The end of the road wins, a
// single bump loses. A marker beside the road shows how far the taxi has come.

#include <array>
#include <memory>

#include "engine/core/Handle.h"
#include "kavo/events/MouseEventType.h"
#include "kavo/gameutil/GameSounds.h"
#include "kavo/interface/MainGameScript.h"

namespace engine {
class AudioClip;
class Object;
}  // namespace engine

namespace KavoUtils::Sound {
class SoundClip;
}

namespace KavoUtils::Games::TaxiDriving {

constexpr int kObstacles = 26;

class CarGame : public KavoUtils::Interface::MainGameScript {
public:
    /// The road with everything on it.
    engine::Handle<engine::Object> toMove;
    /// On the road, each with an ObjectSequence; looks 3 to 7 are dealt, those named "car..."
    /// drive.
    std::array<engine::Handle<engine::Object>, kObstacles> obstacles;
    engine::Handle<engine::Object> bangEffect;
    /// The progress marker on its track.
    engine::Handle<engine::Object> bar;
    engine::Handle<engine::Object> taxi;
    /// "left" and "right"; never hits.
    std::array<engine::Handle<engine::Object>, 2> arrows;
    std::shared_ptr<engine::AudioClip> bg, goodEndFX, badFX, wheelFX;

    bool isDead = false, goingLeft = false, goingRight = false;
    bool canClick = true;
    std::array<float, 4> taxiPosX{-5.15f, -1.4f, 2.38f, 6.12f};
    int posNr = 1;
    float progressBarInitialY = 0;

    static constexpr float kRoadEnd = -147.8f;

    CarGame() = default;
    CarGame(const CarGame&) = delete;

    void moveLeftOrRight(engine::Object* target, KavoUtils::Events::MouseEventType type);
    /// The taxi's hit box met `other`.
    void hitSomething(engine::Object* other);
    /// The end of the road: the taxi drives off and the game is won.
    void endGameGood();

protected:
    void start() override;
    void update() override;

private:
    void changeLane(int lane, float tiltDegrees);
    bool ended_ = false;
    KavoUtils::GameUtil::GameSounds sounds;
    std::shared_ptr<KavoUtils::Sound::SoundClip> goodEndFXClip, badFXClip, wheelFXClip;
};

}  // namespace KavoUtils::Games::TaxiDriving
