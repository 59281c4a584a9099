// Fires the roller cannons below it together every RollerBallTimeBeforeShot seconds once the level has started,
// and turns the direction markers towards the first two cannons.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

class RollerCannon;

class CannonManager : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Gathers the roller cannons below (inactive ones included) and the markers named in m_SpriteHolder.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<CannonManager>& f);

    int CannonCount() const { return int(m_Cannons.size()); }
    RollerCannon* GetCannon(int i_Index) const;
    engine::GameObject* GetMarker(int i_Index) const;
    bool IsActive() const { return m_IsActive; }
    float Timer() const { return m_Timer; }

private:
    void onLevelStarted();
    /// Points marker i at cannon i, for the first two of each; needs at least two of both.
    void ShowRenderer();

    std::vector<engine::Ref<RollerCannon>> m_Cannons;
    std::vector<std::string> m_SpriteHolderNames;
    std::vector<engine::Ref<engine::GameObject>> m_SpriteHolder;
    float m_Timer = 0.0f;
    bool m_IsActive = false;
};
