/*
 * Registers itself as the rate-us popup service on awake and passes the service's calls on to the
 * RateUsPopUp among its children. Without a popup, showing and closing do nothing and the try for
 * a level returns false.
 */
#include "screens/InteractionManager.h"

#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/RateUsPopUp.h"

void InteractionManager::Reflect(engine::FieldList<InteractionManager>& f) {
    Fields(f)("DontDestroyLoad", &InteractionManager::DontDestroyLoad)("SelectedSchema",
                                                                       &InteractionManager::SelectedSchema);
}

void InteractionManager::SetRefs(engine::SetRefsContext&) {
    RateUsPopup = GetGameObject()->GetComponentInChildren<RateUsPopUp>(true);
}

void InteractionManager::OnAwakeEvent() {
    // Looks again, inactive children included, in case SetRefs left the reference empty.
    if (!RateUsPopup) RateUsPopup = GetGameObject()->GetComponentInChildren<RateUsPopUp>(true);
    IRateUsPopupService::Register(this, this);
    RateUsPopUp* popup = RateUsPopup.Get();
    if (!popup) return;
    // With three looks, 0 to 2 are applied, while -1 or 3 logs the warning and changes nothing. A
    // popup with no looks is passed over silently.
    if (SelectedSchema >= 0 && SelectedSchema < int(popup->Schemas.size()))
        popup->SetSchema(popup->Schemas[size_t(SelectedSchema)]);
    else if (!popup->Schemas.empty())
        engine::Log::Warning("rate-us: look {} is not among the popup's {} looks; the first one stays", SelectedSchema,
                             popup->Schemas.size());
}

void InteractionManager::ShowRateUsPopup() {
    if (RateUsPopUp* popup = RateUsPopup.Get()) popup->ShowRateUs();
}

void InteractionManager::CloseRateUsPopup() {
    if (RateUsPopUp* popup = RateUsPopup.Get()) popup->CloseRateUs();
}

bool InteractionManager::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
    RateUsPopUp* popup = RateUsPopup.Get();
    return popup && popup->TryShowRateUsOnSpecificLevel(i_LevelId, i_PopupMode);
}
