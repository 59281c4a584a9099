// The analytics section of the service settings: the allowed values of the three custom dimensions.
#pragma once
#include <string>
#include <vector>

#include "core/ReflectFwd.h"

class AnalyticsEditor {
public:
    // The starting values hold each version in a two-part and a three-part form, such as 0.1 and
    // 0.1.0.
    std::vector<std::string> GameAnalyticsCustomDimensions01{"ConfigVersion_0.1", "ConfigVersion_0.1.0",
                                                             "ConfigVersion_0.2", "ConfigVersion_0.2.0",
                                                             "ConfigVersion_0.3", "ConfigVersion_0.3.0"};
    // Levels 1 to 5 are followed by 10; 6 to 9 have no entry.
    std::vector<std::string> GameAnalyticsCustomDimensions02{"LevelComplete_1", "LevelComplete_2", "LevelComplete_3",
                                                             "LevelComplete_4", "LevelComplete_5", "LevelComplete_10"};
    // Starts empty, unlike the other two lists.
    std::vector<std::string> GameAnalyticsCustomDimensions03;

    static void Reflect(engine::FieldList<AnalyticsEditor>& f);
};
