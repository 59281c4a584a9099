/*
 * Sums the noise of the running shake events once a frame and writes the totals as the object's
 * local pose. AddShakeEvent only queues an event; LateUpdate then advances it, adds its noise to
 * the position or the rotation, and drops it when its time is up.
 */
#include "camera/ShakeTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ShakeTransform::ShakeEvent::ShakeEvent(std::shared_ptr<const ShakeTransformEventData> i_Data)
    : data(std::move(i_Data)) {
    duration = timeRemaining = data->duration;
    // Random starting offsets keep two events with the same data from shaking in step.
    noiseOffset = {engine::Random::Range(0.0f, 32.0f), engine::Random::Range(0.0f, 32.0f),
                   engine::Random::Range(0.0f, 32.0f)};
}

void ShakeTransform::ShakeEvent::Update(float i_DeltaTime) {
    timeRemaining -= i_DeltaTime;
    noiseOffset += engine::Vector3::One() * (i_DeltaTime * data->frequency);
    // Perlin noise runs from about 0 to 1, so taking off 0.5 centres it: at full blend an
    // amplitude of 2 moves an axis by about 1 either way.
    noise = engine::Vector3{engine::Mathf::PerlinNoise(noiseOffset.x, 0.0f),
                            engine::Mathf::PerlinNoise(noiseOffset.y, 1.0f),
                            engine::Mathf::PerlinNoise(noiseOffset.z, 2.0f)} -
            engine::Vector3::One() * 0.5f;
    // With a duration of 2 and 0.5 left, life is 0.75. A zero duration counts as finished, which
    // avoids the division.
    const float life = duration > 0.0f ? 1.0f - timeRemaining / duration : 1.0f;
    noise *= data->amplitude * data->blendOverLifetime.Evaluate(life);
}

void ShakeTransform::AddShakeEvent(std::shared_ptr<const ShakeTransformEventData> i_Data) {
    if (!i_Data) return;
    shakeEvents.emplace_back(std::move(i_Data));
}

void ShakeTransform::AddShakeEvent(float i_Amplitude, float i_Frequency, float i_Duration,
                                   const FloatCurve& i_BlendOverLifetime, ShakeTransformEventData::eTarget i_Target) {
    auto data = std::make_shared<ShakeTransformEventData>();
    data->target = i_Target;
    data->amplitude = i_Amplitude;
    data->frequency = i_Frequency;
    data->duration = i_Duration;
    data->blendOverLifetime = i_BlendOverLifetime;
    AddShakeEvent(std::move(data));
}

void ShakeTransform::Awake() { shakeEvents.reserve(8); }

void ShakeTransform::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    engine::Vector3 position, rotation;
    // Runs backwards so that erasing an event shifts only those already handled. An event still
    // adds its noise in the frame it ends.
    for (size_t i = shakeEvents.size(); i-- > 0;) {
        ShakeEvent& e = shakeEvents[i];
        e.Update(dt);
        (e.Target() == ShakeTransformEventData::eTarget::Rotation ? rotation : position) += e.noise;
        if (!e.IsAlive()) shakeEvents.erase(shakeEvents.begin() + long(i));
    }
    engine::Transform* t = GetTransform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(rotation);
}
