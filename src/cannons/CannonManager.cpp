/*
 * Runs one shared timer that fires the child cannons as a volley and then starts again from zero.
 * SetRefs fills the cannon and marker lists that the other methods index, and the level start
 * event sets m_IsActive, without which the timer stands still.
 */
#include "cannons/CannonManager.h"

#include "cannons/RollerCannon.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Time.h"
#include "game/GameManagerBase.h"

void CannonManager::OnEnable() { GameManagerBase::OnLevelStarted.Subscribe(this, &CannonManager::onLevelStarted); }

// Neither m_IsActive nor m_Timer is reset here, so a manager that is enabled again carries on from
// where its timer stopped.
void CannonManager::OnDisable() { GameManagerBase::OnLevelStarted.Unsubscribe(this, &CannonManager::onLevelStarted); }

void CannonManager::onLevelStarted() { m_IsActive = true; }

RollerCannon* CannonManager::GetCannon(int i_Index) const {
    return i_Index >= 0 && i_Index < int(m_Cannons.size()) ? m_Cannons[size_t(i_Index)].Get() : nullptr;
}

engine::GameObject* CannonManager::GetMarker(int i_Index) const {
    return i_Index >= 0 && i_Index < int(m_SpriteHolder.size()) ? m_SpriteHolder[size_t(i_Index)].Get() : nullptr;
}

void CannonManager::Update() {
    if (!m_IsActive) return;
    const GeneralParameter& general = GameConfig::Instance()->GamePlay.GeneralParameters;
    m_Timer += engine::Time::DeltaTime();
    if (m_Timer < general.RollerBallTimeBeforeShot) return;
    for (auto& cannon : m_Cannons) {
        if (RollerCannon* c = cannon.Get()) c->Fire(general.RollerBallForce);
        ShowRenderer();
    }
    // Set to zero, not reduced by the interval: with an interval of 5, a volley at 5.02 drops the
    // extra 0.02.
    m_Timer = 0.0f;
}

void CannonManager::ShowRenderer() {
    // The loop below indexes entries 0 and 1 of both lists directly, so shorter lists must stop
    // here.
    if (m_Cannons.size() < 2 || m_SpriteHolder.size() < 2) return;
    const engine::Vector3 centre = GetTransform()->Position();
    for (int i = 0; i < 2; ++i) {
        RollerCannon* cannon = m_Cannons[size_t(i)].Get();
        engine::GameObject* marker = m_SpriteHolder[size_t(i)].Get();
        if (!cannon || !marker) continue;
        engine::Vector3 direction = (cannon->GetTransform()->Position() - centre).Normalized();
        marker->SetActive(true);
        engine::Vector3 look = centre + direction;
        look.y = 0.0f;
        marker->GetTransform()->SetRotation(engine::Quaternion::LookRotation(look));
    }
}

void CannonManager::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<RollerCannon*> cannons;
    GetComponentsInChildren(cannons, true);
    m_Cannons.assign(cannons.begin(), cannons.end());
    m_SpriteHolder.clear();
    for (const std::string& name : m_SpriteHolderNames)
        m_SpriteHolder.emplace_back(i_Context.Require(GetGameObject(), name));
}

void CannonManager::Reflect(engine::FieldList<CannonManager>& f) {
    // The data's m_SpriteHolder key holds object names; they are stored apart and become
    // references in SetRefs.
    Fields(f)("m_SpriteHolder", &CannonManager::m_SpriteHolderNames);
}
