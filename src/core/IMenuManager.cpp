/*
 * Holds the one registered screen manager with a reference to its lifetime object, and checks that
 * reference at each lookup, so a destroyed manager reads as null even if it never unregistered.
 */
#include "core/IMenuManager.h"

namespace {
struct Registration {
    IMenuManager* Menu = nullptr;
    engine::Ref<engine::Object> Lifetime;
};
Registration& Current() {
    static Registration registration;
    return registration;
}
} // namespace

IMenuManager* IMenuManager::Current() {
    Registration& r = ::Current();
    return r.Lifetime ? r.Menu : nullptr;
}

void IMenuManager::Register(IMenuManager* i_Menu, engine::Object* i_Lifetime) {
    Registration& r = ::Current();
    r.Menu = i_Menu;
    r.Lifetime = i_Lifetime;
}

// Ignores a manager that is no longer the registered one, so a late call cannot drop its
// replacement.
void IMenuManager::Unregister(IMenuManager* i_Menu) {
    Registration& r = ::Current();
    if (r.Menu != i_Menu) return;
    r.Menu = nullptr;
    r.Lifetime = nullptr;
}
