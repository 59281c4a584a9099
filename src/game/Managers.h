// The game's service registry; it adds nothing to the reusable one.
#pragma once
#include "core/ReflectFwd.h"
#include "game/ManagersBase.h"

class Managers : public ManagersBase {
public:
    static void Reflect(engine::FieldList<Managers>& f);
};
