/*
 * Hands out a fixed pool of arrows by position: the length of the active list is the index of the
 * next free arrow, so clearing that list frees them all. The pool is filled when references are
 * bound; after that arrows are assigned, opened, updated and closed. Closing hides the arrows but
 * keeps the assignments.
 */
#include "hud/IndicatorManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void IndicatorManager::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<Indicator*> found;
    GetGameObject()->GetComponentsInChildren(found, true);
    m_AllIndicators.assign(found.begin(), found.end());
    m_ActiveIndicators.reserve(m_AllIndicators.size());
    for (Indicator* indicator : found) indicator->SetRefs(i_Context);
}

void IndicatorManager::ClearActiveIndicators() { m_ActiveIndicators.clear(); }

Indicator* IndicatorManager::AssignNextIndicator(engine::Transform* i_Target) {
    const size_t k = m_ActiveIndicators.size();
    Indicator* indicator = k < m_AllIndicators.size() ? m_AllIndicators[k].Get() : nullptr;
    // With 3 arrows, the fourth request has k = 3 and ends here. Nothing is added to the active
    // list, so a later request meets the same index again.
    if (!indicator) {
        if (!m_WarnedShort)
            engine::Log::Warning("\"{}\": more enemies than its {} indicators; the others get none", Name(),
                                 m_AllIndicators.size());
        // The flag is not reset, so each manager warns once.
        m_WarnedShort = true;
        return nullptr;
    }
    m_ActiveIndicators.push_back(indicator);
    indicator->SetTarget(i_Target);
    return indicator;
}

void IndicatorManager::OpenActiveIndicators() {
    for (auto& indicator : m_ActiveIndicators)
        if (indicator) indicator->EnableIndicator();
    m_CanShowIndicators = true;
}

void IndicatorManager::CloseAllIndicators() {
    for (auto& indicator : m_AllIndicators)
        if (indicator) indicator->KillIndicator();
    m_CanShowIndicators = false;
}

void IndicatorManager::Updater() {
    for (auto& indicator : m_ActiveIndicators)
        if (indicator && indicator->IsActive()) indicator->Updater();
}
