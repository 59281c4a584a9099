// Spins its object about its own axes every frame.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SimpleRotatorV2 : public engine::Behaviour {
public:
    float Speed = 1.0f;
    /// Degrees per second about each local axis, times Speed.
    engine::Vector3 RotationVector;

    void Update() override;
    static void Reflect(engine::FieldList<SimpleRotatorV2>& f);
};
