// The game's object pools; it adds nothing to the reusable ones.
#pragma once
#include "core/ReflectFwd.h"
#include "game/PoolManagerBase.h"

class PoolManager : public PoolManagerBase {
public:
    static void Reflect(engine::FieldList<PoolManager>& f);
};
