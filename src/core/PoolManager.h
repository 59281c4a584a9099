// The game's object pools; it adds nothing to the reusable ones.
#pragma once
#include "core/PoolManagerBase.h"
#include "core/ReflectFwd.h"

class PoolManager : public PoolManagerBase {
public:
    static void Reflect(engine::FieldList<PoolManager>& f);
};
