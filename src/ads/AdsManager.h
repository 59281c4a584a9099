// The game's ads manager; it adds nothing to the reusable placement rules.
#pragma once
#include "ads/AdsManagerBase.h"
#include "core/ReflectFwd.h"

class AdsManager : public AdsManagerBase {
public:
    static void Reflect(engine::FieldList<AdsManager>& f);
};
