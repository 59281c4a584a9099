// The general section of the service settings: the culture to format numbers with, and the game's identifiers
// with the outside services and stores (set with the settings, never built into the program).
#pragma once
#include <string>

#include "core/ReflectFwd.h"

class GeneralEditor {
public:
    /// Format numbers with CultureName instead of the default culture.
    bool SetSpecificCulture = false;
    std::string CultureName = "en-US";
    std::string AppsFlyerId;
    std::string GooglePlayId;
    std::string AppStoreId;
    std::string AdjustId;
    std::string AppMetricaId;
    /// The game's store page (http or https), opened by a five-star rating; nothing opens while it is empty.
    std::string StorePageUrl;

    static void Reflect(engine::FieldList<GeneralEditor>& f);
};
