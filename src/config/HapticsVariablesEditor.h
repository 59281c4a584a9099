// The haptics section of the game configuration; it has no fields yet.
#pragma once
#include "core/ReflectFwd.h"

class HapticsVariablesEditorBase {};

class HapticsVariablesEditor : public HapticsVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<HapticsVariablesEditor>& f);
};
