// Where a sound of the arena is heard from: the main camera. A point's pan follows where it stands across the
// camera's view and its level falls with its distance from the camera, as the sound section of the configuration
// tunes them.
#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
}
class SoundListenerParameters;

/// A sound's place for the mixer: a level factor (0 to 1) and a pan (-1 left to 1 right).
struct SoundPlace {
    float Gain = 1.0f;
    float Pan = 0.0f;
};

/// The place of a sound at `i_Point` (world) heard from the camera; without a camera, centred at full level.
SoundPlace PlaceSound(const engine::Camera* i_Camera, engine::Vector3 i_Point, const SoundListenerParameters& i_Tuning);
