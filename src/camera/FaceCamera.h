// Turns a world-space label to face the main camera: it takes the camera's world rotation when enabled and at
// every physics step.
#pragma once
#include "engine/core/Component.h"

class FaceCamera : public engine::Behaviour {
public:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Face();
};
