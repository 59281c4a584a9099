// Chooses the one active variant among the car parts below it (a car has one for "FrontParts" and one for
// "BackParts").
#pragma once
#include <vector>

#include "engine/core/Component.h"

class CarParts;

class CarPartPicker : public engine::Component {
public:
    /// The active variant's object.
    engine::GameObject* GetActivePart() const;
    CarParts* GetActiveCarPart() const;
    /// Null for an index past the last variant.
    CarParts* GetPartWithIndex(int i_Index) const;
    int GetActivePartIndex() const { return m_ActivePart; }
    int PartCount() const { return m_PartCount; }
    /// Shows only variant `i_Index`; an index past the last variant is ignored.
    void SetActivePart(int i_Index);
    void SetRandomPart();
    /// Takes the last variant whose object is active as the active one (the shop may have switched it) and returns
    /// its health.
    float GetActivePartHealth();
    void ResetPartPositions();

    /// Collects every variant below (inactive ones included); the last active one is the active variant.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    void FindActivePart();
    int m_ActivePart = 0;
    std::vector<engine::Ref<CarParts>> m_CarParts;
    int m_PartCount = 0;
};
