#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {
constexpr Vector3 kGravity{0, -9.81f, 0};
float Draw(RandomSource& i_Random, ParticleRange i_Range) {
    const float t = i_Random.Value();
    return i_Range.Min + (i_Range.Max - i_Range.Min) * t;
}
} // namespace

template <class F> void ParticleSystem::ForEachSystem(bool i_WithChildren, F&& i_Action) {
    if (!i_WithChildren) {
        i_Action(*this);
        return;
    }
    // This object's own systems and its descendants', kept while the scene's hierarchy is unchanged (any object or
    // component made, destroyed or moved changes its version, so no pointer here outlives what it points to).
    const uint64_t version = GetGameObject()->GetScene()->HierarchyVersion();
    if (m_FamilyVersion != version) {
        m_Family.clear();
        GetGameObject()->GetComponentsInChildren(m_Family, true);
        m_FamilyVersion = version;
    }
    for (ParticleSystem* s : m_Family) i_Action(*s);
}

void ParticleSystem::Awake() {
    m_Family.reserve(8);
    EnsureCapacity();
}

void ParticleSystem::OnEnable() {
    GetGameObject()->GetScene()->Module<SceneRenderer>().Add(this);
    if (PlayOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    GetGameObject()->GetScene()->Module<SceneRenderer>().Remove(this);
    // A deactivated effect starts clean when it is next shown (pooled effects rely on it).
    m_Count = 0;
    m_Emitting = m_Running = false;
    m_Stopped = true;
}

void ParticleSystem::EnsureCapacity() {
    const size_t capacity = size_t(std::max(0, MaxParticles));
    if (m_Particles.size() != capacity) {
        m_Particles.resize(capacity);
        m_Count = std::min(m_Count, int(capacity));
    }
    if (m_BurstCyclesFired.size() != Bursts.size()) m_BurstCyclesFired.assign(Bursts.size(), 0);
}

void ParticleSystem::Restart() {
    EnsureCapacity();
    m_Time = 0;
    m_RateEmitted = 0;
    m_BurstCursor = -1;
    m_Cycle = 0;
    std::fill(m_BurstCyclesFired.begin(), m_BurstCyclesFired.end(), 0);
    m_Random.InitState(RandomSeed);
}

void ParticleSystem::Play(bool i_WithChildren) {
    ForEachSystem(i_WithChildren, [](ParticleSystem& s) {
        if (s.m_Emitting && !s.m_Stopped) {
            s.m_Running = true; // playing already, or paused: resume
            return;
        }
        if (s.AutoRandomSeed)
            s.RandomSeed = s.GetGameObject()->GetScene()->Module<SceneRenderer>().EffectRandom().NextUInt();
        s.Restart();
        s.m_Emitting = s.m_Running = true;
        s.m_Stopped = false;
    });
}

void ParticleSystem::Stop(bool i_WithChildren, eParticleStop i_Behavior) {
    ForEachSystem(i_WithChildren, [i_Behavior](ParticleSystem& s) {
        s.m_Emitting = false;
        s.m_Stopped = true;
        if (i_Behavior == eParticleStop::StopEmittingAndClear) s.m_Count = 0;
    });
}

void ParticleSystem::Pause(bool i_WithChildren) {
    ForEachSystem(i_WithChildren, [](ParticleSystem& s) { s.m_Running = false; });
}

void ParticleSystem::Clear(bool i_WithChildren) {
    ForEachSystem(i_WithChildren, [](ParticleSystem& s) { s.m_Count = 0; });
}

void ParticleSystem::Simulate(float i_Seconds, bool i_WithChildren, bool i_Restart) {
    ForEachSystem(i_WithChildren, [&](ParticleSystem& s) {
        if (i_Restart) {
            s.m_Count = 0;
            s.Restart();
            s.m_Emitting = true;
            s.m_Stopped = false;
        }
        s.EnsureCapacity();
        if (i_Seconds > 0.0f) s.Advance(double(i_Seconds));
        s.m_Running = false;
    });
}

void ParticleSystem::Emit(int i_Count) {
    EnsureCapacity();
    for (int i = 0; i < i_Count; ++i) Spawn(0.0f);
}

bool ParticleSystem::IsPlaying() const { return m_Running && !m_Stopped && IsEffectAlive(); }

void ParticleSystem::Update() {
    if (!m_Running) return;
    const float dt = UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!(dt > 0.0f)) return;
    const double seconds = double(dt) * double(SimulationSpeed);
    // Stopped and empty: nothing to age or emit, only the playback clock moves (as Advance would move it). The
    // buffer follows MaxParticles and Bursts at the next Advance or Play, before anything is emitted.
    if (!m_Emitting && m_Count == 0) {
        m_Time = m_Time + seconds;
        return;
    }
    Advance(seconds);
}

