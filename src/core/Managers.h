// The game's service registry; it adds nothing to the reusable one.
#pragma once
#include "core/ManagersBase.h"
#include "core/ReflectFwd.h"

class Managers : public ManagersBase {
public:
    static void Reflect(engine::FieldList<Managers>& f);
};
