// The reusable part of the game configuration: platform switches, the ads section and the resolution table.
#pragma once
#include <string>

#include "config/AdsMediationVariablesEditor.h"
#include "config/ResolutionsData.h"
#include "core/SingletonScriptableObject.h"

class GameConfig;

class GameConfigBase : public SingletonScriptableObject<GameConfig> {
public:
    /// Tracking-consent switch and privacy link of another platform; no effect here.
    bool IsIOSATT = false;
    std::string ATTPrivacyPolicy = "https://www.example.com/privacy-policy";
    /// No effect at run time.
    bool MAXControlsLocalizations = false;
    AdsMediationVariablesEditor AdsMediation;
    ::ResolutionsData ResolutionsData;
};
