// The definition of one pool: one template or a list of them, and how many copies the fill makes of each.
#pragma once
#include <vector>

#include "core/ReflectFwd.h"
#include "engine/assets/Template.h"

class PoolConfig {
public:
    /// The pool draws from TemplateList instead of Template.
    bool UseList = false;
    engine::TemplateRef Template;
    std::vector<engine::TemplateRef> TemplateList;
    /// Objects created per template when the pool is filled.
    int InitialQuantity = 0;

    static void Reflect(engine::FieldList<PoolConfig>& f);
};
