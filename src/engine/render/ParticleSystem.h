// CPU particle effects drawn as camera-facing billboards. Particles live in a fixed-capacity buffer made when the
// system wakes (or its capacity changes), so playing an effect allocates nothing. Motion is exact for a particle's
// age (constant velocity plus gravity), so an effect stepped in many small steps or one large one looks the same.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"

namespace engine {

/// A value drawn uniformly between Min and Max for each particle.
struct ParticleRange {
    float Min = 0, Max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float i_Value) : Min(i_Value), Max(i_Value) {}
    constexpr ParticleRange(float i_Min, float i_Max) : Min(i_Min), Max(i_Max) {}
};

/// `Count` particles at `Time` seconds into each cycle, repeated `Cycles` times `Interval` seconds apart.
struct ParticleBurst {
    float Time = 0;
    int Count = 30;
    int Cycles = 1;
    float Interval = 0.01f;
};

struct ColorKey {
    /// 0 at birth, 1 at death.
    float Time = 0;
    engine::Color Value = engine::Color::White();
};

enum class eParticleShape { Cone, Sphere, Point };
enum class eSimulationSpace { Local, World };
enum class eParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        Vector3 StartPosition; // local or world by the simulation space
        Vector3 StartVelocity;
        float Age = 0, Lifetime = 1;
        float StartSize = 1;
        float Rotation = 0; // degrees
        engine::Color StartColor = engine::Color::White();
    };

    // Main: a cycle of `Duration` seconds, repeated when looping.
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    ParticleRange StartLifetime{5.0f};
    /// Metres per second along the emission direction.
    ParticleRange StartSpeed{5.0f};
    /// Metres across.
    ParticleRange StartSize{1.0f};
    /// Degrees.
    ParticleRange StartRotation{0.0f};
    engine::Color StartColor = engine::Color::White();
    /// When set, each particle's colour is drawn between StartColor and this.
    bool RandomStartColor = false;
    engine::Color StartColorMax = engine::Color::White();
    /// Multiplies the scene's gravity (0, -9.81, 0).
    float GravityModifier = 0.0f;
    eSimulationSpace SimulationSpace = eSimulationSpace::World;
    float SimulationSpeed = 1.0f;
    /// Follows real time instead of game time.
    bool UseUnscaledTime = false;
    int MaxParticles = 1000;

    // Emission.
    /// Particles per second while emitting.
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;

    // Shape: emission from the object's position along its +Y axis.
    eParticleShape Shape = eParticleShape::Cone;
    /// Half-angle of the cone, degrees.
    float ShapeAngle = 25.0f;
    /// Radius of the cone's base or of the sphere.
    float ShapeRadius = 1.0f;

    // Over lifetime.
    /// Colours multiplied in over a particle's life, keys in time order; none keeps the start colour.
    std::vector<ColorKey> ColorOverLifetime;
    /// Size factor at birth (Min) and at death (Max), interpolated linearly.
    ParticleRange SizeOverLifetime{1.0f};

    /// Seed of the particles' random draws; replaced at each fresh Play when AutoRandomSeed is set (from the scene
    /// renderer's effect source, never the gameplay one). Simulate with restart replays the same seed.
    uint32_t RandomSeed = 1;
    bool AutoRandomSeed = true;

    /// "Particle" material; its texture (a soft disc when it has none) times "_Color" times each particle's colour.
    std::shared_ptr<engine::Material> Material;

    /// Starts emitting (from the start of a cycle unless already playing; a paused system resumes).
    void Play(bool i_WithChildren = true);
    /// Stops emitting; live particles finish their lives unless cleared.
    void Stop(bool i_WithChildren = true, eParticleStop i_Behavior = eParticleStop::StopEmitting);
    /// Freezes the simulation; Play resumes it.
    void Pause(bool i_WithChildren = true);
    /// Removes every live particle.
    void Clear(bool i_WithChildren = true);
    /// Advances by `i_Seconds` at once (from a fresh start when restarting) and leaves the system paused, for
    /// effects stepped by the caller.
    void Simulate(float i_Seconds, bool i_WithChildren = true, bool i_Restart = true);
    /// Emits `i_Count` particles now.
    void Emit(int i_Count);

    bool IsPlaying() const;
    bool IsPaused() const { return !m_Running && IsEffectAlive(); }
    /// Played and over by itself: its emission ended and its last particle died (not stopped, not switched off).
    bool HasFinished() const { return m_Running && !m_Stopped && !IsEffectAlive(); }
    bool IsEmitting() const { return m_Emitting; }
    /// Emitting or still holding particles (Object::IsAlive is whether the component exists).
    bool IsEffectAlive() const { return m_Emitting || m_Count > 0; }
    int ParticleCount() const { return m_Count; }
    /// Seconds into the system's playback.
    float PlaybackTime() const { return float(m_Time); }
    const Particle& GetParticle(int i_Index) const { return m_Particles[size_t(i_Index)]; }
    /// Where a particle is now, world space.
    Vector3 ParticlePosition(int i_Index) const;
    /// A particle's colour and size now, with the over-lifetime factors.
    Color ParticleColor(int i_Index) const;
    float ParticleSize(int i_Index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureCapacity();
    void Restart();
    void Advance(double i_Seconds);
    void EmitAt(float i_Age, int i_Count);
    void Spawn(float i_Age);
    template <class F> void ForEachSystem(bool i_WithChildren, F&& i_Action);

    std::vector<Particle> m_Particles;     // capacity MaxParticles, the first m_Count live
    std::vector<ParticleSystem*> m_Family; // this object's systems and its descendants', see ForEachSystem
    uint64_t m_FamilyVersion = 0;          // the scene's hierarchy version m_Family was gathered at
    std::vector<int> m_BurstCyclesFired;
    int m_Count = 0;
    double m_Time = 0;         // playback time
    double m_RateEmitted = 0;  // particles emitted by the rate so far in this playback
    double m_BurstCursor = -1; // burst events strictly before this time have fired (this cycle)
    int m_Cycle = 0;
    bool m_Emitting = false;
    bool m_Running = false;
    bool m_Stopped = true;
    RandomSource m_Random;
};

} // namespace engine
