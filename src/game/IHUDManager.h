// What the menus need of the in-level HUD: fade it in and out. The HUD registers itself here when it wakes;
// without one the calls do nothing.
#pragma once
#include "core/ServiceSlot.h"

class IHUDManager : public ServiceSlot<IHUDManager> {
public:
    /// Fades the HUD in over the menus' screen fade-in duration (at once without animation).
    virtual void Open(bool i_Animate) = 0;
    /// Fades the HUD out over the menus' screen fade-out duration (at once without animation).
    virtual void Close(bool i_Animate) = 0;
};
