// Applies the culture of the service settings to number formatting before any other manager wakes.
#pragma once
#include "core/ExecutionOrder.h"
#include "engine/core/Component.h"

class CultureInfoManager : public engine::Behaviour {
public:
    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::CultureInfoManager); }
    /// With General.SetSpecificCulture, numbers are formatted in General.CultureName from now on; a culture not
    /// known here is a logged warning and changes nothing.
    void Awake() override;
};
