// Chooses the one active weapon among the weapon variants below it.
#pragma once
#include <vector>

#include "engine/core/Component.h"

class Weapon;

class WeaponPicker : public engine::Component {
public:
    /// The active weapon's object.
    engine::GameObject* GetActiveWeapon() const;
    int GetActiveWeaponIndex() const { return m_ActiveWeapon; }
    /// Null for an index past the last weapon.
    Weapon* GetWeaponWithIndex(int i_Index) const;
    int WeaponCount() const { return m_WeaponCount; }
    /// Shows only weapon `i_Index`; an index past the last weapon is ignored.
    void SetActiveWeapon(int i_Index);

    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    int m_ActiveWeapon = 0;
    std::vector<engine::Ref<Weapon>> m_Weapons;
    int m_WeaponCount = 0;
};
