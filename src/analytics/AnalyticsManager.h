// The game's analytics manager: the reusable one as it is.
#pragma once
#include "analytics/AnalyticsManagerBase.h"

class AnalyticsManager : public QuorvelSDKSlim::AnalyticsManagerBase {
public:
    static void Reflect(engine::FieldList<AnalyticsManager>& f);
};
