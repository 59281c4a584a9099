// The service settings: culture and store identifiers, analytics, rate-us and ad mediation, read from
// config/GameSettings.json on first access.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "config/AdsMediationEditor.h"
#include "config/AnalyticsEditor.h"
#include "config/GeneralEditor.h"
#include "config/RateUsEditor.h"
#include "core/SingletonScriptableObject.h"

class GameSettings : public SingletonScriptableObject<GameSettings> {
public:
    static constexpr const char* kAssetName = "config/GameSettings.json";

    GeneralEditor General;
    AnalyticsEditor Analytics;
    RateUsEditor RateUs;
    AdsMediationEditor AdsMediation;

    /// Reads config/GameSettings.json; a field absent keeps its default, anything wrong is an AssetError.
    static std::unique_ptr<GameSettings> LoadAsset();
    /// Reads settings JSON text; `i_File` names it in errors.
    static std::unique_ptr<GameSettings> FromText(std::string_view i_Text, const std::string& i_File);

    static void Reflect(engine::FieldList<GameSettings>& f);
};
