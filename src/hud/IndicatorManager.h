// The HUD's off-screen arrows: every Indicator below it, handed out in hierarchy order to the enemies of the level
// just loaded, and updated each frame. The number of arrows bounds the number of enemies a level can point to.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hud/Indicator.h"

namespace engine {
class Transform;
}

class IndicatorManager : public engine::Behaviour {
public:
    /// Assigns the first indicators, in hierarchy order, to the enemies: each follows its enemy alive, and each
    /// enemy is given its indicator (`enemy->AssignIndicator(Indicator*)`). Enemies beyond the number of indicators
    /// get none. `i_Enemeis` is any range of pointers or handles to enemy components.
    template <class Enemies> void SetIndicators(const Enemies& i_Enemeis) {
        ClearActiveIndicators();
        for (const auto& enemy : i_Enemeis) {
            if (!enemy) continue;
            if (Indicator* indicator = AssignNextIndicator(enemy->GetTransform())) enemy->AssignIndicator(indicator);
        }
    }
    /// Empties the list of assigned indicators.
    void ClearActiveIndicators();
    /// The next free indicator, now following `i_Target` alive; null (with a warning) when none is left.
    Indicator* AssignNextIndicator(engine::Transform* i_Target);
    /// Shows every assigned indicator.
    void OpenActiveIndicators();
    /// Hides every indicator and takes it out of the updates.
    void CloseAllIndicators();
    /// One frame of every assigned indicator that takes part in updates, in assignment order.
    void Updater();

    /// Collects every Indicator below (inactive ones included, hierarchy order) and binds their references.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    const std::vector<engine::Ref<Indicator>>& AllIndicators() const { return m_AllIndicators; }
    const std::vector<engine::Ref<Indicator>>& ActiveIndicators() const { return m_ActiveIndicators; }
    bool CanShowIndicators() const { return m_CanShowIndicators; }

private:
    std::vector<engine::Ref<Indicator>> m_AllIndicators;
    std::vector<engine::Ref<Indicator>> m_ActiveIndicators;
    bool m_CanShowIndicators = false;
    bool m_WarnedShort = false;
};
