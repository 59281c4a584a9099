/*
 * Turns a world point into a pan, from where the camera's view shows it, and a gain, from its
 * distance to the camera.
 */
#include "feedback/SoundPlacement.h"

#include <algorithm>
#include <cmath>

#include "config/SoundVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

SoundPlace PlaceSound(const engine::Camera* i_Camera, engine::Vector3 i_Point,
                      const SoundListenerParameters& i_Tuning) {
    SoundPlace place;
    if (!i_Camera) return place;
    const engine::Transform* eye = i_Camera->GetGameObject()->GetTransform();
    const engine::Vector3 offset = i_Point - eye->Position();
    const engine::Vector3 viewport = i_Camera->WorldToViewportPoint(i_Point);
    // In front of the camera the pan follows the point across the view; behind it, only its side counts.
    const float across = viewport.z > 0.0f ? viewport.x * 2.0f - 1.0f
                                           : (engine::Vector3::Dot(offset, eye->Right()) < 0.0f ? -1.0f : 1.0f);
    // A viewport x of 0.75 is 0.5 across, which a PanWidth of 0.8 turns into a pan of 0.4.
    place.Pan = std::isfinite(across) ? std::clamp(across * i_Tuning.PanWidth, -1.0f, 1.0f) : 0.0f;
    const float distance = offset.Magnitude();
    const float full = std::max(0.01f, i_Tuning.FullLevelDistance);
    // With a full-level distance of 10 and a rolloff of 1, a point 30 away gets 10 / (10 + 20),
    // about 0.33.
    float gain = distance <= full ? 1.0f : full / (full + i_Tuning.Rolloff * (distance - full));
    place.Gain = std::clamp(std::isfinite(gain) ? gain : 1.0f, std::clamp(i_Tuning.MinLevel, 0.0f, 1.0f), 1.0f);
    return place;
}
