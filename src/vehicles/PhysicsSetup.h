// Applies the game's physics set-up to the scene's world as soon as the scene wakes, before any level is built.
#pragma once
#include "engine/core/Component.h"

class PhysicsSetup : public engine::Behaviour {
public:
    /// Before every manager.
    int ExecutionOrder() const override { return -1100; }
    void Awake() override;
};
