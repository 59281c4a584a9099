// The levels section of the game configuration: the level templates in play order.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/assets/Template.h"

class LevelsVariablesEditorBase {
public:
    /// Level templates, in play order (at least 15 for the wrap-around of level numbers).
    std::vector<engine::TemplateRef> Levels;
};

class LevelsVariablesEditor : public LevelsVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<LevelsVariablesEditor>& f);
};
