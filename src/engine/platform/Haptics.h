// Haptic feedback as game-controller rumble: each haptic kind the game asks for becomes a short rumble of its own
// strength and length where a controller is connected, and nothing otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"

namespace engine {

/// A rumble: the strength of the low- and high-frequency motors (0 to 1) and its length in milliseconds.
struct RumblePattern {
    float LowFrequency = 0.0f;
    float HighFrequency = 0.0f;
    int DurationMs = 0;
};

/// Where rumbles go. The default drives the first connected game controller through SDL; tests put in their own.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    /// Rumbles a connected controller; false when there is none or it cannot rumble.
    virtual bool Rumble(const RumblePattern& i_Pattern) = 0;
};

/// The SDL game-controller device (the subsystem starts when this is made, and the first controller found is used,
/// looked for again whenever none is open).
std::unique_ptr<RumbleDevice> MakeControllerRumble();

/// Kinds are numbers: Selection 0, Success 1, Warning 2, Failure 3, LightImpact 4, MediumImpact 5, HeavyImpact 6,
/// RigidImpact 7, SoftImpact 8, and None 9, which plays nothing. Every request is remembered, played or not.
class Haptics final : public SceneModule {
public:
    static constexpr int kNone = 9;
    static constexpr int kHistorySize = 16;

    explicit Haptics(Scene& i_Scene);
    ~Haptics() override;

    /// Plays the kind as a rumble where a controller exists; true when a controller rumbled. None and unknown kinds
    /// play nothing.
    bool Play(int i_Kind);
    /// The rumble of a kind; all zero for None and unknown kinds.
    static RumblePattern PatternFor(int i_Kind);

    /// Requests so far.
    int PlayCount() const { return m_PlayCount; }
    /// Requests that reached a controller.
    int RumbleCount() const { return m_RumbleCount; }
    /// Kind of the latest request; None before the first.
    int LastPlayed() const { return History(0); }
    /// The kinds of the latest requests, newest first: index 0 to min(PlayCount, kHistorySize) - 1; None beyond.
    int History(int i_Index) const;

    /// Replaces where rumbles go (null: nowhere). Without a call, the SDL device is made on the first request.
    void SetDevice(std::unique_ptr<RumbleDevice> i_Device);

    /// The current scene's haptics module.
    static Haptics& Current();

private:
    std::unique_ptr<RumbleDevice> m_Device;
    bool m_DeviceChosen = false;
    std::array<int, kHistorySize> m_History{};
    int m_PlayCount = 0;
    int m_RumbleCount = 0;
};

} // namespace engine
