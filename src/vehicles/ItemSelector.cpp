/*
 * Passes a car's part selection on to four pickers and keeps a copy of the resulting indexes. The
 * methods that change the selection end with GetActiveParts, which reads the indexes back, so the
 * copy holds what the pickers report and not what was asked for. A picker changed directly leaves
 * the copy stale until GetActiveParts runs again. Missing pickers are skipped.
 */
#include "vehicles/ItemSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "vehicles/CarPartPicker.h"
#include "vehicles/SkinPicker.h"
#include "vehicles/WeaponPicker.h"

void ItemSelector::SetActiveObjects(int i_Skin, int i_Front, int i_Back) {
    if (SkinPicker* skins = m_PlayerSkins.Get()) skins->SetActiveSkin(i_Skin);
    if (CarPartPicker* front = m_FrontParts.Get()) front->SetActivePart(i_Front);
    if (CarPartPicker* back = m_BackParts.Get()) back->SetActivePart(i_Back);
    // Front parts and weapons share one index: front part 2 goes with weapon 2, so both pickers
    // must list their entries in the same order.
    if (WeaponPicker* weapons = m_Weapons.Get()) weapons->SetActiveWeapon(i_Front);
    GetActiveParts();
}

void ItemSelector::SetRandomParts() {
    if (SkinPicker* skins = m_PlayerSkins.Get()) skins->SetRandomSkin();
    // Kept outside the condition because the weapon step needs the index this picker has after its
    // random choice.
    CarPartPicker* front = m_FrontParts.Get();
    if (front) front->SetRandomPart();
    if (CarPartPicker* back = m_BackParts.Get()) back->SetRandomPart();
    // A front part and its weapon belong together.
    if (WeaponPicker* weapons = m_Weapons.Get(); weapons && front)
        weapons->SetActiveWeapon(front->GetActivePartIndex());
    GetActiveParts();
}

void ItemSelector::GetActiveParts() {
    // A missing picker leaves its index at the last recorded value, which is 0 at first.
    if (SkinPicker* skins = m_PlayerSkins.Get()) m_ActiveSkin = skins->GetActiveSkinIndex();
    if (CarPartPicker* front = m_FrontParts.Get()) m_ActiveFrontPart = front->GetActivePartIndex();
    if (CarPartPicker* back = m_BackParts.Get()) m_ActiveBackPart = back->GetActivePartIndex();
    if (WeaponPicker* weapons = m_Weapons.Get()) m_ActiveWeapon = weapons->GetActiveWeaponIndex();
}

void ItemSelector::FollowShownParts() {
    if (SkinPicker* skins = m_PlayerSkins.Get())
        for (int i = 0; i <= skins->SkinCount(); ++i)
            if (engine::GameObject* skin = skins->GetSkinWithIndex(i); skin && skin->ActiveSelf()) {
                // The first active skin wins; with none active, the picker keeps its current
                // selection.
                skins->SetActiveSkin(i);
                break;
            }
    CarPartPicker* front = m_FrontParts.Get();
    // The returned health is not used. The call makes the picker take up the part being shown, so
    // it must come before its index is read for the weapon.
    if (front) front->GetActivePartHealth();
    if (CarPartPicker* back = m_BackParts.Get()) back->GetActivePartHealth();
    if (WeaponPicker* weapons = m_Weapons.Get(); weapons && front)
        weapons->SetActiveWeapon(front->GetActivePartIndex());
    GetActiveParts();
}

void ItemSelector::ResetCarPartPositions() {
    if (CarPartPicker* front = m_FrontParts.Get()) front->ResetPartPositions();
    if (CarPartPicker* back = m_BackParts.Get()) back->ResetPartPositions();
}

float ItemSelector::GetFrontPartHealth() {
    CarPartPicker* front = m_FrontParts.Get();
    // A missing picker counts as zero health, so a back part of 30 with no front picker gives a
    // total of 30.
    return front ? front->GetActivePartHealth() : 0.0f;
}

float ItemSelector::GetBackPartHealth() {
    CarPartPicker* back = m_BackParts.Get();
    return back ? back->GetActivePartHealth() : 0.0f;
}

float ItemSelector::GetTotalPartsHealth() { return GetFrontPartHealth() + GetBackPartHealth(); }

void ItemSelector::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_PlayerSkins = GetComponentInChildren<SkinPicker>(true);
    m_Weapons = GetComponentInChildren<WeaponPicker>(true);
    // Both part pickers have the same type, so they are told apart by object name and not by type
    // alone.
    m_FrontParts = i_Context.Require<CarPartPicker>(root, "FrontParts");
    m_BackParts = i_Context.Require<CarPartPicker>(root, "BackParts");
    if (!m_PlayerSkins) i_Context.AddError("item selector \"" + Name() + "\" has no SkinPicker below it");
    if (!m_Weapons) i_Context.AddError("item selector \"" + Name() + "\" has no WeaponPicker below it");
    // Fills the recorded indexes at binding time, so the getters match the pickers before any
    // selection is made.
    GetActiveParts();
}
