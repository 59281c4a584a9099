// The rarities of customisation items: each is a tab of the shop with its own price and colours.
#pragma once
#include <cstdint>

namespace QuorvelSDKSlim::Shop {

enum class eItemRarity : int32_t { Common = 0, Rare = 1, Epic = 2 };

} // namespace QuorvelSDKSlim::Shop
