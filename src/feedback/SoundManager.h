// The game's sound manager; it adds nothing to the reusable one.
#pragma once
#include "core/ReflectFwd.h"
#include "feedback/SoundManagerBase.h"

class SoundManager : public SoundManagerBase {
public:
    static void Reflect(engine::FieldList<SoundManager>& f);
};