void ParticleSystem::Advance(double i_Seconds) {
    // The buffer follows MaxParticles and Bursts as they are edited (checked here, resized out of line).
    if (m_Particles.size() != size_t(std::max(0, MaxParticles)) || m_BurstCyclesFired.size() != Bursts.size())
        EnsureCapacity();
    const double t1 = m_Time + i_Seconds;
    const float dt = float(i_Seconds);
    // Age the live ones and drop the dead, keeping birth order.
    // Nothing moves until the first one dies.
    int live = 0;
    while (live < m_Count) {
        Particle& p = m_Particles[size_t(live)];
        p.Age += dt;
        if (!(p.Age < p.Lifetime)) break;
        ++live;
    }
    for (int i = live + 1; i < m_Count; ++i) {
        Particle& p = m_Particles[size_t(i)];
        p.Age += dt;
        if (p.Age < p.Lifetime) m_Particles[size_t(live++)] = p;
    }
    m_Count = live;

    if (m_Emitting) {
        // Every emission event in [m_Time, t1) in time order: the rate's particles at 0, 1 / rate, 2 / rate ..., each
        // burst's repeats at their times in every cycle. Born at te, a particle is t1 - te old at the end of the step.
        const double duration = std::max(1e-4, double(Duration));
        const double end = Looping ? std::numeric_limits<double>::infinity() : duration;
        const double rate = std::max(0.0f, RateOverTime);
        for (;;) {
            const double rateTime = rate > 0.0 ? m_RateEmitted / rate : std::numeric_limits<double>::infinity();
            // The next burst repeat of this cycle not yet fired; cycles advance once all of theirs have fired.
            double burstTime = std::numeric_limits<double>::infinity();
            int burst = -1;
            for (;;) {
                const double cycleStart = double(m_Cycle) * duration;
                for (size_t b = 0; b < Bursts.size(); ++b) {
                    const ParticleBurst& pb = Bursts[b];
                    const int fired = m_BurstCyclesFired[b];
                    if (fired >= std::max(1, pb.Cycles)) continue;
                    const double offset = double(pb.Time) + double(fired) * double(std::max(0.0f, pb.Interval));
                    if (offset >= duration) continue;
                    if (cycleStart + offset < burstTime) burstTime = cycleStart + offset, burst = int(b);
                }
                if (burst >= 0 || !Looping || Bursts.empty()) break;
                // This cycle's bursts are spent: move to the next cycle once playback reaches it.
                if (double(m_Cycle + 1) * duration >= t1) break;
                ++m_Cycle;
                std::fill(m_BurstCyclesFired.begin(), m_BurstCyclesFired.end(), 0);
            }
            const double next = std::min(rateTime, burstTime);
            if (next >= t1 || next >= end) break;
            if (burst >= 0 && burstTime <= rateTime) {
                ++m_BurstCyclesFired[size_t(burst)];
                EmitAt(float(t1 - burstTime), Bursts[size_t(burst)].Count);
            } else {
                m_RateEmitted += 1.0;
                EmitAt(float(t1 - rateTime), 1);
            }
        }
        if (!Looping && t1 >= duration) m_Emitting = false;
    }
    m_Time = t1;
}

