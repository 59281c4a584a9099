// Boolean values in the progress store, kept as the integers 1 and 0.
#pragma once
#include <string_view>

class PersistentBool {
public:
    /// True when the key holds 1, false when it holds anything else, `i_Default` when it is absent.
    static bool GetBool(std::string_view i_Key, bool i_Default);
    static void SetBool(std::string_view i_Key, bool i_State);
};
