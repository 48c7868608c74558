#pragma once
// Particle effects: bursts and streams of short-lived dots or sprites, with a done event.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

/// One live particle. Positions are world units (relative to the emitter when not in world space).
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float size = 1;  ///< diameter in world units
    Color color;
    float age = 0;
    float lifetime = 1;
};

/// `count` particles at `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

/// The settings are scene values, read while the system runs. A system is alive while it emits
/// or has live particles. `done` is raised once each time it stops being alive: when the last
/// particle dies after `stop`, or after a non-looping system's duration and its particles' lives.
/// Simulated in the component's update by game time; drawn by the renderer in its sorting order.
class ParticleSystem : public RenderComponent {
public:
    // Emission
    float duration = 5;       ///< seconds of one cycle
    bool looping = true;      ///< cycles forever; otherwise emission ends after one
    bool playOnAwake = true;  ///< plays before its first update (and whenever it is enabled again)
    float startDelay = 0;     ///< seconds between play and the first emission
    float rateOverTime = 10;  ///< particles per second
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    // Each new particle, drawn at random within [min, max]
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 2, speedMax = 2;  ///< units per second
    float sizeMin = 0.2f, sizeMax = 0.2f;
    Color startColor = Color::white();
    /// Direction of travel in degrees (90 up), relative to the object's rotation, spread over
    /// `spreadAngle` degrees around it (360: every way).
    float directionAngle = 90;
    float spreadAngle = 30;
    /// Particles start within this radius of the emitter.
    float shapeRadius = 0;

    // Over each particle's life
    float gravityModifier = 0;  ///< times 9.81 units/s^2 downward
    bool colorOverLifetime = false;
    Color endColor = Color::clear();  ///< reached at the end of life when colorOverLifetime
    float endSizeMultiplier = 1;

    /// World-space particles stay where they were emitted when the emitter moves.
    bool worldSpace = true;
    /// Drawn for each particle, `size` wide, tinted with its colour times `color`; without one
    /// each particle is a filled circle of that colour.
    std::shared_ptr<Sprite> sprite;
    /// Draws one particle instead of the sprite or circle (pixels: the particle's square).
    std::function<void(DrawContext&, const Particle&, Rect pixels, Color color)> drawParticle;
    /// Seed of this system's random draws (the same seed gives the same effect).
    std::uint32_t seed = 1;

    ParticleSystem() = default;
    /// Copies the settings, not the live particles or the subscribers of `done`.
    ParticleSystem(const ParticleSystem& other);

    // Playback
    /// Starts emitting (from the start of a cycle), or resumes a paused system.
    void play();
    /// Ends emission; live particles finish their lives unless `clear`.
    void stop(bool clear = false);
    /// Freezes emission and particles where they are; `play` resumes.
    void pause();
    void clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void emit(int count);

    bool isAlive() const { return emitting_ || !particles_.empty(); }
    bool isPlaying() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !emitting_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    /// Live particles (transient: changes every frame).
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's world position.
    Vec2 worldPosition(const Particle& p) const;

    Event<> done;

    void draw(DrawContext& context) override;
    Rect bounds() const override;
    void addPictureState(PictureHash& hash) const override;

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void simulate(float dt);
    void spawn();
    float random(float a, float b);

    std::vector<Particle> particles_;
    std::mt19937 rng_{1};
    bool rngSeeded_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool startRan_ = false;
    bool wasAlive_ = false;
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool cycleStart_ = false;  // bursts at time 0 are due at the next simulation
};

}  // namespace engine
