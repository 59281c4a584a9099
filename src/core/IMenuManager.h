// What the level flow needs of the screen manager: open a screen by its key, and ask whether one is open. The
// screen manager registers itself here when it wakes; without one, opening does nothing and no screen is open.
#pragma once
#include <string_view>

#include "engine/core/Object.h"

class IMenuManager {
public:
    virtual ~IMenuManager() = default;
    virtual void OpenMenuScreen(std::string_view i_ScreenName) = 0;
    virtual bool IsScreenOpened(std::string_view i_ScreenName) const = 0;

    /// The registered screen manager, or null once its object is destroyed or before any registers.
    static IMenuManager* Current();
    /// Registers the screen manager; `i_Lifetime` is the object whose destruction ends the registration.
    static void Register(IMenuManager* i_Menu, engine::Object* i_Lifetime);
    /// Ends the registration if `i_Menu` is the registered one.
    static void Unregister(IMenuManager* i_Menu);
};