void ParticleSystem::EmitAt(float i_Age, int i_Count) {
    for (int i = 0; i < i_Count; ++i) Spawn(i_Age);
}

void ParticleSystem::Spawn(float i_Age) {
    // The draws happen in the same order whether or not the particle survives, so playback stays reproducible.
    Particle p;
    p.Lifetime = std::max(1e-4f, Draw(m_Random, StartLifetime));
    const float speed = Draw(m_Random, StartSpeed);
    p.StartSize = Draw(m_Random, StartSize);
    p.Rotation = Draw(m_Random, StartRotation);
    const float colorT = m_Random.Value();
    p.StartColor = RandomStartColor ? Color::LerpUnclamped(StartColor, StartColorMax, colorT) : StartColor;
    const float a = m_Random.Value(), b = m_Random.Value(), c = m_Random.Value();

    Vector3 position, direction;
    switch (Shape) {
    case eParticleShape::Cone: {
        // A point on the base disc; its direction leans out in proportion to its distance from the centre.
        const float angle = 2.0f * Mathf::PI * a;
        const float rho = std::sqrt(b);
        const Vector3 radial{std::cos(angle), 0, std::sin(angle)};
        position = radial * (rho * std::max(0.0f, ShapeRadius));
        const float tilt = Mathf::Clamp(ShapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * rho;
        direction = radial * std::sin(tilt) + Vector3::Up() * std::cos(tilt);
        (void)c;
        break;
    }
    case eParticleShape::Sphere: {
        const float z = 2.0f * a - 1.0f, angle = 2.0f * Mathf::PI * b;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {s * std::cos(angle), z, s * std::sin(angle)};
        position = direction * (std::cbrt(c) * std::max(0.0f, ShapeRadius));
        break;
    }
    case eParticleShape::Point:
        direction = Vector3::Up();
        break;
    }
    if (i_Age >= p.Lifetime || m_Count >= int(m_Particles.size())) return;

    if (SimulationSpace == eSimulationSpace::World) {
        p.StartPosition = GetTransform()->TransformPoint(position);
        p.StartVelocity = GetTransform()->TransformDirection(direction) * speed;
    } else {
        p.StartPosition = position;
        p.StartVelocity = direction * speed;
    }
    p.Age = std::max(0.0f, i_Age);
    m_Particles[size_t(m_Count++)] = p;
}

Vector3 ParticleSystem::ParticlePosition(int i_Index) const {
    const Particle& p = m_Particles[size_t(i_Index)];
    const Vector3 drift = p.StartPosition + p.StartVelocity * p.Age;
    const Vector3 fall = kGravity * (0.5f * GravityModifier * p.Age * p.Age);
    if (SimulationSpace == eSimulationSpace::World) return drift + fall;
    return GetTransform()->TransformPoint(drift) + fall;
}

Color ParticleSystem::ParticleColor(int i_Index) const {
    const Particle& p = m_Particles[size_t(i_Index)];
    if (ColorOverLifetime.empty()) return p.StartColor;
    const float t = Mathf::Clamp01(p.Age / p.Lifetime);
    const ColorKey* prev = &ColorOverLifetime.front();
    Color factor = prev->Value;
    for (const ColorKey& k : ColorOverLifetime) {
        if (k.Time >= t) {
            const float span = k.Time - prev->Time;
            factor = span > 1e-6f ? Color::Lerp(prev->Value, k.Value, (t - prev->Time) / span) : k.Value;
            break;
        }
        prev = &k;
        factor = k.Value;
    }
    return p.StartColor * factor;
}

float ParticleSystem::ParticleSize(int i_Index) const {
    const Particle& p = m_Particles[size_t(i_Index)];
    const float t = Mathf::Clamp01(p.Age / p.Lifetime);
    return p.StartSize * Mathf::LerpUnclamped(SizeOverLifetime.Min, SizeOverLifetime.Max, t);
}

} // namespace engine
