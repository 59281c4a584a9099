// What the level flow needs of the screen manager: open a screen by its key, and ask whether one is open. The
// screen manager registers itself here when it wakes; without one, opening does nothing and no screen is open.
#pragma once
#include <string_view>

#include "core/ServiceSlot.h"

class IMenuManager : public ServiceSlot<IMenuManager> {
public:
    virtual void OpenMenuScreen(std::string_view i_ScreenName) = 0;
    virtual bool IsScreenOpened(std::string_view i_ScreenName) const = 0;
};
