// The rate-us popup as the analytics manager offers it at level load and level completion; the interaction
// manager, above analytics with the screens, registers itself here when it wakes.
#pragma once
#include "config/RateUsEditor.h"
#include "core/ServiceSlot.h"

class IRateUsPopupService : public ServiceSlot<IRateUsPopupService> {
public:
    /// Shows the popup when the level and the moment are configured for it and it may still show; true if shown.
    virtual bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) = 0;
};
