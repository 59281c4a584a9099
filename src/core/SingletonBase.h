// Base of every manager singleton: a scene component with one overridable wake step.
#pragma once
#include "engine/core/Component.h"

template <class T> class SingletonBase : public engine::Behaviour {
public:
    /// Start-up work of the manager, run once at the end of a successful wake.
    virtual void OnAwakeEvent() {}
};
