// Perlin-noise shaking of one object: any number of shake events, each moving the object's local position or
// rotation for a while; the object rests at its parent's origin, since the sums replace its local pose.
#pragma once
#include <memory>
#include <vector>

#include "camera/ShakeTransformEventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ShakeTransform : public engine::Behaviour {
public:
    /// One running shake.
    class ShakeEvent {
    public:
        explicit ShakeEvent(std::shared_ptr<const ShakeTransformEventData> i_Data);

        /// Advances the event by `i_DeltaTime` seconds and computes this frame's noise.
        void Update(float i_DeltaTime);
        bool IsAlive() const { return timeRemaining > 0.0f; }
        ShakeTransformEventData::eTarget Target() const { return data->target; }

        std::shared_ptr<const ShakeTransformEventData> data;
        /// Seconds.
        float duration = 0.0f;
        float timeRemaining = 0.0f;
        engine::Vector3 noiseOffset;
        /// This frame's displacement (units or degrees).
        engine::Vector3 noise;
    };

    /// Running events; the latest added last.
    std::vector<ShakeEvent> shakeEvents;

    /// Starts a shake of that kind on this object.
    void AddShakeEvent(std::shared_ptr<const ShakeTransformEventData> i_Data);
    /// Starts a shake described by the values (strength in units or degrees, duration in seconds).
    void AddShakeEvent(float i_Amplitude, float i_Frequency, float i_Duration, const FloatCurve& i_BlendOverLifetime,
                       ShakeTransformEventData::eTarget i_Target);

    /// After every other update of the frame.
    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void LateUpdate() override;
};
