// The kinds of customisation items: driver skins, front parts and rear parts. The shop's catalogue uses the same
// values; the car's skins carry one.
#pragma once
#include <cstdint>

namespace QuorvelSDKSlim::Shop {

enum class eItemType : int32_t { Skin = 0, Front = 1, Rear = 2 };

} // namespace QuorvelSDKSlim::Shop
