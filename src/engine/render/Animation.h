// Keyframe animation: clips of local position, rotation and scale keys for named child paths, played by name.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

enum class eWrapMode { Once, Loop, PingPong, ClampForever };
enum class eAnimatedProperty { Position, Rotation, Scale };

/// Keys of one property of one object, interpolated linearly (rotations spherically).
struct AnimationCurve {
    /// Path of names from the animated root ('/'-separated); empty for the root itself.
    std::string Path;
    eAnimatedProperty Property = eAnimatedProperty::Position;
    struct Key {
        float Time;    // seconds
        Vector4 Value; // xyz for position and scale; a quaternion for rotation
    };
    /// In time order.
    std::vector<Key> Keys;

    Vector3 EvaluateVector(float i_Time) const;
    Quaternion EvaluateRotation(float i_Time) const;
};

class AnimationClip {
public:
    std::string Name;
    eWrapMode WrapMode = eWrapMode::Once;
    std::vector<AnimationCurve> Curves;

    /// Adds a key, keeping each curve's keys in time order (seconds; local values).
    void AddPositionKey(std::string_view i_Path, float i_Time, Vector3 i_Position);
    void AddRotationKey(std::string_view i_Path, float i_Time, Quaternion i_Rotation);
    void AddScaleKey(std::string_view i_Path, float i_Time, Vector3 i_Scale);
    /// Time of the last key, seconds.
    float Length() const;
    /// Clip time for a playback time under the wrap mode.
    float WrapTime(float i_Time) const;
    /// Sets the animated objects below `i_Root` to the pose at clip time `i_Time`. `io_Bindings` caches the curves'
    /// targets between calls (resolved when empty or of another size).
    void Sample(Transform* i_Root, float i_Time, std::vector<Ref<Transform>>& io_Bindings) const;

private:
    AnimationCurve& CurveFor(std::string_view i_Path, eAnimatedProperty i_Property);
};

/// Plays one of its clips on its object's hierarchy.
class Animation final : public Behaviour {
public:
    std::vector<std::shared_ptr<AnimationClip>> Clips;
    /// Played when enabled, and by Play(); the first clip when empty.
    std::string DefaultClip;
    bool PlayAutomatically = false;
    float Speed = 1.0f;

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the named clip from its start; false when the clip is not found.
    bool Play(std::string_view i_Name);
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    bool IsPlaying(std::string_view i_Name) const;
    /// Seconds into the playing clip.
    float PlaybackTime() const { return m_Time; }
    const AnimationClip* GetClip(std::string_view i_Name) const;

    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<AnimationClip> m_Current;
    std::vector<Ref<Transform>> m_Bindings;
    float m_Time = 0;
    bool m_Playing = false;
};

} // namespace engine
