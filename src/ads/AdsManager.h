// The game's ads manager: the placement rules as they stand.
#pragma once
#include "ads/AdsManagerBase.h"
#include "core/ReflectFwd.h"

class AdsManager : public AdsManagerBase {
public:
    static void Reflect(engine::FieldList<AdsManager>& f);
};
