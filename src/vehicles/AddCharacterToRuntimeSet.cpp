/*
 * Enabling adds the car's target to the shared list, and disabling takes it out through the same
 * public method that a death can call earlier. Neither does anything until SetRefs has bound the
 * registry.
 */
#include "vehicles/AddCharacterToRuntimeSet.h"

#include "core/TargetRuntimeSet.h"
#include "engine/core/SetRefs.h"
#include "vehicles/CharacterTarget.h"

void AddCharacterToRuntimeSet::RemoveCharacterTargetFromRuntime() {
    if (m_TargetRuntime) m_TargetRuntime->RemoveFromList(m_CharacterTarget);
}

void AddCharacterToRuntimeSet::OnEnable() {
    if (m_TargetRuntime && m_CharacterTarget) m_TargetRuntime->AddToList(m_CharacterTarget);
}

void AddCharacterToRuntimeSet::OnDisable() { RemoveCharacterTargetFromRuntime(); }

void AddCharacterToRuntimeSet::SetRefs(engine::SetRefsContext& i_Context) {
    m_TargetRuntime = &TargetRuntimeSet::Instance();
    m_CharacterTarget = GetComponent<CharacterTarget>();
    if (!m_CharacterTarget) i_Context.AddError("car \"" + Name() + "\" has no CharacterTarget");
}
