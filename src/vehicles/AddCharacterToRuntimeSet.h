// Keeps a car's target in the shared registry of live targets while the car is enabled.
#pragma once
#include "engine/core/Component.h"

class CharacterTarget;
class TargetRuntimeSet;

class AddCharacterToRuntimeSet : public engine::Behaviour {
public:
    /// Takes the car out of the registry (its death does this at once).
    void RemoveCharacterTargetFromRuntime();

    void OnEnable() override;
    void OnDisable() override;
    /// Binds the shared registry and the car's own target.
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    TargetRuntimeSet* m_TargetRuntime = nullptr;
    engine::Ref<CharacterTarget> m_CharacterTarget;
};
