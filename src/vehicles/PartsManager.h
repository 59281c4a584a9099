// The parts of one car: which variants are active, their healths, the wheels of the back part, the driver's
// ragdoll and the box that encloses the surviving parts.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Renderer;
}

class CarParts;
class CarPartPicker;
class ItemSelector;
class SkinPicker;
class WeaponPicker;

class PartsManager : public engine::Component {
public:
    PartsManager();

    CarPartPicker* FrontPicker() const { return m_FrontPartPicker.Get(); }
    CarPartPicker* BackPicker() const { return m_BackPartPicker.Get(); }
    WeaponPicker* GetWeaponPicker() const { return m_WeaponPicker.Get(); }
    SkinPicker* GetSkinPicker() const { return m_PlayerSkinPicker.Get(); }
    ItemSelector* GetItemSelector() const { return m_ItemSelector.Get(); }
    CarParts* Center() const { return m_Center.Get(); }

    /// Shows that skin, front part and back part; the weapon follows the front part.
    void SetParts(int i_SkinIndex, int i_FrontPartIndex, int i_BackPartIndex);
    /// A random skin, front part and back part; the weapon follows the front part.
    void SetRandomPartsAndSkin();
    void ResetPartsPositions();
    /// Refreshes the cached front, back and total healths from the active parts and returns the total.
    float GetTotalPartHealth();
    /// The total as last counted: from the level start on, the car's full health.
    float TotalPartHealth() const { return m_TotalPartHealth; }
    float GetFrontHealth();
    float GetBackHealth();
    void RotateWheels();
    void PlayWheelPartilce();
    void StopWheelPartilce();
    /// Throws the driver out, under the car's own object.
    void EjectRagdoll();
    /// The box enclosing the surviving parts as the car sees them unrotated, its centre an offset from the car.
    engine::Bounds CalculateCapulsize();
    /// The cached front plus back health, each counted only while that part is still on.
    float ResetHealth() const;

    /// Binds the item selector below, its pickers and the descendant "Center".
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<ItemSelector> m_ItemSelector;
    engine::Ref<CarParts> m_Center;
    engine::Ref<SkinPicker> m_PlayerSkinPicker;
    engine::Ref<CarPartPicker> m_FrontPartPicker;
    engine::Ref<CarPartPicker> m_BackPartPicker;
    engine::Ref<WeaponPicker> m_WeaponPicker;
    // Scratch list of the surviving front and back parts the capsule is measured around.
    std::vector<const CarParts*> m_ActiveParts;
    float m_FrontPartHealth = 0.0f;
    float m_BackPartHealth = 0.0f;
    float m_TotalPartHealth = 0.0f;
};
