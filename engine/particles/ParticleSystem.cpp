/*
 * Simulates and draws short-lived particles. Each update ages and moves the live ones, removes the
 * expired and then emits new ones from the rate and the bursts of the current cycle. play(),
 * stop() and pause() only change flags and timers that the next update acts on, while emit() adds
 * particles at once. wasAlive_ remembers whether the system was alive, so update() can raise
 * `done` on the change from alive to not alive. Drawing and bounds read the particles without
 * changing them.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SdlDraw.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Frames.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

float lerp(float a, float b, float k) {
    return a + (b - a) * k;
}
Color lerp(Color a, Color b, float k) {
    return {lerp(a.r, b.r, k), lerp(a.g, b.g, k), lerp(a.b, b.b, k), lerp(a.a, b.a, k)};
}
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The random generator is not copied either: the copy seeds its own from `seed` and so starts the
// sequence from the beginning.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : RenderComponent(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      maxParticles(other.maxParticles),
      lifetimeMin(other.lifetimeMin),
      lifetimeMax(other.lifetimeMax),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      sizeMin(other.sizeMin),
      sizeMax(other.sizeMax),
      startColor(other.startColor),
      directionAngle(other.directionAngle),
      spreadAngle(other.spreadAngle),
      shapeRadius(other.shapeRadius),
      gravityModifier(other.gravityModifier),
      colorOverLifetime(other.colorOverLifetime),
      endColor(other.endColor),
      endSizeMultiplier(other.endSizeMultiplier),
      worldSpace(other.worldSpace),
      sprite(other.sprite),
      drawParticle(other.drawParticle),
      seed(other.seed) {}

void ParticleSystem::start() {
    startRan_ = true;
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    // Before start the builder may still change playOnAwake; start decides then.
    if (!startRan_ || !playOnAwake) return;
    particles_.clear();
    // Both flags must be reset, or play() would take the run for a paused or active one and return
    // without starting a new cycle.
    emitting_ = false;
    paused_ = false;
    play();
}

void ParticleSystem::play() {
    // Resuming keeps the cycle time and delay. If only leftover particles were paused, this does
    // not start emission; that takes a second play().
    if (paused_) {
        paused_ = false;
        Frames::keepAwake();
        return;
    }
    if (emitting_) return;
    emitting_ = true;
    delayLeft_ = std::max(0.f, startDelay);
    cycleTime_ = 0;
    emitCarry_ = 0;
    cycleStart_ = true;
    // Set here rather than in update(), so that a run which begins and ends within one update
    // still raises `done`.
    wasAlive_ = true;
    Frames::keepAwake();
}

void ParticleSystem::stop(bool clearParticles) {
    // `done` is not raised here, even when clearing; the next update notices that the system is no
    // longer alive.
    emitting_ = false;
    paused_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::pause() {
    if (isAlive()) paused_ = true;
}

void ParticleSystem::emit(int count) {
    // Particles beyond the limit are dropped, not postponed: with 990 alive and a maximum of 1000,
    // emit(50) adds 10.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
    if (!particles_.empty()) {
        wasAlive_ = true;
        Frames::keepAwake();
    }
}

float ParticleSystem::random(float a, float b) {
    // Seeding waits for the first draw, so a `seed` set after construction still counts; later
    // changes to it have no effect.
    if (!rngSeeded_) {
        rng_.seed(seed);
        rngSeeded_ = true;
    }
    // An empty or reversed range gives `a` and uses up no random number.
    if (b <= a) return a;
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

void ParticleSystem::spawn() {
    Particle p;
    // With directionAngle 90, spreadAngle 30 and no rotation, the angle lies between 75 and 105
    // degrees before the conversion to radians.
    const float angle =
        (directionAngle + transform().rotation() + random(-spreadAngle / 2, spreadAngle / 2)) * kPi / 180.f;
    const float speed = random(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    Vec2 offset{};
    if (shapeRadius > 0) {
        const float a = random(0, 2 * kPi);
        // The square root spreads the particles evenly over the disc's area; a plain random radius
        // would crowd the centre. With radius 2, a draw of 0.25 gives 1.
        const float r = shapeRadius * std::sqrt(random(0, 1));
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    p.position = worldSpace ? transform().position().xy() + offset : offset;
    p.size = random(sizeMin, sizeMax);
    p.color = startColor;
    // The lower bound keeps the division by lifetime in draw() valid.
    p.lifetime = std::max(1e-3f, random(lifetimeMin, lifetimeMax));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    // Particles first, so those emitted this frame start from where they were born.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravityModifier * kGravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the frame after the delay's end is still used: with 0.125 s left and a step
        // of 0.375 s, emission gets 0.25 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float remaining = dt;
    // One cycle at a time, so bursts fire in every cycle a long frame crosses.
    for (int guard = 0; guard < 100 && emitting_; ++guard) {
        const float from = cycleTime_;
        const float to = std::min(duration, cycleTime_ + remaining);
        const bool includeFrom = cycleStart_;
        cycleStart_ = false;
        // The range excludes its start and includes its end, so a burst on a frame boundary fires
        // once. Only the first pass of a cycle includes the start, for bursts at time 0.
        for (const ParticleBurst& b : bursts)
            if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) emit(b.count);
        // The fraction carries over: at 10 per second and 0.016 s steps, each frame adds 0.16, so
        // the seventh reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += rateOverTime * (to - from);
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
        remaining -= to - from;
        cycleTime_ = to;
        // A duration of 0 never wraps, as the loop would make no progress; a non-looping system
        // ends after this single pass.
        if (cycleTime_ < duration || duration <= 0) {
            if (duration <= 0 && !looping) emitting_ = false;
            break;
        }
        if (!looping) {
            emitting_ = false;
            break;
        }
        cycleTime_ = 0;
        // If the step ended exactly on the cycle's end, this flag makes the next update fire the
        // bursts at time 0.
        cycleStart_ = true;
        if (remaining <= 0) break;
    }
}

void ParticleSystem::update() {
    if (paused_) return;
    simulate(Time::deltaTime());
    const bool alive = isAlive();
    if (alive) Frames::keepAwake();
    if (wasAlive_ && !alive) {
        // Cleared before the event, because a handler may call play() or emit(), which set it
        // again; the return below keeps that value.
        wasAlive_ = false;
        try {
            done.invoke();
        } catch (...) {
            Console::exception(std::current_exception(), &object());
        }
        return;
    }
    wasAlive_ = alive;
}

Vec2 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().position().xy() + p.position;
}

void ParticleSystem::draw(DrawContext& context) {
    const float ppu = context.pixelsPerUnit();
    auto* renderer = static_cast<SDL_Renderer*>(context.nativeRenderer());
    SDL_Texture* texture = nullptr;
    Vec2 uv[4];
    float aspect = 1;  // sprite height / width
    if (sprite && sprite->texture() && renderer && !drawParticle) {
        const Texture& t = *sprite->texture();
        texture = static_cast<SDL_Texture*>(t.nativeTexture(renderer));
        const Rect r = sprite->rect();
        const float tw = float(std::max(1, t.width())), th = float(std::max(1, t.height()));
        const float u0 = r.x / tw, u1 = (r.x + r.w) / tw, v0 = r.y / th, v1 = (r.y + r.h) / th;
        // In the same order as the corners below: larger pixel y goes with larger v.
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u1, v0};
        uv[3] = {u0, v0};
        aspect = r.w > 0 ? r.h / r.w : 1.f;
    }
    for (const Particle& p : particles_) {
        // Share of life passed: age 0.5 of lifetime 2 gives 0.25, so with endSizeMultiplier 0 the
        // particle has 0.75 of its size.
        const float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const Color c = times(colorOverLifetime ? lerp(p.color, endColor, k) : p.color, color);
        const float size = p.size * lerp(1.f, endSizeMultiplier, k);
        const Vec2 center = context.toPixels(worldPosition(p));
        const float r = size * ppu / 2;
        const Rect pixels{center.x - r, center.y - r, 2 * r, 2 * r};
        if (drawParticle) {
            drawParticle(context, p, pixels, c);
        } else if (texture) {
            // The width stays the particle's size and the height follows the sprite: a 32 by 64
            // sprite has aspect 2, so r = 10 draws 20 by 40 pixels.
            const float hy = r * aspect;
            const Vec2 corners[4] = {{center.x - r, center.y + hy},
                                     {center.x + r, center.y + hy},
                                     {center.x + r, center.y - hy},
                                     {center.x - r, center.y - hy}};
            sdl::texturedQuad(renderer, texture, corners, uv, c);
        } else if (!sprite) {
            context.fillEllipsePixels(pixels, c);
        }
    }
}

Rect ParticleSystem::bounds() const {
    // Without this case the start values below would yield an inside-out rectangle.
    if (particles_.empty()) {
        const Vec2 at = transform().position().xy();
        return {at.x, at.y, 0, 0};
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : particles_) {
        const Vec2 w = worldPosition(p);
        // Uses the larger of the initial and final size whatever the age: size 0.2 with
        // endSizeMultiplier 3 gives a radius of 0.3.
        const float r = p.size * std::max(1.f, endSizeMultiplier) / 2;
        x0 = std::min(x0, w.x - r);
        y0 = std::min(y0, w.y - r);
        x1 = std::max(x1, w.x + r);
        y1 = std::max(y1, w.y + r);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void ParticleSystem::addPictureState(PictureHash& hash) const {
    // Live particles move (or a custom drawer draws them as it likes); none draws nothing.
    if (!particles_.empty()) hash.changing();
}

}  // namespace engine
