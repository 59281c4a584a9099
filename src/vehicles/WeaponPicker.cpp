/*
 * Holds the weapon variants below in an indexed list and switches their objects so that one is
 * shown. SetRefs fills the list and takes the starting choice from whichever object is already
 * active.
 */
#include "vehicles/WeaponPicker.h"

#include "engine/core/SetRefs.h"
#include "vehicles/Weapon.h"

engine::GameObject* WeaponPicker::GetActiveWeapon() const {
    Weapon* weapon = GetWeaponWithIndex(m_ActiveWeapon);
    return weapon ? weapon->GetGameObject() : nullptr;
}

Weapon* WeaponPicker::GetWeaponWithIndex(int i_Index) const {
    // m_WeaponCount is a true count, so the last valid index is one less; with no weapons every
    // index is refused.
    if (i_Index < 0 || i_Index >= m_WeaponCount) return nullptr;
    return m_Weapons[size_t(i_Index)].Get();
}

void WeaponPicker::SetActiveWeapon(int i_Index) {
    if (i_Index < 0 || i_Index >= m_WeaponCount) return;
    for (auto& weapon : m_Weapons)
        if (weapon) weapon->GetGameObject()->SetActive(false);
    if (Weapon* weapon = m_Weapons[size_t(i_Index)].Get()) weapon->GetGameObject()->SetActive(true);
    m_ActiveWeapon = i_Index;
}

void WeaponPicker::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<Weapon*> weapons;
    GetComponentsInChildren(weapons, true);
    m_Weapons.assign(weapons.begin(), weapons.end());
    m_WeaponCount = int(m_Weapons.size());
    if (m_WeaponCount == 0) i_Context.AddError("weapon picker \"" + Name() + "\" has no Weapon below it");
    // With several weapons active the last one wins; with none, m_ActiveWeapon is left alone.
    for (int i = 0; i < m_WeaponCount; ++i)
        if (m_Weapons[size_t(i)]->GetGameObject()->ActiveSelf()) m_ActiveWeapon = i;
}
