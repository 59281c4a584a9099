// The haptics section of the game configuration: an empty record; the fight's haptic kinds are in the gameplay
// section.
#pragma once
#include "core/ReflectFwd.h"

class HapticsVariablesEditorBase {};

class HapticsVariablesEditor : public HapticsVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<HapticsVariablesEditor>& f);
};
