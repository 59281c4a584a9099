/*
 * Passes calls for one car on to its pickers: the item selector chooses the variants, the front
 * and back pickers give the active parts. The front and back healths are cached whenever they are
 * read, and ResetHealth later adds up those cached values, so GetTotalPartHealth or the two
 * getters must have run first. A missing picker counts as zero health, and calls meant for it do
 * nothing. SetRefs binds the references that the other methods rely on.
 */
#include "vehicles/PartsManager.h"

#include "engine/core/SetRefs.h"
#include "engine/render/Renderer.h"
#include "vehicles/CarPartPicker.h"
#include "vehicles/CarParts.h"
#include "vehicles/ItemSelector.h"
#include "vehicles/SkinPicker.h"
#include "vehicles/WeaponPicker.h"

PartsManager::PartsManager() { m_ActiveParts.reserve(2); }

void PartsManager::SetParts(int i_SkinIndex, int i_FrontPartIndex, int i_BackPartIndex) {
    if (ItemSelector* selector = m_ItemSelector.Get())
        selector->SetActiveObjects(i_SkinIndex, i_FrontPartIndex, i_BackPartIndex);
}

void PartsManager::SetRandomPartsAndSkin() {
    if (ItemSelector* selector = m_ItemSelector.Get()) selector->SetRandomParts();
}

void PartsManager::ResetPartsPositions() {
    if (CarPartPicker* front = m_FrontPartPicker.Get()) front->ResetPartPositions();
    if (CarPartPicker* back = m_BackPartPicker.Get()) back->ResetPartPositions();
}

// Both getters are called for their side effect of refreshing the caches; a front of 60 and a back
// of 40 give 100.
float PartsManager::GetTotalPartHealth() {
    GetFrontHealth();
    GetBackHealth();
    m_TotalPartHealth = m_FrontPartHealth + m_BackPartHealth;
    return m_TotalPartHealth;
}

float PartsManager::GetFrontHealth() {
    CarPartPicker* front = m_FrontPartPicker.Get();
    m_FrontPartHealth = front ? front->GetActivePartHealth() : 0.0f;
    return m_FrontPartHealth;
}

float PartsManager::GetBackHealth() {
    CarPartPicker* back = m_BackPartPicker.Get();
    m_BackPartHealth = back ? back->GetActivePartHealth() : 0.0f;
    return m_BackPartHealth;
}

void PartsManager::RotateWheels() {
    if (CarPartPicker* back = m_BackPartPicker.Get())
        if (CarParts* part = back->GetActiveCarPart()) part->RotateWheel();
}

void PartsManager::PlayWheelPartilce() {
    if (CarPartPicker* back = m_BackPartPicker.Get())
        if (CarParts* part = back->GetActiveCarPart()) part->PlayWheelParticle();
}

void PartsManager::StopWheelPartilce() {
    if (CarPartPicker* back = m_BackPartPicker.Get())
        if (CarParts* part = back->GetActiveCarPart()) part->StopWheelParticle();
}

void PartsManager::EjectRagdoll() {
    if (SkinPicker* skins = m_PlayerSkinPicker.Get()) skins->EjectRagdoll(GetTransform());
}

// Collects the front and back parts that are active and have a renderer, then grows the centre's
// box around them. The car is turned for the measurement and turned back before returning, so
// callers find its rotation unchanged.
engine::Bounds PartsManager::CalculateCapulsize() {
    m_ActiveParts.clear();
    for (CarPartPicker* picker : {m_FrontPartPicker.Get(), m_BackPartPicker.Get()}) {
        CarParts* part = picker ? picker->GetActiveCarPart() : nullptr;
        if (part && part->IsActive())
            if (part->GetRenderer()) m_ActiveParts.push_back(part);
    }
    // Measured with the car unrotated, so the box runs along the car's own axes.
    engine::Transform* car = GetTransform();
    const engine::Quaternion rotation = car->Rotation();
    car->SetRotation(engine::Quaternion::Identity());
    engine::Bounds box;
    CarParts* center = m_Center.Get();
    if (center && center->GetGameObject()->ActiveInHierarchy())
        if (center->GetRenderer()) box = center->RestBounds();
    // Where the meshes rest, not where a bite's shake has them this frame: the capsule is the same shaken or not.
    for (const CarParts* part : m_ActiveParts) box.Encapsulate(part->RestBounds());
    // Turns the world position into an offset: with the car at x 5, a box centre at x 5.5 becomes
    // 0.5.
    box.center -= car->Position();
    car->SetRotation(rotation);
    return box;
}

// Reads the caches instead of the parts' current healths, so damage since the last count does not
// lower the result: with 60 and 40 cached and the back part destroyed, it is 60.
float PartsManager::ResetHealth() const {
    float health = 0.0f;
    if (CarPartPicker* front = m_FrontPartPicker.Get())
        if (CarParts* part = front->GetActiveCarPart(); part && !part->IsPartDestroyed()) health += m_FrontPartHealth;
    if (CarPartPicker* back = m_BackPartPicker.Get())
        if (CarParts* part = back->GetActiveCarPart(); part && !part->IsPartDestroyed()) health += m_BackPartHealth;
    return health;
}

void PartsManager::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_ItemSelector = GetComponentInChildren<ItemSelector>(true);
    if (!m_ItemSelector) i_Context.AddError("car \"" + Name() + "\" has no ItemSelector");
    m_Center = i_Context.Require<CarParts>(root, "Center");
    // The same pickers the item selector groups, found by the same rules (whichever binds first).
    m_PlayerSkinPicker = GetComponentInChildren<SkinPicker>(true);
    m_WeaponPicker = GetComponentInChildren<WeaponPicker>(true);
    // The front and back parts are optional, unlike the centre and the item selector, so the
    // methods above must check these pickers for null.
    m_FrontPartPicker = i_Context.Optional<CarPartPicker>(root, "FrontParts");
    m_BackPartPicker = i_Context.Optional<CarPartPicker>(root, "BackParts");
}
