/*
 * Keeps one HUD pointer beside a reference to the object it lives on; the pointer is handed out
 * only while that reference holds, so it is not returned after the object's destruction.
 */
#include "core/IHUDManager.h"

namespace {
struct Registration {
    IHUDManager* Hud = nullptr;
    engine::Ref<engine::Object> Lifetime;
};
Registration& Current() {
    static Registration registration;
    return registration;
}
} // namespace

IHUDManager* IHUDManager::Current() {
    Registration& r = ::Current();
    return r.Lifetime ? r.Hud : nullptr;
}

void IHUDManager::Register(IHUDManager* i_Hud, engine::Object* i_Lifetime) {
    Registration& r = ::Current();
    r.Hud = i_Hud;
    r.Lifetime = i_Lifetime;
}

// A HUD that was already replaced leaves its successor's registration alone.
void IHUDManager::Unregister(IHUDManager* i_Hud) {
    Registration& r = ::Current();
    if (r.Hud != i_Hud) return;
    r.Hud = nullptr;
    r.Lifetime = nullptr;
}
