// The interaction manager held by the service registry: it owns the rate-us popup below it, gives it the chosen
// look and offers it to analytics, which asks for it at level load and level completion.
#pragma once
#include "analytics/IRateUsPopupService.h"
#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "engine/core/Object.h"

class RateUsPopUp;

class InteractionManager : public Singleton<InteractionManager>, public IRateUsPopupService {
public:
    engine::Ref<RateUsPopUp> RateUsPopup;
    /// The index of the popup's look among its schemas.
    int SelectedSchema = 0;

    /// Binds the popup below the manager.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Registers with analytics and gives the popup the chosen look.
    void OnAwakeEvent() override;

    void ShowRateUsPopup();
    void CloseRateUsPopup();
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) override;

    static void Reflect(engine::FieldList<InteractionManager>& f);
};
