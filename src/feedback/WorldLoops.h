// The sounds of the arena that go on while something moves: each car's engine, a mortar shell whistling down and a
// roller ball rumbling. The fight reports each mover once a frame; once a frame, after every report, the loops are
// brought in line: a mover reported gets its voice (started, or moved to its new place, pitch and level), one no
// longer reported falls silent. Fixed tables: nothing is allocated while the fight goes on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
} // namespace engine
class SoundVariablesEditor;

enum class eWorldLoop : uint8_t { Engine, Whistle, Roll };

class WorldLoops {
public:
    static constexpr int kMaxLoops = 32;

    /// A mover of the kind at a point, with its speed (engines, rolling balls: metres per second over the ground)
    /// or, for a whistle, its fall speed (metres per second downwards). Reports past kMaxLoops movers are dropped.
    void Report(const void* i_Owner, eWorldLoop i_Kind, bool i_IsPlayer, engine::Vector3 i_Position, float i_Speed);
    /// Brings the voices on `i_Source` in line with this frame's reports, placed from the camera, and forgets the
    /// reports. The clips are those of each kind; a kind without a clip stays silent.
    void Update(engine::AudioSource* i_Source, const engine::Camera* i_Camera, const SoundVariablesEditor& i_Tuning,
                const std::array<const std::shared_ptr<const engine::AudioClip>*, 3>& i_Clips);
    /// Silences every loop and forgets every mover.
    void StopAll(engine::AudioSource* i_Source);

    /// For tests and the developer tools: movers of a kind heard now, and whether one mover is.
    int Heard(eWorldLoop i_Kind) const;
    bool IsHeard(const void* i_Owner, eWorldLoop i_Kind) const;

private:
    struct Loop {
        const void* Owner = nullptr;
        eWorldLoop Kind = eWorldLoop::Engine;
        bool IsPlayer = false;
        bool Reported = false;
        engine::Vector3 Position;
        float Speed = 0.0f;
        float Distance = 0.0f; // from the camera
        uint32_t Voice = 0;
    };
    /// The voice's level, pitch and whether it is heard at all, before placing it.
    static bool Shape(const Loop& i_Loop, const SoundVariablesEditor& i_Tuning, float& o_Level, float& o_Pitch);
    /// Marks the bots' engines beyond the nearest MaxBotEngines as not heard.
    void KeepNearestBots(int i_Count, std::array<bool, kMaxLoops>& io_Heard) const;

    std::array<Loop, kMaxLoops> m_Loops{};
    int m_Count = 0;
};
