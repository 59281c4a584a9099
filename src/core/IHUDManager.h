// What the menus need of the in-level HUD: fade it in and out. The HUD registers itself here when it wakes;
// without one the calls do nothing.
#pragma once
#include "engine/core/Object.h"

class IHUDManager {
public:
    virtual ~IHUDManager() = default;
    /// Fades the HUD in over the menus' screen fade-in duration (at once without animation).
    virtual void Open(bool i_Animate) = 0;
    /// Fades the HUD out over the menus' screen fade-out duration (at once without animation).
    virtual void Close(bool i_Animate) = 0;

    /// The registered HUD, or null once its object is destroyed or before any registers.
    static IHUDManager* Current();
    /// Registers the HUD; `i_Lifetime` is the object whose destruction ends the registration.
    static void Register(IHUDManager* i_Hud, engine::Object* i_Lifetime);
    /// Ends the registration if `i_Hud` is the registered one.
    static void Unregister(IHUDManager* i_Hud);
};
