// Sends freeze frames of its configured length.
#pragma once
#include "core/ReflectFwd.h"
#include "core/Singleton.h"

class ZellFreezeFrame : public Singleton<ZellFreezeFrame> {
public:
    /// Real seconds of each freeze.
    float FreezeFrameDuration = 0.02f;

    void FreezeFrame();

    static void Reflect(engine::FieldList<ZellFreezeFrame>& f);
};
