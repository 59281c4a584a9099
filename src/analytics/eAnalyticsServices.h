// The analytics services a scene enables, as bit flags.
#pragma once

enum class eAnalyticsServices : int {
    None = 0,
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};

inline bool HasService(eAnalyticsServices i_Set, eAnalyticsServices i_Service) {
    return (int(i_Set) & int(i_Service)) != 0;
}
