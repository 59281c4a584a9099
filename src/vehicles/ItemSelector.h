// The part-selection facade of one car: activates a skin, a front part, a back part and the weapon that belongs
// to the front part, chosen or at random, and records the active indexes.
#pragma once
#include "engine/core/Component.h"

class CarPartPicker;
class SkinPicker;
class WeaponPicker;

class ItemSelector : public engine::Component {
public:
    /// Shows that skin, front part and back part, and the weapon with the front part's index.
    void SetActiveObjects(int i_Skin, int i_Front, int i_Back);
    /// A random skin, front part and back part, and the weapon with the new front index.
    void SetRandomParts();
    /// Records the active indexes from the pickers.
    void GetActiveParts();
    /// Takes the skin, front and back whose objects are active as the active ones (the shop switches the objects)
    /// and shows the weapon that belongs to the front part; then records the indexes.
    void FollowShownParts();
    void ResetCarPartPositions();
    float GetFrontPartHealth();
    float GetBackPartHealth();
    float GetTotalPartsHealth();

    SkinPicker* PlayerSkins() const { return m_PlayerSkins.Get(); }
    CarPartPicker* FrontParts() const { return m_FrontParts.Get(); }
    CarPartPicker* BackParts() const { return m_BackParts.Get(); }
    WeaponPicker* Weapons() const { return m_Weapons.Get(); }
    int ActiveSkin() const { return m_ActiveSkin; }
    int ActiveFrontPart() const { return m_ActiveFrontPart; }
    int ActiveBackPart() const { return m_ActiveBackPart; }
    int ActiveWeapon() const { return m_ActiveWeapon; }

    /// Binds the first skin and weapon pickers below and the part pickers named "FrontParts" and "BackParts".
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<SkinPicker> m_PlayerSkins;
    engine::Ref<CarPartPicker> m_FrontParts;
    engine::Ref<CarPartPicker> m_BackParts;
    engine::Ref<WeaponPicker> m_Weapons;
    int m_ActiveSkin = 0;
    int m_ActiveFrontPart = 0;
    int m_ActiveBackPart = 0;
    int m_ActiveWeapon = 0;
};
